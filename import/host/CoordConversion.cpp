/*
 * Copies points and vectors between the drawing SDK's types and the host's double triples, scaling
 * outgoing points while unitScaleOn is set.
 */
#include "import/host/CoordConversion.h"

void ToHostPoint(OdGePoint3d p, double out[3]) {
  const double f = unitScaleOn ? unitScale : 1.0;
  out[0] = p.x * f;
  out[1] = p.y * f;
  out[2] = p.z * f;
}

void ToHostPoint2d(OdGePoint2d p, double out[3]) {
  const double f = unitScaleOn ? unitScale : 1.0;
  out[0] = p.x * f;
  out[1] = p.y * f;
  out[2] = 0.0;
}

// Never scaled, so directions keep their length; ScaleHostVector is the separate step for
// displacements.
void ToHostVector(OdGeVector3d v, double out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

void ScaleHostVector(double v[3]) {
  if (!unitScaleOn) return;
  for (int i = 0; i < 3; ++i) v[i] *= unitScale;
}

void ToGePoint(const double p[3], OdGePoint3d& out) { out = OdGePoint3d(p[0], p[1], p[2]); }

void ToGeVector(const double v[3], OdGeVector3d& out) { out = OdGeVector3d(v[0], v[1], v[2]); }
