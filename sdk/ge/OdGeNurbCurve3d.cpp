/*
 * Builds, edits, evaluates and measures a NURBS curve. Its fields are filled by set(), which
 * checks a caller's definition, by the fit constructor, which solves for a cubic, or by the arc
 * constructor, which writes rational quadratic pieces directly. Evaluation and the extents search
 * hand views of the same arrays to OdGeNurbsMath::evaluate. An empty weight array means a
 * non-rational curve, and an empty point array means an empty curve, which is evaluated without
 * reading a knot.
 */
#include "sdk/ge/OdGeNurbCurve3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sdk/ge/NurbsMath.h"
#include "sdk/ge/OdGeCircArc3d.h"
#include "sdk/ge/OdGeEllipArc3d.h"
#include "sdk/rx/OdError.h"

namespace {

std::span<const double> spanOf(const OdGeKnotVector& k) {
  return {k.getPtr(), static_cast<size_t>(k.length())};
}
template <class T>
std::span<const T> spanOf(const OdArray<T>& a) {
  return {a.getPtr(), a.size()};
}

}  // namespace

OdGeNurbCurve3d::OdGeNurbCurve3d(int degree, const OdGeKnotVector& knots,
                                 const OdGePoint3dArray& controlPoints, bool isPeriodic) {
  set(degree, knots, controlPoints, OdGeDoubleArray(), isPeriodic);
}

OdGeNurbCurve3d::OdGeNurbCurve3d(int degree, const OdGeKnotVector& knots,
                                 const OdGePoint3dArray& controlPoints,
                                 const OdGeDoubleArray& weights, bool isPeriodic) {
  set(degree, knots, controlPoints, weights, isPeriodic);
}

// Checks the whole definition before the first assignment, so a rejected one leaves the curve as
// it was.
OdGeNurbCurve3d& OdGeNurbCurve3d::set(int degree, const OdGeKnotVector& knots,
                                      const OdGePoint3dArray& controlPoints,
                                      const OdGeDoubleArray& weights, bool isPeriodic) {
  if (!OdGeNurbsMath::validNurbsDefinition(degree, spanOf(knots), spanOf(controlPoints),
                                           spanOf(weights)))
    throw OdError(eInvalidInput, OdString("Invalid NURBS curve definition"));
  m_degree = degree;
  m_knots = knots;
  m_points = controlPoints;
  m_weights = weights;
  m_periodic = isPeriodic;
  // hasFitData() looks only at this array, so clearing it detaches the old fit from the new
  // definition.
  m_fitPoints.clear();
  m_fitTangentsExist = false;
  return *this;
}

OdGeNurbCurve3d::OdGeNurbCurve3d(const OdGePoint3dArray& fitPoints,
                                 const OdGeVector3d& startTangent, const OdGeVector3d& endTangent,
                                 bool startTangentDefined, bool endTangentDefined,
                                 const OdGeTol& fitTol) {
  // A zero tangent says no more than an undefined one.
  const bool useStart = startTangentDefined && !startTangent.isZeroLength();
  const bool useEnd = endTangentDefined && !endTangent.isZeroLength();
  // normal() returns a zero-length vector undivided, so neither call divides by zero; the solver
  // gets a null pointer for an unused tangent.
  const OdGeVector3d t0 = startTangent.normal(), t1 = endTangent.normal();
  std::vector<double> knots;
  std::vector<OdGePoint3d> points;
  if (!OdGeNurbsMath::interpolateCubic(spanOf(fitPoints), useStart ? &t0 : nullptr,
                                       useEnd ? &t1 : nullptr, OdGeContext::gTol.equalPoint(),
                                       knots, points))
    throw OdError(eInvalidInput, OdString("Fit points do not define a curve"));
  m_degree = 3;
  m_knots = OdGeKnotVector(static_cast<int>(knots.size()), knots.data());
  m_points = OdGePoint3dArray(points.data(), static_cast<unsigned>(points.size()));
  m_fitPoints = fitPoints;
  // Kept at the caller's length, although the solver was given unit vectors; an undefined tangent
  // is kept as zero.
  m_fitStartTangent = startTangentDefined ? startTangent : OdGeVector3d();
  m_fitEndTangent = endTangentDefined ? endTangent : OdGeVector3d();
  m_fitTangentsExist = startTangentDefined || endTangentDefined;
  m_fitTol = fitTol;
}

