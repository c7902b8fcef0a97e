#pragma once
// Reads the container of a DWG file of any supported release into a DwgFile.

#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/dwg/DwgFile.h"

namespace dwg {

enum class DwgReadMode {
  Strict,       // a bad CRC or broken structure fails the read
  Recover,      // problems are recorded in DwgFile::problems and reading goes on
  PreviewOnly,  // only what is needed for the thumbnail; problems never fail it
};

struct DwgContainerResult {
  bool ok = false;
  std::string error;  // why the read failed (when !ok)
};

DwgContainerResult readDwgContainer(const std::uint8_t* data, std::size_t size, DwgReadMode mode,
                                    DwgFile& out);

}  // namespace dwg
