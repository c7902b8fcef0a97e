#pragma once
// Reed-Solomon (255,239) over GF(256) with the field polynomial 0x169, as the
// 2007 container codes its header and system pages. The coded area holds N
// blocks interleaved byte by byte: block i, byte k sits at k * N + i.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dwg {

// Splits an interleaved area of `blocks` x 255 bytes and keeps the first
// `dataPerBlock` bytes of every block, block after block.
void dwgDeinterleave(const std::uint8_t* area, std::size_t blocks, std::size_t dataPerBlock,
                     std::vector<std::uint8_t>& out);

// De-interleaves and corrects up to 8 byte errors per block. `out` receives the
// 239 data bytes of every block. Returns false when some block has more errors
// than the code can correct (its bytes are then passed on as read).
bool dwgReedSolomonDecode(const std::uint8_t* area, std::size_t blocks,
                          std::vector<std::uint8_t>& out, std::size_t* correctedBytes);

// Computes the 16 parity bytes of one block: block[0..238]
// is data, block[239..254] receives the parity.
void dwgReedSolomonEncodeBlock(std::uint8_t (&block)[255]);

// The writer's side: `size` data bytes (zero-filled to 239 per block) coded and
// interleaved into `blocks` x 255 bytes at `area`.
void dwgReedSolomonEncode(const std::uint8_t* data, std::size_t size, std::size_t blocks,
                          std::uint8_t* area);

// The data pages' code: 251 data bytes and 4 parity bytes per block, over the
// field polynomial 0x11D, interleaved the same way.
void dwgReedSolomonEncodeDataPage(const std::uint8_t* data, std::size_t size, std::size_t blocks,
                                  std::uint8_t* area);

}  // namespace dwg
