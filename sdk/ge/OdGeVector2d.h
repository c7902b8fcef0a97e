/*
 * Provides 2-D displacement arithmetic, products, angles and rotation. Lengths feed the tolerance
 * tests, so equality means that the difference vector is short enough, not that the components
 * match exactly. Methods returning a reference change the vector in place, while normal(),
 * perpVector() and the plain operators return a new one.
 */
#pragma once
#include <cmath>
#include <numbers>

#include "sdk/ge/OdGeTol.h"

class OdGeVector2d {
 public:
  double x = 0.0, y = 0.0;

  constexpr OdGeVector2d() = default;
  constexpr OdGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  // The zero vector, which is the identity for addition.
  static const OdGeVector2d kIdentity;
  static const OdGeVector2d kXAxis;
  static const OdGeVector2d kYAxis;

  OdGeVector2d& set(double xx, double yy) {
    x = xx;
    y = yy;
    return *this;
  }
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  double& operator[](unsigned i) { return i == 0 ? x : y; }

  OdGeVector2d operator+(const OdGeVector2d& v) const { return {x + v.x, y + v.y}; }
  OdGeVector2d operator-(const OdGeVector2d& v) const { return {x - v.x, y - v.y}; }
  OdGeVector2d operator-() const { return {-x, -y}; }
  OdGeVector2d operator*(double s) const { return {x * s, y * s}; }
  OdGeVector2d operator/(double s) const { return {x / s, y / s}; }
  OdGeVector2d& operator+=(const OdGeVector2d& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  OdGeVector2d& operator-=(const OdGeVector2d& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  OdGeVector2d& operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
  }
  OdGeVector2d& operator/=(double s) {
    x /= s;
    y /= s;
    return *this;
  }
  friend OdGeVector2d operator*(double s, const OdGeVector2d& v) { return v * s; }

  double dotProduct(const OdGeVector2d& v) const { return x * v.x + y * v.y; }
  // z component of the 3-D cross product: positive when v lies counter-clockwise of this.
  double crossProduct(const OdGeVector2d& v) const { return x * v.y - y * v.x; }
  // hypot avoids the overflow or underflow that squaring very large or very small components can
  // cause in lengthSqrd().
  double length() const { return std::hypot(x, y); }
  double lengthSqrd() const { return x * x + y * y; }
  // Angle from the x axis, in [0, 2pi).
  double angle() const {
    // atan2 gives negative angles below the x axis, so a full turn is added: (0, -1) yields -pi/2
    // and returns 3pi/2.
    double a = std::atan2(y, x);
    return a < 0.0 ? a + 2.0 * std::numbers::pi : a;
  }
  // Unsigned angle to v, in [0, pi].
  double angleTo(const OdGeVector2d& v) const {
    // Needs no unit vectors, since both products grow by the same lengths. From (1, 0) to (1, -1)
    // the cross product is -1 and the dot product 1, giving atan2(1, 1) = pi/4.
    return std::atan2(std::fabs(crossProduct(v)), dotProduct(v));
  }
  bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const {
    return length() <= tol.equalVector();
  }
  bool isEqualTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const {
    return (*this - v).length() <= tol.equalVector();
  }
  bool operator==(const OdGeVector2d& v) const { return isEqualTo(v); }
  bool operator!=(const OdGeVector2d& v) const { return !isEqualTo(v); }

  // Unit vector in the same direction; a zero-length vector is returned unchanged.
  OdGeVector2d normal(const OdGeTol& tol = OdGeContext::gTol) const {
    // Zero-length here means no longer than the tolerance, so very short vectors also stay
    // unscaled. (3, 4) has length 5 and becomes (0.6, 0.8).
    double len = length();
    return len <= tol.equalVector() ? *this : *this / len;
  }
  OdGeVector2d& normalize(const OdGeTol& tol = OdGeContext::gTol) { return *this = normal(tol); }
  // A quarter turn counter-clockwise at the same length, not normalised: (2, 0) gives (0, 2).
  OdGeVector2d perpVector() const { return {-y, x}; }
  OdGeVector2d& rotateBy(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    // Both arguments are computed before set() stores either, which matters because the new y
    // needs the old x. A positive angle turns counter-clockwise: (1, 0) by pi/2 gives (0, 1).
    return set(x * c - y * s, x * s + y * c);
  }
};

inline const OdGeVector2d OdGeVector2d::kIdentity{0.0, 0.0};
inline const OdGeVector2d OdGeVector2d::kXAxis{1.0, 0.0};
inline const OdGeVector2d OdGeVector2d::kYAxis{0.0, 1.0};
