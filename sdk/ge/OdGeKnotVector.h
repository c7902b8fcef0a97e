#pragma once
// The knot sequence of a B-spline curve, with the tolerance within which two knots
// count as one (for multiplicities and distinct knots).
#include "sdk/ge/OdGeArrays.h"

class OdGeKnotVector {
 public:
  explicit OdGeKnotVector(double tol = 1.e-9) : m_tol(tol) {}
  OdGeKnotVector(int size, const double* knots, double tol = 1.e-9);
  OdGeKnotVector(const OdGeDoubleArray& knots, double tol = 1.e-9) : m_knots(knots), m_tol(tol) {}

  OdGeKnotVector& set(int size, const double* knots, double tol = 1.e-9);

  int length() const { return static_cast<int>(m_knots.size()); }
  int logicalLength() const { return length(); }
  bool isEmpty() const { return m_knots.isEmpty(); }
  double operator[](int i) const { return m_knots[static_cast<unsigned>(i)]; }
  double& operator[](int i) { return m_knots[static_cast<unsigned>(i)]; }
  const double* getPtr() const { return m_knots.getPtr(); }
  const double* asArrayPtr() const { return m_knots.asArrayPtr(); }
  const OdGeDoubleArray& getArray() const { return m_knots; }

  double startParam() const { return m_knots.isEmpty() ? 0.0 : m_knots.first(); }
  double endParam() const { return m_knots.isEmpty() ? 0.0 : m_knots.last(); }
  double tolerance() const { return m_tol; }
  OdGeKnotVector& setTolerance(double tol) {
    m_tol = tol;
    return *this;
  }

  // How many knots lie within the tolerance of u.
  int multiplicityAt(double u) const;
  // Distinct values in order (knots within the tolerance of the previous one are merged).
  void getDistinctKnots(OdGeDoubleArray& distinct) const;
  int numIntervals() const;
  bool isOn(double u) const { return multiplicityAt(u) > 0; }
  bool contains(double u) const {
    return !isEmpty() && u >= startParam() - m_tol && u <= endParam() + m_tol;
  }
  // Finite and non-decreasing.
  bool isValid() const;

  OdGeKnotVector& append(double u) {
    m_knots.append(u);
    return *this;
  }
  OdGeKnotVector& insertAt(int i, double u) {
    m_knots.insertAt(static_cast<unsigned>(i), u);
    return *this;
  }
  OdGeKnotVector& removeAt(int i) {
    m_knots.removeAt(static_cast<unsigned>(i));
    return *this;
  }
  OdGeKnotVector& setLogicalLength(int n) {
    m_knots.setLogicalLength(static_cast<unsigned>(n < 0 ? 0 : n));
    return *this;
  }
  // u -> -u, order reversed: the knots of the same curve run backwards.
  OdGeKnotVector& reverse();

  bool isEqualTo(const OdGeKnotVector& other) const;

 private:
  OdGeDoubleArray m_knots;
  double m_tol;
};
