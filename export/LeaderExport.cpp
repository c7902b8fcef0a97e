/*
 * Walks a chain of leader records, starting at the one inside the entity, and writes them to the
 * drawing as leaders, arcs or circles. export_leader runs the loop: select_wit_ldr finds the
 * record, wit_ldr_geometry turns it into world coordinates in a WitLdrGeometry, and the g.arc and
 * g.circle flags choose the writer. The next field of that result is the table item to read in the
 * following step, and 0 ends the chain. The writers receive finished world points, angles and a
 * normal, so all view handling has to happen before them.
 */
#include "export/LeaderExport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "export/ArcExport.h"
#include "export/Creators.h"
#include "export/EntityWriters.h"
#include "host/HostApi.h"
#include "plugin/ErrorTrace.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/rx/OdError.h"

namespace {

constexpr double kTwoPi = 6.283185307179585;

}  // namespace

// Fills g from one record and returns 1, or returns 0 for an inactive record or an associative one
// whose points can't be found. It doesn't clear g first: select_wit_ldr does that. Kinds 0 and 1
// give a polyline, other kinds an arc or a circle.
int wit_ldr_geometry(const ent* e, const v8_wit_ldr* r, short view, double depth,
                     WitLdrGeometry& g) {
  if (!r || !r->active) return 0;
  double m[3][3];
  get_view_matrix(view, m);
  for (int i = 0; i < 3; ++i) g.normal[i] = m[2][i];
  double plane[3] = {0, 0, depth};
  view_to_world(plane, view, g.planePoint);
  if (r->ldrKind == 0 || r->ldrKind == 1) {
    // Kind 0 never gets an arrow, whatever its arrow fields say.
    g.arrow = r->ldrKind == 1 && r->arrowOn && r->arrowStyle != 3;
    // g.points has four rows, so a larger stored count must not get through.
    g.count = std::clamp<int>(r->numPoints, 0, 4);
    if (r->associative) {
      const auto* pts = static_cast<const aPoint*>(mTableFindData(r->aPointItem));
      if (!pts) return 0;
      std::size_t have = mTableItemSize(r->aPointItem) / sizeof(aPoint);
      // The table item may hold fewer points than the record counts; reading stops at what is
      // there.
      g.count = std::min<int>(g.count, static_cast<int>(have));
      for (int i = 0; i < g.count; ++i) {
        double v[3];
        aPoint2Plane(&pts[i], view, depth, v, g.points[i]);
      }
    } else {
      for (int i = 0; i < g.count; ++i) view_to_world(r->ldrPoints[i], view, g.points[i]);
    }
    // For this kind of dimension the first point moves away from the second by extOffset, along
    // their line in the view. With points (0, 0) and (10, 0) and an offset of 2 it lands on (-2,
    // 0). The arrow below starts from the moved point.
    if (e && e->type == ENT_DIMENSION && e->geom.dim.dimKind == 3 &&
        e->geom.dim.witLdr[0].associative && g.count >= 2) {
      double a[3], b[3];
      world_to_view(g.points[0], view, a);
      world_to_view(g.points[1], view, b);
      double d[3] = {b[0] - a[0], b[1] - a[1], 0};
      double angle = v_angle(d);
      a[0] -= e->geom.dim.extOffset * std::cos(angle);
      a[1] -= e->geom.dim.extOffset * std::sin(angle);
      view_to_world(a, view, g.points[0]);
    }
    g.arc = 0;
  } else {
    g.arrow = r->arrowOn && r->arrowStyle != 3;
    // A full turn in either direction counts as a circle, within 1e-6 radians.
    g.circle = std::fabs(std::fabs(r->arcSweep) - kTwoPi) < 1e-6;
    a_3d arc{};
    for (int i = 0; i < 3; ++i) arc.centre[i] = r->arcCentre[i];
    arc.radius = r->arcRadius;
    arc.view = view;
    // A negative sweep is turned into a positive one over the same arc: start 1.0 with sweep -0.5
    // becomes start 0.5 with sweep 0.5, so the end is 1.0 again.
    arc.startAngle = r->arcSweep > 0 ? r->arcStart : r->arcStart + r->arcSweep;
    arc.sweep = std::fabs(r->arcSweep);
    view_to_world(r->arcCentre, view, g.centre);
    // Radius and angles are copied to g only after this call, because it may change them to suit
    // the view.
    match_arc_view(&arc);
    g.arc = 1;
    g.radius = arc.radius;
    g.start = arc.startAngle;
    g.end = arc.startAngle + arc.sweep;
  }
  g.next = r->nextItem;
  // The geometry is complete here. A missing or zero-sized arrow only means that there is no
  // outline, so the result is still 1.
  if (!g.arrow || std::fabs(r->arrowLength) < tol || std::fabs(r->arrowWidth) < tol) return 1;
  if (g.arc == 0 && g.count >= 2) {
    // Barbs from the tip (first point) back along the first segment, half the width aside.
    double tip[3], next[3];
    world_to_view(g.points[0], view, tip);
    world_to_view(g.points[1], view, next);
    double d[3] = {next[0] - tip[0], next[1] - tip[1], 0};
    double len = std::hypot(d[0], d[1]);
    // Two coinciding points give no direction; hasOutline then stays false and the division is
    // avoided.
    if (len > 0) {
      double ux = d[0] / len, uy = d[1] / len;
      double half = r->arrowWidth / 2.0;
      // The barbs lie arrowLength along the unit direction (ux, uy) and half the width along its
      // perpendicular (-uy, ux). With the tip at (0, 0), the next point at (10, 0), length 2 and
      // width 1 they are (2, 0.5) and (2, -0.5).
      double b1[3] = {tip[0] + ux * r->arrowLength - uy * half,
                      tip[1] + uy * r->arrowLength + ux * half, tip[2]};
      double b2[3] = {tip[0] + ux * r->arrowLength + uy * half,
                      tip[1] + uy * r->arrowLength - ux * half, tip[2]};
      view_to_world(b1, view, g.outline[0]);
      view_to_world(b2, view, g.outline[1]);
      for (int i = 0; i < 3; ++i) g.outline[2][i] = g.outline[3][i] = g.points[0][i];
      g.hasOutline = true;
    }
  }
  return 1;
}

