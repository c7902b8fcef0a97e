#include "import/host/PrimitiveBuilders.h"

#include <cmath>
#include <cstring>

#include "host/Curves.h"
#include "host/EntityDb.h"
#include "host/Globals.h"
#include "host/Views.h"
#include "import/host/DimCollectors.h"
#include "import/host/EntityFrame.h"
#include "import/host/InsertXformStack.h"
#include "import/host/Vec3.h"

namespace {

bool transformsApply() { return insertXformStack.depth > 0 || in_viewport_xform(); }

// The Z axis of a view, world Z for views 0 and 1.
void viewAxisZ(short view, double dir[3]) {
  if (view == 0 || view == 1) {
    dir[0] = dir[1] = 0.0;
    dir[2] = 1.0;
  } else {
    viewz(view, dir);
  }
}

// Carries the angles of an arc (centre c0 in block coordinates, in the plane of view0)
// into view `view` of the transformed arc by mapping two of its points: the start angle
// follows the image of the start point, and the sweep turns round when the image runs
// the other way. Mirrors and rotations of every block and of the viewport thus compose
// in their true order.
void carryArcAngles(const double c0[3], short view0, double radius, const double cMapped[3],
                    short view, double* start, double* sweep) {
  const double r = radius != 0.0 ? std::fabs(radius) : 1.0;
  double a[3] = {r * std::cos(*start), r * std::sin(*start), 0.0};
  double b[3] = {-r * std::sin(*start), r * std::cos(*start), 0.0};
  view_to_world(a, view0, a);
  view_to_world(b, view0, b);
  for (int i = 0; i < 3; ++i) {
    a[i] += c0[i];
    b[i] += c0[i];
  }
  xform_point(a);
  xform_point(b);
  for (int i = 0; i < 3; ++i) {
    a[i] -= cMapped[i];
    b[i] -= cMapped[i];
  }
  world_to_view(a, view, a);
  world_to_view(b, view, b);
  if (a[0] == 0.0 && a[1] == 0.0) return;  // degenerate image: keep the angles
  *start = v_angle(a);
  if (a[0] * b[1] - a[1] * b[0] < 0.0) *sweep = -*sweep;
}

// Stores the line from a to b with the header of e.
void storeLineLike(const ent* e, const double a[3], const double b[3]) {
  ent line = {};
  line.type = ENT_LINE;
  vec3::copy(a, line.geom.line.start);
  vec3::copy(b, line.geom.line.end);
  char ok = 0;
  store_ent(&line, nullptr, static_cast<short>(e->flags), e->color, e->level, e->attribs, &ok);
}

}  // namespace

uint16_t pdmode_to_point_style(unsigned pdmode) {
  switch (pdmode) {
    case 0:
      return 2;
    case 1:
      return 1;
    case 2:
      return 3;
    case 3:
      return 4;
    case 4:
      return 1;
    default:
      return main_attrib.pointStyle;
  }
}

void import_point(const double p[3], int pdmode) {
  if (insert_xform_overflow()) return;
  double q[3];
  vec3::copy(p, q);
  xform_point(q);
  if (!pt_in_clip_window(q)) return;
  if (dimCollectMode >= 1) {
    collect_dim_point(q);
    return;
  }
  entBuffer.type = ENT_POINT;
  entBuffer.attribs.pointStyle = pdmode_to_point_style(static_cast<unsigned>(pdmode));
  vec3::copy(q, entBuffer.geom.point.position);
  // Mode 1 hides this point only: the header stays as the entity left it for what follows.
  short flags = static_cast<short>(entBuffer.flags);
  if (pdmode == 1) flags = static_cast<short>(flags | ENT_FLAG_BLANKED);
  char ok = 0;
  store_ent(&entBuffer, nullptr, flags, entBuffer.color, entBuffer.level, entBuffer.attribs, &ok);
}

void import_line(const double p1[3], const double p2[3], double thickness, short view) {
  if (insert_xform_overflow()) return;
  entBuffer.type = ENT_LINE;
  double* s = entBuffer.geom.line.start;
  double* e = entBuffer.geom.line.end;
  vec3::copy(p1, s);
  vec3::copy(p2, e);
  xform_point(s);
  xform_point(e);
  if (!pt_in_clip_window(s) || !pt_in_clip_window(e)) return;
  const double d[3] = {e[0] - s[0], e[1] - s[1], e[2] - s[2]};
  if (vec3::length(d) <= tol) return;
  if (dimCollectMode >= 1) {
    collect_dim_line(s, e);
    return;
  }
  db_list_ent_type* eptr = nullptr;
  char ok = 0;
  store_ent(&entBuffer, &eptr, static_cast<short>(entBuffer.flags), entBuffer.color,
            entBuffer.level, entBuffer.attribs, &ok);
  if (!ok || !eptr) return;

  // The extrusion, as a vector through the transforms: its direction and the Z scale of
  // the blocks apply as they do to the line's points.
  double ext[3];
  viewAxisZ(view, ext);
  for (double& c : ext) c *= thickness;
  xform_vector(ext);
  const double t = vec3::length(ext);
  if (!(t > tol)) return;
  ent stored;
  if (get_ent_from_eptr(eptr, &stored) != 0) return;
  double dir[3];
  vec3::copy(ext, dir);
  vec3::normalise(dir);
  extrude_sides(-1, &stored, t, dir);
  ent copy = stored;
  for (int i = 0; i < 3; ++i) {
    copy.geom.line.start[i] += ext[i];
    copy.geom.line.end[i] += ext[i];
  }
  store_ent(&copy, nullptr, static_cast<short>(copy.flags), copy.color, copy.level, copy.attribs,
            &ok);
}

