/*
 * Evaluates lines, arcs, NURBS curves and polynomial splines at a parameter, finds their ends, and
 * turns a spline into an equal NURBS curve. eval_curve picks the formula by entity type and hands
 * the last two kinds to eval_nurbs and eval_spline_seg; curve_endpoints feeds it the range from
 * curve_t1t2. Arrays allocated here come from the array pool under the address of the struct that
 * points to them, so a new allocation for the same struct frees the former one.
 */
#include "host/Curves.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/Views.h"
#include "host/detail/ArrayPool.h"

namespace {

constexpr int kMaxDegree = 32;

// The counts keep indexing in range: with degree + 1 points or more, span - degree never falls
// below 0, and U[span + degree] exists even for the last span.
bool nurbs_valid(const nb_type* nb) {
  return nb && nb->knots && nb->points && nb->degree >= 1 && nb->degree <= kMaxDegree &&
         nb->dimension >= 2 && nb->dimension <= 4 && nb->pointCount >= nb->degree + 1 &&
         nb->knotCount == nb->pointCount + nb->degree + 1;
}

// Basis functions of degree p at t on knot span `span`, and their first derivatives when dN
// is given (sampling a curve for its picture needs only the points).
void basis(const double* U, int span, int p, double t, double* N, double* dN) {
  // lower: the basis of degree p - 1, kept for the derivatives.
  double left[kMaxDegree + 1], right[kMaxDegree + 1], lower[kMaxDegree + 1];
  if (dN) std::fill(lower, lower + p + 1, 0.0);
  N[0] = 1.0;
  // With degree 1 the loop below never meets j == p - 1, so the degree 0 basis is set here.
  if (dN && p == 1) lower[0] = 1.0;
  // Each pass raises the degree by one in place; saved carries the share of the old N[r] that goes
  // to the next function. For p = 1, knots 0 0 1 1, span 1 and t = 0.25, left[1] is 0.25 and
  // right[1] 0.75, giving N = 0.75, 0.25.
  for (int j = 1; j <= p; ++j) {
    left[j] = t - U[span + 1 - j];
    right[j] = U[span + j] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      double den = right[r + 1] + left[j - r];
      double tmp = den != 0.0 ? N[r] / den : 0.0;
      N[r] = saved + right[r + 1] * tmp;
      saved = left[j - r] * tmp;
    }
    N[j] = saved;
    if (dN && j == p - 1)
      for (int r = 0; r <= j; ++r) lower[r] = N[r];
  }
  if (!dN) return;
  // N'_{i,p} = p (N_{i,p-1} / (U[i+p] - U[i]) - N_{i+1,p-1} / (U[i+p+1] - U[i+1])).
  for (int r = 0; r <= p; ++r) {
    // lower starts one function later than N, at span - p + 1, hence lower[r - 1] for N_{i,p-1}.
    int i = span - p + r;
    double a = 0.0, b = 0.0;
    if (r >= 1) {
      double den = U[i + p] - U[i];
      if (den != 0.0) a = lower[r - 1] / den;
    }
    if (r <= p - 1) {
      double den = U[i + p + 1] - U[i + 1];
      if (den != 0.0) b = lower[r] / den;
    }
    dN[r] = p * (a - b);
  }
}

// Coefficients lie by segment, then axis, then rising power of u. With order 4, segment 2 and axis
// 1 start at (2 * 3 + 1) * 4 = 28.
void spline_coeff(const ::spline* s, int seg, int axis, const double*& c) {
  c = s->data + (size_t(seg) * 3 + size_t(axis)) * s->order;
}

void lerp3(const double a[3], const double b[3], double t, double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
}

} // namespace

// Set the counts and dimension first, fill the zeroed arrays after. A refused count or dimension
// leaves nb as it was; a failed allocation leaves both pointers null.
char alloc_nurbs_data_ptr(nb_type* nb, int) {
  if (!nb) return 0;
  int dim = nb->dimension ? nb->dimension : 3;
  if (nb->knotCount < 0 || nb->pointCount < 0 || dim < 1 || dim > 4) return 0;
  hostdetail::pool_release_owner(nb);
  nb->knots = hostdetail::pool_alloc(size_t(nb->knotCount), nb);
  nb->points = hostdetail::pool_alloc(size_t(nb->pointCount) * size_t(dim), nb);
  if (!nb->knots || !nb->points) {
    hostdetail::pool_release_owner(nb);
    nb->knots = nb->points = nullptr;
    return 0;
  }
  return 1;
}

