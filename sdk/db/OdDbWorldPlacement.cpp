#include "sdk/db/OdDbWorldPlacement.h"

#include "sdk/db/OdDbBasicCurves.h"
#include "sdk/db/OdDbTextEntities.h"
#include "sdk/rx/OdCachedCast.h"

namespace {

void place(OdDbEntity* entity, bool toWorld) {
  auto planeToWorld = [toWorld](const OdGeVector3d& n, bool& needed) {
    needed = !(n.x == 0.0 && n.y == 0.0 && n.z > 0.0);
    if (!needed) return OdGeMatrix3d();
    return toWorld ? OdGeMatrix3d::planeToWorld(n) : OdGeMatrix3d::worldToPlane(n);
  };
  bool needed = false;
  if (auto* circle = odCachedCast<OdDbCircle>(entity)) {
    OdGeMatrix3d m = planeToWorld(circle->normal(), needed);
    if (needed) circle->setCenter(OdGePoint3d(circle->center()).transformBy(m));
  } else if (auto* arc = odCachedCast<OdDbArc>(entity)) {
    OdGeMatrix3d m = planeToWorld(arc->normal(), needed);
    if (needed) arc->setCenter(OdGePoint3d(arc->center()).transformBy(m));
  } else if (auto* text = odCachedCast<OdDbText>(entity)) {
    OdGeMatrix3d m = planeToWorld(text->normal(), needed);
    if (needed) {
      text->setPosition(OdGePoint3d(text->position()).transformBy(m));
      text->setAlignmentPoint(OdGePoint3d(text->alignmentPoint()).transformBy(m));
    }
  }
}

}  // namespace

void oddbPlaceInWorld(OdDbEntity* entity) { place(entity, true); }
void oddbPlaceInObject(OdDbEntity* entity) { place(entity, false); }

bool oddbHasObjectPoints(const OdDbEntity* entity) {
  OdGeVector3d n;
  if (auto* circle = odCachedCast<const OdDbCircle>(entity))
    n = circle->normal();
  else if (auto* arc = odCachedCast<const OdDbArc>(entity))
    n = arc->normal();
  else if (auto* text = odCachedCast<const OdDbText>(entity))
    n = text->normal();
  else
    return false;
  return !(n.x == 0.0 && n.y == 0.0 && n.z > 0.0);
}