OdGeNurbCurve3d::OdGeNurbCurve3d(const OdGeEllipArc3d& arc) {
  // Each piece of sweep d <= pi/2 is a rational quadratic Bezier: its ends on the arc
  // with weight 1, and the meeting point of the end tangents with weight cos(d/2).
  const double sweep = arc.sweep();
  // Taking off 1e-12 stops rounding noise from adding a piece: a sweep of pi gives 2 - 1e-12,
  // hence 2. The lower clamp keeps a zero sweep from dividing by zero below.
  const int pieces =
      std::clamp(static_cast<int>(std::ceil(sweep / (std::numbers::pi / 2) - 1e-12)), 1, 4);
  const double d = sweep / pieces;
  const double w = std::cos(d / 2);
  const OdGePoint3d& c = arc.center();
  // Stretches the offset from the centre by scale. For a unit circle's first quarter, w =
  // cos(pi/4) = 0.7071, and a stretch of 1/w = 1.4142 at pi/4 gives (1, 1), where the end tangents
  // meet.
  auto onArc = [&](double t, double scale) {
    return c + arc.majorAxis() * (arc.majorRadius() * std::cos(t) * scale) +
           arc.minorAxis() * (arc.minorRadius() * std::sin(t) * scale);
  };
  OdGeDoubleArray knots;
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  const double t0 = arc.startAng();
  // Three equal knots clamp the start; the append after the loop makes the end triple too. Four
  // pieces give 3 + 8 + 1 = 12 knots and 1 + 8 = 9 points, matching 9 + 2 + 1.
  knots.append(t0);
  knots.append(t0);
  knots.append(t0);
  points.append(onArc(t0, 1.0));
  weights.append(1.0);
  for (int i = 0; i < pieces; ++i) {
    const double a = t0 + i * d;
    // The last piece uses endAng() itself, so its two knots equal the one appended after the loop
    // exactly.
    const double b = i + 1 == pieces ? arc.endAng() : t0 + (i + 1) * d;
    points.append(onArc((a + b) / 2, 1.0 / w));
    weights.append(w);
    points.append(onArc(b, 1.0));
    weights.append(1.0);
    knots.append(b);
    knots.append(b);
  }
  knots.append(arc.endAng());
  m_degree = 2;
  m_knots = OdGeKnotVector(knots);
  m_points = points;
  m_weights = weights;
}

OdGeNurbCurve3d::OdGeNurbCurve3d(const OdGeCircArc3d& arc) : OdGeNurbCurve3d(arc.asEllipArc()) {}

