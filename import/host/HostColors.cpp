#include "import/host/HostColors.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/Globals.h"

namespace {

struct AciTable {
  double rows[255][3];
};

// ACI 10..249: hue 15 k degrees, five values, full and half saturation; the channels
// are whole parts of exact multiples of 1/32.
constexpr void fillHueRow(int aci, double row[3]) {
  const int k = (aci - 10) / 10;
  const int j = (aci - 10) % 10;
  constexpr double kValues[5] = {255.0, 165.75, 127.5, 76.5, 38.25};
  const double v = kValues[j / 2];
  const double s = j % 2 == 0 ? 1.0 : 0.5;
  const double c = v * s;
  double t = (k % 8) / 4.0 - 1.0;  // (H / 60) mod 2 - 1
  if (t < 0) t = -t;
  const double x = c * (1.0 - t);
  const double m = v - c;
  double r = 0, g = 0, b = 0;
  if (k < 4) {
    r = c, g = x;
  } else if (k < 8) {
    r = x, g = c;
  } else if (k < 12) {
    g = c, b = x;
  } else if (k < 16) {
    g = x, b = c;
  } else if (k < 20) {
    r = x, b = c;
  } else {
    r = c, b = x;
  }
  row[0] = static_cast<int>(r + m);
  row[1] = static_cast<int>(g + m);
  row[2] = static_cast<int>(b + m);
}

constexpr AciTable makeAciTable() {
  AciTable t{};
  constexpr double kFixed[9][3] = {{255, 0, 0},   {255, 255, 0},   {0, 255, 0},
                                   {0, 255, 255}, {0, 0, 255},     {255, 0, 255},
                                   {0, 0, 0},     {128, 128, 128}, {192, 192, 192}};
  // 255 is 179, not the 229 that the step of the greys before it would give.
  constexpr double kGreys[6] = {0, 45, 91, 137, 183, 179};
  for (int i = 0; i < 9; ++i)
    for (int c = 0; c < 3; ++c) t.rows[i][c] = kFixed[i][c];
  for (int aci = 10; aci <= 249; ++aci) fillHueRow(aci, t.rows[aci - 1]);
  for (int i = 0; i < 6; ++i)
    for (int c = 0; c < 3; ++c) t.rows[249 + i][c] = kGreys[i];
  return t;
}

constexpr AciTable kAciTable = makeAciTable();

void paletteRgb(int color, double rgb[3]) {
  const uint32_t v = Wd_colors[color];
  rgb[0] = v & 0xFF;
  rgb[1] = (v >> 8) & 0xFF;
  rgb[2] = (v >> 16) & 0xFF;
}

}  // namespace

const double (&aciRgbTable)[255][3] = kAciTable.rows;

short nearest_host_color(const double rgb[3]) {
  // Every entity asks for its colour, and drawings use few: the answers are kept for as
  // long as the host palette stays what it was when they were worked out.
  struct Answer {
    double rgb[3];
    short color;
    bool set;
  };
  static uint32_t palette[MAX_RGB_INDEX];
  static Answer answers[64];
  if (std::memcmp(palette, Wd_colors, sizeof palette) != 0) {
    std::memcpy(palette, Wd_colors, sizeof palette);
    for (Answer& a : answers) a.set = false;
  }
  double key[3] = {rgb[0], rgb[1], rgb[2]};
  uint64_t bits[3];
  std::memcpy(bits, key, sizeof bits);
  // Whole channel values leave the low bits of a double zero: mix, then take the top bits.
  const uint64_t h = (bits[0] ^ (bits[1] >> 7) ^ (bits[2] >> 14)) * 0x9E3779B97F4A7C15ull;
  Answer& slot = answers[h >> 58];
  if (slot.set && std::memcmp(slot.rgb, key, sizeof key) == 0) return slot.color;
  short best = 0;
  double bestDistance = INFINITY;
  for (int i = 0; i < MAX_RGB_INDEX; ++i) {
    double c[3];
    paletteRgb(i, c);
    const double d =
        std::sqrt((rgb[0] - c[0]) * (rgb[0] - c[0]) + (rgb[1] - c[1]) * (rgb[1] - c[1]) +
                  (rgb[2] - c[2]) * (rgb[2] - c[2]));
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<short>(i);
    }
  }
  slot = Answer{{key[0], key[1], key[2]}, best, true};
  return best;
}

short aci_to_host_color(uint32_t aci) {
  short result;
  if (aci == 7) {
    double back[3];
    paletteRgb(gr_back_color, back);
    result = back[0] > 150 && back[1] > 150 && back[2] > 150 ? 0 : 15;
  } else if (aci >= 1 && aci <= 255) {
    result = nearest_host_color(aciRgbTable[aci - 1]);
  } else {
    return -1;  // not a colour of the table: the caller keeps its current colour
  }
  if (result == gr_back_color) result = main_color;
  return result;
}

int nearest_aci(double r, double g, double b) {
  int best = 1;
  double bestDistance = INFINITY;
  for (int aci = 1; aci <= 255; ++aci) {
    const double* row = aciRgbTable[aci - 1];
    const double d = std::sqrt((r - row[0]) * (r - row[0]) + (g - row[1]) * (g - row[1]) +
                               (b - row[2]) * (b - row[2]));
    if (d < bestDistance) {
      bestDistance = d;
      best = aci;
    }
  }
  return best;
}

int host_color_to_aci(uint8_t color) {
  double rgb[3];
  paletteRgb(color, rgb);
  return nearest_aci(rgb[0], rgb[1], rgb[2]);
}
