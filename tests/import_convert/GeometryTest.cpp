// Drawing geometry against what the host stores for it.

#include <array>
#include <numbers>

#include "ConvertFixture.h"
#include "host/Curves.h"

namespace {

constexpr double kPi = std::numbers::pi;

class Geometry : public ConvertFixture {
 protected:
  static ent only(const std::vector<ent>& list) {
    EXPECT_EQ(list.size(), 1u);
    return list.empty() ? ent{} : list[0];
  }
  // The point of a stored curve at the fraction u of its used range.
  static void curvePoint(const ent& e, double u, double out[3]) {
    double t1 = 0, t2 = 0;
    ASSERT_TRUE(curve_t1t2(&e, &t1, &t2));
    ASSERT_TRUE(eval_curve(&e, 0, t1 + u * (t2 - t1), out, nullptr));
  }
};

TEST_F(Geometry, LineKeepsItsEndPoints) {
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPoint(OdGePoint3d(1, 2, 3));
  l->setEndPoint(OdGePoint3d(-4, 5, 6));
  add(l);
  convertModelSpace();
  const ent e = only(stored(ENT_LINE));
  EXPECT_PT_NEAR(e.geom.line.start, l->startPoint(), 1e-12);
  EXPECT_PT_NEAR(e.geom.line.end, l->endPoint(), 1e-12);
}

// Circles and arcs, in the top view and upside down, and an arc across angle 0: the
// host arc runs from the drawing's start point to its end point through its middle.
TEST_F(Geometry, ArcsAndCirclesRunAsTheDrawingsDo) {
  struct Case {
    bool circle;
    OdGeVector3d normal;
    double start, end;
  };
  const Case cases[] = {
      {true, OdGeVector3d::kZAxis, 0, 0},           {false, OdGeVector3d::kZAxis, 0.5, 2.0},
      {false, OdGeVector3d::kZAxis, 5.0, 1.0},   // across angle 0
      {false, OdGeVector3d::kZAxis, 4.0, 0.0},   // ends at angle 0
      {false, OdGeVector3d::kZAxis, 1.0, 5.5},   // more than half
      {false, -OdGeVector3d::kZAxis, 0.5, 2.0},  // seen from below
      {false, OdGeVector3d(0, 0.6, 0.8), 3.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    db_clear();
    OdDbCurvePtr curve;
    if (c.circle) {
      OdDbCirclePtr circle = OdDbCircle::createObject();
      circle->setCenter(OdGePoint3d(3, 4, 1));
      circle->setRadius(2.5);
      circle->setNormal(c.normal);
      curve = circle;
    } else {
      OdDbArcPtr arc = OdDbArc::createObject();
      arc->setCenter(OdGePoint3d(3, 4, 1));
      arc->setRadius(2.5);
      arc->setNormal(c.normal);
      arc->setStartAngle(c.start);
      arc->setEndAngle(c.end);
      curve = arc;
    }
    ConvertEntity(curve.get(), 0);
    const ent e = only(stored(ENT_ARC));
    EXPECT_NEAR(e.geom.arc.radius, 2.5, 1e-12);
    OdGePoint3d s, m, f;
    curve->getStartPoint(s);
    curve->getEndPoint(f);
    double startParam = 0, endParam = 0;
    curve->getStartParam(startParam);
    curve->getEndParam(endParam);
    if (endParam <= startParam) endParam += 2 * kPi;
    curve->getPointAtParam(0.5 * (startParam + endParam), m);
    double got[3];
    curvePoint(e, 0.0, got);
    EXPECT_PT_NEAR(got, s, 1e-9);
    curvePoint(e, 0.5, got);
    EXPECT_PT_NEAR(got, m, 1e-9);
    curvePoint(e, 1.0, got);
    EXPECT_PT_NEAR(got, f, 1e-9);
  }
}

// Ellipses and splines become NURBS curves that run through the drawing's curve.
TEST_F(Geometry, EllipsesAndSplinesBecomeNurbsOnTheCurve) {
  std::vector<OdDbCurvePtr> curves;
  for (auto [s, e] : {std::pair{0.0, 2 * kPi}, {0.3, 2.0}, {5.5, 1.0}, {-0.5, 1.0}}) {
    OdDbEllipsePtr el = OdDbEllipse::createObject();
    el->setCenter(OdGePoint3d(10, -2, 0.5));
    el->setMajorAxis(OdGeVector3d(4, 3, 0));
    el->setNormal(OdGeVector3d::kZAxis);
    el->setRadiusRatio(0.4);
    el->setStartParam(s);
    el->setEndParam(e);
    curves.push_back(el);
  }
  OdDbSplinePtr sp = OdDbSpline::createObject();
  OdGePoint3dArray pts;
  for (auto p : {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 3, 0), OdGePoint3d(4, 3, 1),
                 OdGePoint3d(6, -1, 1), OdGePoint3d(8, 0, 0)})
    pts.append(p);
  OdGeDoubleArray knots, weights;
  for (double k : {0.0, 0.0, 0.0, 0.0, 0.4, 1.0, 1.0, 1.0, 1.0}) knots.append(k);
  for (double w : {1.0, 2.0, 0.5, 1.0, 1.5}) weights.append(w);
  sp->setNurbsData(3, true, false, false, pts, knots, weights);
  curves.push_back(sp);

  for (size_t i = 0; i < curves.size(); ++i) {
    SCOPED_TRACE(i);
    db_clear();
    ConvertEntity(curves[i].get(), 0);
    const std::vector<ent> nurbs = stored(ENT_NURBS);
    ASSERT_EQ(nurbs.size(), 1u);
    double startParam = 0, endParam = 0;
    curves[i]->getStartParam(startParam);
    curves[i]->getEndParam(endParam);
    if (endParam <= startParam) endParam += 2 * kPi;
    double got[3];
    OdGePoint3d want;
    curvePoint(nurbs[0], 0.0, got);
    curves[i]->getStartPoint(want);
    EXPECT_PT_NEAR(got, want, 1e-9);
    curvePoint(nurbs[0], 1.0, got);
    curves[i]->getEndPoint(want);
    EXPECT_PT_NEAR(got, want, 1e-9);
    if (OdDbEllipsePtr el = OdDbEllipse::cast(curves[i].get()); !el.isNull()) {
      // Every sample lies on the ellipse: its coordinates along the axes satisfy the
      // ellipse's equation, and it is in the ellipse's plane.
      const OdGeVector3d major = el->majorAxis();
      const double a = major.length(), b = a * el->radiusRatio();
      const OdGeVector3d u = major / a, v = el->normal().crossProduct(u);
      for (int k = 0; k <= 16; ++k) {
        curvePoint(nurbs[0], k / 16.0, got);
        const OdGeVector3d d = OdGePoint3d(got[0], got[1], got[2]) - el->center();
        const double x = d.dotProduct(u) / a, y = d.dotProduct(v) / b;
        EXPECT_NEAR(x * x + y * y, 1.0, 1e-9);
        EXPECT_NEAR(d.dotProduct(el->normal()), 0.0, 1e-9);
      }
    } else {
      // The same curve: equal at equal fractions of the used range.
      for (int k = 0; k <= 16; ++k) {
        curvePoint(nurbs[0], k / 16.0, got);
        curves[i]->getPointAtParam(startParam + (endParam - startParam) * k / 16.0, want);
        EXPECT_PT_NEAR(got, want, 1e-9 * 8.0);
      }
    }
  }
}

// A light-weight polyline with a bulge gives one arc for the bulged segment and lines
// for the others, the closing one included.
TEST_F(Geometry, LightweightPolylineSegments) {
  OdDbPolylinePtr pl = OdDbPolyline::createObject();
  pl->addVertexAt(0, OdGePoint2d(0, 0), 1.0);  // half circle below the chord
  pl->addVertexAt(1, OdGePoint2d(10, 0));
  pl->addVertexAt(2, OdGePoint2d(10, 10));
  pl->addVertexAt(3, OdGePoint2d(0, 10));
  pl->setClosed(true);
  pl->setElevation(2.0);
  add(pl);
  convertModelSpace();
  EXPECT_EQ(storedCount(ENT_LINE), 3u);
  const ent arc = only(stored(ENT_ARC));
  double got[3];
  const double start[3] = {0, 0, 2}, middle[3] = {5, -5, 2}, end[3] = {10, 0, 2};
  curvePoint(arc, 0.0, got);
  EXPECT_PT_NEAR(got, start, 1e-9);
  curvePoint(arc, 0.5, got);
  EXPECT_PT_NEAR(got, middle, 1e-9);
  curvePoint(arc, 1.0, got);
  EXPECT_PT_NEAR(got, end, 1e-9);
}

// Which vertices of an old-style polyline are its path, by polyline type.
TEST_F(Geometry, PolylineVerticesByType) {
  struct Case {
    bool threeD;
    int polyType;
    size_t lines;
  };
  // Vertex list: 2 plain, 3 curve-fit (2-D only), 4 spline-fit, 2 control points.
  const Case cases[] = {
      {false, OdDb::k2dSimplePoly, 1},     {false, OdDb::k2dFitCurvePoly, 2},
      {false, OdDb::k2dQuadSplinePoly, 3}, {false, OdDb::k2dCubicSplinePoly, 3},
      {true, OdDb::k3dSimplePoly, 1},      {true, OdDb::k3dQuadSplinePoly, 3},
      {true, OdDb::k3dCubicSplinePoly, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.threeD << " " << c.polyType);
    db_clear();
    double x = 0;
    auto next = [&x] {
      x += 1;
      return OdGePoint3d(x, x * x, 0);
    };
    OdDbEntityPtr poly;
    if (c.threeD) {
      OdDb3dPolylinePtr p = OdDb3dPolyline::createObject();
      add(p);
      p->setPolyType(static_cast<OdDb::Poly3dType>(c.polyType));
      auto vertex = [&](OdDb::Vertex3dType t) {
        OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
        v->setVertexType(t);
        v->setPosition(next());
        p->appendVertex(v.get());
      };
      for (int i = 0; i < 2; ++i) vertex(OdDb::k3dSimpleVertex);
      for (int i = 0; i < 4; ++i) vertex(OdDb::k3dFitVertex);
      for (int i = 0; i < 2; ++i) vertex(OdDb::k3dControlVertex);
      poly = p;
    } else {
      OdDb2dPolylinePtr p = OdDb2dPolyline::createObject();
      add(p);
      p->setPolyType(static_cast<OdDb::Poly2dType>(c.polyType));
      auto vertex = [&](OdDb::Vertex2dType t) {
        OdDb2dVertexPtr v = OdDb2dVertex::createObject();
        v->setVertexType(t);
        v->setPosition(next());
        p->appendVertex(v.get());
      };
      for (int i = 0; i < 2; ++i) vertex(OdDb::k2dVertex);
      for (int i = 0; i < 3; ++i) vertex(OdDb::k2dCurveFitVertex);
      for (int i = 0; i < 4; ++i) vertex(OdDb::k2dSplineFitVertex);
      for (int i = 0; i < 2; ++i) vertex(OdDb::k2dSplineCtlVertex);
      poly = p;
    }
    ConvertEntity(poly.get(), 0);
    EXPECT_EQ(storedCount(ENT_LINE), c.lines);
    EXPECT_EQ(storedCount(ENT_ARC), 0u);
  }
}

// Grid lines of polygon meshes; a vertex list shorter than the grid draws no line to a
// missing point.
TEST_F(Geometry, PolygonMeshGridLines) {
  struct Case {
    int m, n;
    bool mClosed, nClosed;
    int vertices;
    size_t lines;
  };
  const Case cases[] = {
      {3, 4, false, true, 12, 20}, {3, 4, true, true, 12, 24}, {3, 4, false, false, 12, 17},
      {1, 4, false, false, 4, 0},  {3, 1, false, false, 3, 0}, {3, 4, false, false, 5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.m << "x" << c.n << " " << c.vertices);
    db_clear();
    OdDbPolygonMeshPtr mesh = OdDbPolygonMesh::createObject();
    add(mesh);
    mesh->setMSize(static_cast<OdInt16>(c.m));
    mesh->setNSize(static_cast<OdInt16>(c.n));
    mesh->setMClosed(c.mClosed);
    mesh->setNClosed(c.nClosed);
    for (int k = 0; k < c.vertices; ++k) {
      OdDbPolygonMeshVertexPtr v = OdDbPolygonMeshVertex::createObject();
      v->setPosition(OdGePoint3d(k % c.n, k / c.n, 0.1 * k));
      mesh->appendVertex(v.get());
    }
    ConvertEntity(mesh.get(), 0);
    EXPECT_EQ(storedCount(ENT_LINE), c.lines);
  }
}

// A polyface mesh shows the visible edges of its faces. Its pieces never enter the
// drawing, so converting model space again (as each viewport does) gives the same.
TEST_F(Geometry, PolyfaceMeshEdgesDoNotPileUp) {
  OdDbPolyFaceMeshPtr mesh = OdDbPolyFaceMesh::createObject();
  add(mesh);
  for (auto p :
       {OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0), OdGePoint3d(4, 4, 1), OdGePoint3d(0, 4, 1)}) {
    OdDbPolyFaceMeshVertexPtr v = OdDbPolyFaceMeshVertex::createObject();
    v->setPosition(p);
    mesh->appendVertex(v.get());
  }
  // Two triangles; the shared diagonal is hidden in both.
  for (auto idx : {std::array<int, 3>{1, 2, -3}, std::array<int, 3>{3, 4, -1}}) {
    OdDbFaceRecordPtr f = OdDbFaceRecord::createObject();
    for (int k = 0; k < 3; ++k) f->setVertexAt(k, static_cast<OdInt16>(idx[k]));
    mesh->appendFaceRecord(f.get());
  }
  const size_t before = modelSpace->entityIds().size();
  convertModelSpace();
  EXPECT_EQ(storedCount(ENT_LINE), 4u);
  convertModelSpace();
  EXPECT_EQ(storedCount(ENT_LINE), 8u);
  EXPECT_EQ(modelSpace->entityIds().size(), before);
}

