// A table content object (TABLECONTENT): the table content steps
// (DwgTableContentSteps.h) make its whole record.

#include "sdk/dwg/objects/DwgTableContentSteps.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace dwg {
namespace {

constexpr DwgNamedRecipe kTableContentRecipes[] = {
    DWG_TWO_WAY_RECIPE("TABLECONTENT", tablecontent::tableContent),
};

} // namespace

const DwgNamedRecipe* dwgTableContentRecipeList(std::size_t& count) {
  count = std::size(kTableContentRecipes);
  return kTableContentRecipes;
}

} // namespace dwg
