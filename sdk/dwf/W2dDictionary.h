// The preset dictionary of the zlib-compressed runs of 2-D graphics streams
// (revision 39 and later): 11476 bytes, Adler-32 0x5CBC15B9.
#pragma once
#include <cstdint>
#include <vector>

namespace dwf {

const std::vector<std::uint8_t>& w2dZlibDictionary();

}  // namespace dwf
