#pragma once
#include <cmath>
#include <numbers>

#include "sdk/ge/OdGeVector2d.h"

class OdGeMatrix3d;

class OdGeVector3d {
 public:
  double x = 0.0, y = 0.0, z = 0.0;

  constexpr OdGeVector3d() = default;
  constexpr OdGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const OdGeVector3d kIdentity;  // the zero vector
  static const OdGeVector3d kXAxis;
  static const OdGeVector3d kYAxis;
  static const OdGeVector3d kZAxis;

  OdGeVector3d& set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }
  double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }

  OdGeVector3d operator+(const OdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  OdGeVector3d operator-(const OdGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  OdGeVector3d operator-() const { return {-x, -y, -z}; }
  OdGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  OdGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  OdGeVector3d& operator+=(const OdGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  OdGeVector3d& operator-=(const OdGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  OdGeVector3d& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  OdGeVector3d& operator/=(double s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  friend OdGeVector3d operator*(double s, const OdGeVector3d& v) { return v * s; }

  double dotProduct(const OdGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  OdGeVector3d crossProduct(const OdGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  double length() const { return std::sqrt(lengthSqrd()); }
  double lengthSqrd() const { return x * x + y * y + z * z; }

  bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const {
    return length() <= tol.equalVector();
  }
  bool isUnitLength(const OdGeTol& tol = OdGeContext::gTol) const {
    return std::fabs(length() - 1.0) <= tol.equalVector();
  }
  bool isEqualTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const {
    return (*this - v).length() <= tol.equalVector();
  }
  bool operator==(const OdGeVector3d& v) const { return isEqualTo(v); }
  bool operator!=(const OdGeVector3d& v) const { return !isEqualTo(v); }
  // Parallel or anti-parallel; a zero vector is parallel to nothing.
  bool isParallelTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
    return normal().crossProduct(v.normal()).length() <= tol.equalVector();
  }
  bool isCodirectionalTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const {
    return isParallelTo(v, tol) && dotProduct(v) > 0.0;
  }
  bool isPerpendicularTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
    return std::fabs(normal().dotProduct(v.normal())) <= tol.equalVector();
  }

  // Unit vector in the same direction; a zero-length vector is returned unchanged.
  OdGeVector3d normal(const OdGeTol& tol = OdGeContext::gTol) const {
    double len = length();
    return len <= tol.equalVector() ? *this : *this / len;
  }
  OdGeVector3d& normalize(const OdGeTol& tol = OdGeContext::gTol) { return *this = normal(tol); }
  OdGeVector3d& normalize(const OdGeTol& tol, OdGe::ErrorCondition& status) {
    status = isZeroLength(tol) ? OdGe::k0This : OdGe::kOk;
    return normalize(tol);
  }

  // Unsigned angle to v, in [0, pi].
  double angleTo(const OdGeVector3d& v) const {
    return std::atan2(crossProduct(v).length(), dotProduct(v));
  }
  // Signed angle to v, in [0, 2pi), measured counter-clockwise about reference.
  double angleTo(const OdGeVector3d& v, const OdGeVector3d& reference) const {
    double a = angleTo(v);
    if (crossProduct(v).dotProduct(reference) < 0.0) a = 2.0 * std::numbers::pi - a;
    return a >= 2.0 * std::numbers::pi ? 0.0 : a;
  }

  // A unit vector perpendicular to this one: the x axis the arbitrary-axis rule gives for
  // this vector taken as a normal, so that it is stable for a given direction.
  OdGeVector3d perpVector() const {
    OdGeVector3d n = normal();
    constexpr double kLimit = 1.0 / 64.0;
    OdGeVector3d ax = (std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit) ? kYAxis.crossProduct(n)
                                                                           : kZAxis.crossProduct(n);
    return ax.normal();
  }

  // Rotation about an axis through the origin (right-hand rule).
  OdGeVector3d& rotateBy(double angle, const OdGeVector3d& axis) {
    OdGeVector3d k = axis.normal();
    double c = std::cos(angle), s = std::sin(angle);
    return *this = *this * c + k.crossProduct(*this) * s + k * (k.dotProduct(*this) * (1.0 - c));
  }
  // Reflection in the plane through the origin with the given normal.
  OdGeVector3d& mirror(const OdGeVector3d& planeNormal) {
    OdGeVector3d n = planeNormal.normal();
    return *this -= n * (2.0 * dotProduct(n));
  }
  // Linear part only: translation and the projective row do not apply to vectors.
  inline OdGeVector3d& transformBy(const OdGeMatrix3d& m);

  OdGeVector2d convert2d() const { return {x, y}; }
};

inline const OdGeVector3d OdGeVector3d::kIdentity{0.0, 0.0, 0.0};
inline const OdGeVector3d OdGeVector3d::kXAxis{1.0, 0.0, 0.0};
inline const OdGeVector3d OdGeVector3d::kYAxis{0.0, 1.0, 0.0};
inline const OdGeVector3d OdGeVector3d::kZAxis{0.0, 0.0, 1.0};
