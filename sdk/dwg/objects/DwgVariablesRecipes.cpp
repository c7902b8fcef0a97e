// The drawing-wide settings objects of the image and wipeout applications,
// kept as their DXF groups: the frame shown, the image quality, the units.

#include "sdk/dwg/objects/DwgRecipes.h"

#include <iterator>

namespace dwg {
namespace {

template <class F>
void wipeoutVariables(F& f) {
  f.putText(100, u"AcDbWipeoutVariables");
  f.bs(70); // frame shown
}

template <class F>
void rasterVariables(F& f) {
  f.putText(100, u"AcDbRasterVariables");
  f.bl(90); // class version
  f.bs(70); // frame shown
  f.bs(71); // image quality
  f.bs(72); // units
}

constexpr DwgNamedRecipe kVariablesRecipes[] = {
    DWG_TWO_WAY_RECIPE("WIPEOUTVARIABLES", wipeoutVariables),
    DWG_TWO_WAY_RECIPE("RASTERVARIABLES", rasterVariables),
};

} // namespace

const DwgNamedRecipe* dwgVariablesRecipeList(std::size_t& count) {
  count = std::size(kVariablesRecipes);
  return kVariablesRecipes;
}

} // namespace dwg
