// Field order of a dimension's associativity: the dimension it serves, which
// of its definition points follow geometry (one bit each), and one object
// snap reference per such point: the snap mode, the path of objects it snaps
// to with the sub-entity, the parameter and the point.
//
// References that also name an intersecting object, or that chain to a last
// point reference, are stored in a layout not pinned down here; the recipe
// leaves such an object to the proxy road rather than guess.

#include "sdk/dwg/objects/DwgRecipes.h"

#include <iterator>

namespace dwg {
namespace {

// Writing: how many objects (331) the path of the n-th reference holds; each
// reference opens with its class name (1).
std::size_t pathLength(const DwgRecord& r, std::size_t nth) {
  std::size_t refs = 0, n = 0;
  for (const DwgGroup& g : r.fields) {
    if (g.code == 1)
      ++refs;
    else if (g.code == 331 && refs == nth + 1)
      ++n;
  }
  return n;
}

template <class F>
bool osnapPointRef(F& f, std::size_t nth) {
  f.t(1); // AcDbOsnapPointRef
  f.rc(72); // snap mode
  std::int32_t objects = 0;
  if constexpr (F::kWriting)
    objects = static_cast<std::int32_t>(pathLength(f.record(), nth));
  f.bl(&objects);
  for (std::int32_t i = 0; i < objects && f.handlesLeft(); ++i)
    f.h(331, 4);
  f.bs(73); // sub-entity type
  f.bl(91); // its graphics marker
  std::int32_t intersecting = F::kWriting && f.has(332) ? 1 : 0;
  f.bl(&intersecting);
  if (intersecting != 0) {
    dwgUnknownLayout(f, "a dimension association with an intersection snap");
    return false;
  }
  f.bd(40); // parameter on the object
  f.bd3(10);
  if (f.b(75)) {
    dwgUnknownLayout(f, "a dimension association with a last point reference");
    return false;
  }
  return true;
}

template <class F>
void dimAssoc(F& f) {
  f.putText(100, u"AcDbDimAssoc");
  f.h(330, 4); // the dimension
  int points = static_cast<int>(f.bl(90));
  f.b(70); // across spaces
  f.rc(71); // rotated dimension kind
  std::size_t nth = 0;
  for (int bit = 1; bit <= 8 && f.ok(); bit <<= 1)
    if ((points & bit) && !osnapPointRef(f, nth++))
      return;
}

constexpr DwgNamedRecipe kDimAssocRecipes[] = {
    DWG_TWO_WAY_RECIPE("DIMASSOC", dimAssoc),
};

} // namespace

const DwgNamedRecipe* dwgDimAssocRecipeList(std::size_t& count) {
  count = std::size(kDimAssocRecipes);
  return kDimAssocRecipes;
}

} // namespace dwg