// Turns (w, x, y, z) into the weighted form (w, wx, wy, wz) that eval_nurbs expects. Nothing
// records that it was done, so a second call would apply the weights again.
void nbrat_3d_to_4d(nb_type* nb) {
  if (!nb || !nb->points || (nb->nbFlags & NB_NON_RATIONAL) || nb->dimension != 4) return;
  for (int i = 0; i < nb->pointCount; ++i) {
    double* p = nb->points + size_t(i) * 4;
    p[1] *= p[0];
    p[2] *= p[0];
    p[3] *= p[0];
  }
}

// count is in groups of stride doubles; the order within a group is kept.
void reverse_real_array(int count, int stride, double* data) {
  if (!data || count < 2 || stride < 1) return;
  for (int a = 0, b = count - 1; a < b; ++a, --b)
    std::swap_ranges(data + size_t(a) * stride, data + size_t(a + 1) * stride,
                     data + size_t(b) * stride);
}

char eval_nurbs(const nb_type* nb, int, int derivs, double t, double out[][3], int) {
  if (!nurbs_valid(nb) || !out) return 0;
  const int p = nb->degree, n = nb->pointCount, dim = nb->dimension;
  const double* U = nb->knots;
  double lo = U[p], hi = U[n];
  if (!(hi > lo) || !std::isfinite(t)) return 0;
  t = std::clamp(t, lo, hi);
  // Stopping at n - 1 keeps t = hi in the last span: with degree 2, 4 points and knots 0 0 0 1 2 2
  // 2, t = 2 gives span 3, from 1 to 2.
  int span = p;
  while (span < n - 1 && t >= U[span + 1]) ++span;
  double N[kMaxDegree + 1], dN[kMaxDegree + 1];
  const bool wantDerivative = derivs >= 1;
  basis(U, span, p, t, N, wantDerivative ? dN : nullptr);
  bool rational = dim == 4 && !(nb->nbFlags & NB_NON_RATIONAL);
  // Homogeneous sums (w, x, y, z) and their derivatives.
  double A[4] = {0, 0, 0, 0}, dA[4] = {0, 0, 0, 0};
  for (int r = 0; r <= p; ++r) {
    const double* P = nb->points + size_t(span - p + r) * dim;
    double c[4];
    if (dim == 4) {
      c[0] = rational ? P[0] : 1.0;
      c[1] = rational ? P[1] : P[1];
      c[2] = P[2];
      c[3] = P[3];
    } else {
      c[0] = 1.0;
      c[1] = P[0];
      c[2] = P[1];
      c[3] = dim == 3 ? P[2] : 0.0;
    }
    for (int k = 0; k < 4; ++k) A[k] += N[r] * c[k];
    if (wantDerivative)
      for (int k = 0; k < 4; ++k) dA[k] += dN[r] * c[k];
  }
  if (A[0] == 0.0) return 0;
  for (int k = 0; k < 3; ++k) out[0][k] = A[k + 1] / A[0];
  // Quotient rule: for C = A / w, C' = (A' - w' C) / w, so out[0] must be filled first.
  if (wantDerivative)
    for (int k = 0; k < 3; ++k) out[1][k] = (dA[k + 1] - dA[0] * out[0][k]) / A[0];
  return 1;
}

char eval_spline_seg(const ::spline* s, int seg, double u, int order, double out[3]) {
  if (!s || !s->data || !out || seg < 0 || seg >= s->segmentCount || s->order < 1) return 0;
  for (int axis = 0; axis < 3; ++axis) {
    const double* c;
    spline_coeff(s, seg, axis, c);
    double v = 0.0;
    // Horner's scheme from the highest power down. The derivative's coefficients are (k + 1) * c[k
    // + 1].
    for (int k = s->order - 1; k >= 0; --k) {
      double coef = order == 1 ? (k + 1 < s->order ? c[k + 1] * (k + 1) : 0.0) : c[k];
      v = v * u + coef;
    }
    out[axis] = v;
  }
  return 1;
}

