#pragma once
// A DWG colour the way DXF carries it: the index (62, 63, ...), a true colour
// (420 + n) and a colour name (430 + n). Reading files these groups; writing
// compares them with the stored colour to see whether it still fits.

#include "sdk/db/OdCmColor.h"
#include "sdk/dwg/DwgBitReader.h"

#include <cstdint>
#include <string>

namespace dwg {

struct DwgDxfColor {
  std::int64_t index = 0;
  bool hasTrueColor = false;
  std::int64_t trueColor = 0; // 0xRRGGBB
  std::u16string name;
  bool operator==(const DwgDxfColor&) const = default;
};

// DXF's index for "no colour" (method 0xC8).
inline constexpr int kDxfColorNone = 257;

// The colour value's method byte (0xC0 ByLayer, 0xC1 ByBlock, 0xC2 true
// colour, 0xC3 index, 0xC8 none) decides over the index word, which is often
// 0. Beside a true colour DXF lists the nearest palette index, which files
// store as 0.
inline DwgDxfColor dwgDxfColorOf(const DwgColor& c) {
  DwgDxfColor d;
  d.index = c.index;
  std::uint32_t method = c.rgb >> 24;
  if (c.hasRgb || method != 0) {
    if (method == 0xC0)
      d.index = 256;
    else if (method == 0xC1)
      d.index = 0;
    else if (method == 0xC3)
      d.index = static_cast<int>(c.rgb & 0xFF);
    else if (method == 0xC8)
      d.index = kDxfColorNone;
  }
  if (method == 0xC2) {
    d.hasTrueColor = true;
    d.trueColor = c.rgb & 0xFFFFFF;
    if (d.index < 1 || d.index > 255)
      d.index = OdCmColor::nearestAci(static_cast<OdUInt32>(d.trueColor));
  }
  d.name = c.name;
  return d;
}

} // namespace dwg
