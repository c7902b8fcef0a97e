#include "import/host/NurbsBuilders.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/Curves.h"
#include "host/EntityDb.h"
#include "host/Globals.h"
#include "host/Views.h"
#include "import/host/EntityFrame.h"
#include "import/host/InsertXformStack.h"
#include "import/host/Vec3.h"
#include "plugin/ImportState.h"

namespace {

constexpr double kConicWeight = 0.707106781;
constexpr int kEllipsePoints = 9;
constexpr int kEllipseKnots = 12;
constexpr int kMaxInversionRounds = 50;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Parameter of an ellipse piece's end from its angle: the quarter points snap, other
// angles are found by inversion from the end point. Without an end point the point at
// that angle of the ellipse (semi-axes a, b, major axis at theta in the view) stands in,
// rather than letting the piece run over the whole ellipse.
double endParam(double angle, const double* point, const double centre[3], short view, nb_type* nb,
                double a, double b, double theta) {
  if (std::fabs(angle - 90.0) < 0.01) return 1.0;
  if (std::fabs(angle - 180.0) < 0.01) return 2.0;
  if (std::fabs(angle - 270.0) < 0.01) return 3.0;
  double target[3] = {0.0, 0.0, 0.0};
  if (point) {
    double p[3], c[3];
    world_to_view(point, view, p);
    world_to_view(centre, view, c);
    target[0] = p[0] - c[0];
    target[1] = p[1] - c[1];
  } else {
    const double x = a * std::cos(angle * kDegToRad), y = b * std::sin(angle * kDegToRad);
    target[0] = x * std::cos(theta) - y * std::sin(theta);
    target[1] = x * std::sin(theta) + y * std::cos(theta);
  }
  double t = angle / 90.0;
  nurbs_param_at_point(target, nb, &t);
  return t;
}

// Points at the ends of the used range, for the clip test.
bool endsInClipWindow(const nb_type& nb) {
  double out[2][3];
  if (!eval_nurbs(&nb, 1, 0, nb.t1, out, 0)) return false;
  if (!pt_in_clip_window(out[0])) return false;
  if (!eval_nurbs(&nb, 1, 0, nb.t2, out, 0)) return false;
  return pt_in_clip_window(out[0]);
}

}  // namespace

void nurbs_unweight_points(nb_type* nb) {
  if (!nb || !nb->points || (nb->nbFlags & NB_NON_RATIONAL) || nb->dimension != 4) return;
  for (int i = 0; i < nb->pointCount; ++i) {
    double* p = nb->points + static_cast<size_t>(i) * 4;
    if (p[0] == 0.0) continue;
    p[1] /= p[0];
    p[2] /= p[0];
    p[3] /= p[0];
  }
}

void nurbs_param_at_point(const double target[3], nb_type* nb, double* t) {
  const bool rational = !(nb->nbFlags & NB_NON_RATIONAL);
  if (rational) nbrat_3d_to_4d(nb);
  const double lo = nb->knots[0], hi = nb->knots[nb->knotCount - 1];
  // Converge to full precision: stopping at the host's length tolerance would leave a
  // trimmed end up to that far from the drawing's end point.
  const double scale = 1.0 + std::fabs(target[0]) + std::fabs(target[1]);
  for (int round = 0; round < kMaxInversionRounds; ++round) {
    double out[2][3];
    if (!eval_nurbs(nb, 1, 1, *t, out, 0)) break;
    const double d[2] = {target[0] - out[0][0], target[1] - out[0][1]};
    if (std::hypot(d[0], d[1]) <= 1e-13 * scale) break;
    const double dt = d[0] * out[1][0] + d[1] * out[1][1];
    const double tt = out[1][0] * out[1][0] + out[1][1] * out[1][1];
    if (!(tt > 0.0)) break;
    const double step = dt / tt;
    *t = std::clamp(*t + step, lo, hi);
    if (std::fabs(step) <= 1e-15 * (1.0 + std::fabs(*t))) break;
  }
  if (rational) nurbs_unweight_points(nb);
}

