#pragma once
// An elliptical arc: P(t) = center + majorRadius cos t * majorAxis + minorRadius sin t *
// minorAxis, for t from startAng to endAng. The angles are parameters of that form
// (not polar angles of the point), counter-clockwise about normal = majorAxis x minorAxis.
// The sweep endAng - startAng is kept in (0, 2pi]: an end at or before the start moves
// up by whole turns.
#include <numbers>

#include "sdk/ge/OdGeExtents3d.h"
#include "sdk/ge/OdGePoint3d.h"
#include "sdk/ge/OdGeVector3d.h"

class OdGeEllipArc3d {
 public:
  OdGeEllipArc3d() = default;
  OdGeEllipArc3d(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                 const OdGeVector3d& minorAxis, double majorRadius, double minorRadius,
                 double startAng = 0.0, double endAng = 2.0 * std::numbers::pi) {
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
  }

  // The axes are normalised; minorAxis is made perpendicular to majorAxis.
  OdGeEllipArc3d& set(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                      const OdGeVector3d& minorAxis, double majorRadius, double minorRadius,
                      double startAng = 0.0, double endAng = 2.0 * std::numbers::pi);
  OdGeEllipArc3d& setAngles(double startAng, double endAng);

  const OdGePoint3d& center() const { return m_center; }
  const OdGeVector3d& majorAxis() const { return m_major; }
  const OdGeVector3d& minorAxis() const { return m_minor; }
  OdGeVector3d normal() const { return m_major.crossProduct(m_minor); }
  double majorRadius() const { return m_a; }
  double minorRadius() const { return m_b; }
  double startAng() const { return m_start; }
  double endAng() const { return m_end; }
  double sweep() const { return m_end - m_start; }

  double startParam() const { return m_start; }
  double endParam() const { return m_end; }
  OdGePoint3d evalPoint(double param) const;
  // First derivative with respect to the parameter.
  OdGeVector3d evalDerivative(double param) const;
  OdGePoint3d startPoint() const { return evalPoint(m_start); }
  OdGePoint3d endPoint() const { return evalPoint(m_end); }
  // A full turn (within the tolerance, as an angle).
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const;

  // Parameter of the point (projected into the plane); a point off the arc gets the
  // value nearest to the arc's own range.
  double paramOf(const OdGePoint3d& point) const;
  // Conversions between the parameter and the polar angle from the major axis.
  double paramFromAngle(double angle) const;
  double angleFromParam(double param) const;

  // Area between the arc and its chord; the whole ellipse when closed.
  double segmentArea() const;
  // Tight box of the arc.
  void getGeomExtents(OdGeExtents3d& extents) const;

 private:
  OdGePoint3d m_center;
  OdGeVector3d m_major = OdGeVector3d::kXAxis;
  OdGeVector3d m_minor = OdGeVector3d::kYAxis;
  double m_a = 1.0, m_b = 1.0;
  double m_start = 0.0, m_end = 2.0 * std::numbers::pi;
};
