// Conversion row of hatches: a pattern hatch arrives as its pattern lines; a solid fill
// or a gradient as a cross-hatch of twelve line spacings across its larger extent.

#include <algorithm>

#include "import/EntityConversions.h"
#include "import/ExplodeFallbacks.h"
#include "import/HostGeometry.h"
#include "sdk/db/OdDbHatch.h"

void ConvertHatchEntity(OdDbEntity* entity, const ConversionCall& call) {
  OdDbHatchPtr hatch = entity;
  if (!hatch->isSolidFill() && hatch->isHatch()) {
    ExplodeAndConvert(OdDbEntityPtr(hatch.get()), call.nested);
    return;
  }
  // The clone never enters the drawing and goes when the row ends.
  OdDbHatchPtr clone = OdDbHatch::cast(hatch->clone().get());
  if (clone.isNull()) return;
  clone->setPattern(OdDbHatch::kUserDefined, "_USER");
  OdGeExtents3d extents;
  if (clone->getGeomExtents(extents) != eOk) return;
  const HostXyz low = hostPoint(extents.minPoint());
  const HostXyz high = hostPoint(extents.maxPoint());
  clone->setPatternSpace(std::max(high.v[0] - low.v[0], high.v[1] - low.v[1]) / 12.0);
  clone->setPatternAngle(0.7853981633974483);
  clone->setHatchStyle(OdDbHatch::kNormal);
  clone->setPatternDouble(true);
  ExplodeAndConvert(OdDbEntityPtr(clone.get()), call.nested);
}
