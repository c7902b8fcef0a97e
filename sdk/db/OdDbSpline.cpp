/*
 * Keeps a spline in two forms side by side, a NURBS and a list of fit points, and reads, writes
 * and evaluates them. Setting one form leaves the points of the other alone, but both share
 * m_degree. The setters store what they get; usable() tests the stored NURBS when a parameter or
 * point is asked for. With no control points, getNurbsData() and the two parameter queries build a
 * cubic through the fit points by fitCurve(), anew on each call.
 */
#include "sdk/db/OdDbSpline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "sdk/ge/OdGeNurbCurve3d.h"
#include "sdk/rx/OdError.h"

QV_RX_DEFINE_MEMBERS(OdDbSpline, OdDbCurve, "SPLINE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbHelix, OdDbSpline, "HELIX", kConcrete)

void OdDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                              OdGePoint3dArray& controlPoints, OdGeDoubleArray& knots, OdGeDoubleArray& weights,
                              double& controlPtTol, double& knotTol) const {
  degree = m_degree;
  rational = m_rational;
  closed = m_closed;
  periodic = m_periodic;
  controlPoints = m_controlPoints;
  knots = m_knots;
  weights = m_rational ? m_weights : OdGeDoubleArray();
  controlPtTol = m_ctrlTol;
  knotTol = m_knotTol;
  // A spline given by fit points alone stands for the cubic through them.
  if (m_controlPoints.isEmpty() && fitCurve(controlPoints, knots)) {
    degree = 3;
    rational = false;
    periodic = false;
    weights = OdGeDoubleArray();
  }
}

bool OdDbSpline::fitCurve(OdGePoint3dArray& controlPoints, OdGeDoubleArray& knots) const {
  if (m_fitPoints.size() < 2) return false;
  try {
    // The stored end tangents are directions; an end without one is left free of bending.
    const OdGeNurbCurve3d curve(
        m_fitPoints, m_startTangent.isZeroLength() ? m_startTangent : m_startTangent.normal(),
        m_endTangent.isZeroLength() ? m_endTangent : m_endTangent.normal(),
        !m_startTangent.isZeroLength(), !m_endTangent.isZeroLength());
    // The outputs are touched only once the curve exists. getNurbsData() passes in arrays it has
    // already filled, and they must stay as they are when the constructor throws.
    controlPoints.clear();
    for (int i = 0; i < curve.numControlPoints(); ++i)
      controlPoints.append(curve.controlPointAt(i));
    knots.clear();
    for (int i = 0; i < curve.knots().length(); ++i) knots.append(curve.knots()[i]);
    return true;
  } catch (const OdError&) {
    return false;  // fewer than two distinct points: no curve
  }
}

void OdDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                              const OdGePoint3dArray& controlPoints, const OdGeDoubleArray& knots,
                              const OdGeDoubleArray& weights, double controlPtTol, double knotTol) {
  m_degree = degree;
  m_rational = rational;
  m_closed = closed;
  m_periodic = periodic;
  m_controlPoints = controlPoints;
  m_knots = knots;
  // Weights given for a non-rational spline are dropped, so weightAt() then answers 1 throughout.
  m_weights = rational ? weights : OdGeDoubleArray();
  m_ctrlTol = controlPtTol;
  m_knotTol = knotTol;
}

void OdDbSpline::getFitData(OdGePoint3dArray& fitPoints, int& degree, double& fitTolerance, bool& tangentsExist,
                            OdGeVector3d& startTangent, OdGeVector3d& endTangent) const {
  fitPoints = m_fitPoints;
  degree = m_degree;
  fitTolerance = m_fitTol;
  startTangent = m_startTangent;
  endTangent = m_endTangent;
  tangentsExist = !m_startTangent.isZeroLength() || !m_endTangent.isZeroLength();
}

void OdDbSpline::setFitData(const OdGePoint3dArray& fitPoints, int degree, double fitTolerance,
                            const OdGeVector3d& startTangent, const OdGeVector3d& endTangent) {
  m_fitPoints = fitPoints;
  // This overwrites the degree set by setNurbsData(), so a caller that sets both forms must pass
  // the same degree to keep the knot count valid.
  m_degree = degree;
  m_fitTol = fitTolerance;
  m_startTangent = startTangent;
  m_endTangent = endTangent;
}

namespace {
constexpr OdInt16 kMethodFlagBits = 32 | 64 | 128 | 256 | 512 | 1024;
}

OdInt16 OdDbSpline::splineFlags() const {
  // A closed, rational, planar spline gives 1 + 4 + 8 = 13; with method bit 1024 it gives 1037.
  return static_cast<OdInt16>((m_closed ? 1 : 0) | (m_periodic ? 2 : 0) | (m_rational ? 4 : 0) | (m_planar ? 8 : 0) |
                              (m_linear ? 16 : 0) | m_methodFlags);
}
void OdDbSpline::setSplineFlags(OdInt16 f) {
  m_closed = (f & 1) != 0;
  m_periodic = (f & 2) != 0;
  m_rational = (f & 4) != 0;
  m_planar = (f & 8) != 0;
  m_linear = (f & 16) != 0;
  // Bits outside the mask are dropped, so they do not come back from splineFlags().
  m_methodFlags = static_cast<OdInt16>(f & kMethodFlagBits);
}

namespace {
// Whether the stored NURBS is complete enough to evaluate.
bool usable(int degree, const OdGePoint3dArray& ctrl, const OdGeDoubleArray& knots) {
  // A cubic with 4 control points needs 4 + 3 + 1 = 8 knots. The degree is tested first, so a
  // negative one never reaches the unsigned cast.
  return degree >= 1 && degree <= 25 && ctrl.size() > static_cast<unsigned>(degree) &&
         knots.size() == ctrl.size() + degree + 1;
}
}  // namespace

