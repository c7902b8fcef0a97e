/*
 * Moves, scales and turns one stored entity by building an affine map in world coordinates and
 * running it through apply, which reads a copy of the record, changes it by type and writes it
 * back. Geometry held in world coordinates takes the map directly; geometry held in view
 * coordinates goes to world, through the map and into the image of its view, which image_view
 * finds or adds. An arc whose plane has no such image becomes a NURBS curve. Solids and surfaces
 * hand the map to their stored body.
 */
#include "host/Transforms.h"

#include <algorithm>
#include <cmath>

#include "host/Curves.h"
#include "host/Drafting.h"
#include "host/EntityDb.h"
#include "host/SatBodies.h"
#include "host/Views.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Maps column vectors: p becomes m * p + t, with the row as the first index of m.
struct Affine {
  double m[3][3];
  double t[3];

  void point(double p[3]) const {
    double r[3];
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + t[i];
    std::copy(r, r + 3, p);
  }
  // For directions and differences of points, which the offset t must not shift.
  void vector(double v[3]) const {
    double r[3];
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    std::copy(r, r + 3, v);
  }
};

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double len(const double a[3]) { return std::sqrt(dot(a, a)); }
void cross(const double a[3], const double b[3], double r[3]) {
  r[0] = a[1] * b[2] - a[2] * b[1];
  r[1] = a[2] * b[0] - a[0] * b[2];
  r[2] = a[0] * b[1] - a[1] * b[0];
}
// A zero vector stays zero instead of turning into NaN.
void unit(double v[3]) {
  double l = len(v);
  if (l > 0)
    for (int i = 0; i < 3; ++i) v[i] /= l;
}

bool finite(const Affine& a) {
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(a.t[i])) return false;
    for (int k = 0; k < 3; ++k)
      if (!std::isfinite(a.m[i][k])) return false;
  }
  return true;
}

// The image of a view's frame under the map: a view when the map is a similarity in
// that plane (scale factor in *scale), else 0.
short image_view(const Affine& a, short view, double* scale) {
  double f[3][3];
  get_view_matrix(view, f);
  double x[3] = {f[0][0], f[0][1], f[0][2]}, y[3] = {f[1][0], f[1][1], f[1][2]};
  a.vector(x);
  a.vector(y);
  double lx = len(x), ly = len(y);
  // Written as a negation so that NaN lengths are refused along with zero ones.
  if (!(lx > 0) || !(ly > 0)) return 0;
  // Circles stay circles only if both axes stretch alike and stay perpendicular. In view 1,
  // scaling by (2, 2, 1) gives lengths 2 and 2 and passes with scale 2; (2, 1, 1) gives 2 and 1
  // and fails.
  if (std::fabs(lx - ly) > 1e-9 * std::max(lx, ly) || std::fabs(dot(x, y)) > 1e-9 * lx * ly)
    return 0;
  double z[3];
  // Z comes from the mapped X and Y, not from mapping the old Z, so the frame stays right-handed
  // under a mirror: (-1, 1, 1) in view 1 gives Z = (0, 0, -1).
  cross(x, y, z);
  unit(x);
  unit(y);
  unit(z);
  double m[3][3] = {{x[0], x[1], x[2]}, {y[0], y[1], y[2]}, {z[0], z[1], z[2]}};
  short v = 0;
  char ok = 0;
  // Adds the view when none matches; with the view table full this fails and the caller gets 0.
  find_view_m(m, &v, 1, &ok);
  if (!ok) return 0;
  *scale = lx;
  return v;
}

// A point held in view coordinates, mapped and expressed in the new view.
void view_point(const Affine& a, double p[3], short fromView, short toView) {
  double w[3];
  view_to_world(p, fromView, w);
  a.point(w);
  world_to_view(w, toView, p);
}

// The world direction from the arc's centre at an angle in its view. View frames have no offset,
// so view_to_world serves for directions as well as points.
void arc_direction(const a_3d& arc, double angle, double out[3]) {
  double d[3] = {std::cos(angle), std::sin(angle), 0};
  view_to_world(d, arc.view, out);
}

