// Conversion rows of the dimensions: each is rebuilt as a host dimension from its class's
// points, or broken into its picture when it has no block, when the user asked for
// dimensions as geometry, when its plane is not parallel to XY, or when it is a jogged
// radius.

#include <cmath>

#include "import/EntityConversions.h"
#include "import/ExplodeFallbacks.h"
#include "import/HostGeometry.h"
#include "import/ConvertDimension.h"
#include "plugin/ImportState.h"
#include "sdk/db/OdDbDimensions.h"

namespace {

struct DimensionCall {
  short type = 0;
  short sub = 2;
  OdGePoint3d p[5];  // p1 to p5; a point the class does not fill stays at the origin
};

// The explode a dimension gets instead of a host dimension; false when it is rebuilt.
bool explodedInstead(const OdDbDimension* dimension, const ConversionCall& call, bool rotated) {
  const HostXyz normal = hostVector(dimension->normal());
  const OdDbObjectId blockId = dimension->dimBlockId();
  if (blockId.isNull() || !blockId.isValid() || get_break_dims() != 0 ||
      dimension->isA() == OdDbRadialDimensionLarge::desc()) {
    ExplodeToBlockAndConvert(dimension->objectId(), call.nested);
    return true;
  }
  if (std::fabs(normal.v[0]) > 1e-6 || std::fabs(normal.v[1]) > 1e-6) {
    ExplodeToBlockAndConvert(dimension->objectId(), rotated ? call.nested : 1);
    return true;
  }
  return false;
}

void convertDimension(OdDbDimension* dimension, const ConversionCall& call, const DimensionCall& d,
                      bool rotated = false) {
  if (explodedInstead(dimension, call, rotated)) return;
  HostXyz p[5];
  for (int i = 0; i < 5; ++i) p[i] = hostPoint(d.p[i]);
  ConvertDimension(dimension, d.type, d.sub, p[0], p[1], p[2], p[3], p[4]);
}

bool near(double a, double b) { return std::fabs(a - b) < 0.001; }

// 0 horizontal, 1 vertical, 2 any other direction.
short rotatedSubType(double r) {
  const double a = std::fabs(r);
  if (a < 0.001 || near(a, 3.141592653589793) || near(a, 6.283185307179586)) return 0;
  if (near(a, 1.5707963267948966) || near(a, 4.71238898038469)) return 1;
  return 2;
}

}  // namespace

void ConvertRotatedDimensionEntity(OdDbEntity* entity, const ConversionCall& call) {
  OdDbRotatedDimensionPtr dim(entity);
  DimensionCall d;
  d.type = 1;
  d.sub = rotatedSubType(dim->rotation());
  d.p[0] = dim->dimLinePoint();
  d.p[1] = dim->xLine1Point();
  d.p[2] = dim->xLine2Point();
  convertDimension(dim.get(), call, d, true);
}

void ConvertRadialDimensionEntity(OdDbEntity* entity, const ConversionCall& call) {
  OdDbDimensionPtr any(entity);
  DimensionCall d;
  d.type = 3;
  if (OdDbRadialDimension* dim = OdDbRadialDimension::cast(any.get()).get()) {
    d.p[0] = dim->center();
    d.p[3] = dim->chordPoint();
  }
  convertDimension(any.get(), call, d);
}

void ConvertOrdinateDimensionEntity(OdDbEntity* entity, const ConversionCall& call) {
  OdDbOrdinateDimensionPtr dim(entity);
  DimensionCall d;
  d.type = 5;
  d.sub = dim->isUsingXAxis() ? 1 : 0;
  d.p[0] = dim->origin();
  d.p[1] = dim->definingPoint();
  d.p[2] = dim->leaderEndPoint();
  convertDimension(dim.get(), call, d);
}

void ConvertDiametricDimensionEntity(OdDbEntity* entity, const ConversionCall& call) {
  OdDbDiametricDimensionPtr dim(entity);
  DimensionCall d;
  d.type = 4;
  d.p[0] = dim->farChordPoint();
  d.p[3] = dim->chordPoint();
  convertDimension(dim.get(), call, d);
}

void ConvertAlignedDimensionEntity(OdDbEntity* entity, const ConversionCall& call) {
  OdDbAlignedDimensionPtr dim(entity);
  DimensionCall d;
  d.type = 1;
  d.p[0] = dim->dimLinePoint();
  d.p[1] = dim->xLine1Point();
  d.p[2] = dim->xLine2Point();
  convertDimension(dim.get(), call, d);
}

void Convert3PointAngularDimensionEntity(OdDbEntity* entity, const ConversionCall& call) {
  OdDb3PointAngularDimensionPtr dim(entity);
  DimensionCall d;
  d.type = 6;
  d.p[1] = dim->xLine1Point();
  d.p[2] = dim->xLine2Point();
  d.p[3] = dim->centerPoint();
  d.p[4] = dim->arcPoint();
  convertDimension(dim.get(), call, d);
}

void Convert2LineAngularDimensionEntity(OdDbEntity* entity, const ConversionCall& call) {
  OdDb2LineAngularDimensionPtr dim(entity);
  DimensionCall d;
  d.type = 2;
  d.p[0] = dim->xLine2End();
  d.p[1] = dim->xLine1Start();
  d.p[2] = dim->xLine1End();
  d.p[3] = dim->xLine2Start();
  d.p[4] = dim->arcPoint();
  convertDimension(dim.get(), call, d);
}
