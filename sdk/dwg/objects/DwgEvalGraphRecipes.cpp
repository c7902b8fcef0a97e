// Field order of an evaluation graph, the network a dynamic block's
// parameters, actions and grips are evaluated through: the first node's
// index twice, then the nodes (index, flags, next index, the expression the
// node evaluates, four indexes of its edges) and the edges (index, flags,
// the edges that chain into and out of it, its two nodes, and five further
// edge indexes). DWG and DXF list every value in the same order; the record
// stores no counts in DXF, so writing counts the nodes by their expressions
// (one 360 each) and the edges by the one code only they carry (94).

#include <cstdint>
#include <iterator>

#include "sdk/dwg/objects/DwgRecipes.h"

namespace dwg {
namespace {

// A node is seven BLs (at least 2 bits each) and a handle in the other
// stream; an edge is ten BLs.
constexpr unsigned kMinNodeBits = 7 * 2;
constexpr unsigned kMinEdgeBits = 10 * 2;

template <class F>
void evalGraph(F& f) {
  f.putText(100, u"AcDbEvalGraph");
  f.bl(96);  // the first node
  f.bl(97);  // the same again
  std::int32_t nodes = static_cast<std::int32_t>(f.countOf(360));
  f.bl(&nodes);
  const std::size_t nodeCount = f.count(nodes, kMinNodeBits);
  for (std::size_t i = 0; i < nodeCount && f.ok(); ++i) {
    f.bl(91);     // index
    f.bl(93);     // flags
    f.bl(95);     // next node
    f.h(360, 3);  // the expression evaluated
    for (int k = 0; k < 4; ++k) f.bl(92);
  }
  std::int32_t edges = static_cast<std::int32_t>(f.countOf(94));
  f.bl(&edges);
  const std::size_t edgeCount = f.count(edges, kMinEdgeBits);
  for (std::size_t i = 0; i < edgeCount && f.ok(); ++i) {
    f.bl(92);  // index
    f.bl(93);  // flags
    f.bl(94);  // incoming edge
    f.bl(91);  // from node
    f.bl(91);  // to node
    for (int k = 0; k < 5; ++k) f.bl(92);
  }
}

constexpr DwgNamedRecipe kEvalGraphRecipes[] = {
    DWG_TWO_WAY_RECIPE("ACAD_EVALUATION_GRAPH", evalGraph),
};

}  // namespace

const DwgNamedRecipe* dwgEvalGraphRecipeList(std::size_t& count) {
  count = std::size(kEvalGraphRecipes);
  return kEvalGraphRecipes;
}

}  // namespace dwg