// The arc as a rational quadratic NURBS in world coordinates, pieces of at most 90°.
bool arc_to_nurbs(const a_3d& arc, nb_type& nb) {
  // The small subtraction keeps rounding from adding a piece to an exact multiple of 90°. A full
  // circle gives n = 4, hence 9 points and 12 knots.
  int n = std::clamp(int(std::ceil(std::fabs(arc.sweep) / (kPi / 2) - 1e-12)), 1, 8);
  double phi = arc.sweep / n;
  nb = nb_type{};
  nb.degree = 2;
  nb.dimension = 4;
  nb.pointCount = int16_t(2 * n + 1);
  nb.knotCount = int16_t(2 * n + 4);
  nb.nbAux = 1;
  if (!alloc_nurbs_data_ptr(&nb, 0)) return false;
  double c[3];
  view_to_world(arc.centre, arc.view, c);
  // Triple knots at the ends and double ones between make the curve pass through the joints of the
  // pieces: n = 2 gives 0 0 0 1 1 2 2 2.
  for (int k = 0; k < 3; ++k) nb.knots[k] = 0;
  for (int i = 1; i < n; ++i) nb.knots[2 * i + 1] = nb.knots[2 * i + 2] = i;
  for (int k = 0; k < 3; ++k) nb.knots[2 * n + 1 + k] = n;
  double w = std::cos(phi / 2);
  for (int i = 0; i <= 2 * n; ++i) {
    bool mid = i % 2 == 1;
    // Odd points are the corners where the end tangents of a piece meet, at radius / w. For 90°
    // and radius 10, w is 0.7071 and the corner lies 14.14 from the centre.
    double ang = arc.startAngle + phi * i / 2.0, r = mid ? arc.radius / w : arc.radius, d[3];
    arc_direction(arc, ang, d);
    double* p = nb.points + size_t(i) * 4;
    // Points are stored weight first, with the coordinates already multiplied by the weight;
    // transform_nurbs relies on this layout.
    p[0] = mid ? w : 1.0;
    for (int k = 0; k < 3; ++k) p[k + 1] = (c[k] + r * d[k]) * p[0];
  }
  nb.t1 = 0;
  nb.t2 = n;
  if (std::fabs(std::fabs(arc.sweep) - 2 * kPi) < 1e-9) nb.nbFlags |= NB_CLOSED;
  double normal[3];
  viewz(arc.view, normal);
  std::copy(normal, normal + 3, nb.planeNormal);
  std::copy(arc.startPoint, arc.startPoint + 3, nb.firstPoint);
  std::copy(arc.endPoint, arc.endPoint + 3, nb.lastPoint);
  return true;
}

// Maps the control points, the end points and the plane normal in place. Weights stay as they are,
// since an affine map of a rational curve moves only its points.
void transform_nurbs(const Affine& a, nb_type& nb) {
  bool rational = nb.dimension == 4 && !(nb.nbFlags & NB_NON_RATIONAL);
  for (int i = 0; nb.points && i < nb.pointCount; ++i) {
    double* p = nb.points + size_t(i) * nb.dimension;
    if (nb.dimension == 4) {
      double w = rational ? p[0] : 1.0;
      if (w == 0.0) continue;
      // The weight is divided out before mapping and multiplied in again, or the offset would be
      // added unweighted. A zero weight has no finite point and is skipped above.
      double q[3] = {p[1] / w, p[2] / w, p[3] / w};
      a.point(q);
      for (int k = 0; k < 3; ++k) p[k + 1] = q[k] * w;
    } else {
      // A curve with two coordinates is mapped as lying at Z = 0, and the Z of the result is
      // dropped.
      double q[3] = {p[0], p[1], nb.dimension == 3 ? p[2] : 0.0};
      a.point(q);
      for (int k = 0; k < nb.dimension; ++k) p[k] = q[k];
    }
  }
  a.point(nb.firstPoint);
  a.point(nb.lastPoint);
  // The plane's normal follows the images of two directions in the plane.
  double n[3] = {nb.planeNormal[0], nb.planeNormal[1], nb.planeNormal[2]};
  if (len(n) > 0) {
    double f[3][3];
    char ok = 0;
    make_view_k(n, f, &ok);
    if (ok) {
      double u[3] = {f[0][0], f[0][1], f[0][2]}, v[3] = {f[1][0], f[1][1], f[1][2]};
      a.vector(u);
      a.vector(v);
      // Mapping the normal itself would tilt it wrongly under uneven scaling; the cross product of
      // two mapped in-plane directions stays perpendicular to the plane.
      cross(u, v, nb.planeNormal);
      unit(nb.planeNormal);
    }
  }
}

// Boxes the images of all eight corners, the bits of c choosing low or high per axis. The result
// can be looser than the contents: a 2 by 2 square turned by 45° gets a side of 2.83.
void transform_box(const Affine& a, double lo[3], double hi[3]) {
  double nlo[3] = {1e300, 1e300, 1e300}, nhi[3] = {-1e300, -1e300, -1e300};
  for (int c = 0; c < 8; ++c) {
    double p[3] = {c & 1 ? hi[0] : lo[0], c & 2 ? hi[1] : lo[1], c & 4 ? hi[2] : lo[2]};
    a.point(p);
    for (int k = 0; k < 3; ++k) {
      nlo[k] = std::min(nlo[k], p[k]);
      nhi[k] = std::max(nhi[k], p[k]);
    }
  }
  std::copy(nlo, nlo + 3, lo);
  std::copy(nhi, nhi + 3, hi);
}

