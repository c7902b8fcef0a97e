#pragma once
// Tolerances for geometric comparisons: points are equal within equalPoint(),
// vectors (and directions) within equalVector().

class OdGeTol {
 public:
  explicit OdGeTol(double t = 1.e-10) : m_point(t), m_vector(t) {}
  OdGeTol(double pointTol, double vectorTol) : m_point(pointTol), m_vector(vectorTol) {}

  double equalPoint() const { return m_point; }
  double equalVector() const { return m_vector; }
  void setEqualPoint(double t) { m_point = t; }
  void setEqualVector(double t) { m_vector = t; }

 private:
  double m_point;
  double m_vector;
};

// Process-wide defaults that every query falls back to when no tolerance is given.
struct OdGeContext {
  static inline OdGeTol gTol{1.e-10, 1.e-10};
  static inline OdGeTol gZeroTol{1.e-300, 1.e-300};
};

namespace OdGe {
// Outcome of an operation that can fail on degenerate input (zero-length vectors etc.).
enum ErrorCondition {
  kOk = 0,
  k0This = 1,
  k0Arg1 = 2,
  k0Arg2 = 3,
  kPerpendicularArg1Arg2 = 4,
  kEqualArg1Arg2 = 5,
  kSingularMatrix = 8,
  kNonCoplanarGeometry = 9
};
}  // namespace OdGe
