#pragma once
// Per-type field recipes: for every object type the decoder understands, the
// DWG field order of its own data and handles (after the common data), with
// release differences inline, filing each value under its DXF group code.

#include "sdk/dwg/objects/DwgFieldReader.h"

#include <cstddef>
#include <string_view>

namespace dwg {

using DwgRecipe = void (*)(DwgFieldReader&);

// The recipes, by the DXF name they decode.
struct DwgNamedRecipe {
  std::string_view dxfName;
  DwgRecipe recipe;
};
// Entities (DwgEntityRecipes.cpp) and non-graphical objects (DwgObjectRecipes.cpp).
const DwgNamedRecipe* dwgEntityRecipeList(std::size_t& count);
const DwgNamedRecipe* dwgObjectRecipeList(std::size_t& count);

// Proxy entities and proxy objects share their layout.
void dwgProxyRecipe(DwgFieldReader& f);

// The recipe for a DXF name; null when there is none.
DwgRecipe dwgRecipeFor(std::string_view dxfName);

} // namespace dwg
