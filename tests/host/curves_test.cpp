/*
 * Checks how curves are evaluated and where they start and end: NURBS, arcs seen in axis views,
 * and splines given by power coefficients. The NURBS tests share one helper that allocates and
 * fills a full unit circle, which they then evaluate, spoil or trim and store. Expected values
 * come from plain geometry, such as distance from the origin, or from hand-computed coordinates.
 * The test that stores its curve clears the global database before and after itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/Curves.h"
#include "host/EntityDb.h"
#include "host/Globals.h"

namespace {

// Full unit circle as a rational quadratic of nine points, built the way the import
// builds ellipses: Cartesian (w, x, y, z), then the host's stored form.
nb_type unit_circle() {
  nb_type nb{};
  nb.degree = 2;
  nb.dimension = 4;
  nb.pointCount = 9;
  // The knot count has to be point count plus degree plus one: 9 + 2 + 1 = 12. The counts are set
  // before the allocation because the struct is all it has to size the arrays from.
  nb.knotCount = 12;
  nb.t1 = 0;
  nb.t2 = 4;
  EXPECT_EQ(alloc_nurbs_data_ptr(&nb, 0), 1);
  // The doubled inner knots split the range into four spans of one quarter turn each, so t = 1 is
  // (0, 1) and t = 2 is (-1, 0).
  const double knots[12] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
  const double w = std::sqrt(0.5);
  const double pts[9][4] = {{1, 1, 0, 0},  {w, 1, 1, 0},   {1, 0, 1, 0},  {w, -1, 1, 0}, {1, -1, 0, 0},
                            {w, -1, -1, 0}, {1, 0, -1, 0}, {w, 1, -1, 0}, {1, 1, 0, 0}};
  for (int i = 0; i < 12; ++i) nb.knots[i] = knots[i];
  for (int i = 0; i < 9; ++i)
    for (int k = 0; k < 4; ++k) nb.points[i * 4 + k] = pts[i][k];
  // Multiplies x, y and z by the weight, so it must run once, after the points are filled in; a
  // second run would apply the weights twice.
  nbrat_3d_to_4d(&nb);
  return nb;
}

TEST(Nurbs, RationalCircleEvaluatesOnTheCircleWithItsTangent) {
  nb_type nb = unit_circle();
  EXPECT_NEAR(nb.points[1 * 4 + 1], std::sqrt(0.5), 1e-15); // w*x in the stored form
  for (double t : {0.0, 0.3, 1.0, 1.5, 2.7, 3.99, 4.0}) {
    SCOPED_TRACE(t);
    double out[2][3];
    // The third argument is 1 to get the derivative in out[1] as well as the position in out[0];
    // the calls that pass 0 read only the position.
    ASSERT_EQ(eval_nurbs(&nb, 1, 1, t, out, 0), 1);
    EXPECT_NEAR(std::hypot(out[0][0], out[0][1]), 1.0, 1e-12);
    // The derivative is tangent and matches a finite difference.
    EXPECT_NEAR(out[0][0] * out[1][0] + out[0][1] * out[1][1], 0.0, 1e-9);
    double h = 1e-6, a[2][3], b[2][3];
    // Clamping keeps both samples inside the curve's range, so at t = 0 and t = 4 the difference
    // is one-sided, and dividing by ta - tb still gives the right slope.
    double ta = std::min(t + h, 4.0), tb = std::max(t - h, 0.0);
    eval_nurbs(&nb, 1, 0, ta, a, 0);
    eval_nurbs(&nb, 1, 0, tb, b, 0);
    // A difference taken across a knot would mix two spans, so t = 1 is skipped. At t = 4 the
    // floors differ as well, 4 against 3, but both samples lie in the last span, hence the
    // exception.
    if (std::floor(ta) == std::floor(tb) || t == 4.0) {
      for (int k = 0; k < 2; ++k) EXPECT_NEAR((a[0][k] - b[0][k]) / (ta - tb), out[1][k], 1e-5);
    }
  }
  double out[2][3];
  eval_nurbs(&nb, 1, 0, 1.0, out, 0);
  EXPECT_NEAR(out[0][0], 0.0, 1e-12);
  EXPECT_NEAR(out[0][1], 1.0, 1e-12);
}

TEST(Nurbs, InconsistentDataIsNotEvaluated) {
  nb_type nb = unit_circle();
  double out[2][3];
  nb.knotCount = 11;
  EXPECT_EQ(eval_nurbs(&nb, 1, 1, 0.5, out, 0), 0);
  // With the count put right again, the null points are the only reason left for the next refusal.
  nb.knotCount = 12;
  nb.points = nullptr;
  EXPECT_EQ(eval_nurbs(&nb, 1, 1, 0.5, out, 0), 0);
}

TEST(Nurbs, StoredCurveEndPointsAndTrimmedRange) {
  db_clear();
  nb_type nb = unit_circle();
  // The knots still run from 0 to 4; the end points must follow t1 and t2, not the ends of the
  // knot array.
  nb.t1 = 1;
  nb.t2 = 2;
  db_list_ent_type* h = nullptr;
  put_nurbs_in_db(&nb, 1, 1, &main_attrib, 0, &h);
  ASSERT_NE(h, nullptr);
  ent e{};
  ASSERT_EQ(get_ent_from_eptr(h, &e), 0);
  double s[3], f[3];
  ASSERT_EQ(curve_endpoints(&e, s, f), 1);
  EXPECT_NEAR(s[1], 1.0, 1e-12); // (0, 1) at t = 1
  EXPECT_NEAR(f[0], -1.0, 1e-12); // (-1, 0) at t = 2
  db_clear();
}

TEST(Curves, ReverseGroups) {
  double d[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Whole groups of three change places while the order inside each group stays, as reversing a
  // list of points requires.
  reverse_real_array(3, 3, d);
  const double want[] = {7, 8, 9, 4, 5, 6, 1, 2, 3};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(d[i], want[i]);
}

TEST(Curves, ArcEndPointsInAxisViews) {
  struct Row {
    short view;
    double sx, sy, sz;
  } rows[] = {{1, 3, 2, 5}, {4, -3, 2, -5}, {2, 3, -5, 2}, {5, 5, 3, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.view);
    a_3d a{};
    a.centre[0] = 1;
    a.centre[1] = 2;
    a.centre[2] = 5;
    a.radius = 2;
    a.startAngle = 0;
    a.sweep = M_PI / 2;
    a.view = r.view;
    arc_ep_3d(&a, a.startPoint, a.endPoint); // outputs may be the record's own fields
    EXPECT_NEAR(a.startPoint[0], r.sx, 1e-12);
    EXPECT_NEAR(a.startPoint[1], r.sy, 1e-12);
    EXPECT_NEAR(a.startPoint[2], r.sz, 1e-12);
  }
}

TEST(Curves, SplineSegmentsEvaluateByPowerCoefficients) {
  ::spline s{};
  s.segmentCount = 2;
  s.order = 2; // straight segments
  s.t2 = 2;
  ASSERT_EQ(alloc_spline_data_ptr(&s, 0), 1);
  // Segment 0: (0,0,0) -> (1,0,0); segment 1: (1,0,0) -> (1,2,0).
  const double c[2][3][2] = {{{0, 1}, {0, 0}, {0, 0}}, {{1, 0}, {0, 2}, {0, 0}}};
  for (int g = 0; g < 2; ++g)
    for (int a = 0; a < 3; ++a)
      for (int k = 0; k < 2; ++k) s.data[(g * 3 + a) * 2 + k] = c[g][a][k];
  ent e{};
  e.type = ENT_SPLINE;
  e.geom.spline = s;
  double p[3], d[3];
  // t = 1.5 is halfway through segment 1, so y = 0 + 2 * 0.5 = 1 with slope 2. The parameter
  // within a segment starts again from 0.
  ASSERT_EQ(eval_curve(&e, 1, 1.5, p, d), 1);
  EXPECT_DOUBLE_EQ(p[1], 1.0);
  EXPECT_DOUBLE_EQ(d[1], 2.0);
  double st[3], en[3];
  ASSERT_EQ(curve_endpoints(&e, st, en), 1);
  EXPECT_DOUBLE_EQ(en[0], 1.0);
  EXPECT_DOUBLE_EQ(en[1], 2.0);
}

} // namespace
