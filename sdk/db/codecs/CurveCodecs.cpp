// Codecs of the curves' repeated spots: light-weight polyline vertices, spline knots,
// weights and points, leader vertices.
#include "sdk/db/OdDbLeader.h"
#include "sdk/db/OdDbPolylines.h"
#include "sdk/db/OdDbSpline.h"
#include "sdk/db/codecs/FieldCodecs.h"
#include "sdk/db/codecs/SpotPoints.h"
#include "sdk/ge/OdGeNurbCurve3d.h"
#include "sdk/rx/OdError.h"

#include <algorithm>
#include <cmath>

namespace qvcodec {

namespace {

// These casts are unchecked, so a codec may only be named in the description of the class it casts
// to, or of one derived from it.
const OdDbPolyline& polyline(const OdDbObject* o) { return *static_cast<const OdDbPolyline*>(o); }
const OdDbSpline& spline(const OdDbObject* o) { return *static_cast<const OdDbSpline*>(o); }
const OdDbLeader& leader(const OdDbObject* o) { return *static_cast<const OdDbLeader*>(o); }

class PolylineVertexCount final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject*, const OdDbSpotGroups&) const override {
  }  // the vertices count themselves
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    out.wrInt32(90, static_cast<OdInt32>(polyline(o).numVerts()));
  }
};

class PolylineVertices final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* pl = static_cast<OdDbPolyline*>(o);
    // Room for every vertex at once: polylines of many vertices would otherwise grow their
    // four lists step by step, and keep up to twice the room they need.
    unsigned vertices = 0;
    for (std::size_t i = 0, count = gs.size(); i < count; ++i) vertices += gs.code(i) == 10;
    pl->reserveVertices(pl->numVerts() + vertices);
    unsigned n = 0;
    // A vertex stays pending in the locals until the next group 10 or the end of the groups, since
    // its widths and bulge follow its point. Groups 10, 20, 42, 10, 20 thus store the first
    // vertex, with its bulge, when the second 10 arrives.
    bool open = false;
    OdGePoint2d p;
    double bulge = 0.0, start = -1.0, end = -1.0;
    auto flush = [&] {
      if (!open) return;
      pl->addVertexAt(n++, p, bulge, start, end);
      open = false;
    };
    for (std::size_t i = 0, count = gs.size(); i < count; ++i) {
      switch (gs.code(i)) {
        case 10:
          flush();
          open = true;
          p = OdGePoint2d(gs.real(i), 0.0);
          bulge = 0.0;
          // Resetting here keeps one vertex's widths from leaking into the next. Widths the file
          // leaves out reach addVertexAt as -1, which keeps them distinct from a given width of 0.
          start = end = -1.0;
          break;
        case 20:
          p.y = gs.real(i);
          break;
        case 40:
          start = gs.real(i);
          break;
        case 41:
          end = gs.real(i);
          break;
        case 42:
          bulge = gs.real(i);
          break;
        default:
          break;  // 91: vertex identifiers are not kept
      }
    }
    // No group 10 follows the last vertex, so it would be lost without this call. With no vertex
    // pending the call does nothing.
    flush();
  }
  // DXF leaves out widths that are all zero or given by the constant width, and zero bulges.
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbPolyline& pl = polyline(o);
    for (unsigned i = 0; i < pl.numVerts(); ++i) {
      OdGePoint2d p;
      pl.getPointAt(i, p);
      out.wrPoint2d(10, p);
      double start = 0.0, end = 0.0;
      pl.getWidthsAt(i, start, end);
      // The two widths go out as a pair even when one is zero: a vertex tapering from 0 to 2
      // writes 40 as 0 and 41 as 2.
      if (pl.getConstantWidth() <= 0.0 && (start != 0.0 || end != 0.0)) {
        out.wrDouble(40, start);
        out.wrDouble(41, end);
      }
      // Leaving out a zero bulge loses nothing, because readDxf starts each vertex at bulge 0.
      if (pl.getBulgeAt(i) != 0.0) out.wrDouble(42, pl.getBulgeAt(i));
    }
  }
  // A DWG record holds every vertex's widths and bulge.
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbPolyline& pl = polyline(o);
    for (unsigned i = 0; i < pl.numVerts(); ++i) {
      OdGePoint2d p;
      pl.getPointAt(i, p);
      double start = 0.0, end = 0.0;
      pl.getWidthsAt(i, start, end);
      out.wrPoint2d(10, p);
      out.wrDouble(40, start);
      out.wrDouble(41, end);
      out.wrDouble(42, pl.getBulgeAt(i));
    }
  }
  // Vertices are lifted to z 0 so that they fit the comparer's 3D point lists. Points and bulges
  // are compared as separate lists; widths take no part.
  void compare(const OdDbObject& a, const OdDbObject& b, OdDbSpotComparer& cmp) const override {
    auto lists = [](const OdDbPolyline& pl, OdGePoint3dArray& points, OdGeDoubleArray& bulges) {
      for (unsigned i = 0; i < pl.numVerts(); ++i) {
        OdGePoint2d v;
        pl.getPointAt(i, v);
        points.append(OdGePoint3d(v.x, v.y, 0));
        bulges.append(pl.getBulgeAt(i));
      }
    };
    OdGePoint3dArray pa, pb;
    OdGeDoubleArray ba, bb;
    lists(polyline(&a), pa, ba);
    lists(polyline(&b), pb, bb);
    cmp.points("vertices", pa, pb);
    cmp.reals("bulges", ba, bb);
  }
};

