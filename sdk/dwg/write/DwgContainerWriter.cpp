// The container family of each release.

#include "sdk/dwg/write/DwgContainerR13Writer.h"
#include "sdk/dwg/write/DwgPagedContainerWriter.h"
#include "sdk/dwg/write/DwgWriteContent.h"
#include "sdk/rx/OdError.h"

namespace dwg {

std::vector<std::uint8_t> writeDwgContainer(const DwgWriteContent& content) {
  switch (content.version) {
    case DwgVersion::R13:
    case DwgVersion::R14:
    case DwgVersion::R2000:
      return writeDwgContainerR13(content);
    case DwgVersion::R2004:
      return writeDwgContainer2004(content, dwgPagedSectionsOf(content));
    case DwgVersion::R2007:
      return writeDwgContainer2007(content, dwgPagedSectionsOf(content));
    default:
      throw OdError(eInvalidInput, "DWG writing: releases R13 to 2007 only");
  }
}

}  // namespace dwg
