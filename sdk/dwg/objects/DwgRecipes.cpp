#include "sdk/dwg/objects/DwgRecipes.h"

#include <unordered_map>

namespace dwg {

DwgRecipe dwgRecipeFor(std::string_view dxfName) {
  static const std::unordered_map<std::string_view, DwgRecipe> kAll = [] {
    std::unordered_map<std::string_view, DwgRecipe> m;
    std::size_t n = 0;
    const DwgNamedRecipe* list = dwgEntityRecipeList(n);
    for (std::size_t i = 0; i < n; ++i)
      m.emplace(list[i].dxfName, list[i].recipe);
    list = dwgObjectRecipeList(n);
    for (std::size_t i = 0; i < n; ++i)
      m.emplace(list[i].dxfName, list[i].recipe);
    return m;
  }();
  auto it = kAll.find(dxfName);
  return it == kAll.end() ? nullptr : it->second;
}

} // namespace dwg
