/*
 * Holds one scale factor per axis, 1 by default, and combines scales by multiplying factor by
 * factor. Comparisons test each factor separately against the vector tolerance.
 */
#pragma once
#include <cmath>

#include "sdk/ge/OdGeTol.h"

class OdGeScale3d {
 public:
  double sx = 1.0, sy = 1.0, sz = 1.0;

  constexpr OdGeScale3d() = default;
  // Explicit, so that a bare number does not silently turn into a uniform scale.
  constexpr explicit OdGeScale3d(double s) : sx(s), sy(s), sz(s) {}
  constexpr OdGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

  static const OdGeScale3d kIdentity;

  OdGeScale3d& set(double x, double y, double z) {
    sx = x;
    sy = y;
    sz = z;
    return *this;
  }
  double operator[](unsigned i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
  double& operator[](unsigned i) { return i == 0 ? sx : (i == 1 ? sy : sz); }

  // Gives the same scale in either order: (2, 3, 1) times (1, 2, 4) is (2, 6, 4).
  OdGeScale3d operator*(const OdGeScale3d& s) const { return {sx * s.sx, sy * s.sy, sz * s.sz}; }
  OdGeScale3d operator*(double f) const { return {sx * f, sy * f, sz * f}; }
  OdGeScale3d& operator*=(const OdGeScale3d& s) { return *this = *this * s; }
  OdGeScale3d& operator*=(double f) { return *this = *this * f; }
  friend OdGeScale3d operator*(double f, const OdGeScale3d& s) { return s * f; }

  // Differences are taken per axis, not as one combined length, so each may reach the tolerance.
  bool isEqualTo(const OdGeScale3d& s, const OdGeTol& tol = OdGeContext::gTol) const {
    return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector() &&
           std::fabs(sz - s.sz) <= tol.equalVector();
  }
  bool operator==(const OdGeScale3d& s) const { return isEqualTo(s); }
  bool operator!=(const OdGeScale3d& s) const { return !isEqualTo(s); }
  // All three factors equal.
  bool isProportional(const OdGeTol& tol = OdGeContext::gTol) const {
    // Signs count, so the mirroring scale (1, 1, -1) is not proportional. Both tests are against
    // sx, which lets sy and sz differ from each other by up to twice the tolerance.
    return std::fabs(sx - sy) <= tol.equalVector() && std::fabs(sx - sz) <= tol.equalVector();
  }
  // No zero factor (a zero factor collapses the geometry).
  bool isValid() const { return sx != 0.0 && sy != 0.0 && sz != 0.0; }
};

inline const OdGeScale3d OdGeScale3d::kIdentity{1.0, 1.0, 1.0};
