// Field order of a solid's modelling history: the history object (format
// version, the node tree it owns, the next node id, whether history is kept
// and shown) and its nodes. Every node opens with the evaluation expression
// and the history node's part (format version, a 4x4 placement, colour, step
// id and material); a primitive's own parameters follow.
//
// DXF gives the placement's last six values under angle codes (50 to 55), so
// they are filed as angles and come out in degrees there as DXF has them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "sdk/dwg/objects/DwgEvalExprStep.h"
#include "sdk/dwg/objects/DwgRecipes.h"

namespace dwg {
namespace {

template <class F>
bool shHistoryNode(F& f) {
  if (!dwgEvalExpr(f, u"AcDbShHistoryNode")) return false;
  f.putText(100, u"AcDbShHistoryNode");
  f.bl(90);  // format version
  f.bl(91);
  for (int code = 40; code <= 55; ++code) {  // placement, row by row
    if (code >= 50)
      f.angle(code);
    else
      f.bd(code);
  }
  f.cmc(62);
  f.bl(92);     // step id
  f.h(347, 5);  // material
  return true;
}

// A primitive's part: its format version, then its parameters.
template <class F>
bool shPrimitive(F& f, const char16_t* subclass) {
  if (!shHistoryNode(f)) return false;
  f.putText(100, u"AcDbShPrimitive");
  f.putText(100, subclass);
  f.bl(90);
  f.bl(91);
  return true;
}

template <class F>
void shHistory(F& f) {
  f.putText(100, u"AcDbShHistory");
  f.bl(90);  // format version
  f.bl(91);
  f.h(360, 3);  // the node tree
  f.bl(92);     // next node id
  f.b(280);     // history recorded
  f.b(281);     // history shown
}

template <class F>
void shBox(F& f) {
  if (!shPrimitive(f, u"AcDbShBox")) return;
  f.bd(40);  // length
  f.bd(41);  // width
  f.bd(42);  // height
}

template <class F>
void shCone(F& f) {
  if (!shPrimitive(f, u"AcDbShCone")) return;
  f.bd(40);  // height
  f.bd(41);  // base major radius
  f.bd(42);  // base minor radius
  f.bd(43);  // top major radius
}

// A sweep's profile and path, each an entity record kept as its bits (the
// same in every release): the entity's type, the number of bits, the bits.
// DXF lists the bits as bytes with one byte more than they fill, in chunks
// of 127 bytes.
constexpr std::size_t kChunkBytes = 127;

struct SweptEntity {
  std::int32_t type = 0, bits = 0;
  std::vector<std::uint8_t> bytes;  // as DXF lists them
};

template <class F>
void sweptEntityBits(F& f, SweptEntity& e) {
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
void takeSweptEntity(F& f, int typeCode, SweptEntity& e) {
  e.type = static_cast<std::int32_t>(f.takeInt(typeCode));
  e.bits = static_cast<std::int32_t>(f.takeInt(90));
  const std::size_t want = e.bits > 0 ? static_cast<std::size_t>(e.bits) / 8 + 1 : 0;
  while (e.bytes.size() < want && f.has(310)) {
    std::vector<std::uint8_t> chunk = f.takeBinary(310);
    e.bytes.insert(e.bytes.end(), chunk.begin(), chunk.end());
  }
  // Bits the bytes do not hold would be made up.
  if (e.bits < 0 || e.bytes.size() * 8 < static_cast<std::size_t>(e.bits))
    f.cannotWrite("a sweep whose swept entity holds fewer bits than it counts");
}

template <class F>
void putSweptEntity(F& f, int typeCode, const SweptEntity& e) {
  f.putInt(typeCode, e.type);
  f.putInt(90, e.bits);
  for (std::size_t i = 0; i < e.bytes.size(); i += kChunkBytes)
    f.putBinary(310,
                std::vector<std::uint8_t>(e.bytes.begin() + static_cast<std::ptrdiff_t>(i),
                                          e.bytes.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                e.bytes.size(), i + kChunkBytes))));
}

// The sweep's options: the draft and twist values, the alignment options and
// flags (named by their DXF codes) and the two placements, which DWG stores
// ahead of the swept entities, DXF after them.
template <class F>
void shSweep(F& f) {
  if (!shPrimitive(f, u"AcDbShSweepBase")) return;
  f.bd3(10);  // direction
  SweptEntity profile, path;
  double values[6] = {};  // 42 to 45, 48, 49
  static constexpr int kValueCodes[6] = {42, 43, 44, 45, 48, 49};
  double placements[32] = {};  // 46 (the profile's), 47 (the path's), 16 each
  bool b290 = false, b292 = false, b293 = false, b294 = false, b295 = false, b296 = false;
  int option70 = 0, option71 = 0;
  DwgPoint3d reference;
  if constexpr (F::kWriting) {
    takeSweptEntity(f, 92, profile);
    takeSweptEntity(f, 93, path);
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
  sweptEntityBits(f, profile);
  sweptEntityBits(f, path);
  putSweptEntity(f, 92, profile);
  putSweptEntity(f, 93, path);
  for (int i = 0; i < 6; ++i) f.putReal(kValueCodes[i], values[i]);
  for (int i = 0; i < 32; ++i) f.putReal(i < 16 ? 46 : 47, placements[i]);
  f.putInt(290, b290);
  f.putInt(70, option70);
  f.putInt(71, option71);
  f.putInt(292, b292);
  f.putInt(293, b293);
  f.putInt(294, b294);
  f.putInt(295, b295);
  f.putInt(296, b296);
  f.putPoint(11, reference);
  f.putText(100, u"AcDbShSweep");
}

constexpr DwgNamedRecipe kShHistoryRecipes[] = {
    DWG_TWO_WAY_RECIPE("ACSH_SWEEP_CLASS", shSweep),
    DWG_TWO_WAY_RECIPE("ACSH_HISTORY_CLASS", shHistory),
    DWG_TWO_WAY_RECIPE("ACSH_BOX_CLASS", shBox),
    DWG_TWO_WAY_RECIPE("ACSH_CONE_CLASS", shCone),
};

}  // namespace

const DwgNamedRecipe* dwgShHistoryRecipeList(std::size_t& count) {
  count = std::size(kShHistoryRecipes);
  return kShHistoryRecipes;
}

}  // namespace dwg
