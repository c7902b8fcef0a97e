// Field order of the contexts an annotative object keeps per annotation
// scale. Every context opens the same way: its class version, whether it is
// the object's default context, and (for scale contexts) the scale it serves;
// then come the object's own values drawn at that scale.

#include "sdk/dwg/objects/DwgRecipes.h"

#include <iterator>

namespace dwg {
namespace {

// What every object context holds.
template <class F>
void objectContextData(F& f) {
  f.putText(100, u"AcDbObjectContextData");
  f.bs(70); // class version
  f.b(290); // the default context
}

// A context that serves one annotation scale.
template <class F>
void annotScaleContextData(F& f) {
  objectContextData(f);
  f.putText(100, u"AcDbAnnotScaleObjectContextData");
  f.h(340, 5); // the scale
}

// A leader drawn at one scale: its vertices, the direction of its text and
// where the annotation sits.
template <class F>
void leaderContextData(F& f) {
  annotScaleContextData(f);
  int points = 0;
  if constexpr (F::kWriting) {
    f.takeInt(70, u"AcDbAnnotScaleObjectContextData");
    points = static_cast<int>(f.countOf(10));
  }
  f.bs(&points);
  f.putInt(70, points);
  for (std::size_t i = 0, n = f.count(points, 3 * 2); i < n && f.ok(); ++i)
    f.bd3(10);
  f.bd3(11); // text direction
  f.b(290);  // hook line drawn against the text direction
  f.bd3(12); // annotation offset from the last vertex
  f.bd3(13); // offset of the last vertex
}

constexpr DwgNamedRecipe kObjectContextRecipes[] = {
    DWG_TWO_WAY_RECIPE("ACDB_LEADEROBJECTCONTEXTDATA_CLASS", leaderContextData),
};

} // namespace

const DwgNamedRecipe* dwgObjectContextRecipeList(std::size_t& count) {
  count = std::size(kObjectContextRecipes);
  return kObjectContextRecipes;
}

} // namespace dwg
