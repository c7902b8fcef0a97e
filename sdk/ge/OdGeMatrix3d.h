/*
 * Builds, combines, inverts and applies transforms held in one public array of entries. The setTo
 * functions replace the whole matrix and return it for chaining; rotation, scaling and mirroring
 * write a linear part about the origin and then let fixCenter add the translation that holds the
 * centre still. The static builders run the same setters on a temporary. The transformBy bodies of
 * points and vectors stand at the end because they need the complete matrix type.
 */
#pragma once
// A 4x4 transformation acting on column vectors: p' = M * (x, y, z, 1).
// In a product A * B, B applies first. The last row is (0, 0, 0, 1) for affine
// transforms; a view with perspective stores its projection there, and points are
// then divided by the resulting w.
#include <algorithm>
#include <cmath>
#include <utility>

#include "sdk/ge/OdGePoint3d.h"
#include "sdk/ge/OdGeScale3d.h"
#include "sdk/ge/OdGeVector3d.h"

class OdGeMatrix3d {
 public:
  // Indexed as entry[row][column], so the translation sits in column 3 of rows 0 to 2.
  double entry[4][4];

  OdGeMatrix3d() { setToIdentity(); }

  static const OdGeMatrix3d kIdentity;

  OdGeMatrix3d& setToIdentity() {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
    return *this;
  }
  const double* operator[](unsigned row) const { return entry[row]; }
  double* operator[](unsigned row) { return entry[row]; }
  double operator()(unsigned row, unsigned col) const { return entry[row][col]; }
  double& operator()(unsigned row, unsigned col) { return entry[row][col]; }