bool OdGeNurbCurve3d::isPeriodic(double& period) const {
  // Written whether or not the curve is periodic; 0 for an empty curve.
  period = endParam() - startParam();
  return m_periodic;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::setControlPointAt(int i, const OdGePoint3d& p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
    throw OdError(eInvalidInput, OdString("Control point is not finite"));
  m_points[static_cast<unsigned>(i)] = p;
  return *this;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::setWeightAt(int i, double w) {
  if (!std::isfinite(w) || !(w > 0.0))
    throw OdError(eInvalidInput, OdString("Weight must be positive"));
  if (!isRational()) {
    // Weight 1 has no effect on a non-rational curve, so isRational() stays false.
    if (w == 1.0) {
      m_points.at(static_cast<unsigned>(i));  // index check only
      return *this;
    }
    // The first weight other than 1 makes the curve rational, with the rest filled as 1. On 4
    // points, setWeightAt(2, 0.5) gives 1, 1, 0.5, 1.
    m_weights.resize(m_points.size(), 1.0);
  }
  m_weights[static_cast<unsigned>(i)] = w;
  return *this;
}

void OdGeNurbCurve3d::getDefinitionData(int& degree, bool& rational, bool& periodic,
                                        OdGeKnotVector& knots, OdGePoint3dArray& controlPoints,
                                        OdGeDoubleArray& weights) const {
  degree = m_degree;
  rational = isRational();
  periodic = m_periodic;
  knots = m_knots;
  controlPoints = m_points;
  weights = m_weights;
}

bool OdGeNurbCurve3d::getFitData(OdGePoint3dArray& fitPoints, OdGeTol& fitTol, bool& tangentsExist,
                                 OdGeVector3d& startTangent, OdGeVector3d& endTangent) const {
  fitPoints = m_fitPoints;
  fitTol = m_fitTol;
  tangentsExist = m_fitTangentsExist;
  startTangent = m_fitStartTangent;
  endTangent = m_fitEndTangent;
  return hasFitData();
}

// With degree 3 and 5 control points there are 9 knots, and the domain runs from knots[3] to
// knots[5].
double OdGeNurbCurve3d::startParam() const { return isEmpty() ? 0.0 : m_knots[m_degree]; }

double OdGeNurbCurve3d::endParam() const { return isEmpty() ? 0.0 : m_knots[numControlPoints()]; }

OdGePoint3d OdGeNurbCurve3d::evalPoint(double param) const {
  if (isEmpty()) return OdGePoint3d::kOrigin;
  OdGePoint3d p;
  OdGeNurbsMath::evaluate(m_degree, spanOf(m_knots), spanOf(m_points), spanOf(m_weights), param, 0,
                          p, nullptr);
  return p;
}

OdGePoint3d OdGeNurbCurve3d::evalPoint(double param, int numDeriv,
                                       OdGeVector3dArray& derivatives) const {
  derivatives.clear();
  if (isEmpty()) {
    // Callers still get numDeriv entries to index; a negative count is taken as 0.
    derivatives.resize(static_cast<unsigned>(std::max(numDeriv, 0)));
    return OdGePoint3d::kOrigin;
  }
  OdGePoint3d p;
  std::vector<OdGeVector3d> d;
  OdGeNurbsMath::evaluate(m_degree, spanOf(m_knots), spanOf(m_points), spanOf(m_weights), param,
                          std::max(numDeriv, 0), p, &d);
  for (const OdGeVector3d& v : d) derivatives.append(v);
  return p;
}

bool OdGeNurbCurve3d::isClosed(const OdGeTol& tol) const {
  return !isEmpty() && startPoint().isEqualTo(endPoint(), tol);
}

void OdGeNurbCurve3d::getGeomExtents(OdGeExtents3d& extents) const {
  extents = OdGeExtents3d();
  if (isEmpty()) return;
  // Each knot span is sampled; where a coordinate's derivative changes sign between
  // samples, the extremum is found by bisection on that derivative.
  const int samplesPerSpan = 4 * (m_degree + 1);
  // Distinct knots of the domain, so that no span has zero width. Degree 2 with knots 0, 0, 0, 1,
  // 2, 2, 2 gives 0, 1, 2.
  std::vector<double> breaks;
  for (int i = m_degree; i <= numControlPoints(); ++i)
    if (breaks.empty() || m_knots[i] > breaks.back()) breaks.push_back(m_knots[i]);
  auto derivative = [&](double u, OdGePoint3d& p) {
    std::vector<OdGeVector3d> d;
    OdGeNurbsMath::evaluate(m_degree, spanOf(m_knots), spanOf(m_points), spanOf(m_weights), u, 1, p,
                            &d);
    return d[0];
  };
  for (size_t s = 0; s + 1 < breaks.size(); ++s) {
    const double a = breaks[s], b = breaks[s + 1];
    // Inside a span the curve is smooth; evaluate just inside its ends.
    OdGePoint3d prevP;
    OdGeVector3d prevD = derivative(a, prevP);
    extents.addPoint(prevP);
    double prevU = a;
    for (int k = 1; k <= samplesPerSpan; ++k) {
      const double u = k == samplesPerSpan ? b : a + (b - a) * k / samplesPerSpan;
      OdGePoint3d p;
      OdGeVector3d d = derivative(u, p);
      extents.addPoint(p);
      for (int c = 0; c < 3; ++c) {
        // Only a strict change of sign is searched; a sample whose derivative is zero is already
        // in the box itself.
        if ((prevD[c] < 0.0) == (d[c] < 0.0) || prevD[c] == 0.0 || d[c] == 0.0) continue;
        double lo = prevU, hi = u;
        const bool loNegative = prevD[c] < 0.0;
        // lo keeps the sign found at prevU and hi the opposite one, so a turning point stays
        // between them. Sixty halvings narrow the interval about 1e18 times.
        for (int it = 0; it < 60 && hi - lo > 0.0; ++it) {
          const double mid = 0.5 * (lo + hi);
          OdGePoint3d mp;
          if ((derivative(mid, mp)[c] < 0.0) == loNegative)
            lo = mid;
          else
            hi = mid;
        }
        extents.addPoint(evalPoint(0.5 * (lo + hi)));
      }
      prevU = u;
      prevD = d;
    }
  }
}

OdGeNurbCurve3d& OdGeNurbCurve3d::reverseParam() {
  if (isEmpty()) return *this;
  m_points.reverse();
  m_weights.reverse();
  m_knots.reverse();
  if (hasFitData()) {
    m_fitPoints.reverse();
    // The old end is the new start, and both directions turn round: start (1, 0, 0) and end (0, 1,
    // 0) become (0, -1, 0) and (-1, 0, 0).
    std::swap(m_fitStartTangent, m_fitEndTangent);
    m_fitStartTangent = -m_fitStartTangent;
    m_fitEndTangent = -m_fitEndTangent;
  }
  return *this;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::transformBy(const OdGeMatrix3d& m) {
  if (m.isPerspective() && !isEmpty()) {
    // Projective map: transform the homogeneous points (w x, w y, w z, w).
    OdGeDoubleArray weights;
    // Computes and checks each new weight before a point is moved: the formula needs the old
    // points, and a throw here leaves the curve unchanged.
    for (unsigned i = 0; i < m_points.size(); ++i) {
      const OdGePoint3d& p = m_points[i];
      const double w = isRational() ? m_weights[i] : 1.0;
      const double h =
          (m.entry[3][0] * p.x + m.entry[3][1] * p.y + m.entry[3][2] * p.z + m.entry[3][3]) * w;
      // Weights must stay positive. With last row (0, 0, 0.5, 1) and weight 1, a point at z = 2
      // gets h = 2, while one at z = -2 gets 0 and is refused. The negated test also catches NaN.
      if (!(h > 0.0) || !std::isfinite(h))
        throw OdError(eInvalidInput, OdString("Projection puts the curve through infinity"));
      weights.append(h);
    }
    for (unsigned i = 0; i < m_points.size(); ++i) m_points[i] = m * m_points[i];
    m_weights = weights;
  } else {
    // An affine map needs no new weights: moving the control points moves the curve with them.
    for (OdGePoint3d& p : m_points) p.transformBy(m);
  }
  for (OdGePoint3d& p : m_fitPoints) p.transformBy(m);
  m_fitStartTangent.transformBy(m);
  m_fitEndTangent.transformBy(m);
  return *this;
}
