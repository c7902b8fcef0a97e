#pragma once
// Little-endian raw values appended to a byte buffer, for the fixed-layout parts
// of a DWG file (file headers, locators, the auxiliary header), and the split
// of a date into the day and milliseconds files keep.

#include <cmath>
#include <cstdint>
#include <vector>

namespace dwg {

inline void putRS(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void putRL(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void putRLL(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Replaces the bytes at `at` (already written) with v.
inline void patchRS(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  for (int i = 0; i < 2; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void patchRL(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void patchRLL(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// v rounded up to a multiple of n (page sizes, paddings).
inline std::uint64_t dwgAlignUp(std::uint64_t v, std::uint64_t n) { return (v + n - 1) / n * n; }

// A date kept as a Julian day number, as files store it: the day and the
// milliseconds into it.
inline void dwgSplitJulian(double value, std::int32_t& day, std::int32_t& ms) {
  double d = std::floor(value);
  std::int64_t m = std::llround((value - d) * 86400000.0);
  if (m >= 86400000) {
    d += 1;
    m -= 86400000;
  }
  day = static_cast<std::int32_t>(d);
  ms = static_cast<std::int32_t>(m);
}

}  // namespace dwg