// A solid or surface: its body moves and its box is the moved body's; one
// without a body keeps only a box, which is moved as a box.
bool transform_body(const Affine& a, int32_t body, double lo[3], double hi[3]) {
  if (body <= 0) {
    transform_box(a, lo, hi);
    return true;
  }
  sat::Affine map;
  std::copy(&a.m[0][0], &a.m[0][0] + 9, &map.m[0][0]);
  std::copy(a.t, a.t + 3, map.t);
  sat::BodyGeometry g;
  if (!host_transform_body(body, map, &g)) return false;
  for (int k = 0; k < 3; ++k) {
    lo[k] = g.box.min[size_t(k)];
    hi[k] = g.box.max[size_t(k)];
  }
  return true;
}

// Maps one witness or leader record. Kinds 0 and 1 hold points: associative ones in a table in
// world coordinates, the others in the record in view coordinates. Other kinds hold an arc centre
// and radius. Lengths take the view's scale factor.
void transform_wit_ldr(const Affine& a, v8_wit_ldr& r, short from, short to, double scale) {
  if (!r.active) return;
  if (r.ldrKind == 0 || r.ldrKind == 1) {
    if (r.associative) {
      auto* pts = static_cast<aPoint*>(mTableFindData(r.aPointItem));
      // Bounded by both the table's real size and the stored count, with a negative count read as
      // zero, so a mismatch cannot run past the table.
      size_t n = std::min<size_t>(mTableItemSize(r.aPointItem) / sizeof(aPoint),
                                  size_t(std::max<int16_t>(r.numPoints, 0)));
      for (size_t i = 0; pts && i < n; ++i) a.point(pts[i].world);
    } else {
      for (auto& p : r.ldrPoints) view_point(a, p, from, to);
    }
  } else {
    view_point(a, r.arcCentre, from, to);
    r.arcRadius *= scale;
  }
  r.arrowLength *= scale;
  r.arrowWidth *= scale;
}

// The angle of a text direction after the map, in the new view.
double map_angle(const Affine& a, double angle, short from, short to) {
  double d[3] = {std::cos(angle), std::sin(angle), 0}, w[3], v[3];
  view_to_world(d, from, w);
  a.vector(w);
  world_to_view(w, to, v);
  return v_angle(v);
}

bool transform_entity(ent& e, const Affine& a) {
  switch (e.type) {
  case ENT_POINT:
    a.point(e.geom.point.position);
    return true;
  case ENT_LINE:
    a.point(e.geom.line.start);
    a.point(e.geom.line.end);
    return true;
  case ENT_ARC: {
    a_3d& arc = e.geom.arc;
    double scale = 1.0;
    short nv = image_view(a, arc.view, &scale);
    if (!nv) {
      // The image is no circle in any usable view, so the record changes type, and the curve built
      // from the arc takes the map instead.
      nb_type nb;
      if (!arc_to_nurbs(arc, nb)) return false;
      transform_nurbs(a, nb);
      e.type = ENT_NURBS;
      e.geom.nurbs = nb;
      return true;
    }
    double d[3], v[3];
    // The start direction and the centre are worked out while arc.view still names the old view.
    // The sweep needs no change, because the new view's axes are the images of the old ones, also
    // under a mirror.
    arc_direction(arc, arc.startAngle, d);
    a.vector(d);
    world_to_view(d, nv, v);
    view_point(a, arc.centre, arc.view, nv);
    arc.radius *= scale;
    arc.startAngle = v_angle(v);
    arc.view = nv;
    // Needs the new centre, radius, angle and view in place, as it derives the end points from the
    // arc.
    arc_ep_3d(&arc, arc.startPoint, arc.endPoint);
    return true;
  }
  case ENT_NURBS:
    transform_nurbs(a, e.geom.nurbs);
    return true;
  case ENT_SPLINE: {
    ::spline& s = e.geom.spline;
    // A segment holds its X coefficients, then Y, then Z, in rising powers: for order 4, Y starts
    // at 4 and Z at 8. The offset belongs to the constant term alone, so higher powers are mapped
    // as vectors.
    for (int g = 0; s.data && g < s.segmentCount; ++g)
      for (int k = 0; k < s.order; ++k) {
        double* base = s.data + size_t(g) * 3 * s.order;
        double c[3] = {base[k], base[s.order + k], base[2 * s.order + k]};
        if (k == 0)
          a.point(c);
        else
          a.vector(c);
        base[k] = c[0];
        base[s.order + k] = c[1];
        base[2 * s.order + k] = c[2];
      }
    return true;
  }
  case ENT_NOTE:
  case ENT_LEADER: {
    note_geom& g = e.geom.note;
    double scale = 1.0;
    short nv = image_view(a, g.view, &scale);
    // Uneven scaling cannot be shown by the text, so it keeps its view and height while its
    // position and leader points still follow the map.
    if (!nv) {
      nv = g.view;
      scale = 1.0;
    }
    view_point(a, g.position, g.view, nv);
    g.fontAttr.angle = map_angle(a, g.fontAttr.angle, g.view, nv);
    g.fontAttr.height *= scale;
    transform_wit_ldr(a, g.leader, g.view, nv, scale);
    if (g.leaderFlag) {
      auto* pts = static_cast<aPoint*>(mTableFindData(g.leaderPointsItem));
      size_t n = std::min<size_t>(mTableItemSize(g.leaderPointsItem) / sizeof(aPoint),
                                  g.leaderVertexCount);
      for (size_t i = 0; pts && i < n; ++i) a.point(pts[i].world);
    }
    // Set last, since the steps above convert out of the old view.
    g.view = nv;
    return true;
  }
  case ENT_DIMENSION: {
    dim_geom& d = e.geom.dim;
    double scale = 1.0;
    short nv = image_view(a, d.view, &scale);
    if (!nv) {
      nv = d.view;
      scale = 1.0;
    }
    // The reference point is in world coordinates, unlike the text and tolerance positions, which
    // are in the dimension's view.
    a.point(d.refPoint);
    view_point(a, d.textPosition, d.view, nv);
    view_point(a, d.tolPosition[0], d.view, nv);
    view_point(a, d.tolPosition[1], d.view, nv);
    for (v8_wit_ldr& r : d.witLdr) transform_wit_ldr(a, r, d.view, nv, scale);
    d.textFont.height *= scale;
    d.tolFont.height *= scale;
    d.view = nv;
    return true;
  }
  case ENT_SURFACE:
    return transform_body(a, e.geom.surface.surfaceBody, e.geom.surface.boxMin, e.geom.surface.boxMax);
  case ENT_SOLID:
    return transform_body(a, e.geom.solid.solidBody, e.geom.solid.boxMin, e.geom.solid.boxMax);
  default:
    return false;
  }
}

