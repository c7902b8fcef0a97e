// Field order of the sun of a viewport or view: whether it shines, its
// colour and intensity, the date and time that place it, and its shadows.
// DXF carries the sun from 2007; older drawings store it all the same.

#include "sdk/dwg/objects/DwgRecipes.h"

#include <iterator>

namespace dwg {
namespace {

template <class F>
void sun(F& f) {
  f.putText(100, u"AcDbSun");
  f.bl(90); // class version
  f.b(290); // on
  f.cmc(63);
  f.bd(40); // intensity
  f.b(291); // casts shadows
  f.bl(91); // Julian day
  f.bl(92); // milliseconds past midnight
  f.b(292); // daylight saving time
  f.bs(70); // shadow type
  f.bs(71); // shadow map size
  f.rc(280); // shadow softness
}

constexpr DwgNamedRecipe kSunRecipes[] = {
    DWG_TWO_WAY_RECIPE("SUN", sun),
};

} // namespace

const DwgNamedRecipe* dwgSunRecipeList(std::size_t& count) {
  count = std::size(kSunRecipes);
  return kSunRecipes;
}

} // namespace dwg
