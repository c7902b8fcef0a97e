/*
 * Checks the matrices that carry model points onto paper through a viewport, the table that holds
 * them and the plain coordinate copies. Expected positions come from expectedPaper, which works
 * from the view's parameters without building a matrix. A matrix is made from the parameters,
 * added to the table for an index, and that index is handed to set_viewport_xform before points or
 * arcs are sent through. The table, the viewport mode and the unit scale are global state that
 * outlives a single call.
 */
#include "HostFixture.h"
#include "import/host/CoordConversion.h"
#include "import/host/PrimitiveBuilders.h"
#include "import/host/ViewMatrices.h"
#include "sdk/rx/OdError.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Equal heights make the scale 1. The view centre (3, 4) is counted from the target (10, 20), so
// the model point (13, 24) appears at the viewport's centre (100, 50). Tests change single fields
// from this start.
ViewportViewParams topView() {
  ViewportViewParams v;
  v.viewDirection = OdGeVector3d(0, 0, 1);
  v.viewCenter = OdGePoint2d(3, 4);
  v.viewTarget = OdGePoint3d(10, 20, 0);
  v.centerPoint = OdGePoint3d(100, 50, 0);
  v.viewHeight = 8;
  v.height = 8;
  v.width = 12;
  return v;
}

// TransformPoint works in place, so it is given a local copy.
void apply(const OdGeMatrix3d& m, double x, double y, double z, double out[3]) {
  double p[3] = {x, y, z};
  TransformPoint(p, m);
  for (int i = 0; i < 3; ++i) out[i] = p[i];
}

// Where a model point must land on paper, worked out from the view's definition: turn
// by the twist about the target, take it relative to the target and view centre in the
// view's axes, scale by height / view height about the viewport's centre.
void expectedPaper(const ViewportViewParams& v, double sign, const double p[3], double out[3]) {
  const double c = std::cos(v.twistAngle), s = std::sin(v.twistAngle);
  const double dx = p[0] - v.viewTarget.x, dy = p[1] - v.viewTarget.y;
  const double rx = dx * c - dy * s, ry = dx * s + dy * c;
  const double k = v.height / v.viewHeight;
  // Only x takes the sign, and it does so after the twist but before the view centre is
  // subtracted. For (13, 24) in the top view, rx - 3 and ry - 4 are both 0, which leaves (100,
  // 50).
  out[0] = v.centerPoint.x + k * (sign * rx - v.viewCenter.x);
  out[1] = v.centerPoint.y + k * (ry - v.viewCenter.y);
}

class ViewMatrices : public HostFixture {};

TEST_F(ViewMatrices, ModelToPaper) {
  // View heights of 16 and 4 against a height of 8 give scales of 0.5 and 2. The direction of
  // length 2.5 must act like one of length 1, since the expected position uses only its sign.
  struct Case {
    double dirZ, viewHeight, twist;
    double sign;  // -1: looking up from below shows model space mirrored
  } cases[] = {{1, 8, 0, 1}, {-1, 8, 0, -1}, {1, 16, 0, 1}, {1, 8, kPi / 2, 1}, {2.5, 4, 0.3, 1}};
  // The first point is the target and the second the view centre; the other two are off both, so a
  // wrong turn or mirror shows.
  const double points[][3] = {{10, 20, 0}, {13, 24, 0}, {14.5, 21, 0}, {-7, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dirZ * 100 + c.twist);
    ViewportViewParams v = topView();
    v.viewDirection = OdGeVector3d(0, 0, c.dirZ);
    v.viewHeight = c.viewHeight;
    v.twistAngle = c.twist;
    OdGeMatrix3d m;
    ViewportMatrixFromParams(v, m);
    for (const auto& p : points) {
      double got[3], want[3];
      apply(m, p[0], p[1], p[2], got);
      expectedPaper(v, c.sign, p, want);
      EXPECT_NEAR(got[0], want[0], 1e-9);
      EXPECT_NEAR(got[1], want[1], 1e-9);
    }
  }
  // Straight down at equal heights: the view centre lands on the viewport's centre.
  OdGeMatrix3d m;
  ViewportMatrixFromParams(topView(), m);
  double got[3];
  apply(m, 13, 24, 0, got);
  EXPECT_NEAR(got[0], 100, 1e-12);
  EXPECT_NEAR(got[1], 50, 1e-12);
}

TEST_F(ViewMatrices, DegenerateViews) {
  ViewportViewParams v = topView();
  OdGeMatrix3d parallel, lensless;
  ViewportMatrixFromParams(v, parallel);
  // Perspective with a lens length of 0 has to give the same matrix as the parallel view, entry by
  // entry.
  v.perspectiveOn = true;
  v.lensLength = 0;  // no focal point: shown in parallel
  ViewportMatrixFromParams(v, lensless);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_TRUE(std::isfinite(lensless[r][c]));
      EXPECT_NEAR(lensless[r][c], parallel[r][c], 1e-12);
    }
  // The scale divides by the view height, so zero must raise an error instead of yielding an
  // infinite matrix.
  v.viewHeight = 0;
  OdGeMatrix3d none;
  EXPECT_THROW(ViewportMatrixFromParams(v, none), OdError);
}