// Lines and arcs run from 0 to 1 as a fraction of the length or sweep; a spline's parameter counts
// segments, so 2.5 is halfway through the third.
char curve_t1t2(const ent* e, double* t1, double* t2) {
  if (!e || !t1 || !t2) return 0;
  switch (e->type) {
  case ENT_LINE:
  case ENT_ARC:
    *t1 = 0.0;
    *t2 = 1.0;
    return 1;
  case ENT_NURBS:
    *t1 = e->geom.nurbs.t1;
    *t2 = e->geom.nurbs.t2;
    return 1;
  case ENT_SPLINE:
    *t1 = e->geom.spline.t1;
    *t2 = e->geom.spline.t2;
    return 1;
  default:
    return 0;
  }
}

char eval_curve(const ent* e, int order, double t, double pt[3], double deriv[3]) {
  if (!e || !pt) return 0;
  double d[3] = {0, 0, 0};
  switch (e->type) {
  case ENT_LINE: {
    const line_geom& l = e->geom.line;
    lerp3(l.start, l.end, t, pt);
    for (int i = 0; i < 3; ++i) d[i] = l.end[i] - l.start[i];
    break;
  }
  case ENT_ARC: {
    const a_3d& a = e->geom.arc;
    double ang = a.startAngle + a.sweep * t;
    double v[3] = {a.centre[0] + a.radius * std::cos(ang), a.centre[1] + a.radius * std::sin(ang),
                   a.centre[2]};
    view_to_world(v, a.view, pt);
    if (!deriv || order < 1) break;  // sampling asks for points only
    double dv[3] = {-a.radius * a.sweep * std::sin(ang), a.radius * a.sweep * std::cos(ang), 0};
    view_to_world(dv, a.view, d);
    break;
  }
  case ENT_NURBS: {
    double out[2][3] = {};
    const int derivs = deriv && order >= 1 ? 1 : 0;  // sampling asks for points only
    if (!eval_nurbs(&e->geom.nurbs, 1, derivs, t, out, 0)) return 0;
    for (int i = 0; i < 3; ++i) {
      pt[i] = out[0][i];
      d[i] = out[1][i];
    }
    break;
  }
  case ENT_SPLINE: {
    const ::spline& s = e->geom.spline;
    if (s.segmentCount < 1) return 0;
    // The clamp lets the last segment's end be reached: with 3 segments, t = 3 gives seg 2 and u =
    // 1.
    int seg = std::clamp(int(std::floor(t)), 0, s.segmentCount - 1);
    double u = t - seg;
    if (!eval_spline_seg(&s, seg, u, 0, pt)) return 0;
    if (deriv && order >= 1 && !eval_spline_seg(&s, seg, u, 1, d)) return 0;
    break;
  }
  default:
    return 0;
  }
  if (deriv && order >= 1)
    for (int i = 0; i < 3; ++i) deriv[i] = d[i];
  return 1;
}

char curve_endpoints(const ent* e, double start[3], double end[3]) {
  if (!e || !start || !end) return 0;
  if (e->type == ENT_LINE) {
    for (int i = 0; i < 3; ++i) {
      start[i] = e->geom.line.start[i];
      end[i] = e->geom.line.end[i];
    }
    return 1;
  }
  if (e->type == ENT_ARC) {
    arc_ep_3d(&e->geom.arc, start, end);
    return 1;
  }
  double t1, t2;
  if (!curve_t1t2(e, &t1, &t2)) return 0;
  return eval_curve(e, 0, t1, start, nullptr) && eval_curve(e, 0, t2, end, nullptr) ? 1 : 0;
}

void arc_ep_3d(const a_3d* arc, double startPoint[3], double endPoint[3]) {
  if (!arc) return;
  a_3d a = *arc; // the outputs may be the record's own fields
  double s[3] = {a.centre[0] + a.radius * std::cos(a.startAngle),
                 a.centre[1] + a.radius * std::sin(a.startAngle), a.centre[2]};
  double ang = a.startAngle + a.sweep;
  double f[3] = {a.centre[0] + a.radius * std::cos(ang), a.centre[1] + a.radius * std::sin(ang),
                 a.centre[2]};
  if (startPoint) view_to_world(s, a.view, startPoint);
  if (endPoint) view_to_world(f, a.view, endPoint);
}