// DWG keeps a spline drawn through fit points as its fit data alone; the
// curve itself (what DXF files and the spline's users read) is the cubic that
// interpolates them at chord-length parameters with the given end tangents.
void nurbsFromFitData(OdDbSpline& s) {
  // Control points already present win over the fit data, and a single fit point cannot define a
  // curve.
  if (s.numControlPoints() > 0 || s.numFitPoints() < 2)
    return;
  // A tangent of zero length means none was given; the flags passed to the curve tell it which
  // ends are constrained.
  OdGeVector3d start = s.startFitTangent(), end = s.endFitTangent();
  try {
    // The curve and its knots are complete before the spline is touched, so fit points that fail
    // to interpolate leave it as it was.
    OdGeNurbCurve3d curve(s.fitPoints(), start, end, !start.isZeroLength(), !end.isZeroLength());
    OdGeDoubleArray knots;
    for (int i = 0; i < curve.numKnots(); ++i)
      knots.append(curve.knotAt(i));
    s.setNurbsData(curve.degree(), false, s.isClosed(), false, curve.controlPoints(), knots, OdGeDoubleArray(),
                   s.controlPointTolerance(), s.knotTolerance());
  } catch (const OdError&) {
    // Fit points that make no curve (all equal): the spline keeps its fit data only.
  }
}

// DWG does not store whether a spline is planar (DXF flag 8) or its plane's
// normal; both follow from the control points.
void planeOfSpline(OdDbSpline& s) {
  const OdGePoint3dArray& pts = s.controlPoints();
  // With fewer than two control points the flags and the normal stay as they are.
  if (pts.size() < 2)
    return;
  double size = 0.0;
  for (const OdGePoint3d& p : pts)
    size = std::max({size, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  // The tolerance grows with the largest coordinate but never drops below 1e-10: a largest
  // coordinate of 5000 gives 5e-7.
  double tol = 1e-10 * std::max(1.0, size);
  OdGeVector3d dir, normal;
  // Finds the first usable offset from the first point, then the first cross product with it that
  // is not negligible. For (0,0,0), (1,0,0), (2,0,0), (2,1,0), dir becomes (1,0,0), the third
  // point yields a zero product, and the fourth yields the normal (0,0,1). A cross product scales
  // with two lengths, hence the tolerance multiplied by size.
  for (const OdGePoint3d& p : pts) {
    OdGeVector3d v = p - pts[0];
    if (dir.isZeroLength(OdGeTol(tol)))
      dir = v;
    else if (normal.isZeroLength(OdGeTol(tol * size)))
      normal = dir.crossProduct(v);
  }
  bool linear = normal.isZeroLength(OdGeTol(tol * size));
  bool planar = true;
  if (!linear) {
    normal.normalize();
    // A plane has two opposite unit normals; this picks one regardless of the points' winding,
    // preferring positive z, then positive y, then positive x. So (0,0,-1) becomes (0,0,1).
    if (normal.z < 0 || (normal.z == 0 && (normal.y < 0 || (normal.y == 0 && normal.x < 0))))
      normal = -normal;
    // The normal has unit length by now, so the dot product is the point's distance from the plane
    // through the first point.
    for (const OdGePoint3d& p : pts)
      planar = planar && std::fabs((p - pts[0]).dotProduct(normal)) <= tol;
  }
  // Bits are only added, so flags read earlier survive. Points on one line skip the distance test
  // and get both 8 and 16.
  OdInt16 flags = s.splineFlags();
  if (planar)
    flags |= 8;
  if (linear)
    flags |= 16;
  s.setSplineFlags(flags);
  // A line lies in many planes, so it defines no normal and the stored one is kept.
  if (planar && !linear)
    s.setNormal(normal);
}

class SplineCounts final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject*, const OdDbSpotGroups&) const override {}  // the lists count themselves
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbSpline& s = spline(o);
    out.wrInt16(72, static_cast<OdInt16>(s.numKnots()));
    out.wrInt16(73, static_cast<OdInt16>(s.numControlPoints()));
    out.wrInt16(74, static_cast<OdInt16>(s.numFitPoints()));
  }
  // The same three counts as in DXF, but as 32-bit values.
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbSpline& s = spline(o);
    out.wrInt32(72, s.numKnots());
    out.wrInt32(73, s.numControlPoints());
    out.wrInt32(74, s.numFitPoints());
  }
};

