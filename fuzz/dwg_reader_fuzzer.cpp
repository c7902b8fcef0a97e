// Feeds arbitrary bytes to the DWG reader, strict and recovering: whatever the
// input, it must end with a drawing or an error, never read outside the buffer,
// crash or hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/dwg/DwgContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input size, so that reading one byte too far is caught.
  std::vector<std::uint8_t> buf(data, data + size);
  for (dwg::DwgReadMode mode : {dwg::DwgReadMode::Strict, dwg::DwgReadMode::Recover}) {
    dwg::DwgFile file;
    dwg::readDwgContainer(buf.data(), buf.size(), mode, file);
  }
  return 0;
}
