#pragma once
// Little-endian integers at a byte pointer, for the fixed-layout parts of a
// DWG file (headers, maps, locators). The caller has checked the bytes exist.

#include <cstdint>

namespace dwg {

inline std::uint32_t rawRL(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

inline std::uint64_t rawRLL(const std::uint8_t* p) { return std::uint64_t(rawRL(p)) | std::uint64_t(rawRL(p + 4)) << 32; }

}  // namespace dwg
