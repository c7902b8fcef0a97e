/*
 * Moves an entity's described point fields between the plane of its normal and world coordinates,
 * rewriting them in place. Both directions share one lookup, which yields no description for a
 * null entity, a class without such fields or a normal along positive z, and then nothing is
 * changed.
 */
#include "sdk/db/OdDbWorldPlacement.h"

#include "sdk/db/OdDbClassDescription.h"
#include "sdk/db/OdDbEntity.h"
#include "sdk/ge/OdGeMatrix3d.h"

namespace {

// The entity's description when it has object-coordinate points off the world plane.
const OdDbClassSpec* placedSpec(const OdDbEntity* entity, OdGeVector3d& normal) {
  const OdDbClassSpec* spec = entity ? oddbClassSpec(entity->isA()) : nullptr;
  if (!spec || spec->objectPointFields().empty()) return nullptr;
  normal = odFieldAsVector3d(spec->objectNormalField()->get(entity));
  // Only the direction counts: (0, 0, 2) passes as the world plane, while (0, 0, -1) does not and
  // its points are transformed.
  const bool worldPlane = normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0;
  return worldPlane ? nullptr : spec;
}

void place(OdDbEntity* entity, bool toWorld) {
  OdGeVector3d normal;
  const OdDbClassSpec* spec = placedSpec(entity, normal);
  if (!spec) return;
  const OdGeMatrix3d m =
      toWorld ? OdGeMatrix3d::planeToWorld(normal) : OdGeMatrix3d::worldToPlane(normal);
  for (const OdDbFieldSpec* f : spec->objectPointFields())
    f->set(entity, OdDbFieldValue(odFieldAsPoint3d(f->get(entity)).transformBy(m)));
}

}  // namespace

void oddbPlaceInWorld(OdDbEntity* entity) { place(entity, true); }
void oddbPlaceInObject(OdDbEntity* entity) { place(entity, false); }

bool oddbHasObjectPoints(const OdDbEntity* entity) {
  OdGeVector3d normal;
  return placedSpec(entity, normal) != nullptr;
}