char alloc_spline_data_ptr(::spline* s, int) {
  if (!s || s->segmentCount < 0 || s->order < 1 || s->order > 16) return 0;
  hostdetail::pool_release_owner(s);
  s->data = hostdetail::pool_alloc(size_t(s->segmentCount) * s->order * 3, s);
  return s->data ? 1 : 0;
}

namespace {

double binomial(int n, int k) {
  double r = 1.0;
  // Multiplying before dividing keeps each step whole: binomial(4, 2) goes 1, 3, 6.
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

} // namespace

// nb is reset while s is still to be read, so it must not overlay e's own geometry.
char convert_spline_to_nb(const ent* e, nb_type* nb, int) {
  if (!e || !nb || e->type != ENT_SPLINE) return 0;
  const ::spline& s = e->geom.spline;
  const int p = s.order - 1;
  const int n = s.segmentCount;
  if (p < 1 || n < 1 || !s.data) return 0;
  double t1 = std::isfinite(s.t1) ? std::clamp(s.t1, 0.0, double(n)) : 0.0;
  double t2 = std::isfinite(s.t2) ? std::clamp(s.t2, 0.0, double(n)) : double(n);
  if (!(t2 > t1)) {
    t1 = 0.0;
    t2 = n;
  }
  const int first = std::clamp(int(std::floor(t1)), 0, n - 1);
  // A segment the range only touches at its start is left out. A cubic with 4 segments, t1 = 0.5
  // and t2 = 3 uses segments 0 to 2, so 10 points and 14 knots.
  const int last = std::clamp(int(std::ceil(t2)) - 1, first, n - 1);
  const long segs = last - first + 1;
  const long points = segs * p + 1;
  const long knots = points + p + 1;
  if (knots > INT16_MAX) return 0;
  *nb = nb_type{};
  nb->degree = uint8_t(p);
  nb->dimension = 3;
  nb->nbFlags = NB_NON_RATIONAL;
  nb->pointCount = int16_t(points);
  nb->knotCount = int16_t(knots);
  // The reset above dropped any old pointers, but their arrays are still pooled under nb; this
  // call frees them.
  if (!alloc_nurbs_data_ptr(nb, 0)) return 0;
  int k = 0;
  for (int i = 0; i <= p; ++i) nb->knots[k++] = t1;
  // A knot repeated p times puts a control point on the curve at that node, which makes each
  // segment a Bezier piece of its own.
  for (int node = first + 1; node <= last; ++node)
    for (int i = 0; i < p; ++i) nb->knots[k++] = node;
  for (int i = 0; i <= p; ++i) nb->knots[k++] = t2;
  // Each segment, cut to the used range, in Bernstein form: exact control points.
  for (int g = first; g <= last; ++g) {
    double u0 = g == first ? t1 - g : 0.0;
    double u1 = g == last ? t2 - g : 1.0;
    double d = u1 - u0;
    for (int axis = 0; axis < 3; ++axis) {
      const double* c;
      spline_coeff(&s, g, axis, c);
      std::vector<double> q(size_t(p) + 1, 0.0);
      // Substitutes u = u0 + d * v, so that v runs from 0 to 1 over the used part; q holds the
      // coefficients in v.
      for (int kk = 0; kk <= p; ++kk)
        for (int m = kk; m <= p; ++m) q[kk] += c[m] * binomial(m, kk) * std::pow(u0, m - kk) * std::pow(d, kk);
      for (int i = 0; i <= p; ++i) {
        double b = 0.0;
        // For a cubic with q = 0, 1, 0, 0 the control values come out as 0, 1/3, 2/3, 1.
        for (int kk = 0; kk <= i; ++kk) b += binomial(i, kk) / binomial(p, kk) * q[kk];
        nb->points[size_t((g - first) * p + i) * 3 + axis] = b;
      }
    }
  }
  nb->t1 = t1;
  nb->t2 = t2;
  for (int axis = 0; axis < 3; ++axis) {
    nb->firstPoint[axis] = nb->points[axis];
    nb->lastPoint[axis] = nb->points[size_t(points - 1) * 3 + axis];
  }
  return 1;
}

// Frees only arrays pooled under this nb's address; pointers set from elsewhere are just cleared.
void free_nurbs_data_ptr(nb_type* nb) {
  if (!nb) return;
  hostdetail::pool_release_owner(nb);
  nb->knots = nb->points = nullptr;
}
