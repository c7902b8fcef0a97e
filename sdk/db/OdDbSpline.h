// Splines (NURBS given by control points or by fit points) and helices.
#pragma once
#include "sdk/db/OdDbEntity.h"
#include "sdk/ge/OdGeKnotVector.h"

class OdDbSpline : public OdDbCurve {
  QV_RX_DECLARE_MEMBERS(OdDbSpline);
  OdDbSpline() = default;

  // The NURBS form. Weights are empty unless rational; the tolerances are the
  // file's (groups 42 and 43).
  void getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic, OdGePoint3dArray& controlPoints,
                    OdGeDoubleArray& knots, OdGeDoubleArray& weights, double& controlPtTol,
                    double& knotTol) const;
  void setNurbsData(int degree, bool rational, bool closed, bool periodic, const OdGePoint3dArray& controlPoints,
                    const OdGeDoubleArray& knots, const OdGeDoubleArray& weights, double controlPtTol = 1e-10,
                    double knotTol = 1e-10);
  void setNurbsData(int degree, bool rational, bool closed, bool periodic, const OdGePoint3dArray& controlPoints,
                    const OdGeKnotVector& knots, const OdGeDoubleArray& weights, double controlPtTol = 1e-10) {
    OdGeDoubleArray k;
    for (int i = 0; i < knots.length(); ++i) k.append(knots[i]);
    setNurbsData(degree, rational, closed, periodic, controlPoints, k, weights, controlPtTol, knots.tolerance());
  }
  // The fit-point form; zero tangents mean "not given".
  void getFitData(OdGePoint3dArray& fitPoints, int& degree, double& fitTolerance, bool& tangentsExist,
                  OdGeVector3d& startTangent, OdGeVector3d& endTangent) const;
  void setFitData(const OdGePoint3dArray& fitPoints, int degree, double fitTolerance,
                  const OdGeVector3d& startTangent, const OdGeVector3d& endTangent);
  bool hasFitData() const { return !m_fitPoints.isEmpty(); }

  int degree() const { return m_degree; }
  void setDegree(int d) { m_degree = d; }
  bool isRational() const { return m_rational; }
  bool isClosed() const override { return m_closed; }
  bool isPeriodic() const override { return m_periodic; }
  bool isPlanar() const { return m_planar; }
  bool isLinear() const { return m_linear; }
  // Group 70: 1 closed, 2 periodic, 4 rational, 8 planar, 16 linear; and how the
  // spline was made, kept as given: 32/64/128/256 the spacing of the knots (chord,
  // square root of chord, uniform, their own), 512 control frame shown, 1024 made
  // by fit points.
  OdInt16 splineFlags() const;
  void setSplineFlags(OdInt16 flags);
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }

  int numControlPoints() const { return static_cast<int>(m_controlPoints.size()); }
  int numFitPoints() const { return static_cast<int>(m_fitPoints.size()); }
  int numKnots() const { return static_cast<int>(m_knots.size()); }
  // Element access; an index out of range throws OdError_InvalidIndex.
  OdGePoint3d controlPointAt(int i) const { return m_controlPoints[static_cast<unsigned>(i)]; }
  double weightAt(int i) const { return m_weights.isEmpty() ? 1.0 : m_weights[static_cast<unsigned>(i)]; }
  OdGePoint3d fitPointAt(int i) const { return m_fitPoints[static_cast<unsigned>(i)]; }
  // Readers append the repeated groups one at a time.
  void appendKnot(double k) { m_knots.append(k); }
  void appendControlPoint(const OdGePoint3d& p) { m_controlPoints.append(p); }
  void appendWeight(double w) { m_weights.append(w); }
  void appendFitPoint(const OdGePoint3d& p) { m_fitPoints.append(p); }
  const OdGeDoubleArray& knots() const { return m_knots; }
  const OdGePoint3dArray& controlPoints() const { return m_controlPoints; }
  const OdGeDoubleArray& weights() const { return m_weights; }
  const OdGePoint3dArray& fitPoints() const { return m_fitPoints; }
  double controlPointTolerance() const { return m_ctrlTol; }
  void setControlPointTolerance(double t) { m_ctrlTol = t; }
  double knotTolerance() const { return m_knotTol; }
  void setKnotTolerance(double t) { m_knotTol = t; }
  double fitTolerance() const { return m_fitTol; }
  void setFitTolerance(double t) { m_fitTol = t; }
  OdGeVector3d startFitTangent() const { return m_startTangent; }
  void setStartFitTangent(const OdGeVector3d& v) { m_startTangent = v; }
  OdGeVector3d endFitTangent() const { return m_endTangent; }
  void setEndFitTangent(const OdGeVector3d& v) { m_endTangent = v; }

  // Knot-space parameters: the first and last knot of the curve's range.
  OdResult getStartParam(double& param) const override;
  OdResult getEndParam(double& param) const override;
  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  OdResult getPointAtParam(double param, OdGePoint3d& point) const override;
  OdResult getSpline(OdDbSplinePtr* spline) const override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

 private:
  int m_degree = 3;
  bool m_rational = false;
  bool m_closed = false;
  bool m_periodic = false;
  bool m_planar = false;
  bool m_linear = false;
  OdInt16 m_methodFlags = 0;  // the bits of group 70 from 32 up
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGePoint3dArray m_controlPoints;
  OdGeDoubleArray m_knots;
  OdGeDoubleArray m_weights;
  // The cubic through the fit points (when there are two or more distinct ones).
  bool fitCurve(OdGePoint3dArray& controlPoints, OdGeDoubleArray& knots) const;
  OdGePoint3dArray m_fitPoints;
  double m_ctrlTol = 1e-10;
  double m_knotTol = 1e-10;
  double m_fitTol = 1e-10;
  OdGeVector3d m_startTangent{0.0, 0.0, 0.0};
  OdGeVector3d m_endTangent{0.0, 0.0, 0.0};
};

class OdDbHelix : public OdDbSpline {
  QV_RX_DECLARE_MEMBERS(OdDbHelix);
  OdDbHelix() = default;

  OdGePoint3d axisPoint() const { return m_axisPoint; }
  void setAxisPoint(const OdGePoint3d& p) { m_axisPoint = p; }
  OdGePoint3d startPoint() const { return m_startPoint; }
  void setStartPoint(const OdGePoint3d& p) { m_startPoint = p; }
  OdGeVector3d axisVector() const { return m_axisVector; }
  void setAxisVector(const OdGeVector3d& v) { m_axisVector = v; }
  double baseRadius() const { return m_radius; }
  void setBaseRadius(double r) { m_radius = r; }
  double turns() const { return m_turns; }
  void setTurns(double t) { m_turns = t; }
  double turnHeight() const { return m_turnHeight; }
  void setTurnHeight(double h) { m_turnHeight = h; }
  bool twist() const { return m_ccw; }  // true: counter-clockwise
  void setTwist(bool ccw) { m_ccw = ccw; }
  OdInt16 constrain() const { return m_constrain; }
  void setConstrain(OdInt16 c) { m_constrain = c; }

 private:
  OdGePoint3d m_axisPoint;
  OdGePoint3d m_startPoint;
  OdGeVector3d m_axisVector = OdGeVector3d::kZAxis;
  double m_radius = 1.0;
  double m_turns = 3.0;
  double m_turnHeight = 1.0;
  bool m_ccw = true;
  OdInt16 m_constrain = 0;
};
using OdDbHelixPtr = OdSmartPtr<OdDbHelix>;
