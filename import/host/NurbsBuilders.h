#pragma once

// Ellipses and elliptical arcs as rational quadratic host NURBS curves, and drawing
// splines as host NURBS curves trimmed to their used range.

#include <cstdint>

#include "host/Entity.h"

// start and end in degrees: the ellipse's start and end parameters, counter-clockwise
// from the major axis about the normal (end may exceed 360, start may be negative);
// startPoint and endPoint are the arc's end points (block coordinates) or null.
void import_ellipse(const double centre[3], const double majorAxis[3], double ratio,
                    const double normal[3], double start, double end, const double* startPoint,
                    const double* endPoint);
// One piece, 0 <= start, end <= 360 (start > end: clockwise); a, b the semi-axes. All
// points already transformed. False when nothing was stored.
bool ellipse_to_nurbs(double start, double end, const double* startPoint, const double* endPoint,
                      const double normal[3], const double centre[3], const double majorAxis[3],
                      double a, double b);
// Point inversion in the XY plane of the curve's points; *t holds the first guess.
void nurbs_param_at_point(const double target[3], nb_type* nb, double* t);
// Inverse of nbrat_3d_to_4d.
void nurbs_unweight_points(nb_type* nb);

class OdDbSpline;
template <class T>
class OdSmartPtr;
// Reads the spline's NURBS data and stores it; errors are traced, nothing is stored.
void ConvertSpline(OdSmartPtr<OdDbSpline> spline);

// Control points in block coordinates, transformed in place, then store_nurbs.
void import_nurbs(short pointCount, double (*points)[3], short knotCount, const double* knots,
                  uint8_t closed, uint8_t periodic, uint16_t degree, uint8_t rational,
                  const double* weights, double t0, double t1);
// Control points already transformed; t0..t1 the used range.
void store_nurbs(int pointCount, int knotCount, uint8_t rational, uint8_t closed, uint8_t periodic,
                 uint16_t degree, const double (*points)[3], const double* knots,
                 const double* weights, double t0, double t1);
