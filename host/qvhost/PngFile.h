// Pictures written as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvhost {

// Writes width x height pixels (0x00RRGGBB, rows top-down) as an 8-bit RGB PNG. False
// with the reason when the file cannot be written.
bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint32_t>& pixels, std::string& error);

}  // namespace qvhost
