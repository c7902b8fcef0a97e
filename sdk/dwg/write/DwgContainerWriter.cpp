// The container family of each release.

#include "sdk/dwg/write/DwgContainerR13Writer.h"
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
    case DwgVersion::R2007:
      throw OdError(eNotImplementedYet,
                    "DWG writing: the 2004 and 2007 containers are not written yet");
    default:
      throw OdError(eInvalidInput, "DWG writing: releases R13 to 2007 only");
  }
}

}  // namespace dwg
