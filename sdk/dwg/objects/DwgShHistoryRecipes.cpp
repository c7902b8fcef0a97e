// Field order of a solid's modelling history: the history object (format
// version, the node tree it owns, the next node id, whether history is kept
// and shown) and its nodes. Every node opens with the evaluation expression
// and the history node's part (format version, a 4x4 placement, colour, step
// id and material); a primitive's own parameters follow.
//
// DXF gives the placement's last six values under angle codes (50 to 55), so
// they are filed as angles and come out in degrees there as DXF has them.

#include <iterator>

#include "sdk/dwg/objects/DwgRecipes.h"

namespace dwg {
namespace {

// The evaluation expression's part. DXF leaves out its parent (-1 for none)
// and the type of its value; a history node's has none (-9999), and one with
// a value is stored in a layout not pinned down here.
constexpr int kNoValue = -9999;

template <class F>
bool evalExpr(F& f) {
  f.putText(100, u"AcDbEvalExpr");
  // DXF gives the node id first, DWG last.
  std::int32_t id = 0, version = 0, release = 0;
  if constexpr (F::kWriting) {
    id = static_cast<std::int32_t>(f.takeInt(90));
    version = static_cast<std::int32_t>(f.takeInt(98));
    release = static_cast<std::int32_t>(f.takeInt(99));
  }
  if (F::kWriting && f.keptCount("evalParent") == 0) {
    std::int32_t none = -1;
    f.bl(&none);
  } else {
    f.bl("evalParent");
  }
  f.bl(&version);
  f.bl(&release);
  int valueType = kNoValue;
  f.bs(&valueType);
  if (valueType != kNoValue) {
    dwgUnknownLayout(f, "an evaluation expression with a value");
    return false;
  }
  f.bl(&id);
  f.putInt(90, id);
  f.putInt(98, version);
  f.putInt(99, release);
  return true;
}

template <class F>
bool shHistoryNode(F& f) {
  if (!evalExpr(f)) return false;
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

constexpr DwgNamedRecipe kShHistoryRecipes[] = {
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
