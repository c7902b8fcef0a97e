// zlib inflation for DWF data: the zip entries of a package (raw deflate) and the
// compressed runs of a 2-D graphics stream (zlib with a preset dictionary). Every
// output is bounded, so a small hostile input cannot claim huge memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dwf {

// The most any one inflation may produce.
constexpr std::size_t kMaxInflated = std::size_t(256) << 20;

// Inflates a raw deflate stream that must give exactly `expected` bytes. Throws
// OdError(eBadFileData) when the data is damaged, short or longer than announced.
std::vector<std::uint8_t> inflateRaw(const std::uint8_t* data, std::size_t size, std::size_t expected);

// Inflates one zlib stream starting at data (the header included), using `dictionary`
// when the stream asks for one. `consumed` receives the bytes of input the stream took
// (the rest follows it). Throws OdError(eBadFileData) when damaged or beyond `limit`.
std::vector<std::uint8_t> inflateZlib(const std::uint8_t* data, std::size_t size,
                                      const std::vector<std::uint8_t>& dictionary,
                                      std::size_t limit, std::size_t& consumed);

}  // namespace dwf
