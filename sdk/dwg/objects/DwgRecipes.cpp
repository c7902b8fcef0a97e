#include "sdk/dwg/objects/DwgRecipes.h"

#include <unordered_map>

namespace dwg {
namespace {

const std::unordered_map<std::string_view, const DwgNamedRecipe*>& allRecipes() {
  static const std::unordered_map<std::string_view, const DwgNamedRecipe*> kAll = [] {
    std::unordered_map<std::string_view, const DwgNamedRecipe*> m;
    std::size_t n = 0;
    const DwgNamedRecipe* list = dwgEntityRecipeList(n);
    for (std::size_t i = 0; i < n; ++i)
      m.emplace(list[i].dxfName, &list[i]);
    list = dwgObjectRecipeList(n);
    for (std::size_t i = 0; i < n; ++i)
      m.emplace(list[i].dxfName, &list[i]);
    list = dwgTableStyleRecipeList(n);
    for (std::size_t i = 0; i < n; ++i)
      m.emplace(list[i].dxfName, &list[i]);
    return m;
  }();
  return kAll;
}

} // namespace

DwgRecipe dwgRecipeFor(std::string_view dxfName) {
  auto it = allRecipes().find(dxfName);
  return it == allRecipes().end() ? nullptr : it->second->recipe;
}

DwgWriteRecipe dwgWriteRecipeFor(std::string_view dxfName) {
  auto it = allRecipes().find(dxfName);
  return it == allRecipes().end() ? nullptr : it->second->write;
}

} // namespace dwg
