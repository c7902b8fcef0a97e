#pragma once
// Little-endian integers into a byte buffer, for the fixed-layout parts of the
// containers a writer lays out (headers, maps, page headers).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dwg {

inline void setRaw(std::vector<std::uint8_t>& v, std::size_t at, std::uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) v[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}
inline void setRL(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t value) {
  setRaw(v, at, value, 4);
}
inline void setRLL(std::vector<std::uint8_t>& v, std::size_t at, std::uint64_t value) {
  setRaw(v, at, value, 8);
}
inline void appendRaw(std::vector<std::uint8_t>& v, std::uint64_t value, int bytes) {
  v.resize(v.size() + bytes);
  setRaw(v, v.size() - bytes, value, bytes);
}
inline void appendRS(std::vector<std::uint8_t>& v, std::uint16_t value) { appendRaw(v, value, 2); }
inline void appendRL(std::vector<std::uint8_t>& v, std::uint32_t value) { appendRaw(v, value, 4); }
inline void appendRLL(std::vector<std::uint8_t>& v, std::uint64_t value) { appendRaw(v, value, 8); }

inline std::uint64_t alignUp(std::uint64_t v, std::uint64_t n) { return (v + n - 1) / n * n; }

}  // namespace dwg