TEST_F(ViewMatrices, TableAndViewportMode) {
  // The table may already hold entries, so indices are compared with its size at the start.
  const size_t before = viewMatrices.size();
  OdGeMatrix3d m;
  ViewportViewParams v = topView();
  v.viewHeight = 16;
  ViewportMatrixFromParams(v, m);
  const int index = AddViewMatrix(m);
  EXPECT_EQ(index, int(before));
  EXPECT_EQ(AddViewMatrix(OdGeMatrix3d()), index + 1);
  OdGeMatrix3d back;
  GetViewMatrix(index, back);
  EXPECT_TRUE(back.isEqualTo(m, OdGeTol(0, 0)));
  // An index one past the end yields the identity. The matrix still held m from the call before,
  // so this also shows that it is overwritten.
  GetViewMatrix(int(viewMatrices.size()), back);
  EXPECT_TRUE(back.isEqualTo(OdGeMatrix3d()));

  double len = 3;
  // A length takes only the view's scale: 8 / 16 · 3 = 1.5.
  ScaleByView(&len, index);
  EXPECT_NEAR(len, 1.5, 1e-12);

  // Through the viewport, after the block transforms; paper is flat.
  set_viewport_xform(index, 0.5, 0.5, 0.5, 0);
  const double base[3] = {0, 0, 0}, z[3] = {0, 0, 1}, at[3] = {1, 0, 7};
  ASSERT_EQ(push_insert_xform(base, z, at, 1, 1, 1, 0, 0), 1);
  // The insert comes first and moves (12, 24, 3) by (1, 0, 7) to (13, 24, 10). The view then maps
  // that to paper, where z becomes 0.
  double p[3] = {12, 24, 3};
  xform_point(p);
  const double model[3] = {13, 24, 10};
  double want[3];
  expectedPaper(v, 1, model, want);
  EXPECT_NEAR(p[0], want[0], 1e-9);
  EXPECT_NEAR(p[1], want[1], 1e-9);
  EXPECT_EQ(p[2], 0.0);
}

TEST_F(ViewMatrices, ArcsThroughATwistedViewport) {
  ViewportViewParams v = topView();
  v.twistAngle = 0.4;
  OdGeMatrix3d m;
  ViewportMatrixFromParams(v, m);
  set_viewport_xform(AddViewMatrix(m), 1, 1, 1, 0);
  const double c[3] = {12, 22, 0}, n[3] = {0, 0, 1};
  // The arc starts at 0.5 and sweeps 1.0, so it ends at 1.5. A twist does not mirror, so start and
  // end keep their roles on paper.
  import_arc(1, c, 2, n, 0.5, 1.0, 0);
  const auto arcs = stored(ENT_ARC);
  ASSERT_EQ(arcs.size(), 1u);
  const double s[3] = {c[0] + 2 * std::cos(0.5), c[1] + 2 * std::sin(0.5), 0};
  const double e[3] = {c[0] + 2 * std::cos(1.5), c[1] + 2 * std::sin(1.5), 0};
  double ws[3] = {0, 0, 0}, we[3] = {0, 0, 0};
  expectedPaper(v, 1, s, ws);
  expectedPaper(v, 1, e, we);
  EXPECT_PT_NEAR(arcs[0].geom.arc.startPoint, ws, 1e-9);
  EXPECT_PT_NEAR(arcs[0].geom.arc.endPoint, we, 1e-9);
}

// Runs without the fixture, so it must put the global unit scale back itself. Its checks are all
// EXPECT, which lets the last lines run even after a failure.
TEST(CoordConversion, Copies) {
  double p[3];
  ToHostPoint2d(OdGePoint2d(1.5, -2), p);
  EXPECT_EQ(p[2], 0.0);
  unitScale = 25.4;
  unitScaleOn = 1;
  ToHostPoint(OdGePoint3d(1, 2, 3), p);
  EXPECT_DOUBLE_EQ(p[2], 76.2);
  ToHostVector(OdGeVector3d(1, 2, 3), p);  // directions are never scaled
  EXPECT_DOUBLE_EQ(p[2], 3);
  // The factor is still 25.4 here; switching the flag off is enough to stop the scaling.
  unitScaleOn = 0;
  ToHostPoint(OdGePoint3d(1, 2, 3), p);
  EXPECT_DOUBLE_EQ(p[2], 3);
  unitScale = 1.0;
}

}  // namespace
