#pragma once

// Small helpers on host points and vectors (three doubles), shared by the builders.

#include <cmath>
#include <cstring>

namespace vec3 {

inline void copy(const double* from, double* to) { std::memcpy(to, from, 3 * sizeof(double)); }

inline double length(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

inline double dot(const double a[3], const double b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// out may be a or b.
inline void cross(const double a[3], const double b[3], double out[3]) {
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

// Divides by the length; a zero vector stays zero.
inline void normalise(double v[3]) {
  const double len = length(v);
  if (len == 0.0) return;
  for (int i = 0; i < 3; ++i) v[i] /= len;
}

}  // namespace vec3
