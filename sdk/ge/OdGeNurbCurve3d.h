#pragma once
// A NURBS curve in 3-D: degree, knots, control points and, for a rational curve, one
// weight per control point. The knot vector has numControlPoints + degree + 1 entries
// and the curve is defined on [knots[degree], knots[numControlPoints]] (the whole knot
// range for the usual clamped curves). A periodic curve is stored unwrapped, in this
// same form; the flag records how it was made.
#include "sdk/ge/OdGeArrays.h"
#include "sdk/ge/OdGeExtents3d.h"
#include "sdk/ge/OdGeKnotVector.h"
#include "sdk/ge/OdGeMatrix3d.h"

class OdGeCircArc3d;
class OdGeEllipArc3d;

class OdGeNurbCurve3d {
 public:
  OdGeNurbCurve3d() = default;
  // Each constructor and set() throws OdError(eInvalidInput) for an inconsistent definition.
  OdGeNurbCurve3d(int degree, const OdGeKnotVector& knots, const OdGePoint3dArray& controlPoints,
                  bool isPeriodic = false);
  OdGeNurbCurve3d(int degree, const OdGeKnotVector& knots, const OdGePoint3dArray& controlPoints,
                  const OdGeDoubleArray& weights, bool isPeriodic = false);
  // Cubic interpolation of fit points at chord-length parameters; a defined end tangent
  // is the curve's first derivative there (unit speed for a unit tangent), an undefined
  // one leaves that end free of bending (zero second derivative). fitTol is kept with
  // the fit data; the curve passes through every fit point. Throws OdError
  // (eInvalidInput) when fewer than two distinct fit points are given.
  OdGeNurbCurve3d(const OdGePoint3dArray& fitPoints, const OdGeVector3d& startTangent,
                  const OdGeVector3d& endTangent, bool startTangentDefined = true,
                  bool endTangentDefined = true, const OdGeTol& fitTol = OdGeContext::gTol);
  // The exact rational quadratic form of an arc, one Bezier piece per quarter turn at
  // most; the knots are the arc's own parameters, so both curves agree at each knot.
  explicit OdGeNurbCurve3d(const OdGeEllipArc3d& arc);
  explicit OdGeNurbCurve3d(const OdGeCircArc3d& arc);

  OdGeNurbCurve3d& set(int degree, const OdGeKnotVector& knots,
                       const OdGePoint3dArray& controlPoints, const OdGeDoubleArray& weights,
                       bool isPeriodic = false);

  // ---- definition
  int degree() const { return m_degree; }
  int order() const { return m_degree + 1; }
  bool isRational() const { return !m_weights.isEmpty(); }
  bool isPeriodic() const { return m_periodic; }
  bool isPeriodic(double& period) const;
  int numControlPoints() const { return static_cast<int>(m_points.size()); }
  int numKnots() const { return m_knots.length(); }
  int numWeights() const { return static_cast<int>(m_weights.size()); }
  OdGePoint3d controlPointAt(int i) const { return m_points[static_cast<unsigned>(i)]; }
  OdGeNurbCurve3d& setControlPointAt(int i, const OdGePoint3d& p);
  double weightAt(int i) const { return isRational() ? m_weights[static_cast<unsigned>(i)] : 1.0; }
  // Throws OdError(eInvalidInput) for a weight that is not positive and finite.
  OdGeNurbCurve3d& setWeightAt(int i, double w);
  double knotAt(int i) const { return m_knots[i]; }
  const OdGeKnotVector& knots() const { return m_knots; }
  const OdGePoint3dArray& controlPoints() const { return m_points; }
  const OdGeDoubleArray& weights() const { return m_weights; }
  void getDefinitionData(int& degree, bool& rational, bool& periodic, OdGeKnotVector& knots,
                         OdGePoint3dArray& controlPoints, OdGeDoubleArray& weights) const;
  bool isEmpty() const { return m_points.isEmpty(); }

  // ---- fit data (present when the curve was made from fit points)
  bool hasFitData() const { return !m_fitPoints.isEmpty(); }
  int numFitPoints() const { return static_cast<int>(m_fitPoints.size()); }
  OdGePoint3d fitPointAt(int i) const { return m_fitPoints[static_cast<unsigned>(i)]; }
  bool getFitData(OdGePoint3dArray& fitPoints, OdGeTol& fitTol, bool& tangentsExist,
                  OdGeVector3d& startTangent, OdGeVector3d& endTangent) const;
  double fitTolerance() const { return m_fitTol.equalPoint(); }

  // ---- evaluation (an empty curve evaluates to the origin)
  double startParam() const;
  double endParam() const;
  OdGePoint3d evalPoint(double param) const;
  // Point, and derivatives 1..numDeriv in derivatives (cleared first).
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const;
  OdGePoint3d startPoint() const { return evalPoint(startParam()); }
  OdGePoint3d endPoint() const { return evalPoint(endParam()); }
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const;
  // Tight box of the curve over its whole domain.
  void getGeomExtents(OdGeExtents3d& extents) const;

  // ---- editing
  // Same point set, traversed backwards; the knots become -knots in reverse order.
  OdGeNurbCurve3d& reverseParam();
  // Affine matrices move the control points; a projective one also reweights them.
  OdGeNurbCurve3d& transformBy(const OdGeMatrix3d& m);

 private:
  int m_degree = 0;
  bool m_periodic = false;
  OdGeKnotVector m_knots;
  OdGePoint3dArray m_points;
  OdGeDoubleArray m_weights;
  OdGePoint3dArray m_fitPoints;
  OdGeVector3d m_fitStartTangent, m_fitEndTangent;
  bool m_fitTangentsExist = false;
  OdGeTol m_fitTol;
};
