#pragma once
// Checksums used by the DWG containers.

#include <cstddef>
#include <cstdint>

namespace dwg {

// Table-driven 16-bit CRC (reflected polynomial 0xA001, no final XOR). The
// containers seed it with 0xC0C1 for the file header, sections, object map pages
// and every object.
constexpr std::uint16_t kDwgCrc16Seed = 0xC0C1;
std::uint16_t dwgCrc16(std::uint16_t seed, const std::uint8_t* data, std::size_t size);

// The common reflected CRC-32 (0xEDB88320); seed 0 gives the zip value.
std::uint32_t dwgCrc32(std::uint32_t seed, const std::uint8_t* data, std::size_t size);

// The 2004-family page checksum: two running 16-bit sums reduced modulo 0xFFF1.
std::uint32_t dwgPageChecksum(std::uint32_t seed, const std::uint8_t* data, std::size_t size);

}  // namespace dwg
