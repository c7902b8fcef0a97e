// Curve queries the import relies on: arc parameters and area, the spline of
// an ellipse, spline evaluation, colours of the index palette.
#include <gtest/gtest.h>

#include <cmath>

#include "sdk/db/OdDbAll.h"
#include "sdk/ge/OdGeNurbCurve3d.h"
#include "tests/sdk/SdkRun.h"

namespace {

using CurveTest = SdkRun;
constexpr double kPi = 3.141592653589793;

TEST_F(CurveTest, ArcParametersAreItsAnglesAndAreaIsTheSegment) {
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setRadius(2.0);
  arc->setStartAngle(kPi / 2);
  arc->setEndAngle(0.0);  // an end of 0 stays 0
  double start = 0, end = 1, area = 0;
  arc->getStartParam(start);
  arc->getEndParam(end);
  EXPECT_DOUBLE_EQ(start, kPi / 2);
  EXPECT_DOUBLE_EQ(end, 0.0);
  arc->getArea(area);
  double sweep = 1.5 * kPi;
  EXPECT_NEAR(area, 0.5 * 4.0 * (sweep - std::sin(sweep)), 1e-12);
  EXPECT_GT(area, kPi * 4.0 / 2);  // more than half the circle
  OdGePoint3d p;
  arc->getStartPoint(p);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(0, 2, 0)));
}

TEST_F(CurveTest, EllipseSplineFollowsTheEllipse) {
  OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
  ellipse->setCenter(OdGePoint3d(1, 1, 0));
  ellipse->setMajorAxis(OdGeVector3d(3, 0, 0));
  ellipse->setRadiusRatio(0.5);
  ellipse->setStartParam(0.3);
  ellipse->setEndParam(4.0);
  OdDbSplinePtr spline;
  ASSERT_EQ(ellipse->getSpline(&spline), eOk);
  double t0 = 0, t1 = 0;
  spline->getStartParam(t0);
  spline->getEndParam(t1);
  for (int k = 0; k <= 20; ++k) {
    OdGePoint3d p;
    spline->getPointAtParam(t0 + (t1 - t0) * k / 20, p);
    double u = (p.x - 1) / 3, v = (p.y - 1) / 1.5;
    EXPECT_NEAR(u * u + v * v, 1.0, 1e-9) << k;
  }
  OdGePoint3d a, b;
  spline->getStartPoint(a);
  ellipse->getStartPoint(b);
  EXPECT_TRUE(a.isEqualTo(b));

  OdDbEllipsePtr flat = OdDbEllipse::createObject();
  flat->setRadiusRatio(0.0);
  EXPECT_NE(flat->getSpline(&spline), eOk);  // degenerate: the caller falls back
}

TEST_F(CurveTest, SplineWithDamagedKnotsDoesNotEvaluate) {
  OdDbSplinePtr spline = OdDbSpline::createObject();
  OdGePoint3dArray ctrl{OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), OdGePoint3d(2, 0, 0)};
  spline->setNurbsData(2, false, false, false, ctrl, OdGeDoubleArray{0, 0, 0, 1}, OdGeDoubleArray());
  OdGePoint3d p;
  EXPECT_EQ(spline->getPointAtParam(0.5, p), eDegenerateGeometry);  // one knot short
  spline->setNurbsData(2, false, false, false, ctrl, OdGeDoubleArray{0, 0, 0, 1, 1, 1}, OdGeDoubleArray());
  ASSERT_EQ(spline->getPointAtParam(0.5, p), eOk);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(1, 0.5, 0)));
}

TEST_F(CurveTest, IndexPaletteHasTheStandardColours) {
  struct Row {
    int aci;
    OdUInt32 rgb;
  } rows[] = {{1, 0xFF0000}, {7, 0xFFFFFF}, {8, 0x808080}, {10, 0xFF0000}, {11, 0xFF7F7F},
              {30, 0xFF7F00}, {140, 0x00BFFF}, {250, 0x333333}, {255, 0xFFFFFF}};
  for (const Row& r : rows) EXPECT_EQ(OdCmColor::aciToRgb(r.aci), r.rgb) << r.aci;
  EXPECT_EQ(OdCmColor::nearestAci(0xFE0101), 1);
  OdCmColor c;
  c.setColorIndex(300);  // out of range from a damaged file: still a valid index
  EXPECT_TRUE(c.colorIndex() >= 1 && c.colorIndex() <= 255);
}

}  // namespace

namespace {

// A spline given by fit points alone (as other programs write them) is the cubic through
// those points, leaving the ends along the stored tangents.
TEST(SplineFitPoints, FitPointsAloneGiveTheInterpolatingCurve) {
  OdDbSplinePtr spline = OdDbSpline::createObject();
  const OdGePoint3d fit[] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 3, 0}};
  for (const OdGePoint3d& p : fit) spline->appendFitPoint(p);
  spline->setFitData(spline->fitPoints(), 3, 1e-10, OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0));
  int degree = 0;
  bool rational = true, closed = false, periodic = true;
  OdGePoint3dArray controls;
  OdGeDoubleArray knots, weights;
  double ctol = 0, ktol = 0;
  spline->getNurbsData(degree, rational, closed, periodic, controls, knots, weights, ctol, ktol);
  ASSERT_EQ(degree, 3);
  EXPECT_FALSE(rational);
  ASSERT_EQ(controls.size(), 6u);
  ASSERT_EQ(knots.size(), controls.size() + 4);
  OdGeKnotVector kv;
  for (unsigned i = 0; i < knots.size(); ++i) kv.append(knots[i]);
  const OdGeNurbCurve3d curve(3, kv, controls);
  // Through every fit point, at the knots between the clamped ends.
  for (unsigned k = 0; k < 4; ++k) {
    const OdGePoint3d at = curve.evalPoint(knots[3 + k]);
    EXPECT_NEAR(at.distanceTo(fit[k]), 0.0, 1e-9) << k;
  }
  // Leaving along the start tangent, arriving along the end tangent.
  const OdGeVector3d start = controls[1] - controls[0];
  const OdGeVector3d end = controls[5] - controls[4];
  EXPECT_NEAR(start.normal().x, 1.0, 1e-9);
  EXPECT_NEAR(end.normal().y, 1.0, 1e-9);
  double t0 = -1, t1 = -1;
  EXPECT_EQ(spline->getStartParam(t0), eOk);
  EXPECT_EQ(spline->getEndParam(t1), eOk);
  EXPECT_DOUBLE_EQ(t0, knots[3]);
  EXPECT_DOUBLE_EQ(t1, knots[controls.size()]);
}

}  // namespace
