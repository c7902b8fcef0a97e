// Host splines and NURBS curves as drawing splines.
#pragma once

#include <vector>

#include "host/Entity.h"

// A node inside the used range where the tangent turns by more than 5 degrees.
bool spline_has_corner(const ::spline* s);
// The spline's fit data: segmentCount + 1 node points (malloc'd, freed by the caller) and the
// unit tangents at the ends of the used range. 1 on success.
int get_spline_fit_data(const ent* e, int* count, int* degree, double** points, double start[3],
                        double end[3]);

// A NURBS curve as the drawing takes it: Cartesian control points and weights.
struct NurbsData {
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  std::vector<double> knots;
  std::vector<double> points;   // x, y, z per control point
  std::vector<double> weights;  // rational curves only
};
// The used range of a host NURBS (or of a spline's NURBS form), checked: the dimension must
// match the kind, every weight be non-zero, the counts agree. False when it cannot be written.
bool get_nurbs_data(const nb_type* nb, NurbsData& out);

void AddNurbsSpline(const NurbsData& nurbs, const char* layer, short color, int lineStyleIndex,
                    double width, bool visible);
void AddFitSpline(const NurbsData& form, int degree, int count, const double* points,
                  const double start[3], const double end[3], const char* layer, short color,
                  int lineStyleIndex, double width, bool visible);