// The steps shared by the three edits. A map with NaN or infinity, an unreadable entity or an
// unsupported type ends before write_ent, with ok still 0.
void apply(db_list_ent_type* h, const Affine& a, char* ok) {
  if (ok) *ok = 0;
  ent e{};
  if (!finite(a) || get_ent_from_eptr(h, &e) != 0) return;
  if (!transform_entity(e, a)) return;
  if (write_ent(&e, h, 0) && ok) *ok = 1;
}

} // namespace

void translate_silent(db_list_ent_type* e, const double from[3], short fromView,
                      const double to[3], short toView, char, char, char* ok) {
  if (ok) *ok = 0;
  if (!from || !to) return;
  double f[3][3], t[3][3];
  get_view_matrix(fromView, f);
  get_view_matrix(toView, t);
  Affine a{};
  // M = T^T F, offset = T^T (to - from).
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 3; ++j) a.m[i][k] += t[j][i] * f[j][k];
  // The difference is taken in view coordinates and then turned to world. With equal views m is
  // the identity and this is a plain move: (3, 0, 0) in view 5, whose X axis is world Y, moves by
  // (0, 3, 0).
  double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
  view_to_world(d, toView, a.t);
  apply(e, a, ok);
}

void scale_silent_non_uniform(db_list_ent_type* e, const double centre[3], double sx, double sy,
                              double sz, char, char, char* ok) {
  if (ok) *ok = 0;
  if (!centre) return;
  Affine a{};
  double s[3] = {sx, sy, sz};
  for (int i = 0; i < 3; ++i) {
    a.m[i][i] = s[i];
    // This offset holds the centre still: at centre 10 and factor 2 it is -10, so 10 stays 10 and
    // 12 becomes 14.
    a.t[i] = centre[i] - s[i] * centre[i];
  }
  apply(e, a, ok);
}

void rotate_silent(db_list_ent_type* e, const double centre[3], double degrees, short view,
                   char, char, char* ok) {
  if (ok) *ok = 0;
  if (!centre) return;
  double v[3][3];
  get_view_matrix(view, v);
  double th = degrees * kPi / 180.0, c = std::cos(th), s = std::sin(th);
  double rz[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
  // R = V^T Rz V: into the view, turn about its Z axis, back to world.
  Affine a{};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k)
      for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) a.m[i][k] += v[p][i] * rz[p][q] * v[q][k];
  double rc[3] = {centre[0], centre[1], centre[2]};
  a.vector(rc);
  // As in scaling, the offset cancels what the turn does to the centre, which puts the axis
  // through it.
  for (int i = 0; i < 3; ++i) a.t[i] = centre[i] - rc[i];
  apply(e, a, ok);
}

void free_xform_data() {}
