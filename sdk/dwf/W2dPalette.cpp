/*
 * Builds the 256-entry default colour table from ten fixed colours, a 6 by 6 by 6 colour cube,
 * twenty greys and ten more fixed colours. The table is computed on the first call and shared by
 * reference afterwards.
 */
#include "sdk/dwf/W2dPalette.h"

namespace dwf {
namespace {

constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

std::array<std::uint32_t, 256> makePalette() {
  std::array<std::uint32_t, 256> p{};
  const std::uint32_t first[10] = {rgb(0, 0, 0),       rgb(128, 0, 0),     rgb(0, 128, 0),   rgb(128, 128, 0),
                                   rgb(0, 0, 128),     rgb(128, 0, 128),   rgb(0, 128, 128), rgb(192, 192, 192),
                                   rgb(192, 220, 192), rgb(166, 202, 240)};
  for (int i = 0; i < 10; ++i) p[i] = first[i];
  // Steps of 51 span 0 to 255. For r=1, g=2, b=3 the slot is 10+36+12+3 = 61, and the cube ends at
  // 225.
  for (unsigned r = 0; r < 6; ++r)
    for (unsigned g = 0; g < 6; ++g)
      for (unsigned b = 0; b < 6; ++b) p[10 + 36 * r + 6 * g + b] = rgb(51 * r, 51 * g, 51 * b);
  for (unsigned k = 0; k < 20; ++k) {
    // Integer division: k=1 gives 13, k=19 gives 255.
    const unsigned grey = k * 255 / 19;
    p[226 + k] = rgb(grey, grey, grey);
  }
  const std::uint32_t last[10] = {rgb(255, 251, 240), rgb(160, 160, 164), rgb(128, 128, 128), rgb(255, 0, 0),
                                  rgb(0, 255, 0),     rgb(255, 255, 0),   rgb(0, 0, 255),     rgb(255, 0, 255),
                                  rgb(0, 255, 255),   rgb(255, 255, 255)};
  for (int i = 0; i < 10; ++i) p[246 + i] = last[i];
  return p;
}

}  // namespace

const std::array<std::uint32_t, 256>& defaultW2dPalette() {
  static const std::array<std::uint32_t, 256> palette = makePalette();
  return palette;
}

}  // namespace dwf
