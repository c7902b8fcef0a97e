/*
 * Evaluates B-spline and NURBS curves with their derivatives, and fits a cubic B-spline through
 * given points. Both jobs rest on the same two steps: find the non-empty knot interval that holds
 * a parameter, then compute the degree + 1 basis functions that can be non-zero there. Evaluation
 * blends control points with these values, while fitting places them in a banded linear system
 * whose solution is the control points. No state is kept between calls, and evaluation does not
 * check its input, so a definition should pass the validity check first.
 */
#include "sdk/ge/NurbsMath.h"

#include <algorithm>
#include <cmath>

namespace OdGeNurbsMath {

// Knots must number points + degree + 1, so a cubic with 4 points needs 8. Empty weights mean a
// non-rational curve.
bool validNurbsDefinition(int degree, std::span<const double> knots,
                          std::span<const OdGePoint3d> points, std::span<const double> weights) {
  if (degree < 1 || points.size() < static_cast<size_t>(degree) + 1) return false;
  if (knots.size() != points.size() + static_cast<size_t>(degree) + 1) return false;
  for (size_t i = 0; i < knots.size(); ++i) {
    if (!std::isfinite(knots[i])) return false;
    if (i > 0 && knots[i] < knots[i - 1]) return false;
  }
  // The curve's domain must have positive length; findSpan relies on this to find a non-empty
  // interval at either end.
  if (!(knots[points.size()] > knots[static_cast<size_t>(degree)])) return false;
  for (const OdGePoint3d& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  if (!weights.empty()) {
    if (weights.size() != points.size()) return false;
    // Positive weights keep the denominator that evaluate divides by above zero.
    for (double w : weights)
      if (!std::isfinite(w) || !(w > 0.0)) return false;
  }
  return true;
}

// Returns i with knots[i] <= u < knots[i + 1] inside the domain. With degree 3, 5 points and knots
// 0 0 0 0 1 2 2 2 2, u = 1 gives 4.
int findSpan(int degree, std::span<const double> knots, int numPoints, double u) {
  const int n = numPoints - 1;
  // The negated test also catches NaN. Stepping past repeated knots avoids a zero-length interval.
  if (!(u > knots[degree])) {
    int i = degree;
    while (i < n && !(knots[i + 1] > knots[i])) ++i;
    return i;
  }
  // No half-open interval contains the domain's end, so the last non-empty one is used; u = 2 in
  // the example above also gives 4.
  if (u >= knots[n + 1]) {
    int i = n;
    while (i > degree && !(knots[i + 1] > knots[i])) --i;
    return i;
  }
  int lo = degree, hi = n + 1;  // knots[lo] <= u < knots[hi]
  while (hi - lo > 1) {
    int mid = (lo + hi) / 2;
    if (u < knots[mid])
      hi = mid;
    else
      lo = mid;
  }
  return lo;
}

// ders[k][j] receives the k-th derivative of basis function span - degree + j. The span must be
// non-empty: each knot difference used as a divisor covers it, and so is not zero. Orders above
// the degree stay zero.
void basisDerivatives(int degree, std::span<const double> knots, int span, double u, int numDerivs,
                      std::vector<std::vector<double>>& ders) {
  const int p = degree;
  // ndu holds the basis functions (upper triangle, column j = degree j) and the knot
  // differences (lower triangle) of the triangular Cox-de Boor scheme.
  std::vector<std::vector<double>> ndu(p + 1, std::vector<double>(p + 1, 0.0));
  std::vector<double> left(p + 1, 0.0), right(p + 1, 0.0);
  ndu[0][0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - knots[span + 1 - j];
    right[j] = knots[span + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      ndu[j][r] = right[r + 1] + left[j - r];
      double t = ndu[r][j - 1] / ndu[j][r];
      // Each quotient t feeds two neighbouring functions, and saved carries the second share on.
      // For degree 1, knots 0 0 1 1 and u = 0.25, the values become 0.75 and 0.25.
      ndu[r][j] = saved + right[r + 1] * t;
      saved = left[j - r] * t;
    }
    ndu[j][j] = saved;
  }
  ders.assign(numDerivs + 1, std::vector<double>(p + 1, 0.0));
  for (int j = 0; j <= p; ++j) ders[0][j] = ndu[j][p];
  const int top = std::min(numDerivs, p);
  // Two rows of coefficients, for orders k - 1 and k, swap roles after each order.
  std::vector<std::vector<double>> a(2, std::vector<double>(p + 1, 0.0));
  for (int r = 0; r <= p; ++r) {
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    for (int k = 1; k <= top; ++k) {
      double d = 0.0;
      const int rk = r - k, pk = p - k;
      if (r >= k) {
        a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      // These limits keep rk + j inside the triangle; the first and last terms have only one
      // neighbour and are handled separately.
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
        d += a[s2][k] * ndu[r][pk];
      }
      ders[k][r] = d;
      std::swap(s1, s2);
    }
  }
  // The factor runs through p, p(p - 1) and so on: 3, 6, 6 for a cubic.
  double factor = p;
  for (int k = 1; k <= top; ++k) {
    for (int j = 0; j <= p; ++j) ders[k][j] *= factor;
    factor *= p - k;
  }
}

void evaluate(int degree, std::span<const double> knots, std::span<const OdGePoint3d> points,
              std::span<const double> weights, double u, int numDerivs, OdGePoint3d& point,
              std::vector<OdGeVector3d>* derivs) {
  const int numPoints = static_cast<int>(points.size());
  // Parameters outside the domain are clamped to its ends, and NaN becomes the start.
  u = std::isnan(u) ? knots[degree] : std::clamp(u, knots[degree], knots[numPoints]);
  const int span = findSpan(degree, knots, numPoints, u);
  if (!derivs) numDerivs = 0;
  std::vector<std::vector<double>> nd;
  basisDerivatives(degree, knots, span, u, numDerivs, nd);

  const bool rational = !weights.empty();
  // Homogeneous derivatives: aw[k] = sum N(k) w P, wd[k] = sum N(k) w.
  std::vector<OdGeVector3d> aw(numDerivs + 1);
  std::vector<double> wd(numDerivs + 1, 0.0);
  for (int k = 0; k <= numDerivs; ++k)
    for (int j = 0; j <= degree; ++j) {
      const int i = span - degree + j;
      const double w = rational ? weights[i] : 1.0;
      const double c = nd[k][j] * w;
      aw[k] += points[i].asVector() * c;
      wd[k] += c;
    }
  std::vector<OdGeVector3d> ck(numDerivs + 1);
  for (int k = 0; k <= numDerivs; ++k) {
    OdGeVector3d v = aw[k];
    if (rational) {
      // The quotient rule subtracts the lower derivatives already in ck, so k must ascend. For k =
      // 3 the coefficients run 3, 3, 1.
      double binom = 1.0;  // C(k, i)
      for (int i = 1; i <= k; ++i) {
        binom = binom * (k - i + 1) / i;
        v -= ck[k - i] * (binom * wd[i]);
      }
      v /= wd[0];
    }
    ck[k] = v;
  }
  point.set(ck[0].x, ck[0].y, ck[0].z);
  // The point is left out, so the first derivative is at index 0.
  if (derivs) derivs->assign(ck.begin() + 1, ck.end());
}

namespace {

// Solves a banded system without pivoting: B-spline collocation rows with end
// conditions placed next to their end points keep non-zero pivots. Row i holds
// columns i-band .. i+band. Returns false on a zero pivot.
bool solveBanded(std::vector<std::vector<double>>& rows, int band, std::vector<OdGeVector3d>& rhs) {
  const int n = static_cast<int>(rows.size());
  // Maps a matrix column to its slot in the row; valid only within the band.
  auto at = [&](int r, int c) -> double& { return rows[r][c - r + band]; };
  for (int c = 0; c < n; ++c) {
    const double pivot = at(c, c);
    if (!(std::fabs(pivot) > 0.0) || !std::isfinite(pivot)) return false;
    for (int r = c + 1; r <= std::min(n - 1, c + band); ++r) {
      const double f = at(r, c) / pivot;
      if (f == 0.0) continue;
      // Row c has nothing beyond c + band, so elimination creates no entries outside the stored
      // band.
      for (int k = c; k <= std::min(n - 1, c + band); ++k) at(r, k) -= f * at(c, k);
      rhs[r] -= rhs[c] * f;
    }
  }
  // Back substitution runs upward and leaves the solution in rhs; rows is overwritten as well.
  for (int c = n - 1; c >= 0; --c) {
    OdGeVector3d v = rhs[c];
    for (int k = c + 1; k <= std::min(n - 1, c + band); ++k) v -= rhs[k] * at(c, k);
    rhs[c] = v / at(c, c);
  }
  return true;
}

}  // namespace

// A null tangent gives a zero second derivative at that end. A given tangent is the first
// derivative by chord length, so its magnitude matters. The outputs are meaningful only when the
// result is true.
bool interpolateCubic(std::span<const OdGePoint3d> fitPoints, const OdGeVector3d* startTangent,
                      const OdGeVector3d* endTangent, double pointTol, std::vector<double>& knots,
                      std::vector<OdGePoint3d>& points) {
  std::vector<OdGePoint3d> q;
  for (const OdGePoint3d& p : fitPoints) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    // Near-repeats of the last kept point are dropped, since they would give nearly equal
    // parameters.
    if (q.empty() || q.back().distanceTo(p) > pointTol) q.push_back(p);
  }
  const int n = static_cast<int>(q.size());
  if (n < 2) return false;
  std::vector<double> u(n, 0.0);
  // Points (0,0), (3,4), (3,10) get parameters 0, 5, 11, and knots 0 0 0 0 5 11 11 11 11.
  for (int i = 1; i < n; ++i) u[i] = u[i - 1] + q[i].distanceTo(q[i - 1]);

  constexpr int p = 3;
  // One equation per point plus two end conditions.
  const int m = n + 2;  // control points
  knots.assign(p + 1, u[0]);
  for (int i = 1; i < n - 1; ++i) knots.push_back(u[i]);
  knots.insert(knots.end(), p + 1, u[n - 1]);

  constexpr int band = 3;
  std::vector<std::vector<double>> rows(m, std::vector<double>(2 * band + 1, 0.0));
  std::vector<OdGeVector3d> rhs(m);
  std::vector<std::vector<double>> nd;
  auto fillRow = [&](int row, double param, int deriv) {
    const int span = findSpan(p, knots, m, param);
    basisDerivatives(p, knots, span, param, deriv, nd);
    for (int j = 0; j <= p; ++j) {
      const int col = span - p + j;
      // Zeros are skipped before the band test, so only a non-zero value outside the band fails
      // the fit.
      if (nd[deriv][j] == 0.0) continue;
      if (std::abs(col - row) > band) return false;
      rows[row][col - row + band] = nd[deriv][j];
    }
    return true;
  };
  // Row order: first point, start condition, inner points, end condition, last point.
  bool ok = fillRow(0, u[0], 0);
  rhs[0] = q[0].asVector();
  ok = ok && fillRow(1, u[0], startTangent ? 1 : 2);
  rhs[1] = startTangent ? *startTangent : OdGeVector3d();
  for (int i = 1; i < n - 1; ++i) {
    ok = ok && fillRow(i + 1, u[i], 0);
    rhs[i + 1] = q[i].asVector();
  }
  ok = ok && fillRow(m - 2, u[n - 1], endTangent ? 1 : 2);
  rhs[m - 2] = endTangent ? *endTangent : OdGeVector3d();
  ok = ok && fillRow(m - 1, u[n - 1], 0);
  rhs[m - 1] = q[n - 1].asVector();
  if (!ok || !solveBanded(rows, band, rhs)) return false;

  points.clear();
  for (const OdGeVector3d& v : rhs) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    points.emplace_back(v.x, v.y, v.z);
  }
  return true;
}

}  // namespace OdGeNurbsMath
