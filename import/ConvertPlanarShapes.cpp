// Conversion rows of traces, 2-D solids and 3-D faces.

#include "import/EntityConversions.h"
#include "import/HostGeometry.h"
#include "import/host/PrimitiveBuilders.h"
#include "sdk/db/OdDbPlanarEntities.h"

namespace {

// Traces and 2-D solids keep their corners in object coordinates: the world corners.
void worldCorners(const OdDbQuadCorners& shape, HostXyz p[4]) {
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(shape.normal());
  for (int k = 0; k < 4; ++k) {
    OdGePoint3d corner;
    shape.getPointAt(k, corner);
    p[k] = hostPoint(corner.transformBy(toWorld));
  }
}

}  // namespace

void ConvertTraceEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbTracePtr trace = entity;
  HostXyz p[4];
  worldCorners(*trace, p);
  // The corners run as the trace was drawn: the two at its start, then the two at its
  // end, so the outline goes 0-1-3-2 (in corner order it would cross itself).
  import_line(p[0], p[1], 0.0, 1);
  import_line(p[1], p[3], 0.0, 1);
  import_line(p[3], p[2], 0.0, 1);
  import_line(p[2], p[0], 0.0, 1);
}

// The host solid draws its own outline.
void ConvertSolidEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbSolidPtr solid = entity;
  HostXyz p[4];
  worldCorners(*solid, p);
  import_solid(p[0], p[1], p[2], p[3]);
}

void ConvertFaceEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbFacePtr face = entity;
  HostXyz p[4];
  for (OdUInt16 k = 0; k < 4; ++k) {
    OdGePoint3d vertex;
    face->getVertexAt(k, vertex);
    p[k] = hostPoint(vertex);
  }
  for (OdUInt16 k = 0; k < 4; ++k) {
    bool visible = false;
    face->isEdgeVisibleAt(k, visible);
    if (visible) import_line(p[k], p[(k + 1) % 4], 0.0, 1);
  }
}
