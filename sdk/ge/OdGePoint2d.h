/*
 * Keeps 2-D positions apart from displacements: subtracting two points gives a vector, and adding
 * a vector to a point gives a point. Rotation and scaling use this by taking the offset from a
 * centre, changing it and adding it back. Equality is a distance test against a tolerance.
 */
#pragma once
#include "sdk/ge/OdGeVector2d.h"

class OdGePoint2d {
 public:
  double x = 0.0, y = 0.0;

  constexpr OdGePoint2d() = default;
  constexpr OdGePoint2d(double xx, double yy) : x(xx), y(yy) {}

  static const OdGePoint2d kOrigin;

  OdGePoint2d& set(double xx, double yy) {
    x = xx;
    y = yy;
    return *this;
  }
  /* Index 0 is x; any other index gives y, with no range check. */
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  double& operator[](unsigned i) { return i == 0 ? x : y; }

  OdGePoint2d operator+(const OdGeVector2d& v) const { return {x + v.x, y + v.y}; }
  OdGePoint2d operator-(const OdGeVector2d& v) const { return {x - v.x, y - v.y}; }
  OdGeVector2d operator-(const OdGePoint2d& p) const { return {x - p.x, y - p.y}; }
  OdGePoint2d operator*(double s) const { return {x * s, y * s}; }
  OdGePoint2d& operator+=(const OdGeVector2d& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  OdGePoint2d& operator-=(const OdGeVector2d& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  friend OdGePoint2d operator*(double s, const OdGePoint2d& p) { return p * s; }

  OdGeVector2d asVector() const { return {x, y}; }
  double distanceTo(const OdGePoint2d& p) const { return (*this - p).length(); }
  bool isEqualTo(const OdGePoint2d& p, const OdGeTol& tol = OdGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
  /* Uses the current default tolerance, so equality is not transitive: a may equal b and b equal c
     while a differs from c. */
  bool operator==(const OdGePoint2d& p) const { return isEqualTo(p); }
  bool operator!=(const OdGePoint2d& p) const { return !isEqualTo(p); }

  OdGePoint2d& rotateBy(double angle, const OdGePoint2d& center = kOrigin) {
    /* Turning (2, 1) by pi/2 about (1, 1) takes the offset (1, 0) to (0, 1), giving (1, 2). */
    OdGeVector2d d = (*this - center).rotateBy(angle);
    return *this = center + d;
  }
  OdGePoint2d& scaleBy(double factor, const OdGePoint2d& center = kOrigin) {
    return *this = center + (*this - center) * factor;
  }
};

inline const OdGePoint2d OdGePoint2d::kOrigin{0.0, 0.0};
