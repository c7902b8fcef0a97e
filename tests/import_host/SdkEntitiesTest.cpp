// The builders' entry points that read drawing-SDK entities.

#include "HostFixture.h"
#include "import/host/NurbsBuilders.h"
#include "import/host/ViewMatrices.h"
#include "sdk/db/OdDbSpline.h"
#include "sdk/db/OdDbViewport.h"
#include "sdk/ge/OdGeNurbCurve3d.h"

namespace {

class SdkEntities : public HostFixture {};

// Always makes a cubic. Empty weights make the curve non-rational, and the counts are passed on
// unchecked so that a test can hand over data that does not fit together.
OdSmartPtr<OdDbSpline> makeSpline(const double (*pts)[3], int n, const std::vector<double>& knots,
                                  const std::vector<double>& weights) {
  OdSmartPtr<OdDbSpline> s = OdDbSpline::createObject();
  OdGePoint3dArray cps;
  for (int i = 0; i < n; ++i) cps.append(OdGePoint3d(pts[i][0], pts[i][1], pts[i][2]));
  OdGeDoubleArray k, w;
  for (double v : knots) k.append(v);
  for (double v : weights) w.append(v);
  s->setNurbsData(3, !weights.empty(), false, false, cps, k, w);
  return s;
}

TEST_F(SdkEntities, SplineStoredAsItsNurbs) {
  // Five points of degree 3 need 5 + 3 + 1 = 9 knots. The end knots repeat four times, so the
  // curve runs from parameter 0 to 5 with one inner knot at 2. The z of 1e39 is the value that
  // must be replaced.
  const double pts[5][3] = {{0, 0, 0}, {1, 3, 0}, {4, 4, 1e39}, {6, 1, 0}, {8, 0, 2}};
  const std::vector<double> knots = {0, 0, 0, 0, 2, 5, 5, 5, 5};
  const std::vector<double> weights = {1, 2, 0.5, 1, 1};
  ConvertSpline(makeSpline(pts, 5, knots, weights));
  const auto curves = stored(ENT_NURBS);
  ASSERT_EQ(curves.size(), 1u);
  const nb_type& nb = curves[0].geom.nurbs;
  EXPECT_EQ(nb.pointCount, 5);
  EXPECT_EQ(nb.knotCount, 9);
  EXPECT_EQ(nb.t1, 0.0);
  EXPECT_EQ(nb.t2, 5.0);
  EXPECT_EQ(curves[0].flags & ENT_FLAG_BLANKED, 0);
  // The far z became 0; the stored curve is the drawing's with that point.
  OdGePoint3dArray cps;
  for (const auto& p : pts) cps.append(OdGePoint3d(p[0], p[1], p[2] > 1e38 ? 0 : p[2]));
  OdGeDoubleArray w;
  for (double v : weights) w.append(v);
  const OdGeNurbCurve3d curve(3, OdGeKnotVector(9, knots.data()), cps, w);
  // Samples both ends, the inner knot and a point inside each of the two spans, so a wrong knot,
  // weight or point would move at least one of them.
  for (double t : {0.0, 0.7, 2.0, 3.3, 5.0}) {
    double p[3];
    ASSERT_TRUE(eval_curve(&curves[0], 0, t, p, nullptr));
    const OdGePoint3d q = curve.evalPoint(t);
    const double want[3] = {q.x, q.y, q.z};
    EXPECT_PT_NEAR(p, want, 1e-9 * 10);
  }
}

TEST_F(SdkEntities, SplineWithoutDataStoresNothing) {
  // A newly created spline has no curve data, and converting it must return without storing
  // anything.
  ConvertSpline(OdDbSpline::createObject());
  const double pts[2][3] = {{0, 0, 0}, {1, 1, 0}};
  // Two points of degree 3 would need six knots, and only four are given.
  ConvertSpline(makeSpline(pts, 2, {0, 0, 1, 1}, {}));  // too few knots for degree 3
  EXPECT_TRUE(stored().empty());
}

TEST_F(SdkEntities, ViewportMatrixFromTheViewport) {
  OdSmartPtr<OdDbViewport> vp = OdDbViewport::createObject();
  vp->setCenterPoint(OdGePoint3d(50, 40, 0));
  vp->setWidth(60);
  vp->setHeight(40);
  vp->setViewCenter(OdGePoint2d(0, 0));
  vp->setViewHeight(80);
  vp->setViewTarget(OdGePoint3d(5, 5, 0));
  vp->setViewDirection(OdGeVector3d(0, 0, 1));
  OdGeMatrix3d m;
  // The scale is height over view height, 40 / 80 = 0.5. The view centre is zero and so adds no
  // shift.
  GetViewportMatrix(vp, m);
  OdGePoint3d p(9, 7, 0);
  p.transformBy(m);
  EXPECT_NEAR(p.x, 52, 1e-12);  // (4, 2) from the target, halved, about the centre
  EXPECT_NEAR(p.y, 41, 1e-12);
}

}  // namespace
