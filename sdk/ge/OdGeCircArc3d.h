#pragma once
// A circular arc: P(t) = center + radius (cos t * refVec + sin t * (normal x refVec)),
// t from startAng to endAng, counter-clockwise about normal. The sweep is kept in
// (0, 2pi] as for elliptical arcs.
#include <numbers>

#include "sdk/ge/OdGeEllipArc3d.h"

class OdGeCircArc3d {
 public:
  OdGeCircArc3d() = default;
  // Full circle; the reference vector follows the arbitrary-axis rule for the normal.
  OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, double radius) {
    set(center, normal, normal.perpVector(), radius);
  }
  OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec,
                double radius, double startAng = 0.0, double endAng = 2.0 * std::numbers::pi) {
    set(center, normal, refVec, radius, startAng, endAng);
  }

  OdGeCircArc3d& set(const OdGePoint3d& center, const OdGeVector3d& normal,
                     const OdGeVector3d& refVec, double radius, double startAng = 0.0,
                     double endAng = 2.0 * std::numbers::pi);
  OdGeCircArc3d& setAngles(double startAng, double endAng) {
    m_arc.setAngles(startAng, endAng);
    return *this;
  }

  OdGePoint3d center() const { return m_arc.center(); }
  OdGeVector3d normal() const { return m_normal; }
  OdGeVector3d refVec() const { return m_arc.majorAxis(); }
  double radius() const { return m_arc.majorRadius(); }
  double startAng() const { return m_arc.startAng(); }
  double endAng() const { return m_arc.endAng(); }
  double sweep() const { return m_arc.sweep(); }

  double startParam() const { return m_arc.startParam(); }
  double endParam() const { return m_arc.endParam(); }
  OdGePoint3d evalPoint(double param) const { return m_arc.evalPoint(param); }
  OdGePoint3d startPoint() const { return m_arc.startPoint(); }
  OdGePoint3d endPoint() const { return m_arc.endPoint(); }
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const { return m_arc.isClosed(tol); }
  double paramOf(const OdGePoint3d& point) const { return m_arc.paramOf(point); }

  // Area between the arc and its chord, r^2/2 (theta - sin theta); the disc when closed.
  double segmentArea() const { return m_arc.segmentArea(); }
  void getGeomExtents(OdGeExtents3d& extents) const { m_arc.getGeomExtents(extents); }

  // The same arc as an elliptical arc with equal radii.
  const OdGeEllipArc3d& asEllipArc() const { return m_arc; }

 private:
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGeEllipArc3d m_arc;
};
