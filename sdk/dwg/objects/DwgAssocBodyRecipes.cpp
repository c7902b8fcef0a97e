// Field order of the associative framework's action bodies, action
// parameters and persistent sub-entity managers. The database keeps these
// objects as their DXF groups, so each recipe files every group in DXF order.
//
// Class versions decide the layout, not the file's release: version 1 bodies
// (drawings saved for releases up to 2010) hold the action's parameters in a
// parameter-based part of their own, version 2 bodies leave them to the
// action; action parameters of class version 1 store one number more than
// the earlier ones.

#include <iterator>
#include <string_view>
#include <vector>

#include "sdk/dwg/objects/DwgAssocBodySteps.h"
#include "sdk/dwg/objects/DwgAssocSteps.h"

namespace dwg {
namespace {

using V = DwgVersion;

// Handles owned by the object (360) and those it refers to (330).
constexpr std::uint8_t kOwned = 3;
constexpr std::uint8_t kPointer = 4;

// ---- persistent sub-entity managers -------------------------------------

// Reading a record of numbers only: the data bits left after the next `more`
// bits of the object's own data (from 2007 the data ends with the flag that
// tells whether strings follow, which these records never have).
template <class F>
std::uint64_t bitsLeftAfter(F& f, std::uint64_t more) {
  const std::uint64_t tail = more + (f.since(V::R2007) ? 1 : 0);
  const std::uint64_t left = f.data().remainingBits();
  return left > tail ? left - tail : 0;
}

// Class version, four numbers, then a counted list of numbers. The layout is
// seen in two forms only, so a record that does not end after the list is
// left to the proxy road rather than read in part.
template <class F>
void persSubentManager(F& f) {
  f.putText(100, u"AcDbPersSubentManager");
  for (int i = 0; i < 5; ++i) f.bl(90);
  const std::size_t n = f.count(f.bl(90), 2);
  for (std::size_t i = 0; i < n && f.ok(); ++i) f.bl(90);
  if constexpr (!F::kWriting)
    if (bitsLeftAfter(f, 0) != 0)
      dwgUnknownLayout(f, "a sub-entity manager with more than its list");
}

// The associative manager's naming data is a run of numbers whose inner
// grouping varies with the steps it records; every one is a BL (DXF 90), and
// a flag (290) ends the record. The run is read to the end of the object's
// data, and a record whose bits do not end exactly after the flag is left to
// the proxy road.
template <class F>
void assocPersSubentManager(F& f) {
  f.putText(100, u"AcDbAssocPersSubentManager");
  if constexpr (F::kWriting) {
    for (std::size_t i = 0, n = f.countOf(90); i < n; ++i) f.bl(90);
  } else {
    while (f.ok() && bitsLeftAfter(f, 1) > 0) f.bl(90);
    if (bitsLeftAfter(f, 0) != 1) {
      dwgUnknownLayout(f, "a sub-entity manager whose data is not a run of numbers");
      return;
    }
  }
  f.b(290);
}

// ---- action parameters ----------------------------------------------------

// Parameters of drawings saved for releases up to 2010 store one number (0)
// before their name; later ones store their class version (1), then that
// number.
template <class F>
void actionParam(F& f) {
  f.putText(100, u"AcDbAssocActionParam");
  if (f.bl(90) >= 1) f.bl(90);
  f.t(1);  // name
}

// Parameters owned by another one (a compound parameter, a parameter-based
// body, an action).
template <class F>
void ownedParams(F& f) {
  const std::int32_t n = f.bl(90);
  for (std::int32_t i = 0; i < n && f.handlesLeft(); ++i) f.h(360, kOwned);
}

template <class F>
void compoundParam(F& f) {
  f.putText(100, u"AcDbAssocCompoundActionParam");
  f.bl(90);  // class version
  f.bl(90);
  ownedParams(f);
}

template <class F>
void singleDependencyParam(F& f) {
  f.putText(100, u"AcDbAssocSingleDependencyActionParam");
  f.bl(90);            // class version
  f.h(330, kPointer);  // the dependency
}

template <class F>
void vertexParam(F& f) {
  actionParam(f);
  singleDependencyParam(f);
  f.putText(100, u"AcDbAssocVertexActionParam");
  f.bl(90);   // class version
  f.bd3(10);  // the point when there is no vertex to follow
}

template <class F>
void pathParam(F& f) {
  actionParam(f);
  compoundParam(f);
  f.putText(100, u"AcDbAssocPathActionParam");
  f.bl(90);  // class version
}

// The geometry an edge parameter keeps of its edge: a curve by its kind (the
// geometry library's numbering) and its definition; a composite curve holds
// its pieces, each a curve of its own. Kinds not seen in drawings are left to
// the proxy road.
enum CurveKind : int { kCircularArc = 11, kEllipticalArc = 17, kLineSegment = 23, kComposite = 47 };

template <class F>
bool edgeCurve(F& f, int depth) {
  switch (f.bl(90)) {
    case kCircularArc:
      f.bd3(10);  // centre
      f.bd3(10);  // normal
      f.bd3(10);  // reference direction
      f.bd(40);   // radius
      f.bd(40);   // start angle
      f.bd(40);   // end angle
      return true;
    case kEllipticalArc:
      f.bd3(10);  // centre
      f.bd3(10);  // major axis
      f.bd3(10);  // minor axis
      f.bd(40);   // major radius
      f.bd(40);   // minor radius
      f.bd(40);   // start parameter
      f.bd(40);   // end parameter
      return true;
    case kLineSegment:
      f.bd3(10);  // start point
      f.bd3(10);  // direction to the end point
      return true;
    case kComposite:
      if (depth == 0) {
        const std::size_t n = f.count(f.bl(90), 10);
        for (std::size_t i = 0; i < n && f.ok(); ++i)
          if (!edgeCurve(f, depth + 1)) return false;
        return true;
      }
      break;
    default:
      break;
  }
  dwgUnknownLayout(f, "an edge parameter with a curve of a kind not worked out");
  return false;
}

template <class F>
void edgeParam(F& f) {
  actionParam(f);
  singleDependencyParam(f);
  f.putText(100, u"AcDbAssocEdgeActionParam");
  f.bl(90);  // class version
  f.h(330, kPointer);
  // Whether the edge's curve is kept; every drawing seen keeps it.
  if (!f.b(290)) {
    dwgUnknownLayout(f, "an edge parameter without its curve");
    return;
  }
  edgeCurve(f, 0);
}

// An object snap point reference: the compound parameter of its geometry,
// the point reference's own part (DXF gives it no subclass marker), then the
// snap mode and the parameter on the curve.
template <class F>
void osnapPointRefParam(F& f) {
  actionParam(f);
  compoundParam(f);
  f.bl(90);
  f.bl(90);
  f.h(330, kPointer);
  f.putText(100, u"ACDBASSOCOSNAPPOINTREFACTIONPARAM");
  f.bl(90);  // class version
  f.rc(90);  // snap mode
  f.bd(40);  // parameter on the curve (-1: none)
}

// ---- action bodies ----------------------------------------------------------

// Writing: the DXF code of value `j` of the value parameter whose name is the
// `nth` name group (1) after the record's marker of `subclass`. A number and
// the count of values stand between the name and the values, which alternate
// with handles.
int valueCode(const DwgRecord& r, std::u16string_view subclass, std::size_t nth, std::size_t j) {
  const std::vector<DwgGroup>& g = r.fields;
  std::size_t i = 0;
  while (i < g.size() && !(g[i].code == 100 && g[i].s == subclass)) ++i;
  for (std::size_t names = 0; i < g.size(); ++i) {
    if (g[i].code == 100 && g[i].s != subclass) break;
    if (g[i].code == 1 && names++ == nth) {
      const std::size_t at = i + 3 + 2 * j;
      return at < g.size() ? g[at].code : 0;
    }
  }
  return 0;
}

// The parameters of a version 1 body: its owned action parameters, then its
// value parameters.
template <class F>
bool paramBasedBody(F& f) {
  f.putText(100, u"AcDbAssocParamBasedActionBody");
  f.bl(90);  // class version
  f.bl(90);
  ownedParams(f);
  f.bl(90);
  return dwgAssocValueParamsStep(f, u"AcDbAssocParamBasedActionBody");
}

// The body's base: its class version; version 1 bodies then hold their
// parameters. `laterVersionKnown`: the class's version 2 layout was seen.
template <class F>
bool actionBody(F& f, bool laterVersionKnown = true) {
  f.putText(100, u"AcDbAssocActionBody");
  const std::int32_t version = f.bl(90);
  if (version == 1) return paramBasedBody(f);
  if (version == 2 && laterVersionKnown) return true;
  dwgUnknownLayout(f, "an action body of a version not worked out");
  return false;
}

template <class F>
void alignedDimBody(F& f) {
  if (!actionBody(f)) return;
  f.bl(90);            // annotation body's class version
  f.h(330, kPointer);  // the dimension
  f.putText(100, u"ACDBASSOCALIGNEDDIMACTIONBODY");
  f.bl(90);  // class version
  f.h(330, kPointer);
  f.h(330, kPointer);
}

// The surface bodies: the action body, the surface part (its version, the
// dependency on the surface made, two flags and a number between them, and
// the kind of associativity), the path-based part's version, and the body's
// own part, `own`, with its version. Only version 1 bodies with the flags
// clear are seen; others may hold more (the surface's modeler data), so they
// are left to the proxy road.
template <class F>
bool surfaceBody(F& f, const char16_t* own) {
  if (!actionBody(f, false)) return false;
  f.putText(100, u"AcDbAssocSurfaceActionBody");
  f.bl(90);            // class version
  f.h(330, kPointer);  // the dependency on the surface made
  const bool first = f.b(290);
  f.bl(90);
  const bool second = f.b(290);
  if (first || second) {
    dwgUnknownLayout(f, "a surface action body with its flags set");
    return false;
  }
  f.bs(70);
  f.putText(100, u"AcDbAssocPathBasedSurfaceActionBody");
  f.bl(90);  // class version
  f.putText(100, own);
  f.bl(90);  // class version
  return true;
}

template <class F>
void extrudedSurfaceBody(F& f) {
  surfaceBody(f, u"AcDbAssocExtrudedSurfaceActionBody");
}

template <class F>
void loftedSurfaceBody(F& f) {
  surfaceBody(f, u"AcDbAssocLoftedSurfaceActionBody");
}

template <class F>
void planeSurfaceBody(F& f) {
  surfaceBody(f, u"AcDbAssocPlaneSurfaceActionBody");
}

template <class F>
void revolvedSurfaceBody(F& f) {
  if (surfaceBody(f, u"AcDbAssocRevolvedSurfaceActionBody") && f.b(290))
    dwgUnknownLayout(f, "a revolved surface action body with its flag set");
}

template <class F>
void sweptSurfaceBody(F& f) {
  surfaceBody(f, u"AcDbAssocSweptSurfaceActionBody");
}

constexpr DwgNamedRecipe kAssocBodyRecipes[] = {
    DWG_TWO_WAY_RECIPE("ACDBPERSSUBENTMANAGER", persSubentManager),
    DWG_TWO_WAY_RECIPE("ACDBASSOCPERSSUBENTMANAGER", assocPersSubentManager),
    DWG_TWO_WAY_RECIPE("ACDBASSOCVERTEXACTIONPARAM", vertexParam),
    DWG_TWO_WAY_RECIPE("ACDBASSOCPATHACTIONPARAM", pathParam),
    DWG_TWO_WAY_RECIPE("ACDBASSOCOSNAPPOINTREFACTIONPARAM", osnapPointRefParam),
    DWG_TWO_WAY_RECIPE("ACDBASSOCALIGNEDDIMACTIONBODY", alignedDimBody),
    DWG_TWO_WAY_RECIPE("ACDBASSOCEDGEACTIONPARAM", edgeParam),
    DWG_TWO_WAY_RECIPE("ACDBASSOCEXTRUDEDSURFACEACTIONBODY", extrudedSurfaceBody),
    DWG_TWO_WAY_RECIPE("ACDBASSOCLOFTEDSURFACEACTIONBODY", loftedSurfaceBody),
    DWG_TWO_WAY_RECIPE("ACDBASSOCPLANESURFACEACTIONBODY", planeSurfaceBody),
    DWG_TWO_WAY_RECIPE("ACDBASSOCREVOLVEDSURFACEACTIONBODY", revolvedSurfaceBody),
    DWG_TWO_WAY_RECIPE("ACDBASSOCSWEPTSURFACEACTIONBODY", sweptSurfaceBody),
};

}  // namespace

template <class F>
bool dwgAssocValueParamsStep(F& f, std::u16string_view subclass) {
  const std::size_t m = f.count(f.bl(90), 8);
  for (std::size_t nth = 0; nth < m && f.ok(); ++nth) {
    f.bl(90);  // class version
    f.t(1);    // name
    f.bl(90);
    const std::size_t k = f.count(f.bl(90), 4);
    for (std::size_t j = 0; j < k && f.ok(); ++j) {
      int code = 0;
      if constexpr (F::kWriting) code = valueCode(f.record(), subclass, nth, j);
      if (!dwgAssocTypedValue(f, code)) return false;
      f.h(330, kPointer);
    }
    f.h(330, kPointer);  // what the parameter depends on
  }
  return true;
}

template bool dwgAssocValueParamsStep(DwgFieldReader&, std::u16string_view);
template bool dwgAssocValueParamsStep(DwgFieldWriter&, std::u16string_view);

const DwgNamedRecipe* dwgAssocBodyRecipeList(std::size_t& count) {
  count = std::size(kAssocBodyRecipes);
  return kAssocBodyRecipes;
}

}  // namespace dwg
