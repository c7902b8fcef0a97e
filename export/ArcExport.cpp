/*
 * Turns host arcs into circle or arc entities and host segment lists into arrays of world points.
 * The host keeps arc angles relative to a view, whereas the exported arc measures them in the
 * frame derived from its normal, so export_arc has a copy of the record converted by
 * match_arc_view before it calls AddArc. Full turns skip that step and go to AddCircle.
 */
#include "export/ArcExport.h"

#include <cmath>
#include <cstdlib>

#include "export/Creators.h"
#include "host/HostApi.h"

namespace {

constexpr double kTwoPi = 6.283185307179585;

// A zero vector is left as it is, which avoids a division by zero.
void normalised(double v[3]) {
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len == 0.0) return;
  for (int i = 0; i < 3; ++i) v[i] /= len;
}

void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// The arbitrary-axis frame of a normal: rows X, Y, N.
void arbitraryAxisFrame(const double n[3], double f[3][3]) {
  // The X axis is world Y cross the normal when the normal is close to world Z, otherwise world Z
  // cross the normal. For (0, 0, 1) this gives X = (1, 0, 0) and Y = (0, 1, 0), the world frame
  // itself.
  const double yAxis[3] = {0, 1, 0}, zAxis[3] = {0, 0, 1};
  cross(std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64 ? yAxis : zAxis, n, f[0]);
  normalised(f[0]);
  cross(n, f[0], f[1]);
  normalised(f[1]);
  for (int i = 0; i < 3; ++i) f[2][i] = n[i];
}

// A direction of view `from` as a direction of view `to`.
void carryDirection(const double d[3], short from, short to, double out[3]) {
  double origin[3] = {0, 0, 0}, o[3], w[3], v[3];
  view_to_world(d, from, w);
  view_to_world(origin, from, o);
  for (int i = 0; i < 3; ++i) w[i] -= o[i];
  world_to_view(w, to, v);
  world_to_view(origin, to, o);  // views are rotations: the origin stays
  for (int i = 0; i < 3; ++i) out[i] = v[i] - o[i];
}

}  // namespace

void match_arc_view(a_3d* arc) {
  // The view count is put back at the end, so the search below leaves it as it was.
  int views = n_views;
  // A negative sweep swaps the ends: start 1.0 with sweep -0.4 becomes start 0.6 with sweep 0.4.
  double a = arc->sweep > 0 ? arc->startAngle : arc->startAngle + arc->sweep;
  double b = arc->sweep > 0 ? arc->startAngle + arc->sweep : arc->startAngle;
  arc->startAngle = a;
  arc->sweep = b - a;
  double m[3][3], f[3][3];
  get_view_matrix(arc->view, m);
  arbitraryAxisFrame(m[2], f);
  if (mx33_match(m, f)) return;
  short v = 0;
  char ok = 0;
  find_view_m(f, &v, 1, &ok);
  // arc->view keeps its number although centre and angles now belong to v, so export_arc takes the
  // world centre and normal from the source record.
  if (ok && v != arc->view) {
    double world[3];
    view_to_world(arc->centre, arc->view, world);
    world_to_view(world, v, arc->centre);
    double ds[3] = {std::cos(a), std::sin(a), 0}, de[3] = {std::cos(b), std::sin(b), 0}, d[3];
    carryDirection(ds, arc->view, v, d);
    arc->startAngle = v_angle(d);
    carryDirection(de, arc->view, v, d);
    // With a start of 6.0 and an end angle of 0.5, e becomes about 6.78 and the sweep about 0.78.
    double e = v_angle(d);
    // The end runs counter-clockwise from the start: never the complement of the arc.
    while (e <= arc->startAngle) e += kTwoPi;
    arc->sweep = e - arc->startAngle;
  }
  n_views = views;
}

void export_arc(const a_3d* source, const char* layer, short color, int lineStyleIndex,
                double width, bool visible) {
  double centre[3], normal[3];
  view_to_world(source->centre, source->view, centre);
  viewz(source->view, normal);
  if (std::fabs(std::fabs(source->sweep) - kTwoPi) < 1e-6) {
    AddCircle(centre, source->radius, normal, layer, color, lineStyleIndex, width, visible);
    return;
  }
  a_3d arc = *source;
  match_arc_view(&arc);
  AddArc(centre, arc.radius, arc.startAngle, arc.startAngle + arc.sweep, normal, layer, color,
         lineStyleIndex, width, visible);
}

bool get_segment_pairs(const ent* e, int* count, double** pairs) {
  *count = 0;
  *pairs = nullptr;
  ent list{};
  if (get_ent_from_eptr(e->geom.seglist.listEptr, &list) != 0) return false;
  const seglist_geom& g = list.geom.seglist;
  if (!g.vertexData || g.vertexCount <= 0) return false;
  // Vertices pair up as start and end; an odd last one is dropped, so 5 vertices give 2 segments.
  int n = g.vertexCount / 2;
  if (n == 0) return false;
  auto* out =
      static_cast<double*>(std::calloc(static_cast<std::size_t>(2 * n), 3 * sizeof(double)));
  if (!out) return false;
  // The first value is the z shared by all vertices, and x, y pairs follow it. Segment k starts at
  // out + 6 * k.
  double z = g.vertexData[0];
  const double* xy = g.vertexData + 1;
  for (int i = 0; i < 2 * n; ++i) {
    double p[3] = {xy[2 * i], xy[2 * i + 1], z};
    view_to_world(p, g.view, out + 3 * i);
  }
  *count = n;
  *pairs = out;
  return true;
}