  // ---- algebra
  OdGeMatrix3d operator*(const OdGeMatrix3d& m) const {
    // The product is built in a separate matrix, so either operand may also be the target of the
    // assignment, as in operator*= and preMultBy.
    OdGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        double s = 0.0;
        for (int k = 0; k < 4; ++k) s += entry[i][k] * m.entry[k][j];
        r.entry[i][j] = s;
      }
    return r;
  }
  OdGeMatrix3d& operator*=(const OdGeMatrix3d& m) { return *this = *this * m; }
  // this = left * this: left applies after this.
  OdGeMatrix3d& preMultBy(const OdGeMatrix3d& left) { return *this = left * *this; }
  // this = this * right: right applies before this.
  OdGeMatrix3d& postMultBy(const OdGeMatrix3d& right) { return *this = *this * right; }
  OdGeMatrix3d& setToProduct(const OdGeMatrix3d& a, const OdGeMatrix3d& b) { return *this = a * b; }

  // The tolerance is an absolute bound on each entry, translation included, so operator== is a
  // tolerant comparison too.
  bool isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol = OdGeContext::gTol) const {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        if (std::fabs(entry[r][c] - m.entry[r][c]) > tol.equalVector()) return false;
    return true;
  }
  bool operator==(const OdGeMatrix3d& m) const { return isEqualTo(m); }
  bool operator!=(const OdGeMatrix3d& m) const { return !isEqualTo(m); }

  OdGeMatrix3d& transposeIt() {
    for (int r = 0; r < 4; ++r)
      for (int c = r + 1; c < 4; ++c) std::swap(entry[r][c], entry[c][r]);
    return *this;
  }
  OdGeMatrix3d transpose() const { return OdGeMatrix3d(*this).transposeIt(); }

  // Determinant of the full 4x4.
  double det() const {
    // Elimination on a copy brings the matrix to upper triangular form, where the determinant is
    // the product of the pivots.
    double m[4][4];
    std::copy(&entry[0][0], &entry[0][0] + 16, &m[0][0]);
    double d = 1.0;
    for (int c = 0; c < 4; ++c) {
      int p = c;
      for (int r = c + 1; r < 4; ++r)
        if (std::fabs(m[r][c]) > std::fabs(m[p][c])) p = r;
      // The largest candidate being zero means the column has no pivot left, so the determinant is
      // zero.
      if (m[p][c] == 0.0) return 0.0;
      if (p != c) {
        for (int k = 0; k < 4; ++k) std::swap(m[p][k], m[c][k]);
        // Each row swap flips the sign of the determinant: exchanging the x and y rows of the
        // identity gives -1.
        d = -d;
      }
      d *= m[c][c];
      for (int r = c + 1; r < 4; ++r) {
        double f = m[r][c] / m[c][c];
        for (int k = c; k < 4; ++k) m[r][k] -= f * m[c][k];
      }
    }
    return d;
  }

  // Full 4x4 inverse by Gauss-Jordan elimination with partial pivoting. Returns false,
  // leaving result untouched, when a pivot falls to tol relative to the largest entry.
  bool inverse(OdGeMatrix3d& result, double tol = 1.e-12) const {
    // The left half holds the matrix and the right half the identity. The row operations that turn
    // the left half into the identity turn the right half into the inverse.
    double a[4][8];
    double big = 0.0;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        a[r][c] = entry[r][c];
        a[r][c + 4] = r == c ? 1.0 : 0.0;
        big = std::max(big, std::fabs(entry[r][c]));
      }
    // Rejects a zero matrix and one with an infinite entry before any division.
    if (!(big > 0.0) || !std::isfinite(big)) return false;
    for (int c = 0; c < 4; ++c) {
      int p = c;
      for (int r = c + 1; r < 4; ++r)
        if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
      // The threshold scales with the largest entry, translation included: with a largest entry of
      // 1000 and tol 1e-12 a pivot must exceed 1e-9. Writing the test as a negated comparison
      // makes a NaN pivot fail as well.
      if (!(std::fabs(a[p][c]) > tol * big)) return false;
      if (p != c)
        for (int k = 0; k < 8; ++k) std::swap(a[p][k], a[c][k]);
      // The reciprocal is taken first because the loop overwrites the pivot itself.
      double inv = 1.0 / a[c][c];
      for (int k = 0; k < 8; ++k) a[c][k] *= inv;
      // Rows above the pivot are cleared as well as those below, so no back substitution is
      // needed.
      for (int r = 0; r < 4; ++r) {
        if (r == c || a[r][c] == 0.0) continue;
        // Saved before the loop, which sets this very entry to zero when k reaches c.
        double f = a[r][c];
        for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
      }
    }
    // Written only after every pivot has passed. The elimination ran on a copy, so result may be
    // this matrix.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) result.entry[r][c] = a[r][c + 4];
    return true;
  }
  // Throws OdError when the matrix is singular.
  OdGeMatrix3d inverse() const;
  OdGeMatrix3d inverse(const OdGeTol& tol) const;
  OdGeMatrix3d& invert() { return *this = inverse(); }
  // Tests with the given tolerance, whereas inverse() brings its own of 1e-12, so the two can
  // disagree on a nearly singular matrix.
  bool isSingular(const OdGeTol& tol = OdGeContext::gTol) const {
    OdGeMatrix3d unused;
    return !inverse(unused, tol.equalVector());
  }

  // ---- queries
  OdGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
  OdGeMatrix3d& setTranslation(const OdGeVector3d& v) {
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
  }
  // Largest length of the three axis columns: how much the transform stretches at most
  // along a coordinate axis.
  double scale() const {
    double s = 0.0;
    // Lengths drop the sign, so scaling by (2, -3, 1) gives 3.
    for (int c = 0; c < 3; ++c) s = std::max(s, column(c).length());
    return s;
  }
  bool isPerspective() const {
    // Exact comparison is workable because the product of two finite matrices with last row (0, 0,
    // 0, 1) has exactly that row again.
    return entry[3][0] != 0.0 || entry[3][1] != 0.0 || entry[3][2] != 0.0 || entry[3][3] != 1.0;
  }
  // Axes orthogonal and of equal length (a similarity, possibly mirrored).
  bool isUniScaledOrtho(const OdGeTol& tol = OdGeContext::gTol) const {
    if (isPerspective()) return false;
    OdGeVector3d x = column(0), y = column(1), z = column(2);
    double l = x.length();
    if (l <= tol.equalVector()) return false;
    // The allowed difference is absolute for lengths up to 1 and relative above: at length 1000 it
    // is 1000 times the tolerance.
    auto same = [&](double v) { return std::fabs(v - l) <= tol.equalVector() * std::max(1.0, l); };
    auto perp = [&](const OdGeVector3d& a, const OdGeVector3d& b) {
      // For axes of length l the dot product is l * l times the cosine of their angle, so this
      // bounds the cosine whatever the scale.
      return std::fabs(a.dotProduct(b)) <= tol.equalVector() * l * l;
    };
    return same(y.length()) && same(z.length()) && perp(x, y) && perp(y, z) && perp(x, z);
  }

  // Columns are the axes, the last column the origin.
  OdGeMatrix3d& setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                               const OdGeVector3d& yAxis, const OdGeVector3d& zAxis) {
    // Supplies the last row. The axes are stored as given, so scaled or skewed axes yield a
    // scaling or skewing transform.
    setToIdentity();
    for (int r = 0; r < 3; ++r) {
      entry[r][0] = xAxis[r];
      entry[r][1] = yAxis[r];
      entry[r][2] = zAxis[r];
      entry[r][3] = origin[r];
    }
    return *this;
  }
  void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis,
                      OdGeVector3d& zAxis) const {
    origin = getCsOrigin();
    xAxis = column(0);
    yAxis = column(1);
    zAxis = column(2);
  }
  OdGePoint3d getCsOrigin() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
  OdGeVector3d getCsXAxis() const { return column(0); }
  OdGeVector3d getCsYAxis() const { return column(1); }
  OdGeVector3d getCsZAxis() const { return column(2); }

  // ---- construction
  OdGeMatrix3d& setToTranslation(const OdGeVector3d& v) {
    return setToIdentity().setTranslation(v);
  }
  // Right-hand rotation by angle (radians) about axis through center.
  OdGeMatrix3d& setToRotation(double angle, const OdGeVector3d& axis,
                              const OdGePoint3d& center = OdGePoint3d::kOrigin) {
    // The formula below, c I + t k k^T + s [k]x, is a rotation only for a unit axis. A quarter
    // turn about z has c = 0 and s = 1, so entry[1][0] = 1 and entry[0][1] = -1, which takes x to
    // y.
    OdGeVector3d k = axis.normal();
    double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    setToIdentity();
    entry[0][0] = t * k.x * k.x + c;
    entry[0][1] = t * k.x * k.y - s * k.z;
    entry[0][2] = t * k.x * k.z + s * k.y;
    entry[1][0] = t * k.x * k.y + s * k.z;
    entry[1][1] = t * k.y * k.y + c;
    entry[1][2] = t * k.y * k.z - s * k.x;
    entry[2][0] = t * k.x * k.z - s * k.y;
    entry[2][1] = t * k.y * k.z + s * k.x;
    entry[2][2] = t * k.z * k.z + c;
    return fixCenter(center);
  }
  OdGeMatrix3d& setToScaling(double factor, const OdGePoint3d& center = OdGePoint3d::kOrigin) {
    return setToScaling(OdGeScale3d(factor), center);
  }
  OdGeMatrix3d& setToScaling(const OdGeScale3d& s,
                             const OdGePoint3d& center = OdGePoint3d::kOrigin) {
    setToIdentity();
    entry[0][0] = s.sx;
    entry[1][1] = s.sy;
    entry[2][2] = s.sz;
    return fixCenter(center);
  }
  // Point reflection through center.
  OdGeMatrix3d& setToMirroring(const OdGePoint3d& center) { return setToScaling(-1.0, center); }
  // Reflection in the plane through point with the given normal.
  OdGeMatrix3d& setToMirroring(const OdGePoint3d& pointOnPlane, const OdGeVector3d& planeNormal) {
    // The reflection I - 2 n n^T needs a unit normal. For the plane z = 4 with normal z,
    // entry[2][2] becomes -1 and fixCenter adds 8, so z = 1 goes to 7.
    OdGeVector3d n = planeNormal.normal();
    setToIdentity();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) entry[r][c] -= 2.0 * n[r] * n[c];
    return fixCenter(pointOnPlane);
  }
  // Maps the "from" coordinate system onto the "to" one.
  OdGeMatrix3d& setToAlignCoordSys(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromX,
                                   const OdGeVector3d& fromY, const OdGeVector3d& fromZ,
                                   const OdGePoint3d& toOrigin, const OdGeVector3d& toX,
                                   const OdGeVector3d& toY, const OdGeVector3d& toZ) {
    OdGeMatrix3d from, to;
    from.setCoordSystem(fromOrigin, fromX, fromY, fromZ);
    to.setCoordSystem(toOrigin, toX, toY, toZ);
    // The inverse takes a point to its coordinates in the "from" system, and to places those
    // coordinates in the target system. Linearly dependent "from" axes make inverse() throw.
    return *this = to * from.inverse();
  }
  // Object coordinate system of a planar entity with this normal (arbitrary-axis rule)
  // to world, and back. Both are rotations; a zero normal gives the identity.
  OdGeMatrix3d& setToPlaneToWorld(const OdGeVector3d& normal) {
    OdGeVector3d n = normal.normal();
    if (n.isZeroLength()) return setToIdentity();
    OdGeVector3d ax = n.perpVector();
    // Taking n x ax in this order makes the system right-handed, with n as its z axis.
    OdGeVector3d ay = n.crossProduct(ax).normal();
    return setCoordSystem(OdGePoint3d::kOrigin, ax, ay, n);
  }
  OdGeMatrix3d& setToWorldToPlane(const OdGeVector3d& normal) {
    // The transpose serves as the inverse because the axes are orthonormal and the origin is zero;
    // with a translation it would not.
    return setToPlaneToWorld(normal).transposeIt();
  }

  static OdGeMatrix3d translation(const OdGeVector3d& v) {
    return OdGeMatrix3d().setToTranslation(v);
  }
  static OdGeMatrix3d rotation(double angle, const OdGeVector3d& axis,
                               const OdGePoint3d& center = OdGePoint3d::kOrigin) {
    return OdGeMatrix3d().setToRotation(angle, axis, center);
  }
  static OdGeMatrix3d scaling(double factor, const OdGePoint3d& center = OdGePoint3d::kOrigin) {
    return OdGeMatrix3d().setToScaling(factor, center);
  }
  static OdGeMatrix3d scaling(const OdGeScale3d& s,
                              const OdGePoint3d& center = OdGePoint3d::kOrigin) {
    return OdGeMatrix3d().setToScaling(s, center);
  }
  static OdGeMatrix3d mirroring(const OdGePoint3d& center) {
    return OdGeMatrix3d().setToMirroring(center);
  }
  static OdGeMatrix3d mirroring(const OdGePoint3d& pointOnPlane, const OdGeVector3d& planeNormal) {
    return OdGeMatrix3d().setToMirroring(pointOnPlane, planeNormal);
  }
  static OdGeMatrix3d planeToWorld(const OdGeVector3d& normal) {
    return OdGeMatrix3d().setToPlaneToWorld(normal);
  }
  static OdGeMatrix3d worldToPlane(const OdGeVector3d& normal) {
    return OdGeMatrix3d().setToWorldToPlane(normal);
  }
  static OdGeMatrix3d alignCoordSys(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromX,
                                    const OdGeVector3d& fromY, const OdGeVector3d& fromZ,
                                    const OdGePoint3d& toOrigin, const OdGeVector3d& toX,
                                    const OdGeVector3d& toY, const OdGeVector3d& toZ) {
    return OdGeMatrix3d().setToAlignCoordSys(fromOrigin, fromX, fromY, fromZ, toOrigin, toX, toY,
                                             toZ);
  }

  // ---- application
  OdGePoint3d transform(const OdGePoint3d& p) const {
    double v[3];
    for (int r = 0; r < 3; ++r)
      v[r] = entry[r][0] * p.x + entry[r][1] * p.y + entry[r][2] * p.z + entry[r][3];
    // With last row (0, 0, -0.1, 1) a point at z = 5 has w = 0.5, so its coordinates are doubled.
    // Affine matrices give w = 1 and skip the division.
    double w = entry[3][0] * p.x + entry[3][1] * p.y + entry[3][2] * p.z + entry[3][3];
    // w == 0 is a point at infinity; it has no finite image, so it is left undivided.
    if (w != 1.0 && w != 0.0)
      for (double& c : v) c /= w;
    return {v[0], v[1], v[2]};
  }
  OdGeVector3d transform(const OdGeVector3d& d) const {
    // Directions ignore the translation and the last row. Under non-uniform scaling a plane normal
    // sent through here does not in general stay perpendicular to its plane.
    return {entry[0][0] * d.x + entry[0][1] * d.y + entry[0][2] * d.z,
            entry[1][0] * d.x + entry[1][1] * d.y + entry[1][2] * d.z,
            entry[2][0] * d.x + entry[2][1] * d.y + entry[2][2] * d.z};
  }
  OdGePoint3d operator*(const OdGePoint3d& p) const { return transform(p); }
  OdGeVector3d operator*(const OdGeVector3d& v) const { return transform(v); }

 private:
  OdGeVector3d column(int c) const { return {entry[0][c], entry[1][c], entry[2][c]}; }
  // Makes the linear part act about center instead of the origin: t = c - L c.
  OdGeMatrix3d& fixCenter(const OdGePoint3d& c) {
    // The linear part must already be in place. Passing the centre as a vector selects the
    // overload that ignores translation. Scaling by 2 about x = 3 gives lc.x = 6 and a translation
    // of -3, so 3 stays at 3 and 5 goes to 7.
    OdGeVector3d lc = transform(c.asVector());
    entry[0][3] = c.x - lc.x;
    entry[1][3] = c.y - lc.y;
    entry[2][3] = c.z - lc.z;
    return *this;
  }
};

// Defined outside the class because a static member of the class's own type needs the complete
// type; inline lets every including source file share one object.
inline const OdGeMatrix3d OdGeMatrix3d::kIdentity{};

inline OdGePoint3d& OdGePoint3d::transformBy(const OdGeMatrix3d& m) {
  return *this = m.transform(*this);
}
inline OdGeVector3d& OdGeVector3d::transformBy(const OdGeMatrix3d& m) {
  return *this = m.transform(*this);
}
