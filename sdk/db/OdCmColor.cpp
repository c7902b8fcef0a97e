/*
 * Keeps a colour's method and index in step and converts between colour indices, RGB values and
 * the packed 32-bit form. The setters pair the two fields, so by layer goes with 256, by block
 * with 0 and none with 257; setColor unpacks a value and hands it to those setters. rgb() reads
 * indexed colours from a palette built once on first use, and nearestAci searches the same table
 * the other way.
 */
#include "sdk/db/OdCmColor.h"

#include <array>
#include <cmath>

namespace {

// The standard 256-entry colour-index palette: nine named colours, 24 hues in
// five brightness steps with a full and a half-saturated shade each, six greys.
std::array<OdUInt32, 256> makePalette() {
  std::array<OdUInt32, 256> p{};
  const OdUInt32 named[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                              0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  for (int i = 0; i < 10; ++i) p[i] = named[i];
  const double levels[5] = {255, 204, 153, 127, 76};
  for (int i = 10; i < 250; ++i) {
    int hueStep = (i - 10) / 10;
    int shade = (i - 10) % 10;
    double v = levels[shade / 2];
    bool half = (shade % 2) != 0;
    // Index 30 has hue step 2 and shade 0, so h is 0.5 in sextant 0 and the entry comes to 255,
    // 127, 0, or 0xFF7F00.
    double h = hueStep * 15.0 / 60.0;  // sextant position
    int sextant = static_cast<int>(h);
    double f = h - sextant;
    double c[3];
    switch (sextant) {
      case 0: c[0] = 1; c[1] = f; c[2] = 0; break;
      case 1: c[0] = 1 - f; c[1] = 1; c[2] = 0; break;
      case 2: c[0] = 0; c[1] = 1; c[2] = f; break;
      case 3: c[0] = 0; c[1] = 1 - f; c[2] = 1; break;
      case 4: c[0] = f; c[1] = 0; c[2] = 1; break;
      default: c[0] = 1; c[1] = 0; c[2] = 1 - f; break;
    }
    OdUInt32 rgb = 0;
    for (int k = 0; k < 3; ++k) {
      // The half-saturated shade lifts each channel halfway towards v: index 10 gives 255, 0, 0
      // and index 11 gives 255, 127, 127.
      double ch = half ? v / 2 + (v / 2) * c[k] : v * c[k];
      rgb = (rgb << 8) | static_cast<OdUInt32>(std::floor(ch));
    }
    p[i] = rgb;
  }
  const OdUInt32 greys[6] = {51, 91, 132, 173, 214, 255};
  for (int i = 0; i < 6; ++i) p[250 + i] = greys[i] * 0x010101;
  return p;
}

const std::array<OdUInt32, 256>& palette() {
  static const std::array<OdUInt32, 256> p = makePalette();
  return p;
}

}  // namespace

void OdCmColor::setColorMethod(OdCmEntityColor::ColorMethod method) {
  m_method = method;
  switch (method) {
    case OdCmEntityColor::kByLayer: m_index = 256; break;
    case OdCmEntityColor::kByBlock: m_index = 0; break;
    case OdCmEntityColor::kNone: m_index = 257; break;
    case OdCmEntityColor::kForeground: m_index = 7; break;
    case OdCmEntityColor::kByACI:
      // An index left over from by layer (256) or by block (0) is no ACI, so it becomes 7.
      if (m_index < 1 || m_index > 255) m_index = 7;
      break;
    default: break;
  }
}

OdInt16 OdCmColor::colorIndex() const { return m_index; }

void OdCmColor::setColorIndex(OdInt16 index) {
  if (index == 0) {
    m_method = OdCmEntityColor::kByBlock;
    m_index = 0;
  } else if (index == 256) {
    m_method = OdCmEntityColor::kByLayer;
    m_index = 256;
  } else if (index == 257) {
    m_method = OdCmEntityColor::kNone;
    m_index = 257;
  } else {
    // 258 gives 2 and -3 gives 3; 512 leaves 0, which would mean by block, so it becomes 7.
    int i = index % 256;
    if (i < 0) i = -i;
    m_method = OdCmEntityColor::kByACI;
    m_index = static_cast<OdInt16>(i == 0 ? 7 : i);
  }
}

void OdCmColor::setRGB(OdUInt8 red, OdUInt8 green, OdUInt8 blue) {
  // An index already held as an ACI or with a true colour survives, so a stored index can be set
  // first and the RGB after it. Coming from another method, the nearest ACI is computed.
  OdInt16 keep = (m_method == OdCmEntityColor::kByACI || m_method == OdCmEntityColor::kByColor) ? m_index : 0;
  m_method = OdCmEntityColor::kByColor;
  m_rgb = (OdUInt32(red) << 16) | (OdUInt32(green) << 8) | blue;
  m_index = keep >= 1 && keep <= 255 ? keep : nearestAci(m_rgb);
}

OdUInt32 OdCmColor::rgb() const {
  if (m_method == OdCmEntityColor::kByColor) return m_rgb;
  // By layer (256), by block (0) and none (257) lie outside the ACI range and come back as white;
  // no layer is consulted.
  return aciToRgb(m_index);
}
OdUInt8 OdCmColor::red() const { return static_cast<OdUInt8>(rgb() >> 16); }
OdUInt8 OdCmColor::green() const { return static_cast<OdUInt8>(rgb() >> 8); }
OdUInt8 OdCmColor::blue() const { return static_cast<OdUInt8>(rgb()); }

OdUInt32 OdCmColor::color() const {
  // The mask keeps the index out of the method byte: by layer packs to 0xC0000100.
  OdUInt32 low = m_method == OdCmEntityColor::kByColor ? m_rgb : static_cast<OdUInt32>(m_index) & 0xFFFF;
  return (static_cast<OdUInt32>(m_method) << 24) | low;
}

void OdCmColor::setColor(OdUInt32 packed) {
  auto method = static_cast<OdCmEntityColor::ColorMethod>(packed >> 24);
  switch (method) {
    case OdCmEntityColor::kByColor:
      setRGB(static_cast<OdUInt8>(packed >> 16), static_cast<OdUInt8>(packed >> 8), static_cast<OdUInt8>(packed));
      break;
    case OdCmEntityColor::kByACI: setColorIndex(static_cast<OdInt16>(packed & 0xFF)); break;
    case OdCmEntityColor::kByLayer:
    case OdCmEntityColor::kByBlock:
    case OdCmEntityColor::kNone:
    case OdCmEntityColor::kForeground: setColorMethod(method); break;
    // Other methods, such as kByPen, are read as an index in the low byte, where 0 gives by block.
    default: setColorIndex(static_cast<OdInt16>(packed & 0xFF)); break;
  }
}

OdUInt32 OdCmColor::aciToRgb(int aci) {
  if (aci < 1 || aci > 255) return 0xFFFFFF;
  return palette()[static_cast<std::size_t>(aci)];
}

OdInt16 OdCmColor::nearestAci(OdUInt32 rgb) {
  int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  int best = 7;
  long bestDist = -1;
  for (int i = 1; i < 256; ++i) {
    OdUInt32 c = palette()[static_cast<std::size_t>(i)];
    long dr = r - static_cast<int>((c >> 16) & 0xFF), dg = g - static_cast<int>((c >> 8) & 0xFF),
         db = b - static_cast<int>(c & 0xFF);
    long d = dr * dr + dg * dg + db * db;
    // The strict comparison lets the lowest index win a tie: pure red matches entries 1 and 10 and
    // gives 1.
    if (bestDist < 0 || d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return static_cast<OdInt16>(best);
}