int select_wit_ldr(const ent* e, short view, double depth, short index, int32_t item,
                   WitLdrGeometry& g) {
  // Starts from a blank result, so that a caller reusing g never sees the vertices or the next
  // item of an earlier record.
  g = WitLdrGeometry{};
  const v8_wit_ldr* r = nullptr;
  if (index == 0)
    r = &e->geom.note.leader;
  else if (index >= 1 && index <= 4 && e->type == ENT_DIMENSION)
    r = &e->geom.dim.witLdr[index];
  else if (index == 5) {
    // The size is checked before the cast, so an item too small for a whole record is refused
    // instead of read past its end.
    if (mTableItemSize(item) < sizeof(v8_wit_ldr)) return 0;
    r = static_cast<const v8_wit_ldr*>(mTableFindData(item));
  }
  if (!r || !r->active) return 0;
  int result = wit_ldr_geometry(e, r, view, depth, g);
  // A host leader keeps its whole vertex list beside the record, which holds its first
  // segment: the leader is written with every vertex.
  if (result == 1 && index == 0 && e->type == ENT_LEADER && e->geom.leader.leaderFlag &&
      g.arc == 0) {
    // This item is the leader's vertex list and hides the parameter of the same name.
    long item = e->geom.leader.leaderPointsItem;
    const auto* pts = static_cast<const aPoint*>(mTableFindData(item));
    // The vertex count is limited to what the item really holds.
    int n = std::min<int>(e->geom.leader.leaderVertexCount,
                          static_cast<int>(mTableItemSize(item) / sizeof(aPoint)));
    if (pts && n >= 2) {
      g.count = std::min(n, 4);
      // The vertices are copied, so g doesn't depend on the table data staying in place. A
      // non-empty extra takes precedence over g.points in export_leader.
      g.extra.assign(pts, pts + n);
    }
  }
  return result;
}

void write_wit_ldr_circle(const double centre[3], const double normal[3], double radius,
                          const char* layer, short color, int lineStyleIndex, bool visible) {
  AddCircle(centre, radius, normal, layer, color, lineStyleIndex, 0.0, visible);
}

void write_wit_ldr_arc(const double centre[3], const double normal[3], double radius, double start,
                       double end, const char* layer, short color, int lineStyleIndex,
                       bool visible) {
  // The angles are those of the normal's object frame already: no second matching.
  AddArc(centre, radius, start, end, normal, layer, color, lineStyleIndex, 0.0, visible);
}

void AddLeader(int count, const double (*vertices)[3], const double planePoint[3],
               const double normal[3], bool arrowhead, const char* layer, short color,
               int lineStyleIndex, bool visible) {
  if (count < 2) return;  // a leader needs two vertices
  RunLogged([&] {
    OdDbLeaderPtr leader = OdDbLeader::createObject();
    for (int i = 0; i < count; ++i)
      leader->appendVertex(OdGePoint3d(vertices[i][0], vertices[i][1], vertices[i][2]));
    leader->setHasArrowHead(arrowhead);
    OdGeVector3d n(normal[0], normal[1], normal[2]);
    // A zero vector can't be scaled to unit length, hence the test.
    if (n.length() > 0) n.normalize();
    leader->setPlaneNormal(n);
    (void)planePoint;
    AppendEntity(leader.get(), layer, color, lineStyleIndex, 0.0, visible);
  });
}

// Index 0 reads the entity's own record first; after that index 5 follows the next items. View and
// depth come from the entity once and hold for the whole chain.
void export_leader(const ent* e, const char* layer, short color, int lineStyleIndex, bool visible) {
  short view = e->geom.note.view;
  double depth = e->geom.note.position[2];
  short index = 0;
  int32_t item = 0;
  for (int step = 0; step < kLeaderChainMax; ++step) {
    WitLdrGeometry g;
    // A record that can't be read ends the chain; what was written before it stays in the drawing.
    if (select_wit_ldr(e, view, depth, index, item, g) != 1) return;
    if (g.arc) {
      if (g.circle)
        write_wit_ldr_circle(g.centre, g.normal, g.radius, layer, color, lineStyleIndex, visible);
      else
        write_wit_ldr_arc(g.centre, g.normal, g.radius, g.start, g.end, layer, color,
                          lineStyleIndex, visible);
    } else {
      if (!g.extra.empty()) {
        std::vector<std::array<double, 3>> all;
        // AddLeader takes rows of three doubles, so the world coordinates are packed together
        // without the other fields of aPoint.
        for (const aPoint& p : g.extra) all.push_back({p.world[0], p.world[1], p.world[2]});
        AddLeader(static_cast<int>(all.size()), reinterpret_cast<const double(*)[3]>(all.data()),
                  g.planePoint, g.normal, g.arrow == 1, layer, color, lineStyleIndex, visible);
      } else {
        AddLeader(g.count, g.points, g.planePoint, g.normal, g.arrow == 1, layer, color,
                  lineStyleIndex, visible);
      }
    }
    if (g.next == 0) return;
    index = 5;
    item = g.next;
  }
}
