// Field order of a subdivision mesh: its version, whether creases blend, the
// subdivision level, then four lists, each after its count: the vertices,
// the faces (each a vertex count and that many vertex indexes, all in one
// run), the edges (two vertex indexes each) and one crease per edge; last,
// how many sub-entities carry property overrides.
//
// Overrides, and versions other than 2, are stored in layouts no drawing at
// hand shows: such a mesh is left to the proxy road rather than guessed.

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "sdk/dwg/objects/DwgRecipes.h"

namespace dwg {
namespace {

// A counted run of values: the count under `countCode`, then `each` for
// every item. A count read from the file is bounded by the bits left.
template <class F, class Each>
void countedRun(F& f, int countCode, std::int32_t count, unsigned minBitsEach, Each&& each) {
  f.bl(&count);
  f.putInt(countCode, count);
  const std::size_t n = f.count(count, minBitsEach);
  for (std::size_t i = 0; i < n && f.ok(); ++i) each();
}

template <class F>
void subDMesh(F& f) {
  f.putText(100, u"AcDbSubDMesh");
  int version = F::kWriting ? static_cast<int>(f.takeInt(71)) : 0;
  f.bs(&version);
  f.putInt(71, version);
  if (version != 2) {
    dwgUnknownLayout(f, "a subdivision mesh of another version than 2");
    return;
  }
  f.b(72);   // blend crease
  f.bl(91);  // subdivision level
  std::int32_t vertices = 0, faceData = 0, edges = 0, creases = 0;
  if constexpr (F::kWriting) {
    // The faces' and the edges' indexes share one code: the counts tell
    // them apart, so they must agree with the lists.
    vertices = static_cast<std::int32_t>(f.takeInt(92));
    faceData = static_cast<std::int32_t>(f.takeInt(93));
    edges = static_cast<std::int32_t>(f.takeInt(94));
    creases = static_cast<std::int32_t>(f.takeInt(95));
    if (vertices < 0 || faceData < 0 || edges < 0 || creases < 0 ||
        static_cast<std::size_t>(vertices) != f.countOf(10) ||
        static_cast<std::size_t>(creases) != f.countOf(140) ||
        f.countOf(90) !=
            static_cast<std::size_t>(faceData) + 2 * static_cast<std::size_t>(edges) + 1) {
      f.cannotWrite("a subdivision mesh whose counts disagree with its lists");
      return;
    }
  }
  countedRun(f, 92, vertices, 6, [&] { f.bd3(10); });
  countedRun(f, 93, faceData, 2, [&] { f.bl(90); });  // face sizes and vertex indexes
  countedRun(f, 94, edges, 4, [&] {
    f.bl(90);
    f.bl(90);
  });
  countedRun(f, 95, creases, 2, [&] { f.bd(140); });
  std::int32_t overrides = F::kWriting ? static_cast<std::int32_t>(f.takeInt(90)) : 0;
  f.bl(&overrides);
  f.putInt(90, overrides);
  if (overrides != 0) dwgUnknownLayout(f, "a subdivision mesh with sub-entity property overrides");
}

constexpr DwgNamedRecipe kMeshRecipes[] = {
    DWG_TWO_WAY_RECIPE("MESH", subDMesh),
};

}  // namespace

const DwgNamedRecipe* dwgMeshRecipeList(std::size_t& count) {
  count = std::size(kMeshRecipes);
  return kMeshRecipes;
}

}  // namespace dwg
