/*
 * Computes parameters, points, boxes and areas for lines, circles, arcs and ellipses, and turns an
 * ellipse into a rational spline. Each curve's getPointAtParam is the centre of its geometry: the
 * start and end points of circles, arcs and ellipses go through it, and so do the sampled boxes of
 * arcs and ellipses. Circles and arcs share onCircle, which places an angle in the plane of the
 * normal. Results are derived from the stored fields on each call, so nothing has to be refreshed
 * after a setter.
 */
#include "sdk/db/OdDbBasicCurves.h"

#include <cmath>

#include "sdk/db/OdDbSpline.h"

QV_RX_DEFINE_MEMBERS(OdDbLine, OdDbCurve, "LINE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbCircle, OdDbCurve, "CIRCLE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbArc, OdDbCurve, "ARC", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbEllipse, OdDbCurve, "ELLIPSE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbRay, OdDbCurve, "RAY", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbXline, OdDbCurve, "XLINE", kConcrete)

namespace {
constexpr double kTwoPi = 6.283185307179586;

// A point on a circle of the object coordinate system of `normal`.
OdGePoint3d onCircle(const OdGePoint3d& center, const OdGeVector3d& normal, double radius, double angle) {
  // The normal fixes the plane and also the direction of angle 0, so the same angle can give
  // another point once the normal changes. The center is added untransformed and is therefore a
  // world point.
  OdGeMatrix3d ocs = OdGeMatrix3d::planeToWorld(normal);
  OdGeVector3d xAxis = OdGeVector3d::kXAxis, yAxis = OdGeVector3d::kYAxis;
  xAxis.transformBy(ocs);
  yAxis.transformBy(ocs);
  return center + xAxis * (radius * std::cos(angle)) + yAxis * (radius * std::sin(angle));
}

OdGeExtents3d circleExtents(const OdGePoint3d& c, const OdGeVector3d& normal, double r) {
  // Exact box of a circle in 3-D: the extent along axis i is r * sqrt(1 - n_i^2).
  OdGeVector3d n = normal;
  double len = n.length();
  if (len <= 0.0) n = OdGeVector3d::kZAxis;
  else n = n / len;
  // With r = 10 and n = (0.6, 0, 0.8) the half sizes are 8, 10 and 6. The max with 0 matters when
  // rounding takes a component of n just past 1, since the square root would then be NaN.
  OdGeVector3d e(r * std::sqrt(std::max(0.0, 1 - n.x * n.x)), r * std::sqrt(std::max(0.0, 1 - n.y * n.y)),
                 r * std::sqrt(std::max(0.0, 1 - n.z * n.z)));
  return OdGeExtents3d(c - e, c + e);
}
}  // namespace

// --- line ------------------------------------------------------------------------

OdResult OdDbLine::getStartParam(double& param) const {
  param = 0.0;
  return eOk;
}
OdResult OdDbLine::getEndParam(double& param) const {
  param = m_start.distanceTo(m_end);
  return eOk;
}
OdResult OdDbLine::getStartPoint(OdGePoint3d& point) const {
  point = m_start;
  return eOk;
}
OdResult OdDbLine::getEndPoint(OdGePoint3d& point) const {
  point = m_end;
  return eOk;
}
OdResult OdDbLine::getPointAtParam(double param, OdGePoint3d& point) const {
  OdGeVector3d d = m_end - m_start;
  double len = d.length();
  // From (0,0,0) to (3,4,0) the length is 5, so parameter 2.5 gives (1.5, 2, 0). Values outside 0
  // to the length continue along the line; a line of no length gives its start point for any
  // parameter, which avoids a division by zero.
  point = len > 0.0 ? m_start + d * (param / len) : m_start;
  return eOk;
}
OdResult OdDbLine::getGeomExtents(OdGeExtents3d& extents) const {
  extents = OdGeExtents3d(m_start, m_end);
  return eOk;
}
OdResult OdDbLine::transformBy(const OdGeMatrix3d& xform) {
  m_start.transformBy(xform);
  m_end.transformBy(xform);
  return eOk;
}

// --- circle ------------------------------------------------------------------------

OdResult OdDbCircle::getStartParam(double& param) const {
  param = 0.0;
  return eOk;
}
OdResult OdDbCircle::getEndParam(double& param) const {
  param = kTwoPi;
  return eOk;
}
OdResult OdDbCircle::getStartPoint(OdGePoint3d& point) const { return getPointAtParam(0.0, point); }
// Evaluated at 0 and not at 2 pi, so that the end equals the start exactly; sin of the rounded 2
// pi is not quite 0.
OdResult OdDbCircle::getEndPoint(OdGePoint3d& point) const { return getPointAtParam(0.0, point); }
OdResult OdDbCircle::getPointAtParam(double param, OdGePoint3d& point) const {
  point = onCircle(m_center, m_normal, m_radius, param);
  return eOk;
}
OdResult OdDbCircle::getArea(double& area) const {
  area = 3.141592653589793 * m_radius * m_radius;
  return eOk;
}
OdResult OdDbCircle::getGeomExtents(OdGeExtents3d& extents) const {
  extents = circleExtents(m_center, m_normal, m_radius);
  return eOk;
}

// --- arc -------------------------------------------------------------------------------

OdResult OdDbArc::getStartParam(double& param) const {
  param = m_startAngle;
  return eOk;
}
OdResult OdDbArc::getEndParam(double& param) const {
  param = m_endAngle;
  return eOk;
}
OdResult OdDbArc::getStartPoint(OdGePoint3d& point) const { return getPointAtParam(m_startAngle, point); }
OdResult OdDbArc::getEndPoint(OdGePoint3d& point) const { return getPointAtParam(m_endAngle, point); }
OdResult OdDbArc::getPointAtParam(double param, OdGePoint3d& point) const {
  point = onCircle(m_center, m_normal, m_radius, param);
  return eOk;
}
OdResult OdDbArc::getArea(double& area) const {
  double sweep = m_endAngle - m_startAngle;
  // fmod keeps the sign of the difference, so an arc from 350 to 10 degrees first gives -340 and
  // becomes 20 once a turn is added.
  sweep = std::fmod(sweep, kTwoPi);
  if (sweep < 0) sweep += kTwoPi;
  // Segment between arc and chord.
  area = 0.5 * m_radius * m_radius * (sweep - std::sin(sweep));
  return eOk;
}
OdResult OdDbArc::getGeomExtents(OdGeExtents3d& extents) const {
  double sweep = std::fmod(m_endAngle - m_startAngle, kTwoPi);
  // Here 0 also counts as a whole turn, so an arc from 0 to 2 pi, whose remainder is 0, gets the
  // box of the full circle.
  if (sweep <= 0) sweep += kTwoPi;
  OdGeExtents3d e;
  const int steps = 64;
  for (int i = 0; i <= steps; ++i) {
    OdGePoint3d p;
    getPointAtParam(m_startAngle + sweep * i / steps, p);
    e.addPoint(p);
  }
  // Include the axis extremes the arc passes.
  for (int k = 0; k < 4; ++k) {
    double a = k * kTwoPi / 4;
    // Measures how far past the start each quarter point lies. For an arc from 350 to 10 degrees,
    // angle 0 lies 10 degrees on, within the sweep of 20, and is added; angle 90 lies 100 degrees
    // on and is left out. The samples alone could step over such a point and make the box too
    // small.
    double rel = std::fmod(a - m_startAngle, kTwoPi);
    if (rel < 0) rel += kTwoPi;
    if (rel <= sweep) {
      OdGePoint3d p;
      getPointAtParam(a, p);
      e.addPoint(p);
    }
  }
  extents = e;
  return eOk;
}

// --- ellipse -------------------------------------------------------------------------------

OdGeVector3d OdDbEllipse::minorAxis() const { return m_normal.normal().crossProduct(m_majorAxis) * m_radiusRatio; }

namespace {
// Angle from the major axis <-> ellipse parameter.
double paramToAngle(double param, double ratio) {
  // Splits off the whole turns, because atan2 only returns values from -pi to pi. An end parameter
  // of 2 pi thus stays 2 pi and does not fall to 0. With ratio 0.5, parameter pi/4 becomes
  // atan2(0.354, 0.707), about 0.464.
  double whole = param - std::remainder(param, kTwoPi);
  double a = std::remainder(param, kTwoPi);
  return whole + std::atan2(ratio * std::sin(a), std::cos(a));
}
double angleToParam(double angle, double ratio) {
  // A ratio of 0 has no inverse, and the division below would fail, so the angle is passed
  // through.
  if (ratio == 0.0) return angle;
  double whole = angle - std::remainder(angle, kTwoPi);
  double a = std::remainder(angle, kTwoPi);
  return whole + std::atan2(std::sin(a) / ratio, std::cos(a));
}
}  // namespace

double OdDbEllipse::startAngle() const { return paramToAngle(m_startParam, m_radiusRatio); }
void OdDbEllipse::setStartAngle(double a) { m_startParam = angleToParam(a, m_radiusRatio); }
double OdDbEllipse::endAngle() const { return paramToAngle(m_endParam, m_radiusRatio); }
void OdDbEllipse::setEndAngle(double a) { m_endParam = angleToParam(a, m_radiusRatio); }

bool OdDbEllipse::isClosed() const {
  double sweep = m_endParam - m_startParam;
  // Equal parameters count as closed too, in line with getSpline, which takes a sweep of 0 as a
  // full turn.
  return std::fabs(std::fabs(sweep) - kTwoPi) < 1e-9 || std::fabs(sweep) < 1e-12;
}
OdResult OdDbEllipse::getStartParam(double& param) const {
  param = m_startParam;
  return eOk;
}
OdResult OdDbEllipse::getEndParam(double& param) const {
  param = m_endParam;
  return eOk;
}
OdResult OdDbEllipse::getPointAtParam(double param, OdGePoint3d& point) const {
  point = m_center + m_majorAxis * std::cos(param) + minorAxis() * std::sin(param);
  return eOk;
}
OdResult OdDbEllipse::getStartPoint(OdGePoint3d& point) const { return getPointAtParam(m_startParam, point); }
OdResult OdDbEllipse::getEndPoint(OdGePoint3d& point) const { return getPointAtParam(m_endParam, point); }
OdResult OdDbEllipse::getArea(double& area) const {
  double a = m_majorAxis.length();
  area = 3.141592653589793 * a * a * m_radiusRatio;
  return eOk;
}
OdResult OdDbEllipse::getGeomExtents(OdGeExtents3d& extents) const {
  OdGeExtents3d e;
  double sweep = m_endParam - m_startParam;
  // An end before the start wraps once: from 3 pi/2 to pi/2 the sweep is -pi and becomes pi.
  if (sweep <= 0) sweep += kTwoPi;
  const int steps = 128;
  for (int i = 0; i <= steps; ++i) {
    OdGePoint3d p;
    getPointAtParam(m_startParam + sweep * i / steps, p);
    e.addPoint(p);
  }
  extents = e;
  return eOk;
}

OdResult OdDbEllipse::getSpline(OdDbSplinePtr* spline) const {
  if (!spline) return eInvalidInput;
  double a = m_majorAxis.length();
  OdGeVector3d minor = minorAxis();
  // The negated test also turns away a NaN ratio. On either error return the caller's pointer is
  // left as it was.
  if (a <= 0.0 || minor.length() <= 0.0 || !(m_radiusRatio > 0.0)) return eDegenerateGeometry;
  double sweep = m_endParam - m_startParam;
  if (sweep <= 0) sweep += kTwoPi;
  if (sweep > kTwoPi) sweep = kTwoPi;
  // Rational quadratic arcs of at most 90 degrees each, in parameter space of
  // the unit circle mapped onto the ellipse's axes.
  int segments = std::max(1, static_cast<int>(std::ceil(sweep / (kTwoPi / 4) - 1e-9)));
  // A full ellipse gives 4 segments and a step of pi/2; the small 1e-9 above stops rounding from
  // making it 5. The lower bound of 1 keeps this division valid for a tiny sweep.
  double step = sweep / segments;
  double w = std::cos(step / 2);
  OdGePoint3dArray ctrl;
  OdGeDoubleArray weights, knots;
  auto at = [&](double t) { return m_center + m_majorAxis * std::cos(t) + minor * std::sin(t); };
  for (int i = 0; i < segments; ++i) {
    double t0 = m_startParam + i * step;
    double tm = t0 + step / 2;
    // Only the first segment adds its start point; later ones share the end point of the segment
    // before, which makes 2 * segments + 1 control points.
    if (i == 0) {
      ctrl.append(at(t0));
      weights.append(1.0);
    }
    // The middle control point lies on the tangent intersection.
    OdGePoint3d mid = m_center + (m_majorAxis * std::cos(tm) + minor * std::sin(tm)) * (1.0 / w);
    ctrl.append(mid);
    weights.append(w);
    ctrl.append(at(t0 + step));
    weights.append(1.0);
  }
  knots.append(0.0);
  knots.append(0.0);
  knots.append(0.0);
  // Each inner joint is a double knot, which makes the degree 2 curve pass through the shared
  // point. Four segments give 3 + 6 + 3 = 12 knots, matching 9 control points + degree 2 + 1; a
  // change to the segments must keep this balance.
  for (int i = 1; i < segments; ++i) {
    knots.append(static_cast<double>(i) / segments);
    knots.append(static_cast<double>(i) / segments);
  }
  knots.append(1.0);
  knots.append(1.0);
  knots.append(1.0);
  OdSmartPtr<OdDbSpline> s = OdDbSpline::createObject();
  s->setNurbsData(2, true, isClosed(), false, ctrl, knots, weights);
  s->setNormal(m_normal);
  s->setPropertiesFrom(this);
  *spline = s;
  return eOk;
}

// Copies general properties such as layer, colour and linetype, but neither geometry nor owner.
// getSpline uses it to make the new spline look like its ellipse. A null source changes nothing.
void OdDbEntity::setPropertiesFrom(const OdDbEntity* other) {
  if (!other) return;
  m_layerId = other->m_layerId;
  m_linetypeId = other->m_linetypeId;
  m_color = other->m_color;
  m_linetypeScale = other->m_linetypeScale;
  m_lineWeight = other->m_lineWeight;
  m_visibility = other->m_visibility;
  setMaterial(other->materialId());
  setPlotStyleName(other->plotStyleName());
  setDatabaseHint(other->database());
}
