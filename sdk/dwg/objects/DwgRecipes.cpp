/*
 * Finds the recipe for a DXF name in one map, built on the first lookup from the tables that
 * DwgRecipeTables.inc names and only read after that. The lookups that take a release go through
 * recipeIn, which also checks the row's release limit.
 */
#include "sdk/dwg/objects/DwgRecipes.h"

#include <unordered_map>

namespace dwg {

// The list is expanded twice: here each entry declares its table function, in allRecipes it
// becomes that function's address.
#define DWG_RECIPE_TABLE(table) const DwgNamedRecipe* table(std::size_t& count);
#include "sdk/dwg/objects/DwgRecipeTables.inc"
#undef DWG_RECIPE_TABLE

namespace {

using RecipeTable = const DwgNamedRecipe* (*)(std::size_t&);

const std::unordered_map<std::string_view, const DwgNamedRecipe*>& allRecipes() {
  static const std::unordered_map<std::string_view, const DwgNamedRecipe*> kAll = [] {
    static constexpr RecipeTable kTables[] = {
#define DWG_RECIPE_TABLE(table) &table,
#include "sdk/dwg/objects/DwgRecipeTables.inc"
#undef DWG_RECIPE_TABLE
    };
    std::unordered_map<std::string_view, const DwgNamedRecipe*> m;
    for (RecipeTable table : kTables) {
      std::size_t n = 0;
      const DwgNamedRecipe* list = table(n);
      // emplace keeps a row already there, so for a repeated name the first one listed wins. Keys
      // and values point into the tables, which must outlive the map.
      for (std::size_t i = 0; i < n; ++i)
        m.emplace(list[i].dxfName, &list[i]);
    }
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

namespace {

const DwgNamedRecipe* recipeIn(std::string_view dxfName, DwgVersion release) {
  auto it = allRecipes().find(dxfName);
  if (it == allRecipes().end())
    return nullptr;
  const DwgNamedRecipe* r = it->second;
  // The limit is exclusive: a release equal to before already gets null.
  return r->before == DwgVersion::Unknown || release < r->before ? r : nullptr;
}

} // namespace

DwgRecipe dwgRecipeFor(std::string_view dxfName, DwgVersion release) {
  const DwgNamedRecipe* r = recipeIn(dxfName, release);
  return r ? r->recipe : nullptr;
}

DwgWriteRecipe dwgWriteRecipeFor(std::string_view dxfName, DwgVersion release) {
  const DwgNamedRecipe* r = recipeIn(dxfName, release);
  return r ? r->write : nullptr;
}

} // namespace dwg
