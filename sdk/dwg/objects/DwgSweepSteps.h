#pragma once
// What a solid's sweep history node and the swept and extruded surfaces share:
// the entities they were made from, each kept as its record's bits, and the
// sweep's options.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "sdk/dwg/objects/DwgRecipes.h"

namespace dwg {

// An entity a sweep, extrusion, revolution or loft was made from, kept as its
// record's bits (the same in every release): the entity's type, the number of
// bits, the bits. DXF lists the bits as bytes with one byte more than they
// fill, in chunks of 127 bytes.
inline constexpr std::size_t kDwgSweptEntityChunk = 127;

struct DwgSweptEntity {
  std::int32_t type = 0, bits = 0;
  std::vector<std::uint8_t> bytes;  // as DXF lists them
};

template <class F>
void dwgSweptEntityBits(F& f, DwgSweptEntity& e) {
  f.bl(&e.type);
  f.bl(&e.bits);
  if constexpr (F::kWriting) {
    const std::size_t n = e.bits > 0 ? static_cast<std::size_t>(e.bits) : 0;
    for (std::size_t i = 0; i < n; i += 8) {
      const unsigned width = static_cast<unsigned>(std::min<std::size_t>(8, n - i));
      const std::uint8_t byte = i / 8 < e.bytes.size() ? e.bytes[i / 8] : 0;
      f.data().writeBits(byte >> (8 - width), width);
    }
  } else {
    const std::size_t n = f.count(e.bits, 1);
    e.bytes.assign(n / 8 + 1, 0xCC);  // the byte past the bits as DXF gives it
    for (std::size_t i = 0; i < n; i += 8) {
      const unsigned width = static_cast<unsigned>(std::min<std::size_t>(8, n - i));
      const auto v = static_cast<std::uint8_t>(f.data().readBits(width) << (8 - width));
      e.bytes[i / 8] = static_cast<std::uint8_t>(v | (e.bytes[i / 8] & ((1u << (8 - width)) - 1)));
    }
  }
}

// Writing: the entity's groups, which DXF lists in chunks.
template <class F>
void dwgTakeSweptEntity(F& f, int typeCode, DwgSweptEntity& e) {
  e.type = static_cast<std::int32_t>(f.takeInt(typeCode));
  e.bits = static_cast<std::int32_t>(f.takeInt(90));
  const std::size_t want = e.bits > 0 ? static_cast<std::size_t>(e.bits) / 8 + 1 : 0;
  while (e.bytes.size() < want && f.has(310)) {
    std::vector<std::uint8_t> chunk = f.takeBinary(310);
    e.bytes.insert(e.bytes.end(), chunk.begin(), chunk.end());
  }
  // Bits the bytes do not hold would be made up.
  if (e.bits < 0 || e.bytes.size() * 8 < static_cast<std::size_t>(e.bits))
    f.cannotWrite("a swept entity that holds fewer bits than it counts");
}

template <class F>
void dwgPutSweptEntity(F& f, int typeCode, const DwgSweptEntity& e) {
  f.putInt(typeCode, e.type);
  f.putInt(90, e.bits);
  for (std::size_t i = 0; i < e.bytes.size(); i += kDwgSweptEntityChunk)
    f.putBinary(310, std::vector<std::uint8_t>(
                         e.bytes.begin() + static_cast<std::ptrdiff_t>(i),
                         e.bytes.begin() + static_cast<std::ptrdiff_t>(std::min(e.bytes.size(), i + kDwgSweptEntityChunk))));
}

// The sweep's options: the draft and twist values (42 to 45, 48, 49), the
// alignment options and flags (named by their DXF codes), the twist reference
// vector (11) and the placements of the swept entity (46) and its path (47),
// 16 values each. DWG stores them in this order; `putDxfOrder` files them as
// DXF lists them, the placements first.
struct DwgSweepOptions {
  static constexpr int kValueCodes[6] = {42, 43, 44, 45, 48, 49};
  double values[6] = {};
  double placements[32] = {};
  bool b290 = false, b292 = false, b293 = false, b294 = false, b295 = false, b296 = false;
  int option70 = 0, option71 = 0;
  DwgPoint3d reference;

  template <class F>
  void take(F& f) {
    for (int i = 0; i < 6; ++i) values[i] = f.takeReal(kValueCodes[i]);
    for (int i = 0; i < 32; ++i) placements[i] = f.takeReal(i < 16 ? 46 : 47);
    b290 = f.takeInt(290) != 0;
    option70 = static_cast<int>(f.takeInt(70));
    option71 = static_cast<int>(f.takeInt(71));
    b292 = f.takeInt(292) != 0;
    b293 = f.takeInt(293) != 0;
    b294 = f.takeInt(294) != 0;
    b295 = f.takeInt(295) != 0;
    b296 = f.takeInt(296) != 0;
    reference = f.takePoint(11);
  }

  template <class F>
  void bits(F& f) {
    for (double& v : values) f.bd(&v);
    f.b(&b290);
    f.bs(&option70);
    f.bs(&option71);
    f.b(&b292);
    f.b(&b293);
    f.b(&b294);
    f.bd3(&reference);
    f.b(&b295);
    f.b(&b296);
    for (double& v : placements) f.bd(&v);
  }

  template <class F>
  void putValues(F& f) const {
    for (int i = 0; i < 6; ++i) f.putReal(kValueCodes[i], values[i]);
  }
  template <class F>
  void putPlacements(F& f) const {
    for (int i = 0; i < 32; ++i) f.putReal(i < 16 ? 46 : 47, placements[i]);
  }
  template <class F>
  void putFlags(F& f) const {
    f.putInt(290, b290);
    f.putInt(70, option70);
    f.putInt(71, option71);
    f.putInt(292, b292);
    f.putInt(293, b293);
    f.putInt(294, b294);
    f.putInt(295, b295);
    f.putInt(296, b296);
    f.putPoint(11, reference);
  }
};

}  // namespace dwg
