/*
 * The 3-D counterpart of the 2-D point, with the same split between positions and displacements.
 * Rotation and scaling act on the offset from a centre, and comparison measures the distance
 * between points against a tolerance.
 */
#pragma once
#include "sdk/ge/OdGePoint2d.h"
#include "sdk/ge/OdGeVector3d.h"

// A forward declaration is enough here, as the matrix is only taken by reference; code that calls
// transformBy() needs its inline definition.
class OdGeMatrix3d;

class OdGePoint3d {
 public:
  double x = 0.0, y = 0.0, z = 0.0;

  constexpr OdGePoint3d() = default;
  constexpr OdGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const OdGePoint3d kOrigin;

  OdGePoint3d& set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }
  // Index 0 is x and 1 is y; any other index gives z, with no range check.
  double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }

  OdGePoint3d operator+(const OdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  OdGePoint3d operator-(const OdGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  OdGeVector3d operator-(const OdGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  OdGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
  // s must not be zero; there is no check.
  OdGePoint3d operator/(double s) const { return {x / s, y / s, z / s}; }
  OdGePoint3d& operator+=(const OdGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  OdGePoint3d& operator-=(const OdGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  friend OdGePoint3d operator*(double s, const OdGePoint3d& p) { return p * s; }

  OdGePoint3d& setToSum(const OdGePoint3d& p, const OdGeVector3d& v) { return *this = p + v; }
  OdGeVector3d asVector() const { return {x, y, z}; }
  // Drops z, which amounts to a projection along the z axis.
  OdGePoint2d convert2d() const { return {x, y}; }
  double distanceTo(const OdGePoint3d& p) const { return (*this - p).length(); }
  bool isEqualTo(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
  bool operator==(const OdGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const OdGePoint3d& p) const { return !isEqualTo(p); }

  OdGePoint3d& rotateBy(double angle, const OdGeVector3d& axis,
                        const OdGePoint3d& center = kOrigin) {
    OdGeVector3d d = *this - center;
    // Only the axis direction counts, as it is normalised. Turning (2, 0, 0) by pi/2 about z
    // through (1, 0, 0) gives (1, 1, 0).
    return *this = center + d.rotateBy(angle, axis);
  }
  OdGePoint3d& scaleBy(double factor, const OdGePoint3d& center = kOrigin) {
    // Factor 0 collapses the point onto the centre, and a negative factor carries it to the
    // opposite side.
    return *this = center + (*this - center) * factor;
  }
  // Applies the full 4x4 matrix, with the homogeneous divide when the last row is not (0,0,0,1).
  inline OdGePoint3d& transformBy(const OdGeMatrix3d& m);
};

inline const OdGePoint3d OdGePoint3d::kOrigin{0.0, 0.0, 0.0};
