/*
 * Accumulates a bounding box from points and answers containment and overlap queries on it.
 * Emptiness needs no flag: the corners start inverted at infinity, so the first finite point added
 * becomes both of them. Code that reads the corners directly should check validity first.
 */
#pragma once
// Axis-aligned box. A default-constructed box is empty ("invalid") until a point is added.
#include <algorithm>
#include <limits>

#include "sdk/ge/OdGeMatrix3d.h"
#include "sdk/ge/OdGePoint3d.h"

class OdGeExtents3d {
 public:
  OdGeExtents3d() = default;
  OdGeExtents3d(const OdGePoint3d& minPt, const OdGePoint3d& maxPt) { set(minPt, maxPt); }

  static const OdGeExtents3d kInvalid;

  const OdGePoint3d& minPoint() const { return m_min; }
  const OdGePoint3d& maxPoint() const { return m_max; }
  // Takes the corners in any order.
  OdGeExtents3d& set(const OdGePoint3d& a, const OdGePoint3d& b) {
    m_min.set(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    m_max.set(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    return *this;
  }
  OdGeExtents3d& reset() { return *this = OdGeExtents3d(); }

  bool isValidExtents() const {
    // A box of a single point is valid, since equal corners pass; one inverted axis is enough to
    // make the box invalid.
    return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z;
  }
  bool isValid() const { return isValidExtents(); }

  OdGeExtents3d& addPoint(const OdGePoint3d& p) {
    m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
    m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
    return *this;
  }
  template <class Points>
  OdGeExtents3d& addPoints(const Points& points) {
    for (const OdGePoint3d& p : points) addPoint(p);
    return *this;
  }
  OdGeExtents3d& addExt(const OdGeExtents3d& e) {
    // An empty box is skipped because its infinite corners, added as points, would stretch this
    // box to infinity.
    if (e.isValidExtents()) addPoint(e.m_min).addPoint(e.m_max);
    return *this;
  }
  OdGeExtents3d& expandBy(const OdGeVector3d& v) { return addPoint(m_min + v).addPoint(m_max + v); }

  OdGePoint3d center() const { return m_min + (m_max - m_min) * 0.5; }
  bool contains(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const {
    double t = tol.equalPoint();
    return p.x >= m_min.x - t && p.x <= m_max.x + t && p.y >= m_min.y - t && p.y <= m_max.y + t &&
           p.z >= m_min.z - t && p.z <= m_max.z + t;
  }
  bool isDisjoint(const OdGeExtents3d& e, const OdGeTol& tol = OdGeContext::gTol) const {
    double t = tol.equalPoint();
    // Boxes that touch, or whose gap is at most the tolerance, count as overlapping. One separated
    // axis is enough to be disjoint.
    return e.m_min.x > m_max.x + t || e.m_max.x < m_min.x - t || e.m_min.y > m_max.y + t ||
           e.m_max.y < m_min.y - t || e.m_min.z > m_max.z + t || e.m_max.z < m_min.z - t;
  }
  bool isEqualTo(const OdGeExtents3d& e, const OdGeTol& tol = OdGeContext::gTol) const {
    return m_min.isEqualTo(e.m_min, tol) && m_max.isEqualTo(e.m_max, tol);
  }

  // Box of the transformed eight corners (it holds the transformed contents).
  OdGeExtents3d& transformBy(const OdGeMatrix3d& m) {
    if (!isValidExtents()) return *this;
    OdGeExtents3d r;
    for (int i = 0; i < 8; ++i) {
      // Bits 0, 1 and 2 of i choose the x, y and z side: i = 5 takes max x, min y, max z. A
      // rotated box is usually looser than its contents, so repeated transforms can keep enlarging
      // it.
      OdGePoint3d c((i & 1) ? m_max.x : m_min.x, (i & 2) ? m_max.y : m_min.y,
                    (i & 4) ? m_max.z : m_min.z);
      r.addPoint(m.transform(c));
    }
    return *this = r;
  }

 private:
  static constexpr double kBig = std::numeric_limits<double>::infinity();
  OdGePoint3d m_min{kBig, kBig, kBig};
  OdGePoint3d m_max{-kBig, -kBig, -kBig};
};

inline const OdGeExtents3d OdGeExtents3d::kInvalid{};