OdResult OdDbSpline::getStartParam(double& param) const {
  OdGePoint3dArray fitControls;
  OdGeDoubleArray fitKnots;
  if (m_controlPoints.isEmpty() && fitCurve(fitControls, fitKnots)) {
    // The fitted curve is cubic whatever m_degree says, so its range starts at knot 3.
    param = fitKnots[3];
    return eOk;
  }
  if (!usable(m_degree, m_controlPoints, m_knots)) return eDegenerateGeometry;
  param = m_knots[static_cast<unsigned>(m_degree)];
  return eOk;
}
OdResult OdDbSpline::getEndParam(double& param) const {
  OdGePoint3dArray fitControls;
  OdGeDoubleArray fitKnots;
  if (m_controlPoints.isEmpty() && fitCurve(fitControls, fitKnots)) {
    // With 5 control points the cubic has 9 knots, and its range runs from knot 3 to knot 5.
    param = fitKnots[fitControls.size()];
    return eOk;
  }
  if (!usable(m_degree, m_controlPoints, m_knots)) return eDegenerateGeometry;
  param = m_knots[m_controlPoints.size()];
  return eOk;
}

OdResult OdDbSpline::getPointAtParam(double t, OdGePoint3d& point) const {
  if (!usable(m_degree, m_controlPoints, m_knots)) return eDegenerateGeometry;
  const int p = m_degree;
  const int n = static_cast<int>(m_controlPoints.size()) - 1;
  double lo = m_knots[static_cast<unsigned>(p)], hi = m_knots[static_cast<unsigned>(n + 1)];
  // A parameter that is not finite goes to the start, because clamp cannot put a NaN in range.
  if (!std::isfinite(t)) t = lo;
  t = std::clamp(t, lo, hi);
  // Finds the knot interval that holds t. With 5 control points and knots 0,0,0,0,1,2,2,2,2, t =
  // 0.5 gives span 3 and t = 1 gives 4. Stopping at n keeps t = 2 in the last real interval, not
  // an empty one.
  int span = p;
  while (span < n && t >= m_knots[static_cast<unsigned>(span + 1)]) ++span;
  // de Boor in homogeneous coordinates.
  std::vector<double> x(p + 1), y(p + 1), z(p + 1), w(p + 1);
  for (int j = 0; j <= p; ++j) {
    const OdGePoint3d& c = m_controlPoints[static_cast<unsigned>(span - p + j)];
    // Weights count only when there is one for each control point; otherwise the curve is
    // evaluated as non-rational.
    double wt = (m_rational && m_weights.size() == m_controlPoints.size()) ? m_weights[static_cast<unsigned>(span - p + j)] : 1.0;
    x[j] = c.x * wt;
    y[j] = c.y * wt;
    z[j] = c.z * wt;
    w[j] = wt;
  }
  // j runs downward because each step needs entry j - 1 from the round before. For degree 1, x
  // values 0 and 10, knots 0,0,1,1 and t = 0.25, a is 0.25 and x[1] becomes 2.5.
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      double k0 = m_knots[static_cast<unsigned>(span - p + j)];
      double k1 = m_knots[static_cast<unsigned>(span + 1 + j - r)];
      // Repeated knots make an interval of zero length; a is then 0 instead of a division by zero.
      double a = k1 - k0 != 0.0 ? (t - k0) / (k1 - k0) : 0.0;
      x[j] = (1 - a) * x[j - 1] + a * x[j];
      y[j] = (1 - a) * y[j - 1] + a * y[j];
      z[j] = (1 - a) * z[j - 1] + a * z[j];
      w[j] = (1 - a) * w[j - 1] + a * w[j];
    }
  double ww = w[p] != 0.0 ? w[p] : 1.0;
  point.set(x[p] / ww, y[p] / ww, z[p] / ww);
  return eOk;
}

OdResult OdDbSpline::getStartPoint(OdGePoint3d& point) const {
  double t = 0;
  if (getStartParam(t) == eOk) return getPointAtParam(t, point);
  if (!m_fitPoints.isEmpty()) {
    point = m_fitPoints.first();
    return eOk;
  }
  return eDegenerateGeometry;
}
OdResult OdDbSpline::getEndPoint(OdGePoint3d& point) const {
  double t = 0;
  if (getEndParam(t) == eOk) return getPointAtParam(t, point);
  if (!m_fitPoints.isEmpty()) {
    point = m_fitPoints.last();
    return eOk;
  }
  return eDegenerateGeometry;
}

OdResult OdDbSpline::getSpline(OdDbSplinePtr* spline) const {
  if (!spline) return eInvalidInput;
  // The copy is a plain OdDbSpline even when this is a helix, so the helix's own values are not
  // carried over.
  OdSmartPtr<OdDbSpline> copy = OdDbSpline::createObject();
  copy->setNurbsData(m_degree, m_rational, m_closed, m_periodic, m_controlPoints, m_knots, m_weights, m_ctrlTol,
                     m_knotTol);
  copy->setFitData(m_fitPoints, m_degree, m_fitTol, m_startTangent, m_endTangent);
  copy->setNormal(m_normal);
  copy->setPropertiesFrom(this);
  *spline = copy;
  return eOk;
}

OdResult OdDbSpline::getGeomExtents(OdGeExtents3d& extents) const {
  // The control polygon holds the curve (convex hull property).
  OdGeExtents3d e;
  for (const OdGePoint3d& p : m_controlPoints) e.addPoint(p);
  for (const OdGePoint3d& p : m_fitPoints) e.addPoint(p);
  // With no points of either kind the box is invalid, and the caller's extents stay untouched.
  if (!e.isValidExtents()) return eInvalidExtents;
  extents = e;
  return eOk;
}