class SplineKnots final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* s = static_cast<OdDbSpline*>(o);
    // Each group is appended as a knot without a look at its code, so the spot must hold nothing
    // but knots. Appending also means that a spline which already has knots is extended, not
    // replaced.
    for (std::size_t i = 0, n = gs.size(); i < n; ++i) s->appendKnot(gs.real(i));
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbSpline& s = spline(o);
    for (int i = 0; i < s.numKnots(); ++i) out.wrDouble(40, s.knots()[static_cast<unsigned>(i)]);
  }
  void compare(const OdDbObject& a, const OdDbObject& b, OdDbSpotComparer& cmp) const override {
    cmp.reals("knots", spline(&a).knots(), spline(&b).knots());
  }
};

class SplineWeights final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* s = static_cast<OdDbSpline*>(o);
    for (std::size_t i = 0, n = gs.size(); i < n; ++i) s->appendWeight(gs.real(i));
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbSpline& s = spline(o);
    // A spline that is not rational writes no weights at all; a rational one writes one per
    // control point, in the same order as the points.
    if (!s.isRational()) return;
    for (int i = 0; i < s.numControlPoints(); ++i) out.wrDouble(41, s.weightAt(i));
  }
};

// Serves both point lists of a spline: m_fit chooses group 11 and the fit points, or group 10 and
// the control points. Only the fit instance completes the spline after a DWG read.
class SplinePoints final : public OdDbFieldCodec {
 public:
  explicit SplinePoints(bool fit) : m_fit(fit) {}
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* s = static_cast<OdDbSpline*>(o);
    if (m_fit)
      eachSpotPoint(gs, 11, [&](const OdGePoint3d& p) { s->appendFitPoint(p); });
    else
      eachSpotPoint(gs, 10, [&](const OdGePoint3d& p) { s->appendControlPoint(p); });
  }
  // The fit points are the spline's last spot: what a DWG record does not keep (the curve
  // of a spline given by its fit data, its plane) follows from the spline read so far.
  void readDwg(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    readDxf(o, gs);
    if (!m_fit) return;
    auto* s = static_cast<OdDbSpline*>(o);
    // The order matters: the plane is worked out from control points, which a spline given by fit
    // data alone has only after this call.
    nurbsFromFitData(*s);
    planeOfSpline(*s);
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbSpline& s = spline(o);
    if (m_fit)
      for (int i = 0; i < s.numFitPoints(); ++i) out.wrPoint3d(11, s.fitPointAt(i));
    else
      for (int i = 0; i < s.numControlPoints(); ++i) out.wrPoint3d(10, s.controlPointAt(i));
  }
  void compare(const OdDbObject& a, const OdDbObject& b, OdDbSpotComparer& cmp) const override {
    if (m_fit)
      cmp.points("fitPoints", spline(&a).fitPoints(), spline(&b).fitPoints());
    else
      cmp.points("controlPoints", spline(&a).controlPoints(), spline(&b).controlPoints());
  }

 private:
  bool m_fit;
};

class LeaderVertices final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* l = static_cast<OdDbLeader*>(o);
    // Only the points are taken; the count in 76 is not used, as the list grows by appending.
    eachSpotPoint(gs, 10, [&](const OdGePoint3d& p) { l->appendVertex(p); });
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbLeader& l = leader(o);
    out.wrInt16(76, static_cast<OdInt16>(l.numVertices()));
    writePoints(l, out);
  }
  // Differs from the DXF form only in the width of the count; both share writePoints, so the
  // vertices go out alike.
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbLeader& l = leader(o);
    out.wrInt32(76, l.numVertices());
    writePoints(l, out);
  }
  void compare(const OdDbObject& a, const OdDbObject& b, OdDbSpotComparer& cmp) const override {
    cmp.points("vertices", leader(&a).vertices(), leader(&b).vertices());
  }

 private:
  static void writePoints(const OdDbLeader& l, OdDbDxfFiler& out) {
    for (int i = 0; i < l.numVertices(); ++i) out.wrPoint3d(10, l.vertexAt(i));
  }
};

}  // namespace

const OdDbFieldCodec* polylineVertexCount() { return theCodec<PolylineVertexCount>(); }
const OdDbFieldCodec* polylineVertices() { return theCodec<PolylineVertices>(); }
const OdDbFieldCodec* splineCounts() { return theCodec<SplineCounts>(); }
const OdDbFieldCodec* splineKnots() { return theCodec<SplineKnots>(); }
const OdDbFieldCodec* splineWeights() { return theCodec<SplineWeights>(); }
// The template argument makes this a different codec object from the one for fit points, though
// both are SplinePoints. Repeated calls return the same pointer, so callers must not delete it.
const OdDbFieldCodec* splineControlPoints() { return theCodec<SplinePoints, false>(); }
const OdDbFieldCodec* splineFitPoints() { return theCodec<SplinePoints, true>(); }
const OdDbFieldCodec* leaderVertices() { return theCodec<LeaderVertices>(); }

}  // namespace qvcodec
