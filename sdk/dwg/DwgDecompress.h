#pragma once
// Decompressors of the paged containers. Both write at most `dstSize` bytes,
// never read past `srcSize` and refuse back references before the start of the
// output. They return false on a malformed stream; the bytes decoded so far stay
// in `dst`.

#include <cstddef>
#include <cstdint>

namespace dwg {

// The LZ77 variant of the 2004-family pages (2004, 2010, 2013, 2018).
bool dwgDecompress2004(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst,
                       std::size_t dstSize, std::size_t* produced = nullptr);

// The compressor of 2007 files.
bool dwgDecompress2007(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst,
                       std::size_t dstSize, std::size_t* produced = nullptr);

}  // namespace dwg
