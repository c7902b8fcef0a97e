// Field order of a dynamic block's objects: its parameters, grips and
// actions, the grips' location components, the proxy node of its evaluation
// graph, and the two small objects that tie a block to its representation
// and keep it from being purged.
//
// Parameters, grips and actions are nodes of the block's evaluation graph:
// each opens with the evaluation expression part (DwgEvalExprStep.h), then the
// block element part (its name and version), then the part of its kind
// (parameter with one or two points, grip, action, action with a base
// point), then its own. Where DWG stores a part's values in another order
// than DXF lists them, reading files them in DWG order and then puts the
// runs in DXF order (`arrange`); writing takes values by code, so it needs no
// reordering.
//
// A value set's description, which DXF lists before its flags, is not stored
// in the DWG record.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "sdk/dwg/objects/DwgEvalExprStep.h"
#include "sdk/dwg/objects/DwgRecipes.h"

namespace dwg {
namespace {

// A count of BL-led items, at least 2 bits each (texts live in the string
// stream from 2007).
constexpr unsigned kMinItemBits = 2;

// The count of a list whose items each file one group of `itemCode`, stored
// as a BL (or a BS). Reading checks it against the data left, at `minBits`
// an item; writing writes at most the items the record holds
// (dwgHeldCount), so that a record whose count and list disagree (a damaged
// DXF file) still gives a consistent record, and in bounded time.
enum class CountForm { BL, BS };

template <class F>
std::size_t listCount(F& f, int countCode, int itemCode, unsigned minBits,
                      CountForm form = CountForm::BL) {
  std::size_t held = 0;
  if constexpr (F::kWriting) held = f.countOf(itemCode);
  if (form == CountForm::BL) return f.count(dwgHeldCount(f, countCode, held), minBits);
  if constexpr (F::kWriting) {
    int n = static_cast<int>(
        std::clamp<std::int64_t>(f.takeInt(countCode), 0, std::min<std::size_t>(held, 0x7FFF)));
    return static_cast<std::size_t>(f.bs(&n));
  } else {
    return f.count(f.bs(countCode), minBits);
  }
}

// The same for a list whose items each begin with a reference of the handle
// stream (at least 8 bits each there); a count the handles cannot hold marks
// the record damaged.
template <class F>
std::size_t handleListCount(F& f, int countCode, int itemCode) {
  if constexpr (F::kWriting) {
    return listCount(f, countCode, itemCode, 0);
  } else {
    const std::int32_t n = f.bl(countCode);
    if (n <= 0) return 0;
    if (static_cast<std::uint64_t>(n) > f.handleStream().remainingBits() / 8) {
      f.handleStream().markMalformed();
      return 0;
    }
    return static_cast<std::size_t>(n);
  }
}

// Reading: the groups filed since `runs[0]`, in runs that begin at each
// mark, put back in the order `order` names them (indexes into `runs`).
template <class F>
void arrange(F& f, std::initializer_list<std::size_t> runs,
             std::initializer_list<std::size_t> order) {
  if constexpr (!F::kWriting) {
    auto& fields = f.record().fields;
    std::vector<std::size_t> starts(runs);
    starts.push_back(fields.size());
    if (!std::is_sorted(starts.begin(), starts.end()) || starts.front() > fields.size()) return;
    std::vector<DwgGroup> arranged;
    arranged.reserve(fields.size() - starts.front());
    for (std::size_t run : order)
      for (std::size_t i = starts[run]; i < starts[run + 1]; ++i)
        arranged.push_back(std::move(fields[i]));
    std::move(arranged.begin(), arranged.end(),
              fields.begin() + static_cast<std::ptrdiff_t>(starts.front()));
  }
}

template <class F>
bool blockElement(F& f) {
  if (!dwgEvalExpr(f, u"AcDbBlockElement")) return false;
  f.putText(100, u"AcDbBlockElement");
  f.t(300);  // name
  f.bl(98);  // version
  f.bl(99);
  f.bl(1071);
  return f.ok();
}

// A parameter's connections to a property: a count, then node and name.
template <class F>
void connections(F& f, int countCode, int nodeCode, int nameCode) {
  const std::size_t n = listCount(f, countCode, nodeCode, kMinItemBits);
  for (std::size_t i = 0; i < n && f.ok(); ++i) {
    f.bl(nodeCode);
    f.t(nameCode);
  }
}

template <class F>
bool blockParameter(F& f) {
  if (!blockElement(f)) return false;
  f.putText(100, u"AcDbBlockParameter");
  f.b(280);  // show properties
  f.b(281);  // chain actions
  return true;
}

// DWG stores the number of property connections (93) after them.
template <class F>
bool onePointParameter(F& f) {
  if (!blockParameter(f)) return false;
  f.putText(100, u"AcDbBlock1PtParameter");
  f.bd3(1010);
  const std::size_t props = dwgFiledSoFar(f);
  connections(f, 170, 91, 301);
  connections(f, 171, 92, 302);
  const std::size_t count = dwgFiledSoFar(f);
  f.bl(93);
  arrange(f, {props, count}, {1, 0});
  return true;
}

// DXF lists the four property states (91, after their number, 170, which the
// record does not store) before the connections; DWG after them.
template <class F>
bool twoPointParameter(F& f) {
  if (!blockParameter(f)) return false;
  f.putText(100, u"AcDbBlock2PtParameter");
  f.bd3(1010);
  f.bd3(1011);
  const std::size_t props = dwgFiledSoFar(f);
  for (int k = 0; k < 4; ++k) connections(f, 171 + k, 92 + k, 301 + k);
  const std::size_t states = dwgFiledSoFar(f);
  f.putInt(170, 4);
  for (int k = 0; k < 4; ++k) f.bl(91);
  arrange(f, {props, states}, {1, 0});
  f.bs(177);
  return true;
}

// A value set: flags, minimum, maximum, increment, then a list of values.
template <class F>
void valueSet(F& f, int flagsCode, int realCode, int countCode) {
  f.bl(flagsCode);
  f.bd(realCode);
  f.bd(realCode + 1);
  f.bd(realCode + 2);
  const std::size_t n = listCount(f, countCode, realCode + 3, kMinItemBits, CountForm::BS);
  for (std::size_t i = 0; i < n && f.ok(); ++i) f.bd(realCode + 3);
}

template <class F>
bool blockGrip(F& f) {
  if (!blockElement(f)) return false;
  f.putText(100, u"AcDbBlockGrip");
  f.bl(91);
  f.bl(92);
  f.bd3(1010);  // location
  f.b(280);     // insertion cycling
  f.bl(93);     // its weight
  return true;
}

// A grip's orientation: a point DWG stores whole and DXF as three reals.
template <class F>
void orientation(F& f) {
  DwgPoint3d p;
  if constexpr (F::kWriting) {
    p.x = f.takeReal(140);
    p.y = f.takeReal(141);
    p.z = f.takeReal(142);
  }
  f.bd3(&p);
  f.putReal(140, p.x);
  f.putReal(141, p.y);
  f.putReal(142, p.z);
}

// An action's display location, the objects it acts on and the graph nodes
// it depends on; DXF lists them the other way round.
template <class F>
bool blockAction(F& f) {
  if (!blockElement(f)) return false;
  f.putText(100, u"AcDbBlockAction");
  const std::size_t location = dwgFiledSoFar(f);
  f.bd3(1010);
  const std::size_t objects = dwgFiledSoFar(f);
  const std::size_t n = handleListCount(f, 71, 330);
  for (std::size_t i = 0; i < n && f.ok(); ++i) f.h(330, 4);
  const std::size_t nodes = dwgFiledSoFar(f);
  const std::size_t m = listCount(f, 70, 91, kMinItemBits);
  for (std::size_t i = 0; i < m && f.ok(); ++i) f.bl(91);
  arrange(f, {location, objects, nodes}, {2, 1, 0});
  return f.ok();
}

// A run of connection points, each a node and a name; DXF lists the nodes,
// then the names, each under codes that count up.
template <class F>
void connectionPoints(F& f, int n, int nodeCode, int nameCode) {
  std::array<std::int32_t, 4> nodes{};
  std::array<std::u16string, 4> names;
  if constexpr (F::kWriting) {
    for (int k = 0; k < n; ++k) nodes[k] = static_cast<std::int32_t>(f.takeInt(nodeCode + k));
    for (int k = 0; k < n; ++k) names[k] = f.takeText(nameCode + k);
  }
  for (int k = 0; k < n; ++k) {
    f.bl(&nodes[k]);
    f.t(&names[k]);
  }
  for (int k = 0; k < n; ++k) f.putInt(nodeCode + k, nodes[k]);
  for (int k = 0; k < n; ++k) f.putText(nameCode + k, names[k]);
}

// One connection point, listed alike in DWG and DXF.
template <class F>
void connectionPoint(F& f, int nodeCode, int nameCode) {
  f.bl(nodeCode);
  f.t(nameCode);
}

template <class F>
bool actionWithBasePoint(F& f) {
  if (!blockAction(f)) return false;
  f.putText(100, u"AcDbBlockActionWithBasePt");
  const std::size_t offset = dwgFiledSoFar(f);
  f.bd3(1011);
  const std::size_t points = dwgFiledSoFar(f);
  connectionPoints(f, 2, 92, 301);
  const std::size_t rest = dwgFiledSoFar(f);
  f.b(280);     // dependent
  f.bd3(1012);  // base point
  arrange(f, {offset, points, rest}, {1, 0, 2});
  return true;
}

// The distance multiplier, angle offset and the kind of XY action of an
// action that moves or stretches.
template <class F>
void actionDistances(F& f) {
  f.bd(140);
  f.bd(141);
  f.rc(280);
}

// Parameters.

template <class F>
void alignmentParameter(F& f) {
  if (!twoPointParameter(f)) return;
  f.putText(100, u"AcDbBlockAlignmentParameter");
  f.b(280);  // perpendicular
}

template <class F>
void basePointParameter(F& f) {
  if (!onePointParameter(f)) return;
  f.putText(100, u"AcDbBlockBasepointParameter");
  f.bd3(1011);
  f.bd3(1012);
}

template <class F>
void flipParameter(F& f) {
  if (!twoPointParameter(f)) return;
  f.putText(100, u"AcDbBlockFlipParameter");
  f.t(305);     // label
  f.t(306);     // its description
  f.t(307);     // base state
  f.t(308);     // flipped state
  f.bd3(1012);  // label location
  f.bl(96);
  f.t(309);
}

template <class F>
void linearParameter(F& f) {
  if (!twoPointParameter(f)) return;
  f.putText(100, u"AcDbBlockLinearParameter");
  f.t(305);  // distance name
  f.t(306);  // its description
  f.bd(140);
  valueSet(f, 96, 141, 175);
}

// DWG stores the base angle's point before the angle's name; DXF after.
template <class F>
void rotationParameter(F& f) {
  if (!twoPointParameter(f)) return;
  f.putText(100, u"AcDbBlockRotationParameter");
  const std::size_t point = dwgFiledSoFar(f);
  f.bd3(1011);
  const std::size_t names = dwgFiledSoFar(f);
  f.t(305);
  f.t(306);
  arrange(f, {point, names}, {1, 0});
  f.bd(140);  // angle
  valueSet(f, 96, 141, 175);
}

// The visibility states: the objects of every state, then each state by
// name with its objects and the parameters shown in it.
template <class F>
void visibilityParameter(F& f) {
  if (!onePointParameter(f)) return;
  f.putText(100, u"AcDbBlockVisibilityParameter");
  f.b(281);
  f.t(301);  // name
  f.t(302);  // description
  f.b(91);
  const std::size_t objects = handleListCount(f, 93, 331);
  for (std::size_t i = 0; i < objects && f.ok(); ++i) f.h(331, 4);
  const std::size_t states = listCount(f, 92, 303, kMinItemBits * 2);
  for (std::size_t s = 0; s < states && f.ok(); ++s) {
    f.t(303);
    const std::size_t shown = handleListCount(f, 94, 332);
    for (std::size_t i = 0; i < shown && f.ok(); ++i) f.h(332, 4);
    const std::size_t params = handleListCount(f, 95, 333);
    for (std::size_t i = 0; i < params && f.ok(); ++i) f.h(333, 4);
  }
}

// Grips.

template <class F>
void plainGrip(F& f, const char16_t* subclass) {
  if (blockGrip(f)) f.putText(100, subclass);
}

template <class F>
void visibilityGrip(F& f) {
  plainGrip(f, u"AcDbBlockVisibilityGrip");
}

template <class F>
void rotationGrip(F& f) {
  plainGrip(f, u"AcDbBlockRotationGrip");
}

template <class F>
void orientedGrip(F& f, const char16_t* subclass) {
  if (!blockGrip(f)) return;
  f.putText(100, subclass);
  orientation(f);
}

template <class F>
void alignmentGrip(F& f) {
  orientedGrip(f, u"AcDbBlockAlignmentGrip");
}

template <class F>
void linearGrip(F& f) {
  orientedGrip(f, u"AcDbBlockLinearGrip");
}

// DWG stores the flip state before the orientation; DXF after.
template <class F>
void flipGrip(F& f) {
  if (!blockGrip(f)) return;
  f.putText(100, u"AcDbBlockFlipGrip");
  const std::size_t state = dwgFiledSoFar(f);
  f.bl(93);
  const std::size_t orient = dwgFiledSoFar(f);
  orientation(f);
  arrange(f, {state, orient}, {1, 0});
}

// The expression a grip's location is computed by.
template <class F>
void gripLocationComponent(F& f) {
  if (!dwgEvalExpr(f, u"AcDbBlockGripExpr")) return;
  f.putText(100, u"AcDbBlockGripExpr");
  f.bl(91);
  f.t(300);
}

// Actions.

template <class F>
void flipAction(F& f) {
  if (!blockAction(f)) return;
  f.putText(100, u"AcDbBlockFlipAction");
  connectionPoints(f, 4, 92, 301);
}

template <class F>
void moveAction(F& f) {
  if (!blockAction(f)) return;
  f.putText(100, u"AcDbBlockMoveAction");
  connectionPoint(f, 92, 301);
  connectionPoint(f, 93, 302);
  actionDistances(f);
}

template <class F>
void rotateAction(F& f) {
  if (!actionWithBasePoint(f)) return;
  f.putText(100, u"AcDbBlockRotateAction");
  connectionPoints(f, 1, 94, 303);
}

// The scale action ends with a byte no DXF code is known to carry.
template <class F>
void scaleAction(F& f) {
  if (!actionWithBasePoint(f)) return;
  f.putText(100, u"AcDbBlockScaleAction");
  connectionPoints(f, 3, 94, 303);
  f.rc("scale action byte");
}

// The stretch frame's points, then each object stretched with the indexes of
// its points that move, then the nodes with theirs.
template <class F>
void stretchAction(F& f) {
  if (!blockAction(f)) return;
  f.putText(100, u"AcDbBlockStretchAction");
  connectionPoint(f, 92, 301);
  connectionPoint(f, 93, 302);
  const std::size_t points = listCount(f, 72, 1011, 128);
  for (std::size_t i = 0; i < points && f.ok(); ++i) f.rd2(1011);
  const std::size_t objects = handleListCount(f, 73, 331);
  for (std::size_t i = 0; i < objects && f.ok(); ++i) {
    f.h(331, 4);
    const std::size_t n = listCount(f, 74, 94, kMinItemBits, CountForm::BS);
    for (std::size_t k = 0; k < n && f.ok(); ++k) f.bl(94);
  }
  const std::size_t nodes = listCount(f, 75, 95, kMinItemBits * 2);
  for (std::size_t i = 0; i < nodes && f.ok(); ++i) {
    f.bl(95);
    const std::size_t n = listCount(f, 76, 94, kMinItemBits, CountForm::BS);
    for (std::size_t k = 0; k < n && f.ok(); ++k) f.bl(94);
  }
  actionDistances(f);
}

// The graph node standing for the block's proxy: an expression only.
template <class F>
void proxyNode(F& f) {
  if (dwgEvalExpr(f, u"AcDbDynamicBlockProxyNode")) f.putText(100, u"AcDbDynamicBlockProxyNode");
}

// Small objects naming a block: a version and the block.
template <class F>
void representationData(F& f) {
  f.putText(100, u"AcDbBlockRepresentationData");
  f.bs(70);
  f.h(340, 5);
}

template <class F>
void purgePreventer(F& f) {
  f.putText(100, u"AcDbDynamicBlockPurgePreventer");
  f.bs(70);
  f.h(330, 5);
}

constexpr DwgNamedRecipe kDynBlockRecipes[] = {
    DWG_TWO_WAY_RECIPE("BLOCKALIGNMENTPARAMETER", alignmentParameter),
    DWG_TWO_WAY_RECIPE("BLOCKBASEPOINTPARAMETER", basePointParameter),
    DWG_TWO_WAY_RECIPE("BLOCKFLIPPARAMETER", flipParameter),
    DWG_TWO_WAY_RECIPE("BLOCKLINEARPARAMETER", linearParameter),
    DWG_TWO_WAY_RECIPE("BLOCKROTATIONPARAMETER", rotationParameter),
    DWG_TWO_WAY_RECIPE("BLOCKVISIBILITYPARAMETER", visibilityParameter),
    DWG_TWO_WAY_RECIPE("BLOCKALIGNMENTGRIP", alignmentGrip),
    DWG_TWO_WAY_RECIPE("BLOCKFLIPGRIP", flipGrip),
    DWG_TWO_WAY_RECIPE("BLOCKLINEARGRIP", linearGrip),
    DWG_TWO_WAY_RECIPE("BLOCKROTATIONGRIP", rotationGrip),
    DWG_TWO_WAY_RECIPE("BLOCKVISIBILITYGRIP", visibilityGrip),
    DWG_TWO_WAY_RECIPE("BLOCKGRIPLOCATIONCOMPONENT", gripLocationComponent),
    DWG_TWO_WAY_RECIPE("BLOCKFLIPACTION", flipAction),
    DWG_TWO_WAY_RECIPE("BLOCKMOVEACTION", moveAction),
    DWG_TWO_WAY_RECIPE("BLOCKROTATEACTION", rotateAction),
    DWG_TWO_WAY_RECIPE("BLOCKSCALEACTION", scaleAction),
    DWG_TWO_WAY_RECIPE("BLOCKSTRETCHACTION", stretchAction),
    DWG_TWO_WAY_RECIPE("ACDB_DYNAMICBLOCKPROXYNODE", proxyNode),
    DWG_TWO_WAY_RECIPE("ACDB_BLOCKREPRESENTATION_DATA", representationData),
    DWG_TWO_WAY_RECIPE("ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION", purgePreventer),
};

}  // namespace

const DwgNamedRecipe* dwgDynBlockRecipeList(std::size_t& count) {
  count = std::size(kDynBlockRecipes);
  return kDynBlockRecipes;
}

}  // namespace dwg
