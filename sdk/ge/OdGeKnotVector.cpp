/*
 * Implements the knot operations on one array and its tolerance. Multiplicities, distinct knots
 * and equality match values within that tolerance, while the ordering check is exact.
 */
#include "sdk/ge/OdGeKnotVector.h"

#include <cmath>

OdGeKnotVector::OdGeKnotVector(int size, const double* knots, double tol) : m_tol(tol) {
  set(size, knots, tol);
}

OdGeKnotVector& OdGeKnotVector::set(int size, const double* knots, double tol) {
  m_tol = tol;
  m_knots.clear();
  if (size > 0 && knots) m_knots = OdGeDoubleArray(knots, static_cast<unsigned>(size));
  return *this;
}

int OdGeKnotVector::multiplicityAt(double u) const {
  int n = 0;
  for (double k : m_knots)
    if (std::fabs(k - u) <= m_tol) ++n;
  return n;
}

void OdGeKnotVector::getDistinctKnots(OdGeDoubleArray& distinct) const {
  distinct.clear();
  // Each knot is compared with the last one kept, not with its neighbour: at tolerance 0.1 the
  // knots 0, 0.06, 0.12 give 0 and 0.12.
  for (double k : m_knots)
    if (distinct.isEmpty() || std::fabs(k - distinct.last()) > m_tol) distinct.append(k);
}

int OdGeKnotVector::numIntervals() const {
  OdGeDoubleArray d;
  getDistinctKnots(d);
  return d.size() > 1 ? static_cast<int>(d.size()) - 1 : 0;
}

bool OdGeKnotVector::isValid() const {
  for (unsigned i = 0; i < m_knots.size(); ++i) {
    if (!std::isfinite(m_knots[i])) return false;
    if (i > 0 && m_knots[i] < m_knots[i - 1]) return false;
  }
  return true;
}

OdGeKnotVector& OdGeKnotVector::reverse() {
  m_knots.reverse();
  // Negating after the reversal keeps the order non-decreasing: 0, 0, 1, 3 becomes -3, -1, 0, 0.
  for (double& k : m_knots) k = -k;
  return *this;
}

bool OdGeKnotVector::isEqualTo(const OdGeKnotVector& other) const {
  if (other.length() != length()) return false;
  for (int i = 0; i < length(); ++i)
    if (std::fabs((*this)[i] - other[i]) > m_tol) return false;
  return true;
}
