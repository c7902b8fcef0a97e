#pragma once
// Per-type field recipes: for every object type the codec understands, the
// DWG field order of its own data and handles (after the common data), with
// release differences inline, filing each value under its DXF group code.
// A recipe is one template over DwgFieldReader and DwgFieldWriter, so the same
// text decodes and encodes the type.

#include "sdk/dwg/objects/DwgFieldReader.h"
#include "sdk/dwg/objects/DwgFieldWriter.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace dwg {

using DwgRecipe = void (*)(DwgFieldReader&);
using DwgWriteRecipe = void (*)(DwgFieldWriter&);

// The recipes, by the DXF name they decode; `write` is the same recipe in the
// writing direction.
struct DwgNamedRecipe {
  std::string_view dxfName;
  DwgRecipe recipe;
  DwgWriteRecipe write = nullptr;
  // The first release whose layout the recipe does not know (Unknown: it
  // knows them all); objects of later releases are kept as they are stored.
  DwgVersion before = DwgVersion::Unknown;
};
// Entities (DwgEntityRecipes.cpp) and non-graphical objects (DwgObjectRecipes.cpp);
// every file of recipes answers its table this way and is named, one line,
// in DwgRecipeTables.inc.
const DwgNamedRecipe* dwgEntityRecipeList(std::size_t& count);
const DwgNamedRecipe* dwgObjectRecipeList(std::size_t& count);

// A table row for a recipe template written for both directions.
#define DWG_TWO_WAY_RECIPE(dxfName, recipe) \
  DwgNamedRecipe { dxfName, &recipe<DwgFieldReader>, &recipe<DwgFieldWriter> }
// The same for a recipe that knows the releases before `release` only.
#define DWG_TWO_WAY_RECIPE_BEFORE(dxfName, recipe, release) \
  DwgNamedRecipe { dxfName, &recipe<DwgFieldReader>, &recipe<DwgFieldWriter>, release }

// A variant of a type whose layout the recipe does not know: reading leaves
// the record to the proxy road, writing refuses it, naming `what`.
template <class F>
void dwgUnknownLayout(F& f, const char* what) {
  if constexpr (F::kWriting)
    f.cannotWrite(what);
  else
    f.cannotRead();
}

// Reading, how many groups the record holds so far: where the next one will
// be filed, for a recipe that puts runs read in DWG order back in DXF order.
// Writing takes values by code and keeps no order: 0.
template <class F>
std::size_t dwgFiledSoFar(F& f) {
  if constexpr (F::kWriting)
    return 0;
  else
    return f.record().fields.size();
}

// Writing a count from a record's groups: at most `held`, the items the
// record holds, so that a damaged or hostile count (a DXF file's) does not
// make the writer run on, or write more items than it says.
template <class F>
std::int32_t dwgHeldCount(F& f, int code, std::size_t held) {
  if constexpr (F::kWriting) {
    auto n = static_cast<std::int32_t>(std::clamp<std::int64_t>(f.takeInt(code), 0, static_cast<std::int64_t>(held)));
    return f.bl(&n);
  } else {
    return f.bl(code);
  }
}

// Proxy entities and proxy objects share their layout.
void dwgProxyRecipe(DwgFieldReader& f);
void dwgProxyRecipe(DwgFieldWriter& f);

// The recipe for a DXF name; null when there is none.
DwgRecipe dwgRecipeFor(std::string_view dxfName);
// The writing direction of the recipe for a DXF name; null when there is none
// (or the type's recipe is read-only so far).
DwgWriteRecipe dwgWriteRecipeFor(std::string_view dxfName);
// The same for one release: null also where the recipe does not know the
// release's layout.
DwgRecipe dwgRecipeFor(std::string_view dxfName, DwgVersion release);
DwgWriteRecipe dwgWriteRecipeFor(std::string_view dxfName, DwgVersion release);

} // namespace dwg
