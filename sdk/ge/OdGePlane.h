/*
 * Measures distances to a plane, projects points onto it and maps (u, v) pairs to space. The
 * distance, projection and on-plane queries all build on signedDistanceTo(), which relies on the
 * unit normal that both set() overloads compute. The axes matter only to evalPoint() and
 * transformBy(), and may be skewed or of any length when the caller supplies them.
 */
#pragma once
// An infinite plane with an origin and two in-plane axes (u, v); its normal is u x v
// normalised, or given and then the axes follow the arbitrary-axis rule.
#include <cmath>

#include "sdk/ge/OdGeMatrix3d.h"
#include "sdk/ge/OdGePoint2d.h"
#include "sdk/ge/OdGePoint3d.h"

class OdGePlane {
 public:
  OdGePlane() = default;
  OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& normal) { set(origin, normal); }
  OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis) {
    set(origin, uAxis, vAxis);
  }

  static const OdGePlane kXYPlane;
  static const OdGePlane kYZPlane;
  static const OdGePlane kZXPlane;

  OdGePlane& set(const OdGePoint3d& origin, const OdGeVector3d& normal) {
    m_origin = origin;
    // The normal must be longer than the vector tolerance, or normal() leaves it unscaled. For (0,
    // 0, 1) the axes become u = (1, 0, 0) and v = (0, 1, 0).
    m_normal = normal.normal();
    m_u = m_normal.perpVector();
    m_v = m_normal.crossProduct(m_u);
    return *this;
  }
  OdGePlane& set(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis) {
    m_origin = origin;
    m_u = uAxis;
    m_v = vAxis;
    // The order of the axes decides which side is positive; swapping them flips the normal. They
    // must not be parallel.
    m_normal = uAxis.crossProduct(vAxis).normal();
    return *this;
  }

  OdGePoint3d pointOnPlane() const { return m_origin; }
  OdGeVector3d normal() const { return m_normal; }
  void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& uAxis, OdGeVector3d& vAxis) const {
    origin = m_origin;
    uAxis = m_u;
    vAxis = m_v;
  }
  // Counts in axis lengths: with m_u = (2, 0, 0), uv = (1, 0) lies 2 units from the origin.
  OdGePoint3d evalPoint(const OdGePoint2d& uv) const { return m_origin + m_u * uv.x + m_v * uv.y; }

  double signedDistanceTo(const OdGePoint3d& p) const {
    return (p - m_origin).dotProduct(m_normal);
  }
  double distanceTo(const OdGePoint3d& p) const { return std::fabs(signedDistanceTo(p)); }
  OdGePoint3d closestPointTo(const OdGePoint3d& p) const {
    // On the XY plane, (1, 2, -3) has signed distance -3, so this adds 3 along z and gives (1, 2,
    // 0).
    return p - m_normal * signedDistanceTo(p);
  }
  bool isOn(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }

  OdGePlane& transformBy(const OdGeMatrix3d& m) {
    // Moves the origin and both axis tips, then rebuilds the normal from them, because a
    // transformed normal need not stay perpendicular under uneven scaling.
    OdGePoint3d o = m * m_origin;
    return set(o, m * (m_origin + m_u) - o, m * (m_origin + m_v) - o);
  }

 private:
  OdGePoint3d m_origin;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGeVector3d m_u = OdGeVector3d::kXAxis;
  OdGeVector3d m_v = OdGeVector3d::kYAxis;
};

inline const OdGePlane OdGePlane::kXYPlane{OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                                           OdGeVector3d::kYAxis};
inline const OdGePlane OdGePlane::kYZPlane{OdGePoint3d::kOrigin, OdGeVector3d::kYAxis,
                                           OdGeVector3d::kZAxis};
inline const OdGePlane OdGePlane::kZXPlane{OdGePoint3d::kOrigin, OdGeVector3d::kZAxis,
                                           OdGeVector3d::kXAxis};