bool ellipse_to_nurbs(double start, double end, const double* startPoint, const double* endPoint,
                      const double normal[3], const double centre[3], const double majorAxis[3],
                      double a, double b) {
  const int savedViews = n_views;
  double z[3];
  vec3::copy(normal, z);
  vec3::normalise(z);
  double m[3][3];
  char ok = 0;
  short view = 0;
  make_view_k(z, m, &ok);
  if (ok) find_view_m(m, &view, 1, &ok);
  if (!ok) {
    n_views = savedViews;
    return false;
  }

  nb_type& nb = entBuffer.geom.nurbs;
  entBuffer.type = ENT_NURBS;
  // Closed only for the whole ellipse, not for an open piece that ends at 360 degrees.
  const bool whole = (start == 0.0 && end == 360.0) || (start == 360.0 && end == 0.0);
  nb.nbFlags = static_cast<uint16_t>((nb.nbFlags | NB_ELLIPSE_A | NB_ELLIPSE_B) &
                                     ~(NB_PERIODIC | NB_NON_RATIONAL | NB_CLOSED));
  if (whole) nb.nbFlags |= NB_CLOSED;
  nb.dimension = 4;
  nb.degree = 2;
  nb.t1 = 0.0;
  nb.t2 = 4.0;
  nb.knotCount = kEllipseKnots;
  nb.pointCount = kEllipsePoints;
  nb.nbAux = 1;
  if (!alloc_nurbs_data_ptr(&nb, 0)) {
    n_views = savedViews;
    return false;
  }
  static const double kKnots[kEllipseKnots] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
  std::memcpy(nb.knots, kKnots, sizeof kKnots);
  const double w = kConicWeight;
  const double cps[kEllipsePoints][4] = {{1, a, 0, 0},  {w, a, b, 0},  {1, 0, b, 0},
                                         {w, -a, b, 0}, {1, -a, 0, 0}, {w, -a, -b, 0},
                                         {1, 0, -b, 0}, {w, a, -b, 0}, {1, a, 0, 0}};
  std::memcpy(nb.points, cps, sizeof cps);

  const double* sp = startPoint;
  const double* ep = endPoint;
  bool reversed = false;
  if (start > end) {
    double sweep = start - end;
    while (sweep >= 360.0) sweep -= 360.0;
    reversed = true;
    start = end;
    while (start >= 360.0) start -= 360.0;
    while (start < 0.0) start += 360.0;
    end = start + sweep;
    std::swap(sp, ep);
  }

  double axis[3];
  world_to_view(majorAxis, view, axis);
  const double theta = v_angle(axis);
  if (std::fabs(theta) > 1e-10) {
    const double cs = std::cos(theta), sn = std::sin(theta);
    for (int i = 0; i < kEllipsePoints; ++i) {
      double* p = nb.points + i * 4;
      const double x = p[1] * cs - p[2] * sn;
      const double y = p[1] * sn + p[2] * cs;
      p[1] = x;
      p[2] = y;
    }
  }

  if (std::fabs(start) > 0.01)
    nb.t1 = endParam(std::fabs(start), sp, centre, view, &nb, a, b, theta);
  if (end < 360.0) nb.t2 = endParam(end, ep, centre, view, &nb, a, b, theta);

  for (int i = 0; i < kEllipsePoints; ++i) {
    double* p = nb.points + i * 4;
    double q[3] = {p[1], p[2], p[3]};
    if (view > 1) view_to_world(q, view, q);
    for (int k = 0; k < 3; ++k) p[k + 1] = q[k] + centre[k];
  }
  vec3::copy(nb.points + 1, nb.firstPoint);
  vec3::copy(nb.points + (kEllipsePoints - 1) * 4 + 1, nb.lastPoint);

  if (reversed) {
    reverse_real_array(kEllipsePoints, 4, nb.points);
    for (int i = 0; i < kEllipseKnots; ++i) nb.knots[i] = -nb.knots[i];
    std::reverse(nb.knots, nb.knots + kEllipseKnots);
    const double t1 = nb.t1;
    nb.t1 = -nb.t2;
    nb.t2 = -t1;
    double tmp[3];
    vec3::copy(nb.firstPoint, tmp);
    vec3::copy(nb.lastPoint, nb.firstPoint);
    vec3::copy(tmp, nb.lastPoint);
  }
  if (!(nb.t1 < nb.t2)) nb.t1 = nb.t2 - 1e-6;
  nbrat_3d_to_4d(&nb);
  vec3::copy(z, nb.planeNormal);

  // The piece's own ends decide, not the ellipse's point at 0 degrees.
  if (clipWindow.on && !endsInClipWindow(nb)) {
    n_views = savedViews;
    return false;
  }
  db_list_ent_type* eptr = nullptr;
  put_nurbs_in_db(&nb, entBuffer.color, entBuffer.level, &entBuffer.attribs,
                  (entBuffer.flags & ENT_FLAG_BLANKED) ? 1 : 0, &eptr);
  n_views = savedViews;
  return true;
}

void import_ellipse(const double centre[3], const double majorAxis[3], double ratio,
                    const double normal[3], double start, double end, const double* startPoint,
                    const double* endPoint) {
  if (insert_xform_overflow()) return;
  double c[3], M[3], N[3];
  vec3::copy(centre, c);
  vec3::copy(majorAxis, M);
  vec3::copy(normal, N);
  // The minor axis direction in block coordinates, to see whether the transforms turn
  // the ellipse's sense of rotation.
  double n0[3], minor[3];
  vec3::copy(normal, n0);
  vec3::normalise(n0);
  vec3::cross(n0, majorAxis, minor);
  xform_point(c);
  xform_vector(M);
  xform_vector(N);
  xform_vector(minor);
  vec3::normalise(N);
  double S[3], E[3];
  const double* sp = nullptr;
  const double* ep = nullptr;
  if (startPoint) {
    vec3::copy(startPoint, S);
    xform_point(S);
    sp = S;
  }
  if (endPoint) {
    vec3::copy(endPoint, E);
    xform_point(E);
    ep = E;
  }
  // A mirroring transform turns the ellipse clockwise about the transformed normal; the
  // opposite normal keeps its angles counter-clockwise from the transformed major axis.
  double expectedMinor[3];
  vec3::cross(N, M, expectedMinor);
  if (vec3::dot(expectedMinor, minor) < 0.0)
    for (double& v : N) v = -v;

  const double a = vec3::length(M);
  const double b = a * ratio;
  if (std::fabs(start) < 1e-6) start = 0.0;
  if (std::fabs(360.0 - end) < 1e-6) end = 360.0;
  if (start >= 0.0 && end <= 360.0) {
    ellipse_to_nurbs(start, end, sp, ep, N, c, M, a, b);
    return;
  }
  while (start < 0.0) start += 360.0;
  while (end > 360.0) end -= 360.0;
  ellipse_to_nurbs(start, 360.0, sp, nullptr, N, c, M, a, b);
  ellipse_to_nurbs(0.0, end, nullptr, ep, N, c, M, a, b);
}
