#pragma once

// Copies between the host's three doubles and the drawing SDK's points and vectors.
// Drawing points and vectors are scaled by unitScale only when unitScaleOn is set.

#include "import/UnitScale.h"
#include "sdk/ge/OdGePoint2d.h"
#include "sdk/ge/OdGePoint3d.h"
#include "sdk/ge/OdGeVector3d.h"

void ToHostPoint(OdGePoint3d p, double out[3]);
// (x, y, 0).
void ToHostPoint2d(OdGePoint2d p, double out[3]);
// A plain copy.
void ToHostVector(OdGeVector3d v, double out[3]);
// In place: multiplied by unitScale when unitScaleOn is set.
void ScaleHostVector(double v[3]);

// Plain copies back into the drawing SDK's types.
void ToGePoint(const double p[3], OdGePoint3d& out);
void ToGeVector(const double v[3], OdGeVector3d& out);
