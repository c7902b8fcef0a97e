#include "sdk/ge/OdGeEllipArc3d.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Moves end up by whole turns until it lies in (start, start + 2pi].
double normalisedEnd(double start, double end) {
  if (!std::isfinite(start) || !std::isfinite(end)) return start + kTwoPi;
  double sweep = end - start;
  if (sweep > kTwoPi) sweep = std::fmod(sweep, kTwoPi);
  if (!(sweep > 0.0)) sweep = std::fmod(sweep, kTwoPi) + kTwoPi;
  if (!(sweep > 0.0) || sweep > kTwoPi) sweep = kTwoPi;
  return start + sweep;
}
}  // namespace

OdGeEllipArc3d& OdGeEllipArc3d::set(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                                    const OdGeVector3d& minorAxis, double majorRadius,
                                    double minorRadius, double startAng, double endAng) {
  m_center = center;
  m_major = majorAxis.normal();
  OdGeVector3d minor = minorAxis - m_major * minorAxis.dotProduct(m_major);
  m_minor = minor.normal();
  m_a = majorRadius;
  m_b = minorRadius;
  return setAngles(startAng, endAng);
}

OdGeEllipArc3d& OdGeEllipArc3d::setAngles(double startAng, double endAng) {
  m_start = std::isfinite(startAng) ? startAng : 0.0;
  m_end = normalisedEnd(m_start, endAng);
  return *this;
}

OdGePoint3d OdGeEllipArc3d::evalPoint(double t) const {
  return m_center + m_major * (m_a * std::cos(t)) + m_minor * (m_b * std::sin(t));
}

OdGeVector3d OdGeEllipArc3d::evalDerivative(double t) const {
  return m_major * (-m_a * std::sin(t)) + m_minor * (m_b * std::cos(t));
}

bool OdGeEllipArc3d::isClosed(const OdGeTol& tol) const {
  return sweep() >= kTwoPi - tol.equalVector();
}

double OdGeEllipArc3d::paramOf(const OdGePoint3d& point) const {
  OdGeVector3d d = point - m_center;
  double t = std::atan2(m_a * d.dotProduct(m_minor), m_b * d.dotProduct(m_major));
  if (m_a == 0.0 || m_b == 0.0) t = std::atan2(d.dotProduct(m_minor), d.dotProduct(m_major));
  // Points off the arc take the parameter nearest to it: the range is the sweep widened
  // by half the gap on each side.
  const double low = m_start - 0.5 * (kTwoPi - sweep());
  t = std::fmod(t - low, kTwoPi);
  if (t < 0.0) t += kTwoPi;
  return low + t;
}

double OdGeEllipArc3d::paramFromAngle(double angle) const {
  // tan t = (a / b) tan angle, keeping the quadrant and whole turns of the angle.
  double turns = std::floor(angle / kTwoPi);
  double t = std::atan2(m_a * std::sin(angle), m_b * std::cos(angle));
  if (t < 0.0) t += kTwoPi;
  return t + turns * kTwoPi;
}

double OdGeEllipArc3d::angleFromParam(double param) const {
  double turns = std::floor(param / kTwoPi);
  double a = std::atan2(m_b * std::sin(param), m_a * std::cos(param));
  if (a < 0.0) a += kTwoPi;
  return a + turns * kTwoPi;
}

double OdGeEllipArc3d::segmentArea() const {
  // Affine image of a circular segment: ab/2 (theta - sin theta) in the parameter sweep.
  double theta = sweep();
  return 0.5 * std::fabs(m_a * m_b) * (theta - std::sin(theta));
}

void OdGeEllipArc3d::getGeomExtents(OdGeExtents3d& extents) const {
  extents = OdGeExtents3d();
  extents.addPoint(startPoint()).addPoint(endPoint());
  for (int k = 0; k < 3; ++k) {
    // x_k(t) = c + a cos t M_k + b sin t N_k is extreme where tan t = b N_k / (a M_k).
    double am = m_a * m_major[k], bn = m_b * m_minor[k];
    if (am == 0.0 && bn == 0.0) continue;
    double t0 = std::atan2(bn, am);
    for (int j = -2; j <= 4; ++j) {
      double t = t0 + j * std::numbers::pi;
      if (t > m_start && t < m_end) extents.addPoint(evalPoint(t));
    }
  }
}
