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
#include "sdk/dwg/objects/DwgSweepSteps.h"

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

// The sweep: its direction, then the sweep's options, which DWG stores ahead
// of the swept entities (the profile and the path), DXF after them.
template <class F>
void shSweep(F& f) {
  if (!shPrimitive(f, u"AcDbShSweepBase")) return;
  f.bd3(10);  // direction
  DwgSweptEntity profile, path;
  DwgSweepOptions options;
  if constexpr (F::kWriting) {
    dwgTakeSweptEntity(f, 92, profile);
    dwgTakeSweptEntity(f, 93, path);
    options.take(f);
  }
  options.bits(f);
  dwgSweptEntityBits(f, profile);
  dwgSweptEntityBits(f, path);
  dwgPutSweptEntity(f, 92, profile);
  dwgPutSweptEntity(f, 93, path);
  options.putValues(f);
  options.putPlacements(f);
  options.putFlags(f);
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
