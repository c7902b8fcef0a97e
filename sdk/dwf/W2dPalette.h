// The default colour map of a 2-D graphics stream (revision 38 and later): 256 colours,
// each packed as 0xAARRGGBB with alpha 255.
#pragma once
#include <array>
#include <cstdint>

namespace dwf {

const std::array<std::uint32_t, 256>& defaultW2dPalette();

}  // namespace dwf
