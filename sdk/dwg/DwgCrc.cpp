#include "sdk/dwg/DwgCrc.h"

#include <array>

namespace dwg {

namespace {

constexpr std::array<std::uint16_t, 256> makeCrc16Table() {
  std::array<std::uint16_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) {
    std::uint16_t c = static_cast<std::uint16_t>(i);
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001)
                  : static_cast<std::uint16_t>(c >> 1);
    t[i] = c;
  }
  return t;
}

constexpr std::array<std::uint32_t, 256> makeCrc32Table() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[i] = c;
  }
  return t;
}

constexpr auto kCrc16Table = makeCrc16Table();

// Tables for eight bytes a step: entry k of a byte gives its effect on the CRC
// after k more bytes have gone through.
constexpr std::array<std::array<std::uint16_t, 256>, 8> makeCrc16Slices() {
  std::array<std::array<std::uint16_t, 256>, 8> t{};
  t[0] = makeCrc16Table();
  for (unsigned k = 1; k < 8; ++k)
    for (unsigned i = 0; i < 256; ++i)
      t[k][i] = static_cast<std::uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
  return t;
}

constexpr auto kCrc16Slices = makeCrc16Slices();
constexpr auto kCrc32Table = makeCrc32Table();

}  // namespace

std::uint16_t dwgCrc16(std::uint16_t seed, const std::uint8_t* data, std::size_t size) {
  std::uint16_t crc = seed;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const std::uint8_t* b = data + i;
    crc = static_cast<std::uint16_t>(
        kCrc16Slices[7][(crc ^ b[0]) & 0xFF] ^ kCrc16Slices[6][((crc >> 8) ^ b[1]) & 0xFF] ^
        kCrc16Slices[5][b[2]] ^ kCrc16Slices[4][b[3]] ^ kCrc16Slices[3][b[4]] ^
        kCrc16Slices[2][b[5]] ^ kCrc16Slices[1][b[6]] ^ kCrc16Slices[0][b[7]]);
  }
  for (; i < size; ++i)
    crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrc16Table[(crc ^ data[i]) & 0xFF]);
  return crc;
}

std::uint32_t dwgCrc32(std::uint32_t seed, const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = ~seed;
  for (std::size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ kCrc32Table[(crc ^ data[i]) & 0xFF];
  return ~crc;
}

std::uint32_t dwgPageChecksum(std::uint32_t seed, const std::uint8_t* data, std::size_t size) {
  std::uint32_t sum1 = seed & 0xFFFF;
  std::uint32_t sum2 = seed >> 16;
  while (size > 0) {
    // Blocks small enough that the sums cannot overflow before the reduction.
    std::size_t block = size < 0x15B0 ? size : 0x15B0;
    size -= block;
    // Eight bytes a step: the second sum gains eight times the first one plus
    // each byte weighted by the steps it stays in the first sum.
    std::size_t i = 0;
    for (; i + 8 <= block; i += 8, data += 8) {
      sum2 += 8 * sum1 + 8u * data[0] + 7u * data[1] + 6u * data[2] + 5u * data[3] + 4u * data[4] +
              3u * data[5] + 2u * data[6] + data[7];
      sum1 += 0u + data[0] + data[1] + data[2] + data[3] + data[4] + data[5] + data[6] + data[7];
    }
    for (; i < block; ++i) {
      sum1 += *data++;
      sum2 += sum1;
    }
    sum1 %= 0xFFF1;
    sum2 %= 0xFFF1;
  }
  return (sum2 << 16) | (sum1 & 0xFFFF);
}

}  // namespace dwg
