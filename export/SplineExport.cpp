/*
 * Writes host splines and NURBS curves as drawing splines. Both kinds pass through get_nurbs_data,
 * which checks the host's arrays, cuts the curve to its used range and fills a NurbsData with
 * plain points, knots and weights. export_spline first converts its entity to that host form, and
 * adds fit points when the curve is smooth and used in full; otherwise, as for export_nurbs, the
 * exact form is written alone. Nothing is written for a curve whose data is refused.
 */
#include "export/SplineExport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "export/Creators.h"
#include "export/EntityWriters.h"
#include "host/HostApi.h"
#include "plugin/ErrorTrace.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/rx/OdError.h"

namespace {

double length3(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Inserts knot u into a curve of homogeneous points (w·x, w·y, w·z, w) until it has
// multiplicity `degree` (Boehm's algorithm).
void insertKnotFully(int p, std::vector<double>& U, std::vector<std::array<double, 4>>& P,
                     double u) {
  // One pass inserts one knot, and the count is taken again, so knots already present are made use
  // of. For degree 2 with knots 0 0 0 1 1 1 and u = 0.5, the first pass replaces the middle point
  // by the midpoints of both legs and the second splits the curve there.
  for (;;) {
    int mult = 0;
    for (double k : U)
      if (std::fabs(k - u) < 1e-12) ++mult;
    if (mult >= p) return;
    int n = static_cast<int>(P.size());
    int k = 0;
    while (k + 1 < static_cast<int>(U.size()) && U[static_cast<std::size_t>(k + 1)] <= u) ++k;
    // At the end of the range the search runs past the last span. Limiting k to n - 1 keeps the
    // point indices valid.
    if (k >= n) k = n - 1;
    std::vector<std::array<double, 4>> Q(static_cast<std::size_t>(n + 1));
    for (int i = 0; i <= n; ++i) {
      if (i <= k - p)
        Q[static_cast<std::size_t>(i)] = P[static_cast<std::size_t>(i)];
      else if (i > k)
        Q[static_cast<std::size_t>(i)] = P[static_cast<std::size_t>(i - 1)];
      else {
        // Only the points from k - p + 1 to k are blended; the others are copied or shifted.
        // Repeated knots can make the span zero, and a is then 0 instead of a division by zero.
        double den = U[static_cast<std::size_t>(i + p)] - U[static_cast<std::size_t>(i)];
        double a = den != 0 ? (u - U[static_cast<std::size_t>(i)]) / den : 0.0;
        for (int c = 0; c < 4; ++c)
          Q[static_cast<std::size_t>(i)][c] = a * P[static_cast<std::size_t>(i)][c] +
                                              (1 - a) * P[static_cast<std::size_t>(i - 1)][c];
      }
    }
    // Inserting after index k keeps the knots ascending. Knots and points must grow together, or
    // their counts no longer fit the degree.
    U.insert(U.begin() + k + 1, u);
    P = std::move(Q);
  }
}

void setNurbs(OdDbSpline* spline, const NurbsData& d) {
  OdGePoint3dArray points;
  // The points are flat x, y, z triples.
  for (std::size_t i = 0; i + 2 < d.points.size(); i += 3)
    points.append(OdGePoint3d(d.points[i], d.points[i + 1], d.points[i + 2]));
  OdGeDoubleArray knots, weights;
  for (double k : d.knots) knots.append(k);
  for (double w : d.weights) weights.append(w);
  spline->setNurbsData(d.degree, d.rational, d.closed, d.periodic, points, knots, weights, 1e-6,
                       1e-9);
}

}  // namespace

bool spline_has_corner(const ::spline* s) {
  // Joint i is where segment i - 1 ends and segment i starts, so the two ends of the curve are not
  // tested.
  for (int i = 1; i <= s->segmentCount - 1; ++i) {
    // Joints outside the used range, or at its very ends, don't matter: with t1 = 1, joint 1 is
    // skipped.
    if (!(s->t1 + 1e-8 < i && i < s->t2 - 1e-8)) continue;
    double d1[3], d2[3];
    if (!eval_spline_seg(s, i - 1, 1.0, 1, d1) || !eval_spline_seg(s, i, 0.0, 1, d2)) continue;
    double l1 = length3(d1), l2 = length3(d2);
    // A vanishing derivative has no direction to compare, so such a joint is passed over.
    if (!(l1 > 1e-8 && l2 > 1e-8)) continue;
    double c = (d1[0] * d2[0] + d1[1] * d2[1] + d1[2] * d2[2]) / (l1 * l2);
    // Nearly parallel tangents are no corner, and the test also keeps acos within its domain when
    // rounding takes c past 1.
    if (!(std::fabs(c) < 0.99999)) continue;
    // The limit is 5 degrees in radians, about 0.087. Tangents (1, 0, 0) and (0, 1, 0) give c = 0
    // and so 90 degrees, a corner.
    if (std::fabs(std::acos(c)) > 5 * 0.01745329251994329) return true;
  }
  return false;
}

// Evaluates the curve at the whole parameters 0 to segmentCount, which gives one point more than
// there are segments, and takes unit tangents at the ends of the used range. Only on a result of 1
// does the caller get the points, which it must release with free().
int get_spline_fit_data(const ent* e, int* count, int* degree, double** points, double start[3],
                        double end[3]) {
  const ::spline& s = e->geom.spline;
  if (s.splineKind == 2 || s.order < 2 || s.segmentCount < 1) return 0;
  *degree = s.order - 1;
  *count = s.segmentCount + 1;
  auto* p = static_cast<double*>(std::calloc(static_cast<std::size_t>(*count), 3 * sizeof(double)));
  if (!p) return 0;
  for (int i = 0; i <= s.segmentCount; ++i) {  // an int: 32767 segments end too
    if (!eval_curve(e, 0, i, p + 3 * i, nullptr)) {
      std::free(p);
      return 0;
    }
  }
  double t1 = 0, t2 = s.segmentCount;
  curve_t1t2(e, &t1, &t2);
  double pt[3];
  for (int k = 0; k < 2; ++k) {
    double* tangent = k == 0 ? start : end;
    // Starting from zero gives a zero tangent if the evaluation writes nothing.
    double d[3] = {0, 0, 0};
    eval_curve(e, 1, k == 0 ? t1 : t2, pt, d);
    double len = length3(d);
    for (int i = 0; i < 3; ++i) tangent[i] = len == 0.0 ? 0.0 : d[i] / len;
  }
  *points = p;
  return 1;
}

bool get_nurbs_data(const nb_type* nb, NurbsData& out) {
  out = NurbsData{};
  bool rational = (nb->nbFlags & NB_NON_RATIONAL) == 0;
  int dim = rational ? 4 : 3;
  int p = nb->degree;
  int n = nb->pointCount;
  // The arrays must agree before they are indexed: n points of degree p need n + p + 1 knots, for
  // instance 8 knots for 4 points of degree 3.
  if (nb->dimension != dim || p < 1 || n < p + 1 || nb->knotCount != n + p + 1 || !nb->knots ||
      !nb->points)
    return false;
  std::vector<double> U(nb->knots, nb->knots + nb->knotCount);
  std::vector<std::array<double, 4>> P(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double* c = nb->points + static_cast<std::size_t>(i) * dim;
    double w = rational ? c[0] : 1.0;
    // The points are divided by their weight at the end, so a zero or non-finite weight refuses
    // the whole curve.
    if (!(w != 0.0) || !std::isfinite(w)) return false;
    // the host stores (w, w·x, w·y, w·z): homogeneous already
    P[static_cast<std::size_t>(i)] = rational ? std::array<double, 4>{c[1], c[2], c[3], w}
                                              : std::array<double, 4>{c[0], c[1], c[2], 1.0};
  }
  for (double u : U)
    if (!std::isfinite(u)) return false;
  // A used range inside the knots: cut the curve to it exactly (knot insertion).
  double lo = U[static_cast<std::size_t>(p)], hi = U[static_cast<std::size_t>(n)];
  // A range end that is not finite falls back to the end of the curve's own domain.
  double t1 = std::isfinite(nb->t1) ? std::clamp(nb->t1, lo, hi) : lo;
  double t2 = std::isfinite(nb->t2) ? std::clamp(nb->t2, lo, hi) : hi;
  // An empty or reversed range leaves the curve whole, and so does one within 1e-9 of the full
  // domain. Periodic curves are not cut.
  bool trimmed = t2 > t1 && (t1 - lo > 1e-9 || hi - t2 > 1e-9) && !(nb->nbFlags & NB_PERIODIC);
  if (trimmed) {
    insertKnotFully(p, U, P, t1);
    insertKnotFully(p, U, P, t2);
    // With t1 and t2 of multiplicity p, the point at t1 is P[i1 - p] (i1 the last index of
    // t1) and the one at t2 is P[j2 - 1] (j2 the first index of t2).
    std::size_t i1 = 0, j2 = U.size() - 1;
    for (std::size_t k = 0; k < U.size(); ++k)
      if (std::fabs(U[k] - t1) < 1e-12) i1 = k;
    for (std::size_t k = U.size(); k-- > 0;)
      if (std::fabs(U[k] - t2) < 1e-12) j2 = k;
    // Guards the index arithmetic below: i1 - p must not drop below zero, and the points up to j2
    // - 1 must exist.
    if (i1 < static_cast<std::size_t>(p) || j2 <= i1 || j2 - 1 >= P.size()) return false;
    // Both ends get p + 1 equal knots, so the cut curve starts and ends on its outer points.
    // Degree 2 with knots 0 0 0 1 1 1 cut to 0.25..0.75 has i1 = 4 and j2 = 5: the new knots are
    // three times 0.25 and three times 0.75, with points 2 to 4.
    std::vector<double> knots(static_cast<std::size_t>(p) + 1, t1);
    for (std::size_t k = i1 + 1; k < j2; ++k) knots.push_back(U[k]);
    knots.insert(knots.end(), static_cast<std::size_t>(p) + 1, t2);
    std::vector<std::array<double, 4>> cut(
        P.begin() + static_cast<long>(i1 - static_cast<std::size_t>(p)),
        P.begin() + static_cast<long>(j2));
    U = knots;
    P = cut;
  }
  out.degree = p;
  out.rational = rational;
  // A piece cut out of a closed curve is open.
  out.closed = (nb->nbFlags & NB_CLOSED) != 0 && !trimmed;
  out.periodic = (nb->nbFlags & NB_PERIODIC) != 0;
  out.knots = U;
  for (const auto& h : P) {
    // Division by the weight turns homogeneous coordinates back into plain ones: w·x = 6 with w =
    // 2 gives x = 3. This must wait until the knots are inserted, since the blending is right only
    // on homogeneous points. Weights stay empty for a non-rational curve.
    out.points.insert(out.points.end(), {h[0] / h[3], h[1] / h[3], h[2] / h[3]});
    if (rational) out.weights.push_back(h[3]);
  }
  return true;
}

void AddNurbsSpline(const NurbsData& d, const char* layer, short color, int lineStyleIndex,
                    double width, bool visible) {
  RunLogged([&] {
    OdDbSplinePtr spline = OdDbSpline::createObject();
    setNurbs(spline.get(), d);
    AppendEntity(spline.get(), layer, color, lineStyleIndex, width, visible);
  });
}

void AddFitSpline(const NurbsData& form, int degree, int count, const double* points,
                  const double start[3], const double end[3], const char* layer, short color,
                  int lineStyleIndex, double width, bool visible) {
  RunLogged([&] {
    OdDbSplinePtr spline = OdDbSpline::createObject();
    // The curve itself is the spline's exact NURBS form; the fit data says which points it
    // passes through, for programs that edit by fit points.
    setNurbs(spline.get(), form);
    OdGePoint3dArray fit;
    for (int i = 0; i < count; ++i)
      fit.append(OdGePoint3d(points[3 * i], points[3 * i + 1], points[3 * i + 2]));
    spline->setFitData(fit, degree, 0.0, OdGeVector3d(start[0], start[1], start[2]),
                       OdGeVector3d(end[0], end[1], end[2]));
    AppendEntity(spline.get(), layer, color, lineStyleIndex, width, visible);
  });
}

void export_spline(const ent* e, const char* layer, short color, int lineStyleIndex, double width,
                   bool visible) {
  // The range is corrected on a copy, which leaves the host's entity unchanged.
  ent copy = *e;
  ::spline& s = copy.geom.spline;
  // Each end of the used range is clamped on its own.
  if (!(s.t1 >= 0)) s.t1 = 0;
  // The negated comparison also catches a NaN. With 4 segments, a t2 of 9 becomes 4.
  if (!(s.t2 <= s.segmentCount)) s.t2 = s.segmentCount;
  nb_type nb{};
  if (!convert_spline_to_nb(&copy, &nb, 1)) return;
  NurbsData form;
  bool ok = get_nurbs_data(&nb, form);
  // get_nurbs_data has copied what it needs, so the host arrays can go whether or not it
  // succeeded.
  free_nurbs_data_ptr(&nb);
  if (!ok) return;
  bool trimmed = s.t1 > 1e-8 || s.t2 < s.segmentCount - 1e-8;
  int count = 0, degree = 0;
  double* points = nullptr;
  double start[3], end[3];
  // Fit points cover all segments and describe a smooth curve, so they would contradict a trimmed
  // or cornered one. The fit data is asked for last, so points are allocated only when this branch
  // can be taken.
  if (!spline_has_corner(&s) && !trimmed &&
      get_spline_fit_data(&copy, &count, &degree, &points, start, end) == 1) {
    AddFitSpline(form, degree, count, points, start, end, layer, color, lineStyleIndex, width,
                 visible);
    std::free(points);
    return;
  }
  AddNurbsSpline(form, layer, color, lineStyleIndex, width, visible);
}

void export_nurbs(const ent* e, const char* layer, short color, int lineStyleIndex, double width,
                  bool visible) {
  NurbsData d;
  // The data belongs to the entity here, so unlike in export_spline nothing is released.
  if (get_nurbs_data(&e->geom.nurbs, d))
    AddNurbsSpline(d, layer, color, lineStyleIndex, width, visible);
}