void extrude_sides(short, const ent* e, double thickness, const double dir[3]) {
  double s[3], f[3];
  if (!curve_endpoints(e, s, f)) return;
  double s2[3], f2[3];
  for (int i = 0; i < 3; ++i) {
    s2[i] = s[i] + thickness * dir[i];
    f2[i] = f[i] + thickness * dir[i];
  }
  storeLineLike(e, s, s2);
  const double d[3] = {f[0] - s[0], f[1] - s[1], f[2] - s[2]};
  if (vec3::length(d) > tol) storeLineLike(e, f, f2);
}

void import_solid(const double p1[3], const double p2[3], const double p3[3], const double p4[3]) {
  if (insert_xform_overflow()) return;
  if (dimCollectMode >= 1) {
    double q[4][3];
    vec3::copy(p1, q[0]);
    vec3::copy(p2, q[1]);
    vec3::copy(p3, q[2]);
    vec3::copy(p4, q[3]);
    for (auto& c : q) xform_point(c);
    collect_dim_arrowhead(q[0], q[1], q[2], q[3]);
    return;
  }
  import_line(p1, p2, 0.0, 1);
  import_line(p3, p4, 0.0, 1);
  import_line(p1, p3, 0.0, 1);
  import_line(p2, p4, 0.0, 1);
}

void import_arc(int inWorld, const double centre[3], double radius, const double normal[3],
                double start, double sweep, double thickness) {
  build_arc(inWorld, centre, normal, thickness, radius, start, sweep);
}

void import_circle(int inWorld, const double centre[3], double radius, const double normal[3],
                   double thickness) {
  build_arc(inWorld, centre, normal, thickness, radius, 0.0, kFullCircleSweep);
}

void build_arc(int inWorld, const double centre[3], const double normal[3], double thickness,
               double radius, double start, double sweep) {
  if (insert_xform_overflow()) return;
  a_3d& arc = entBuffer.geom.arc;
  entBuffer.type = ENT_ARC;

  // The arc's own plane, before the transforms: a centre given in view coordinates is
  // in this view.
  double n0[3];
  vec3::copy(normal, n0);
  vec3::normalise(n0);
  const short view0 = normal_to_view(n0);

  double r = radius;
  xform_length(&r);
  double n[3];
  vec3::copy(n0, n);
  xform_vector(n);
  vec3::normalise(n);
  const short view = normal_to_view(n);

  double c0[3];
  if (inWorld)
    vec3::copy(centre, c0);
  else
    view_to_world(centre, view0, c0);
  double c[3];
  vec3::copy(c0, c);
  xform_point(c);

  double a0 = start, s0 = sweep;
  if (transformsApply()) carryArcAngles(c0, view0, radius, c, view, &a0, &s0);

  // Thickness: the extrusion vector through the transforms, measured along the new Z.
  double ext[3];
  viewAxisZ(view0, ext);
  for (double& v : ext) v *= thickness;
  xform_vector(ext);
  double newZ[3];
  viewAxisZ(view, newZ);
  const double t = ext[0] * newZ[0] + ext[1] * newZ[1] + ext[2] * newZ[2];

  arc.radius = r;
  arc.startAngle = a0;
  arc.sweep = s0;
  arc.view = view;
  world_to_view(c, view, arc.centre);
  arc_ep_3d(&arc, arc.startPoint, arc.endPoint);

  if (!ent_in_clip_window(&entBuffer)) return;
  if (dimCollectMode >= 1) {
    collect_dim_arc(arc);  // with its view, so that its end points stay right
    return;
  }
  if (!(std::fabs(r) > tol) || !coords_in_range(arc.centre) || !(std::fabs(s0) * r > tol)) return;
  arc_ep_3d(&arc, arc.startPoint, arc.endPoint);
  db_list_ent_type* eptr = nullptr;
  char ok = 0;
  store_ent(&entBuffer, &eptr, static_cast<short>(entBuffer.flags), entBuffer.color,
            entBuffer.level, entBuffer.attribs, &ok);
  if (!ok || !eptr || !(std::fabs(t) > tol)) return;

  ent stored;
  if (get_ent_from_eptr(eptr, &stored) != 0) return;
  double dir[3];
  viewz(stored.geom.arc.view, dir);
  extrude_sides(-1, &stored, t, dir);
  ent copy = stored;
  copy.geom.arc.centre[2] += t;
  arc_ep_3d(&copy.geom.arc, copy.geom.arc.startPoint, copy.geom.arc.endPoint);
  store_ent(&copy, nullptr, static_cast<short>(copy.flags), copy.color, copy.level, copy.attribs,
            &ok);
}
