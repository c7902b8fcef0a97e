#pragma once
// B-spline and NURBS arithmetic on plain buffers, shared by the curve classes.
// Callers validate the definition first (validNurbsDefinition); the routines then
// never index outside the buffers they are given.
#include <span>
#include <vector>

#include "sdk/ge/OdGePoint3d.h"
#include "sdk/ge/OdGeVector3d.h"

namespace OdGeNurbsMath {

// Degree >= 1, knots = points + degree + 1, non-decreasing finite knots, a parameter
// domain [knots[degree], knots[points]] of positive length, finite points, and (when
// given) one finite positive weight per point.
bool validNurbsDefinition(int degree, std::span<const double> knots,
                          std::span<const OdGePoint3d> points, std::span<const double> weights);

// Index i of the knot span [knots[i], knots[i+1]) holding u, clamped to the domain
// [knots[degree], knots[numPoints]]; the last span is closed at its end.
int findSpan(int degree, std::span<const double> knots, int numPoints, double u);

// ders[k][j] = k-th derivative of the basis function N(span - degree + j) at u, for
// k = 0..numDerivs (derivatives above the degree are zero).
void basisDerivatives(int degree, std::span<const double> knots, int span, double u, int numDerivs,
                      std::vector<std::vector<double>>& ders);

// Point and derivatives 1..numDerivs of the (possibly rational) curve at u; weights
// empty means polynomial. u outside the domain is clamped (NaN gives the start).
void evaluate(int degree, std::span<const double> knots, std::span<const OdGePoint3d> points,
              std::span<const double> weights, double u, int numDerivs, OdGePoint3d& point,
              std::vector<OdGeVector3d>* derivs);

// Cubic curve through the points at chord-length parameters (knots in the same
// length units), clamped at both ends. Each end takes the given tangent as its first
// derivative (a unit tangent gives unit speed there, as drawing files store it), or
// a zero second derivative when no tangent is given. Consecutive duplicate points are
// dropped first. Returns false when fewer than two distinct points remain.
bool interpolateCubic(std::span<const OdGePoint3d> fitPoints, const OdGeVector3d* startTangent,
                      const OdGeVector3d* endTangent, double pointTol, std::vector<double>& knots,
                      std::vector<OdGePoint3d>& points);

}  // namespace OdGeNurbsMath
