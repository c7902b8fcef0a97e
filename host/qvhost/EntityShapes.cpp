/*
 * Turns one host entity into world-space polylines, marker points and filled triangles.
 * entity_shape picks the way by type: points and lines are copied, curves are sampled through
 * eval_curve, dimensions are built from their witness and leader records, and bodies give their
 * edges. Record points are in view coordinates and pass through view_to_world, while leader list
 * vertices are already in world coordinates. Kinds without a case, such as notes, give an empty
 * shape.
 */
#include "host/SatBodies.h"
#include "host/qvhost/EntityShapes.h"

#include <algorithm>
#include <cmath>

#include "host/Curves.h"
#include "host/Drafting.h"
#include "host/Views.h"

namespace qvhost {
namespace {

constexpr double kTwoPi = 6.283185307179586;

Point3 to_point(const double p[3]) { return {p[0], p[1], p[2]}; }

std::vector<Point3> sample_curve(const ent& e, double t1, double t2, int steps) {
  std::vector<Point3> pts;
  // Parameters that are not finite give an empty list, which entity_shape later drops.
  if (!(std::isfinite(t1) && std::isfinite(t2)) || steps < 1) return pts;
  pts.reserve(size_t(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    double p[3];
    // A parameter that cannot be evaluated is skipped, so the outline runs straight between its
    // neighbours.
    if (eval_curve(&e, 0, t1 + (t2 - t1) * i / steps, p, nullptr)) pts.push_back(to_point(p));
  }
  return pts;
}

// The picture of a dimension from its records: lines, arcs and arrowheads (filled
// triangles with the tip at the record's first point).
void dimension_shape(const ent& e, Shape& s) {
  const dim_geom& d = e.geom.dim;
  auto world = [&](const double v[3]) {
    double w[3];
    view_to_world(v, d.view, w);
    return to_point(w);
  };
  for (const v8_wit_ldr& r : d.witLdr) {
    if (!r.active) continue;
    double tip[3], towards[3];
    if (r.ldrKind == 0 || r.ldrKind == 1) {
      // The clamp keeps the loop within four points whatever the record says. With fewer than two
      // there is neither a line nor a direction for an arrowhead.
      int n = std::clamp<int>(r.numPoints, 0, 4);
      if (n < 2) continue;
      std::vector<Point3> pl;
      for (int i = 0; i < n; ++i) pl.push_back(world(r.ldrPoints[i]));
      s.polylines.push_back(std::move(pl));
      for (int k = 0; k < 3; ++k) tip[k] = r.ldrPoints[0][k], towards[k] = r.ldrPoints[1][k];
    } else {
      if (!(r.arcRadius > 0) || !std::isfinite(r.arcSweep)) continue;
      // A full turn takes 128 steps, a half turn 64, and a tiny arc still gets 4.
      int steps = std::max(4, int(std::ceil(std::fabs(r.arcSweep) / kTwoPi * 128)));
      std::vector<Point3> pl;
      for (int i = 0; i <= steps; ++i) {
        double a = r.arcStart + r.arcSweep * i / steps;
        double v[3] = {r.arcCentre[0] + r.arcRadius * std::cos(a),
                       r.arcCentre[1] + r.arcRadius * std::sin(a), r.arcCentre[2]};
        pl.push_back(world(v));
      }
      s.polylines.push_back(std::move(pl));
      // The tangent at the start, pointing into the arc.
      double a = r.arcStart, sign = r.arcSweep < 0 ? -1.0 : 1.0;
      tip[0] = r.arcCentre[0] + r.arcRadius * std::cos(a);
      tip[1] = r.arcCentre[1] + r.arcRadius * std::sin(a);
      tip[2] = r.arcCentre[2];
      // At angle 0 a positive sweep puts this point one unit above the tip, a negative one below
      // it.
      towards[0] = tip[0] - sign * std::sin(a);
      towards[1] = tip[1] + sign * std::cos(a);
      towards[2] = tip[2];
    }
    // Only the arrowhead is skipped here; the line or arc is already in the shape.
    if (!r.arrowOn || r.arrowStyle == 3) continue;
    double dx = towards[0] - tip[0], dy = towards[1] - tip[1], l = std::hypot(dx, dy);
    // Coinciding points give no direction, and dividing by their zero distance would spoil the
    // corners. The negated tests also turn away NaN.
    if (!(l > 0) || !(r.arrowLength > 0)) continue;
    dx /= l, dy /= l;
    // Without a width the head is a third as wide as it is long: with tip (0,0), direction (1,0)
    // and length 3, half is 0.5 and the corners are (3,0.5) and (3,-0.5).
    double half = (r.arrowWidth > 0 ? r.arrowWidth : r.arrowLength / 3) / 2;
    double base[3] = {tip[0] + dx * r.arrowLength, tip[1] + dy * r.arrowLength, tip[2]};
    double c1[3] = {base[0] - dy * half, base[1] + dx * half, tip[2]};
    double c2[3] = {base[0] + dy * half, base[1] - dx * half, tip[2]};
    s.filled.push_back({world(tip), world(c1), world(c2)});
  }
}

} // namespace

std::vector<Point3> leader_vertices(const ent& e) {
  std::vector<Point3> pts;
  const note_geom& g = e.geom.leader;
  if (g.leaderFlag && g.leaderVertexCount > 0) {
    const auto* a = static_cast<const aPoint*>(mTableFindData(g.leaderPointsItem));
    size_t have = mTableItemSize(g.leaderPointsItem) / sizeof(aPoint);
    // The smaller of the stored count and what the item can hold keeps the loop from reading past
    // the item's end.
    size_t n = std::min<size_t>(have, g.leaderVertexCount);
    for (size_t i = 0; a && i < n; ++i) pts.push_back(to_point(a[i].world));
    // A missing or empty list falls through to the record's points.
    if (!pts.empty()) return pts;
  }
  const v8_wit_ldr& r = g.leader;
  if (r.active && (r.ldrKind == 0 || r.ldrKind == 1) && !r.associative) {
    int n = std::clamp<int>(r.numPoints, 0, 4);
    for (int i = 0; i < n; ++i) {
      double w[3];
      view_to_world(r.ldrPoints[i], g.view, w);
      pts.push_back(to_point(w));
    }
  }
  return pts;
}

Shape entity_shape(const ent& e) {
  Shape s;
  switch (e.type) {
  case ENT_POINT:
    s.markers.push_back(to_point(e.geom.point.position));
    break;
  case ENT_LINE:
    s.polylines.push_back({to_point(e.geom.line.start), to_point(e.geom.line.end)});
    break;
  case ENT_ARC: {
    // Capped at one turn, so a larger sweep adds no steps. A quarter turn gives 32 steps, and
    // short arcs get at least 8.
    double turns = std::min(std::fabs(e.geom.arc.sweep) / kTwoPi, 1.0);
    s.polylines.push_back(sample_curve(e, 0.0, 1.0, std::max(8, int(std::ceil(turns * 128)))));
    break;
  }
  case ENT_NURBS: {
    const nb_type& nb = e.geom.nurbs;
    // Seven points of degree 3 make 4 spans and so 128 steps; the lower limit of 64 serves curves
    // with one span.
    int spans = std::max(1, nb.pointCount - nb.degree);
    s.polylines.push_back(sample_curve(e, nb.t1, nb.t2, std::clamp(spans * 32, 64, 4096)));
    break;
  }
  case ENT_SPLINE: {
    const ::spline& sp = e.geom.spline;
    int segs = std::max<int>(1, sp.segmentCount);
    s.polylines.push_back(sample_curve(e, sp.t1, sp.t2, std::clamp(segs * 16, 32, 4096)));
    break;
  }
  case ENT_LEADER: {
    std::vector<Point3> v = leader_vertices(e);
    if (v.size() >= 2) s.polylines.push_back(std::move(v));
    break;
  }
  case ENT_DIMENSION:
    dimension_shape(e, s);
    break;
  case ENT_SOLID:
  case ENT_SURFACE: {
    // Drawn by the edges of the body, as a wireframe.
    sat::BodyGeometry g;
    long body = e.type == ENT_SOLID ? e.geom.solid.solidBody : e.geom.surface.surfaceBody;
    if (host_body_geometry(body, g))
      for (auto& edge : g.edgePolylines) s.polylines.push_back(std::move(edge));
    break;
  }
  default:
    break;
  }
  // Sampling can leave a polyline with no points or just one, which draws no line; without this
  // the caller would get such entries.
  s.polylines.erase(std::remove_if(s.polylines.begin(), s.polylines.end(),
                                   [](const auto& p) { return p.size() < 2; }),
                    s.polylines.end());
  return s;
}

} // namespace qvhost
