// Field order of the surfaces that keep how they were made: after the part
// every surface has (DwgModelerSteps.h), an extruded, lofted, revolved or swept
// surface gives its own parameters and the entities it was made from, each
// kept as its record's bits; a plane surface has no part of its own. DWG
// stores the entities last, DXF first, so each recipe reads into locals and
// files them in DXF order.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/dwg/objects/DwgModelerSteps.h"
#include "sdk/dwg/objects/DwgRecipes.h"
#include "sdk/dwg/objects/DwgSweepSteps.h"

namespace dwg {
namespace {

// A 4x4 placement, row by row, under one DXF code.
struct Placement {
  double v[16] = {};

  template <class F>
  void take(F& f, int code) {
    for (double& x : v) x = f.takeReal(code);
  }
  template <class F>
  void bits(F& f) {
    for (double& x : v) f.bd(&x);
  }
  template <class F>
  void put(F& f, int code) const {
    for (double x : v) f.putReal(code, x);
  }
};

template <class F>
void extrudedSurface(F& f) {
  if (!dwgSurfaceStart(f)) return;
  DwgSweepOptions options;
  DwgPoint3d direction;
  Placement placement;  // of the extruded entity
  DwgSweptEntity profile;
  if constexpr (F::kWriting) {
    dwgTakeSweptEntity(f, 90, profile);
    direction = f.takePoint(10);
    placement.take(f, 40);
    options.take(f);
  }
  options.bits(f);
  f.bd3(&direction);
  placement.bits(f);
  dwgSweptEntityBits(f, profile);
  f.putText(100, u"AcDbExtrudedSurface");
  dwgPutSweptEntity(f, 90, profile);
  f.putPoint(10, direction);
  placement.put(f, 40);
  options.putValues(f);
  options.putPlacements(f);
  options.putFlags(f);
}

template <class F>
void sweptSurface(F& f) {
  if (!dwgSurfaceStart(f)) return;
  DwgSweepOptions options;
  Placement sweptPlacement, pathPlacement;  // 40, 41
  DwgSweptEntity swept, path;
  if constexpr (F::kWriting) {
    dwgTakeSweptEntity(f, 90, swept);
    dwgTakeSweptEntity(f, 91, path);
    sweptPlacement.take(f, 40);
    pathPlacement.take(f, 41);
    options.take(f);
  }
  options.bits(f);
  sweptPlacement.bits(f);
  pathPlacement.bits(f);
  dwgSweptEntityBits(f, swept);
  dwgSweptEntityBits(f, path);
  f.putText(100, u"AcDbSweptSurface");
  dwgPutSweptEntity(f, 90, swept);
  dwgPutSweptEntity(f, 91, path);
  sweptPlacement.put(f, 40);
  pathPlacement.put(f, 41);
  options.putValues(f);
  options.putPlacements(f);
  options.putFlags(f);
}

// The draft angle and distances and the twist (43 to 46) and two flags come
// first in DWG, last in DXF.
template <class F>
void revolvedSurface(F& f) {
  if (!dwgSurfaceStart(f)) return;
  static constexpr int kDraftCodes[4] = {43, 44, 45, 46};
  double draft[4] = {};
  bool solid = false, closeToAxis = false;
  DwgPoint3d axisPoint, axisVector;
  double revolveAngle = 0, startAngle = 0;
  Placement placement;  // of the revolved entity (42)
  DwgSweptEntity profile;
  if constexpr (F::kWriting) {
    dwgTakeSweptEntity(f, 90, profile);
    axisPoint = f.takePoint(10);
    axisVector = f.takePoint(11);
    revolveAngle = f.takeReal(40);
    startAngle = f.takeReal(41);
    placement.take(f, 42);
    for (int i = 0; i < 4; ++i) draft[i] = f.takeReal(kDraftCodes[i]);
    solid = f.takeInt(290) != 0;
    closeToAxis = f.takeInt(291) != 0;
  }
  for (double& v : draft) f.bd(&v);
  f.b(&solid);
  f.b(&closeToAxis);
  f.bd3(&axisPoint);
  f.bd3(&axisVector);
  f.bd(&revolveAngle);
  f.bd(&startAngle);
  placement.bits(f);
  dwgSweptEntityBits(f, profile);
  f.putText(100, u"AcDbRevolvedSurface");
  dwgPutSweptEntity(f, 90, profile);
  f.putPoint(10, axisPoint);
  f.putPoint(11, axisVector);
  f.putReal(40, revolveAngle);
  f.putReal(41, startAngle);
  placement.put(f, 42);
  for (int i = 0; i < 4; ++i) f.putReal(kDraftCodes[i], draft[i]);
  f.putInt(290, solid);
  f.putInt(291, closeToAxis);
}

// DWG counts the cross sections and guide curves and says whether a path
// follows; DXF lists the entities without saying which is which, so a record
// that does not keep the counts (one built from a database) writes them all
// as cross sections.
template <class F>
void loftedSurface(F& f) {
  if (!dwgSurfaceStart(f)) return;
  static constexpr int kDraftCodes[4] = {41, 42, 43, 44};  // start and end angles, magnitudes
  Placement placement;  // of the loft entity (40)
  std::vector<DwgSweptEntity> entities;
  std::int32_t crossSections = 0, guides = 0;
  bool path = false;
  double draft[4] = {};
  bool flags[8] = {};  // 290 to 297
  int normals = 0;     // 70
  if constexpr (F::kWriting) {
    placement.take(f, 40);
    while (f.has(90) && f.ok()) {
      entities.emplace_back();
      dwgTakeSweptEntity(f, 90, entities.back());
      if (f.cannotWriteReason()) return;
    }
    normals = static_cast<int>(f.takeInt(70));
    for (int i = 0; i < 4; ++i) draft[i] = f.takeReal(kDraftCodes[i]);
    for (int i = 0; i < 8; ++i) flags[i] = f.takeInt(290 + i) != 0;
  }
  placement.bits(f);
  // Reading keeps the counts; writing takes them where the record keeps them.
  if (!F::kWriting || f.keptCount("crossSections") > 0) {
    crossSections = f.bl("crossSections");
    guides = f.bl("guideCurves");
    path = f.b("pathCurve");
  } else {
    crossSections = static_cast<std::int32_t>(entities.size());
    f.bl(&crossSections);
    f.bl(&guides);
    f.b(&path);
  }
  for (double& v : draft) f.bd(&v);
  for (bool& b : flags) f.b(&b);
  f.bs(&normals);
  const std::int64_t listed = std::int64_t{crossSections} + guides + (path ? 1 : 0);
  if constexpr (F::kWriting) {
    if (crossSections < 0 || guides < 0 || listed != static_cast<std::int64_t>(entities.size()))
      f.cannotWrite("a lofted surface whose entity counts disagree with its entities");
  } else {
    // Each entity takes at least its two counts.
    entities.resize(crossSections < 0 || guides < 0 ? 0 : f.count(listed, 4));
  }
  for (DwgSweptEntity& e : entities) {
    if (!f.ok()) break;
    dwgSweptEntityBits(f, e);
  }
  f.putText(100, u"AcDbLoftedSurface");
  placement.put(f, 40);
  for (const DwgSweptEntity& e : entities) dwgPutSweptEntity(f, 90, e);
  f.putInt(70, normals);
  for (int i = 0; i < 4; ++i) f.putReal(kDraftCodes[i], draft[i]);
  for (int i = 0; i < 8; ++i) f.putInt(290 + i, flags[i]);
}

template <class F>
void planeSurface(F& f) {
  dwgSurfaceStart(f);
}

constexpr DwgNamedRecipe kSurfaceRecipes[] = {
    DWG_TWO_WAY_RECIPE("EXTRUDEDSURFACE", extrudedSurface),
    DWG_TWO_WAY_RECIPE("LOFTEDSURFACE", loftedSurface),
    DWG_TWO_WAY_RECIPE("REVOLVEDSURFACE", revolvedSurface),
    DWG_TWO_WAY_RECIPE("SWEPTSURFACE", sweptSurface),
    DWG_TWO_WAY_RECIPE("PLANESURFACE", planeSurface),
};

}  // namespace

const DwgNamedRecipe* dwgSurfaceRecipeList(std::size_t& count) {
  count = std::size(kSurfaceRecipes);
  return kSurfaceRecipes;
}

}  // namespace dwg
