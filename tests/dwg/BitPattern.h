#pragma once
// Builds byte buffers from readable bit patterns for reader tests:
// "01 10000001" gives the bits 0,1,1,0,0,0,0,0,0,1 (spaces ignored), padded with
// zero bits to a whole byte. bytes() appends raw bytes at the current bit.

#include <cstdint>
#include <string_view>
#include <vector>

namespace dwgtest {

class BitPattern {
 public:
  BitPattern& bits(std::string_view pattern) {
    for (char c : pattern)
      if (c == '0' || c == '1') push(c == '1');
    return *this;
  }
  BitPattern& value(std::uint64_t v, unsigned count) {
    for (unsigned i = count; i > 0; --i) push(((v >> (i - 1)) & 1) != 0);
    return *this;
  }
  BitPattern& bytes(std::initializer_list<std::uint8_t> list) {
    for (std::uint8_t b : list) value(b, 8);
    return *this;
  }
  BitPattern& le(std::uint64_t v, unsigned byteCount) {
    for (unsigned i = 0; i < byteCount; ++i) value((v >> (8 * i)) & 0xFF, 8);
    return *this;
  }
  std::size_t bitCount() const { return m_bits; }
  std::vector<std::uint8_t> data() const { return m_data; }

 private:
  void push(bool bit) {
    if (m_bits % 8 == 0) m_data.push_back(0);
    if (bit) m_data.back() |= static_cast<std::uint8_t>(0x80 >> (m_bits % 8));
    ++m_bits;
  }
  std::vector<std::uint8_t> m_data;
  std::size_t m_bits = 0;
};

}  // namespace dwgtest
