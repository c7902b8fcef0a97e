#pragma once
// Compressors of the paged containers, the counterparts of DwgDecompress.h.
// Both are deterministic: the same input always gives the same stream.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dwg {

// The 2004-family LZ77 stream, ending with the end code and its two zero
// bytes (which the stored sizes count). Inputs shorter than four bytes have no
// such stream: the result is then empty.
std::vector<std::uint8_t> dwgCompress2004(const std::uint8_t* data, std::size_t size);

// The 2007 stream. Inputs shorter than eight bytes have none: the result is
// then empty. A caller stores its bytes raw unless the stream is shorter than
// the input, as the 2007 readers take a stream for raw bytes otherwise.
std::vector<std::uint8_t> dwgCompress2007(const std::uint8_t* data, std::size_t size);

}  // namespace dwg