TEST_F(Geometry, TracesSolidsAndFaces) {
  const OdGePoint3d c[4] = {{0, 0, 0}, {5, 0, 0}, {0, 3, 0}, {5, 3, 0}};
  OdDbTracePtr trace = OdDbTrace::createObject();
  OdDbSolidPtr solid = OdDbSolid::createObject();
  for (int k = 0; k < 4; ++k) {
    trace->setPointAt(k, c[k]);
    solid->setPointAt(k, c[k]);
  }
  OdDbFacePtr face = OdDbFace::createObject();
  const OdGePoint3d f[4] = {{0, 0, 0}, {5, 0, 1}, {5, 3, 2}, {0, 3, 1}};
  for (OdUInt16 k = 0; k < 4; ++k) face->setVertexAt(k, f[k]);
  face->makeEdgeInvisibleAt(1);
  OdDbFacePtr hidden = OdDbFace::createObject();
  for (OdUInt16 k = 0; k < 4; ++k) {
    hidden->setVertexAt(k, f[k]);
    hidden->makeEdgeInvisibleAt(k);
  }
  const std::pair<OdDbEntity*, size_t> cases[] = {
      {trace.get(), 4}, {solid.get(), 4}, {face.get(), 3}, {hidden.get(), 0}};
  for (auto [entity, lines] : cases) {
    SCOPED_TRACE(entity->isA()->name().toUtf8());
    db_clear();
    ConvertEntity(entity, 0);
    EXPECT_EQ(storedCount(ENT_LINE), lines);
  }
  // A solid seen from below (as mirrored blocks hold them) has its corners in object
  // coordinates whose x runs the other way.
  db_clear();
  OdDbSolidPtr flipped = OdDbSolid::createObject();
  for (int k = 0; k < 4; ++k) flipped->setPointAt(k, c[k]);
  flipped->setNormal(-OdGeVector3d::kZAxis);
  ConvertEntity(flipped.get(), 0);
  const double mirrored[3] = {-5, 0, 0};
  EXPECT_PT_NEAR(stored(ENT_LINE).at(0).geom.line.end, mirrored, 1e-12);
  // A trace's outline goes round its corners (the drawing's corner order would cross it).
  db_clear();
  ConvertEntity(trace.get(), 0);
  const std::vector<ent> outline = stored(ENT_LINE);
  ASSERT_EQ(outline.size(), 4u);
  double perimeter = 0;
  for (const ent& l : outline) perimeter += dist3(l.geom.line.start, l.geom.line.end);
  EXPECT_NEAR(perimeter, 16.0, 1e-12);  // the 5 x 3 rectangle
  // The face's first edge, as drawn.
  db_clear();
  ConvertEntity(face.get(), 0);
  const ent first = stored(ENT_LINE).at(0);
  EXPECT_PT_NEAR(first.geom.line.start, f[0], 1e-12);
  EXPECT_PT_NEAR(first.geom.line.end, f[1], 1e-12);
}

TEST_F(Geometry, LeaderAndPoint) {
  OdDbLeaderPtr leader = OdDbLeader::createObject();
  for (auto p : {OdGePoint3d(0, 0, 0), OdGePoint3d(5, 5, 0), OdGePoint3d(9, 5, 0)})
    leader->appendVertex(p);
  add(leader);
  OdDbPointPtr point = OdDbPoint::createObject();
  point->setPosition(OdGePoint3d(7, 8, 9));
  add(point);
  convertModelSpace();
  EXPECT_EQ(storedCount(ENT_LEADER), 1u);
  const ent p = only(stored(ENT_POINT));
  EXPECT_PT_NEAR(p.geom.point.position, point->position(), 1e-12);
}

}  // namespace
