/*
 * Checks NURBS curves and circular and elliptical arcs against closed formulas, hand-computed
 * points, difference quotients and dense sampling. Curves are built from degree, knots, control
 * points and optional weights, from an arc, or from fit points, and are then read back through
 * evalPoint. Given a count, evalPoint returns the position and fills an array with derivatives,
 * the first at index 0 and the second at index 1. For converted arcs the arc's own evalPoint is
 * the reference, which works because spline and arc share one parameter range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "sdk/ge/OdGeCircArc3d.h"
#include "sdk/ge/OdGeEllipArc3d.h"
#include "sdk/ge/OdGeNurbCurve3d.h"
#include "sdk/rx/OdError.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Builds the unit circle's first quadrant as one rational quadratic. The middle control point
// (1,1) is where the end tangents meet, and its weight must be the cosine of half the sweep, cos
// 45° = sqrt(0.5); another weight would give a different conic. Three points of degree 2 need 3 +
// 2 + 1 = 6 knots.
OdGeNurbCurve3d quarterCircle() {
  const double knots[] = {0, 0, 0, 1, 1, 1};
  OdGePoint3dArray pts{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  OdGeDoubleArray w{1.0, std::sqrt(0.5), 1.0};
  return OdGeNurbCurve3d(2, OdGeKnotVector(6, knots), pts, w);
}

TEST(GeNurbs, RationalQuarterCircleLiesOnTheCircle) {
  OdGeNurbCurve3d c = quarterCircle();
  EXPECT_TRUE(c.isRational());
  EXPECT_DOUBLE_EQ(c.startParam(), 0.0);
  EXPECT_DOUBLE_EQ(c.endParam(), 1.0);
  for (int i = 0; i <= 100; ++i) {
    OdGePoint3d p = c.evalPoint(i / 100.0);
    EXPECT_NEAR(p.asVector().length(), 1.0, 1e-12) << i;
    // Being at distance 1 would also hold elsewhere on the circle; the sign checks keep the curve
    // in the first quadrant, with room for rounding at the ends.
    EXPECT_GE(p.x, -1e-15);
    EXPECT_GE(p.y, -1e-15);
  }
  // By hand: the basis values are 1/4, 1/2, 1/4, so x = (0.25 + 0.5*0.7071) / (0.5 + 0.5*0.7071) =
  // 0.7071.
  OdGePoint3d mid = c.evalPoint(0.5);
  EXPECT_NEAR(mid.x, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(mid.y, std::sqrt(0.5), 1e-12);
  // C'(0) = degree * (w1 / w0) * (P1 - P0) / (knot span).
  OdGeVector3dArray d;
  c.evalPoint(0.0, 2, d);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NEAR(d[0].x, 0.0, 1e-12);
  EXPECT_NEAR(d[0].y, 2.0 * std::sqrt(0.5), 1e-12);
}

TEST(GeNurbs, CubicBSplineMatchesDeBoorByHand) {
  // Knots 0,0,0,0,1,2,2,2,2: at u = 1 the de Boor triangle gives P1/4 + P2/2 + P3/4.
  const double knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
  OdGePoint3dArray pts{{0, 0, 0}, {1, 2, 0}, {2, -1, 3}, {4, 1, 0}, {5, 0, 0}};
  OdGeNurbCurve3d c(3, OdGeKnotVector(9, knots), pts);
  // x = 1/4 + 2/2 + 4/4 = 2.25, y = 2/4 - 1/2 + 1/4 = 0.25, z = 3/2.
  OdGePoint3d p = c.evalPoint(1.0);
  EXPECT_NEAR(p.x, 2.25, 1e-14);
  EXPECT_NEAR(p.y, 0.25, 1e-14);
  EXPECT_NEAR(p.z, 1.5, 1e-14);
  // Clamped ends interpolate the end points; outside parameters are clamped.
  EXPECT_TRUE(c.startPoint().isEqualTo(pts[0]));
  EXPECT_TRUE(c.endPoint().isEqualTo(pts[4]));
  EXPECT_TRUE(c.evalPoint(7.0).isEqualTo(pts[4]));
  EXPECT_FALSE(c.isClosed());
}

TEST(GeNurbs, DerivativesAgreeWithDifferenceQuotients) {
  const double knots[] = {0, 0, 0, 0, 0.7, 1.5, 3, 3, 3, 3};
  OdGePoint3dArray pts{{0, 0, 0}, {1, 3, 1}, {2, -1, 0}, {4, 2, -2}, {5, 5, 1}, {7, 0, 0}};
  OdGeDoubleArray w{1.0, 0.5, 2.0, 1.5, 0.8, 1.0};
  OdGeNurbCurve3d c(3, OdGeKnotVector(10, knots), pts, w);
  // The step is a compromise: a larger one adds truncation error, a smaller one lets rounding take
  // over. The second quotient divides by h*h = 1e-10, which magnifies rounding far more, hence its
  // looser bound of 1e-3 against 1e-6.
  const double h = 1e-5;
  // These parameters reach all three knot spans and stay further than h from the inner knots 0.7
  // and 1.5, so no quotient mixes two pieces of the curve.
  for (double u : {0.2, 1.0, 2.2, 2.9}) {
    OdGeVector3dArray d;
    c.evalPoint(u, 2, d);
    OdGeVector3d d1 = (c.evalPoint(u + h) - c.evalPoint(u - h)) / (2 * h);
    OdGeVector3d d2 =
        ((c.evalPoint(u + h) - c.evalPoint(u)) - (c.evalPoint(u) - c.evalPoint(u - h))) / (h * h);
    // The added 1 turns the bound into an absolute one where the derivative is short, and leaves
    // it relative where it is long.
    EXPECT_LT((d[0] - d1).length(), 1e-6 * (1 + d1.length())) << u;
    EXPECT_LT((d[1] - d2).length(), 1e-3 * (1 + d2.length())) << u;
  }
}

// Apart from the first case, the knot count equals points + degree + 1, so a case is refused for
// the fault it names and not for its length. The first has 5 knots where three points of degree 2
// need 6.
TEST(GeNurbs, InconsistentDefinitionsAreRejected) {
  const OdGePoint3dArray three{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  struct Case {
    const char* what;
    int degree;
    std::vector<double> knots;
    OdGePoint3dArray points;
    OdGeDoubleArray weights;
  } cases[] = {
      {"knot count", 2, {0, 0, 0, 1, 1}, three, {}},
      {"decreasing knots", 2, {0, 0, 1, 0, 1, 1}, three, {}},
      {"empty domain", 2, {0, 0, 0, 0, 0, 0}, three, {}},
      {"degree zero", 0, {0, 1, 2, 3}, three, {}},
      {"too few points", 3, {0, 0, 0, 0, 1, 1, 1}, three, {}},
      {"zero weight", 2, {0, 0, 0, 1, 1, 1}, three, {1, 0, 1}},
      {"weight count", 2, {0, 0, 0, 1, 1, 1}, three, {1, 1}},
      {"nan knot", 2, {0, 0, 0, NAN, 1, 1}, three, {}},
      {"infinite point", 1, {0, 0, 1, 1}, {{0, 0, 0}, {INFINITY, 0, 0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built outside the try block: the knot vector itself has to accept decreasing or NaN values,
    // and the refusal must come from the curve constructor.
    OdGeKnotVector kv(static_cast<int>(c.knots.size()), c.knots.data());
    try {
      OdGeNurbCurve3d curve(c.degree, kv, c.points, c.weights);
      // Reached only when the constructor did not throw; it records a failure and lets the
      // remaining cases run.
      ADD_FAILURE() << "accepted";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eInvalidInput);
    }
  }
  // A default curve has no control points to evaluate, and must answer the origin.
  OdGeNurbCurve3d empty;
  EXPECT_TRUE(empty.evalPoint(0.5).isEqualTo(OdGePoint3d::kOrigin));
}

TEST(GeNurbs, ReverseAndTransform) {
  OdGeNurbCurve3d c = quarterCircle();
  OdGeNurbCurve3d r = c;
  // Reversing negates the parameters, so the range 0..1 becomes -1..0 and r(-u) is the same point
  // as c(u).
  r.reverseParam();
  EXPECT_DOUBLE_EQ(r.startParam(), -1.0);
  for (double u : {0.0, 0.3, 1.0})
    EXPECT_TRUE(r.evalPoint(-u).isEqualTo(c.evalPoint(u), OdGeTol(1e-14)));

  // A projective map sends every curve point where the matrix sends it.
  OdGeMatrix3d m = OdGeMatrix3d::translation({0, 0, 5});
  m.entry[3][2] = 0.1;
  OdGeNurbCurve3d t = c;
  t.transformBy(m);
  for (double u : {0.0, 0.25, 0.6, 1.0})
    EXPECT_TRUE(t.evalPoint(u).isEqualTo(m * c.evalPoint(u), OdGeTol(1e-12)));
}

// Arcs of ellipses and circles as exact rational quadratics.
TEST(GeArcNurbs, EllipticalArcsAreExact) {
  // The axes are perpendicular unit vectors, and their plane is tilted so that x, y and z all vary
  // along the arc.
  const OdGeVector3d major = OdGeVector3d(1, 1, 1).normal();
  const OdGeVector3d minor = OdGeVector3d(1, -1, 0).normal();
  // pieces is the sweep in quarter turns, rounded up. From 1.0 to 5.9 is 4.9 / 1.571 = 3.12, so 4.
  // A start beyond the end runs through the full turn: 5.5 to 0.5 sweeps 1.283, which fits in one
  // piece.
  struct Case {
    double start, end;
    int pieces;
  } cases[] = {{0, 2 * kPi, 4}, {0, kPi / 2, 1}, {0.3, 1.2, 1}, {kPi / 4, 3 * kPi / 4, 1},
               {-1.0, 1.0, 2},  {5.5, 0.5, 1},   {1.0, 5.9, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " .. " << c.end);
    OdGeEllipArc3d arc({10, -4, 2}, major, minor, 300.0, 120.0, c.start, c.end);
    OdGeNurbCurve3d n(arc);
    EXPECT_EQ(n.degree(), 2);
    // Neighbouring quadratic pieces share their joint, so each piece adds two points to the first
    // one: four pieces give 9.
    EXPECT_EQ(n.numControlPoints(), 2 * c.pieces + 1);
    EXPECT_DOUBLE_EQ(n.startParam(), arc.startParam());
    EXPECT_DOUBLE_EQ(n.endParam(), arc.endParam());
    // Rounding grows with the coordinates, so the bound follows the radius: 3e-10 for a radius of
    // 300.
    const double tol = 1e-12 * arc.majorRadius();
    EXPECT_TRUE(n.startPoint().isEqualTo(arc.startPoint(), OdGeTol(tol)));
    EXPECT_TRUE(n.endPoint().isEqualTo(arc.endPoint(), OdGeTol(tol)));
    // At the knots spline and arc must agree at the same parameter. Between them a rational
    // quadratic runs at a different speed, so the loop below compares shape alone.
    for (int k = 0; k < n.numKnots(); ++k)
      EXPECT_TRUE(n.evalPoint(n.knotAt(k)).isEqualTo(arc.evalPoint(n.knotAt(k)), OdGeTol(tol)));
    for (int i = 0; i <= 200; ++i) {
      const double u = n.startParam() + (n.endParam() - n.startParam()) * i / 200.0;
      OdGePoint3d p = n.evalPoint(u);
      // paramOf finds where on the arc the spline point belongs; evaluating there gives its
      // distance from the arc, whatever the spline's speed.
      const double t = arc.paramOf(p);
      // A point could lie on the full ellipse and still be past the arc's end; this catches it.
      EXPECT_LE(t, arc.endParam() + 1e-12);
      EXPECT_LT(p.distanceTo(arc.evalPoint(t)), tol) << u;
    }
  }
}

TEST(GeArcNurbs, FullCircleHasNineControlPoints) {
  OdGeCircArc3d circle({1, 2, 3}, OdGeVector3d::kZAxis, 5.0);
  OdGeNurbCurve3d n(circle);
  EXPECT_EQ(n.numControlPoints(), 9);
  // Nine points of degree 2 need 9 + 2 + 1 = 12 knots.
  EXPECT_EQ(n.numKnots(), 12);
  EXPECT_TRUE(n.isClosed());
  for (int i = 0; i <= 64; ++i)
    EXPECT_NEAR(n.evalPoint(2 * kPi * i / 64).distanceTo({1, 2, 3}), 5.0, 1e-12);
}

// The segment lies between arc and chord: r*r/2 * (sweep - sin(sweep)). A half turn gives 3.125 *
// pi = 9.82, half the disc. Beyond that the sine is negative, so the triangle at the center is
// added instead of taken away.
TEST(GeArc, SegmentAreaFollowsFormula) {
  const double r = 2.5;
  struct Case {
    double start, end, sweep;
  } cases[] = {{0, 0.3, 0.3},
               {0, kPi / 2, kPi / 2},
               {1, 1 + kPi, kPi},
               {0, 1.5 * kPi, 1.5 * kPi},
               {5.5, 0.5, 0.5 + 2 * kPi - 5.5},
               {0, 2 * kPi, 2 * kPi}};
  for (const Case& c : cases) {
    OdGeCircArc3d arc(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, r, c.start,
                      c.end);
    EXPECT_NEAR(arc.sweep(), c.sweep, 1e-14);
    EXPECT_NEAR(arc.segmentArea(), r * r / 2 * (c.sweep - std::sin(c.sweep)), 1e-12) << c.start;
  }
  // The closed arc is the disc; a sweep beyond a half turn holds more than half of it.
  OdGeCircArc3d full(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, r);
  EXPECT_TRUE(full.isClosed());
  EXPECT_NEAR(full.segmentArea(), kPi * r * r, 1e-12);
  OdGeEllipArc3d ell(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 4, 1, 0,
                     kPi);
  // Half of an ellipse with radii 4 and 1: pi * 4 * 1 / 2.
  EXPECT_NEAR(ell.segmentArea(), 2 * kPi, 1e-12);
}

TEST(GeArc, StartEndAndAngleConversions) {
  OdGeCircArc3d arc({1, 1, 0}, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2, kPi / 2, kPi);
  // From the center (1,1) with radius 2, a quarter turn leads to (1,3) and a half turn to (-1,1).
  EXPECT_TRUE(arc.startPoint().isEqualTo({1, 3, 0}));
  EXPECT_TRUE(arc.endPoint().isEqualTo({-1, 1, 0}));
  EXPECT_FALSE(arc.isClosed());
  // Clockwise seen from -Z: the reference direction is the arbitrary-axis x (-1, 0, 0).
  OdGeCircArc3d flipped(OdGePoint3d::kOrigin, -OdGeVector3d::kZAxis, 1.0);
  EXPECT_TRUE(flipped.evalPoint(0).isEqualTo({-1, 0, 0}));
  // The second axis is normal x reference: (0,0,-1) x (-1,0,0) = (0,1,0).
  EXPECT_TRUE(flipped.evalPoint(kPi / 2).isEqualTo({0, 1, 0}));

  OdGeEllipArc3d e(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 2, 1);
  // On an ellipse with radii 2 and 1 the parameter is not the angle: the point is (2 cos t, sin
  // t), so tan(angle) = tan(t) / 2 and angle 0.4 belongs to t = 0.702. The angles reach all four
  // quadrants, where a bare arctangent would lose a half turn.
  for (double angle : {0.0, 0.4, kPi / 2, 2.0, 4.0, 6.0}) {
    const double t = e.paramFromAngle(angle);
    OdGeVector3d d = e.evalPoint(t).asVector();
    // atan2 answers between -pi and pi; negative results get a full turn added to match the input,
    // as 4.0 comes back as -2.283.
    EXPECT_NEAR(std::atan2(d.y, d.x) < 0 ? std::atan2(d.y, d.x) + 2 * kPi : std::atan2(d.y, d.x),
                angle, 1e-12);
    EXPECT_NEAR(e.angleFromParam(t), angle, 1e-12);
  }
}

// isEqualTo tells no more than true or false, so the actual corner is printed on failure.
void expectBox(const OdGeExtents3d& e, const OdGePoint3d& lo, const OdGePoint3d& hi, double tol) {
  EXPECT_TRUE(e.minPoint().isEqualTo(lo, OdGeTol(tol)))
      << e.minPoint().x << " " << e.minPoint().y << " " << e.minPoint().z;
  EXPECT_TRUE(e.maxPoint().isEqualTo(hi, OdGeTol(tol)))
      << e.maxPoint().x << " " << e.maxPoint().y << " " << e.maxPoint().z;
}

TEST(GeExtents, ArcsAndCircles) {
  const double s = std::sqrt(0.5);
  // Reused without a reset, so getGeomExtents must replace the box. If it merely grew it, the
  // second check would still find the 4 of the first circle.
  OdGeExtents3d e;
  OdGeCircArc3d({1, 2, 3}, OdGeVector3d::kZAxis, 2.0).getGeomExtents(e);
  expectBox(e, {-1, 0, 3}, {3, 4, 3}, 1e-12);
  OdGeCircArc3d(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1, 0, kPi / 2)
      .getGeomExtents(e);
  expectBox(e, {0, 0, 0}, {1, 1, 0}, 1e-12);
  OdGeCircArc3d(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1, kPi / 4,
                3 * kPi / 4)
      .getGeomExtents(e);
  // Both ends lie at y = 0.707; the top at 90 degrees, inside the sweep, lifts the box to 1.
  expectBox(e, {-s, s, 0}, {s, 1, 0}, 1e-12);
  // Across the start of the reference direction.
  OdGeCircArc3d(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1, 5.5, 0.5)
      .getGeomExtents(e);
  // The largest x, 1, is reached at angle 0 inside the sweep; the ends get no further than
  // cos(0.5) = 0.878.
  expectBox(e, {std::cos(5.5), std::sin(5.5), 0}, {1, std::sin(0.5), 0}, 1e-12);
  // A circle standing in the XZ plane.
  OdGeCircArc3d(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, 3.0).getGeomExtents(e);
  expectBox(e, {-3, 0, -3}, {3, 0, 3}, 1e-12);
}

// Dense sampling gives an inner box; the computed box must hold it and be no larger.
template <class Curve>
void expectTightAgainstSamples(const Curve& c, double tol) {
  OdGeExtents3d computed, sampled;
  c.getGeomExtents(computed);
  // Samples miss a smooth extreme by an amount that falls with the square of the step, so 20000
  // steps bring the inner box well within the 1e-6 the callers allow.
  for (int i = 0; i <= 20000; ++i)
    sampled.addPoint(c.evalPoint(c.startParam() + (c.endParam() - c.startParam()) * i / 20000.0));
  for (int k = 0; k < 3; ++k) {
    // The computed box may not cut into the sampled one on any axis, save for rounding; the checks
    // after it limit how far it may stick out.
    EXPECT_LE(computed.minPoint()[k], sampled.minPoint()[k] + 1e-15);
    EXPECT_GE(computed.maxPoint()[k], sampled.maxPoint()[k] - 1e-15);
    EXPECT_NEAR(computed.minPoint()[k], sampled.minPoint()[k], tol);
    EXPECT_NEAR(computed.maxPoint()[k], sampled.maxPoint()[k], tol);
  }
}

TEST(GeExtents, TiltedEllipseAndSplineAreTight) {
  OdGeEllipArc3d ell({1, 2, 3}, OdGeVector3d(1, 2, 0.5), OdGeVector3d(-2, 1, 3), 10, 4, 0.2, 4.0);
  expectTightAgainstSamples(ell, 1e-6);
  // The weights from 0.5 to 2 make this curve rational, so its extremes are not those of the plain
  // polynomial spline through the same control points.
  const double knots[] = {0, 0, 0, 0, 0.7, 1.5, 3, 3, 3, 3};
  OdGePoint3dArray pts{{0, 0, 0}, {1, 3, 1}, {2, -1, 0}, {4, 2, -2}, {5, 5, 1}, {7, 0, 0}};
  OdGeDoubleArray w{1.0, 0.5, 2.0, 1.5, 0.8, 1.0};
  expectTightAgainstSamples(OdGeNurbCurve3d(3, OdGeKnotVector(10, knots), pts, w), 1e-6);
}

// A spline from a real drawing: six fit points with both end tangents, and the control
// points and knots the file stores for them.
TEST(GeFitSpline, ReproducesStoredControlPoints) {
  OdGePoint3dArray fit{
      {-1160.70828949499, 1466.29959801825, 0},   {-803.2584206390579, 1216.773557430618, 0},
      {-1263.536333621469, 1021.066859620477, 0}, {-1297.812348330295, 1896.854333640411, 0},
      {-1493.675290112675, 1867.498328089189, 0}, {-1449.606128933269, 1436.943592467027, 0}};
  OdGeVector3d t0(-0.8122360233169471, -0.5833289315868635, 0),
      t1(-0.0360413721468526, -0.9993502986909906, 0);
  // The inner knots are running sums of the chord lengths between fit points: 435.93 for the
  // first, plus 500.16 for the second, gives 936.09. The end values appear four times, which
  // clamps a cubic to its end points.
  const double knots[] = {0,
                          0,
                          0,
                          0,
                          435.9284960592313,
                          936.0853402063389,
                          1812.54329403786,
                          2010.593961861958,
                          2443.398157005357,
                          2443.398157005357,
                          2443.398157005357,
                          2443.398157005357};
  // The tangents act as end derivatives at unit length: the second control point lies a third of
  // the first span, 435.93 / 3 = 145.31, from the first one along t0. The far end mirrors this
  // with the last span.
  const OdGePoint3d ctrl[] = {
      {-1160.70828949499, 1466.29959801825, 0},   {-1278.733898858219, 1381.536363400083, 0},
      {-393.9544459252916, 1231.131526494542, 0}, {-1793.156271927829, 719.5692228288901, 0},
      {-936.5505143705686, 1967.430418368798, 0}, {-1656.363244849998, 1879.620298503901, 0},
      {-1444.406509911975, 1581.117926364117, 0}, {-1449.606128933269, 1436.943592467027, 0}};
  OdGeNurbCurve3d c(fit, t0, t1);
  // Six fit points and two tangents fix 8 control points, and with degree 3 that makes 12 knots.
  // The sizes are asserted because the loops below index by them.
  ASSERT_EQ(c.numKnots(), 12);
  ASSERT_EQ(c.numControlPoints(), 8);
  // 2443.4 is the total chord length, so the bound is relative to the size of the curve, about
  // 2.4e-6.
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(c.knotAt(i), knots[i], 1e-9 * 2443.4);
  for (int i = 0; i < 8; ++i)
    EXPECT_LT(c.controlPointAt(i).distanceTo(ctrl[i]), 1e-9 * 2443.4) << i;
  EXPECT_TRUE(c.hasFitData());
}

TEST(GeFitSpline, FreeEndsAndDegenerateInput) {
  OdGePoint3dArray fit{{0, 0, 0}, {1, 2, 0}, {1, 2, 0}, {3, 3, 1}, {6, 0, 0}};
  // Both flags are off, so neither end has a tangent to follow.
  OdGeNurbCurve3d c(fit, OdGeVector3d(), OdGeVector3d(), false, false);
  EXPECT_EQ(c.numControlPoints(), 6);  // the repeated point counts once
  for (const OdGePoint3d& p : fit) {
    bool hit = false;
    // The domain of a cubic runs from knot 3 to knot numControlPoints(). Here these are knots 3 to
    // 6, one for each of the four distinct fit points.
    for (int k = 3; k <= c.numControlPoints(); ++k)
      hit = hit || c.evalPoint(c.knotAt(k)).isEqualTo(p, OdGeTol(1e-12));
    EXPECT_TRUE(hit);
  }
  OdGeVector3dArray d;
  c.evalPoint(c.startParam(), 2, d);
  // Without a tangent the end condition is a vanishing second derivative, d[1], which lets the
  // curve run out straight.
  EXPECT_LT(d[1].length(), 1e-12);
  c.evalPoint(c.endParam(), 2, d);
  EXPECT_LT(d[1].length(), 1e-12);

  // Two points give the straight segment between them; a zero tangent counts as none.
  OdGeNurbCurve3d line(OdGePoint3dArray{{0, 0, 0}, {4, 0, 0}}, OdGeVector3d(), OdGeVector3d());
  // The parameter is the distance along the chord, 0 to 4 here, so 1.0 lies a quarter of the way.
  EXPECT_TRUE(line.evalPoint(1.0).isEqualTo({1, 0, 0}, OdGeTol(1e-12)));

  // Two equal points collapse into one, which is as unusable as a single point or none; a NaN
  // coordinate is refused too.
  for (const OdGePoint3dArray& bad :
       {OdGePoint3dArray{}, OdGePoint3dArray{{1, 1, 1}}, OdGePoint3dArray{{1, 1, 1}, {1, 1, 1}},
        OdGePoint3dArray{{0, 0, 0}, {NAN, 0, 0}}})
    EXPECT_THROW(OdGeNurbCurve3d(bad, OdGeVector3d(), OdGeVector3d()), OdError);
}

}  // namespace
