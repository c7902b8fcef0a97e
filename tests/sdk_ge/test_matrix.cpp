/*
 * Checks 4x4 transforms and bounding boxes against values worked out by hand or against identities
 * such as a matrix times its inverse. Points and vectors are compared coordinate by coordinate
 * through the two expectNear overloads, whole matrices through isEqualTo. Matrices act on column
 * vectors: the factor next to the point works first, the last column holds the translation and the
 * last row the perspective part. The tests share no mutable state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "sdk/ge/OdGeExtents3d.h"
#include "sdk/ge/OdGeMatrix3d.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The tolerance is absolute, not scaled by the coordinates, so a check with more rounding in it
// has to pass a wider one.
void expectNear(const OdGePoint3d& a, const OdGePoint3d& b, double tol = 1e-12) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
void expectNear(const OdGeVector3d& a, const OdGeVector3d& b, double tol = 1e-12) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

OdGeMatrix3d perspectiveSample() {
  // A camera-like view: rotation, translation and a projective last row.
  OdGeMatrix3d m =
      OdGeMatrix3d::rotation(0.3, OdGeVector3d(1, 2, 3)) * OdGeMatrix3d::translation({5, -2, 7});
  // Set after the product, so the row works on the z of the incoming point, before rotation: w = 1
  // - z/40, which is 0.925 for z = 3.
  m.entry[3][2] = -1.0 / 40.0;
  return m;
}

TEST(GeMatrix, InverseTimesMatrixIsIdentity) {
  // Read from the right: scale about (4,4,4), rotate, then move. The factors 2, -3 and 0.5 give a
  // determinant of -3, so the inverse is also tried on a map that flips handedness.
  OdGeMatrix3d affine = OdGeMatrix3d::translation({1, 2, 3}) *
                        OdGeMatrix3d::rotation(1.1, {0, 1, 1}) *
                        OdGeMatrix3d::scaling(OdGeScale3d(2, -3, 0.5), {4, 4, 4});
  for (const OdGeMatrix3d& m : {affine, perspectiveSample()}) {
    OdGeMatrix3d inv = m.inverse();
    EXPECT_TRUE((m * inv).isEqualTo(OdGeMatrix3d::kIdentity, OdGeTol(1e-12)));
    EXPECT_TRUE((inv * m).isEqualTo(OdGeMatrix3d::kIdentity, OdGeTol(1e-12)));
  }
}

TEST(GeMatrix, SingularMatrixIsReportedNotInverted) {
  // A zero z factor flattens space onto a plane, so no inverse exists. The overload with an output
  // argument reports this by returning false, the one that returns a matrix by throwing.
  OdGeMatrix3d flat = OdGeMatrix3d::scaling(OdGeScale3d(1, 1, 0));
  OdGeMatrix3d out;
  EXPECT_FALSE(flat.inverse(out));
  EXPECT_TRUE(flat.isSingular());
  EXPECT_ANY_THROW(flat.inverse());
  // A default matrix is the identity, so clearing the four diagonal entries makes it zero
  // throughout.
  OdGeMatrix3d zero;
  zero.entry[0][0] = zero.entry[1][1] = zero.entry[2][2] = zero.entry[3][3] = 0.0;
  EXPECT_ANY_THROW(zero.inverse());
  EXPECT_FALSE(OdGeMatrix3d::kIdentity.isSingular());
}

TEST(GeMatrix, RightmostFactorAppliesFirst) {
  OdGeMatrix3d t = OdGeMatrix3d::translation({10, 0, 0});
  OdGeMatrix3d r = OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis);
  // Rotate (1,0,0) to (0,1,0), then move by 10 in x.
  expectNear((t * r) * OdGePoint3d(1, 0, 0), {10, 1, 0});
  // Move to (11,0,0), then rotate to (0,11,0).
  expectNear((r * t) * OdGePoint3d(1, 0, 0), {0, 11, 0});
  OdGeMatrix3d m = r;
  // preMultBy puts t on the left, so t acts after r; postMultBy puts it on the right. Both change
  // m in place, which is why m is set back to r in between.
  m.preMultBy(t);
  EXPECT_TRUE(m.isEqualTo(t * r));
  m = r;
  m.postMultBy(t);
  EXPECT_TRUE(m.isEqualTo(r * t));
}

TEST(GeMatrix, RotationAndScalingAboutCenter) {
  OdGePoint3d c(1, 1, 0);
  // The offset from the center, (1,0), turns to (0,1) and is added back to give (1,2). z stays 5
  // because the axis runs along Z.
  expectNear(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis, c) * OdGePoint3d(2, 1, 5),
             {1, 2, 5});
  expectNear(OdGeMatrix3d::scaling(3.0, c) * OdGePoint3d(2, 1, 0), {4, 1, 0});
  // Of 2, -5 and 3 the answer is the largest in size, with its sign dropped.
  EXPECT_DOUBLE_EQ(OdGeMatrix3d::scaling(OdGeScale3d(2, -5, 3)).scale(), 5.0);
}

TEST(GeMatrix, Mirroring) {
  // Plane x = 2: (5, 1, 1) -> (-1, 1, 1); vectors lose only their normal component's sign.
  OdGeMatrix3d m = OdGeMatrix3d::mirroring({2, 7, 7}, {3, 0, 0});
  // The normal was passed with length 3, so x = 2*2 - 5 = -1 comes out only if mirroring
  // normalises it.
  expectNear(m * OdGePoint3d(5, 1, 1), {-1, 1, 1});
  expectNear(m * OdGeVector3d(1, 2, 3), {-1, 2, 3});
  // A reflection keeps volumes but reverses handedness, hence -1 and not 1.
  EXPECT_NEAR(m.det(), -1.0, 1e-15);
  EXPECT_TRUE((m * m).isEqualTo(OdGeMatrix3d::kIdentity));
  // Slanted plane through the origin with normal (1,1,0): (1,0,0) -> (0,-1,0).
  expectNear(OdGeMatrix3d::mirroring(OdGePoint3d::kOrigin, {1, 1, 0}) * OdGePoint3d(1, 0, 0),
             {0, -1, 0});
  // With a point instead of a plane the image is 2c - p, here twice (1,2,3).
  expectNear(OdGeMatrix3d::mirroring(OdGePoint3d(1, 2, 3)) * OdGePoint3d(0, 0, 0), {2, 4, 6});
}

TEST(GeMatrix, PointsGetPerspectiveDivideVectorsDoNot) {
  OdGeMatrix3d m;
  m.entry[3][2] = -0.5;  // w = 1 - z/2
  OdGePoint3d p(2, 4, 1);
  p.transformBy(m);
  // At z = 1, w is 0.5, and dividing (2,4,1) by it doubles every coordinate.
  expectNear(p, {4, 8, 2});
  OdGeVector3d v(2, 4, 1);
  v.transformBy(m);
  expectNear(v, {2, 4, 1});
  // The inverse undoes the projective map.
  expectNear(perspectiveSample().inverse() * (perspectiveSample() * OdGePoint3d(1, -2, 3)),
             {1, -2, 3}, 1e-11);
}

TEST(GeMatrix, CoordSystemRoundTrip) {
  OdGePoint3d o(1, 2, 3);
  OdGeVector3d x(0, 1, 0), y(-1, 0, 0), z(0, 0, 1);
  OdGeMatrix3d m;
  m.setCoordSystem(o, x, y, z);
  OdGePoint3d o2;
  OdGeVector3d x2, y2, z2;
  m.getCoordSystem(o2, x2, y2, z2);
  expectNear(o2, o);
  expectNear(x2, x);
  expectNear(y2, y);
  expectNear(z2, z);
  // Local (1,1,1) is o + x + y + z = (1-1, 2+1, 3+1).
  expectNear(m * OdGePoint3d(1, 1, 1), {0, 3, 4});
  // Aligning one system onto another maps its origin and axes.
  OdGeMatrix3d a =
      OdGeMatrix3d::alignCoordSys(o, x, y, z, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                                  OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  expectNear(a * o, OdGePoint3d::kOrigin);
  expectNear(a * (o + x), {1, 0, 0});
}

// Object coordinate systems by the arbitrary-axis rule: the x axis is world Y x N when N
// is within 1/64 of the world Z axis in both x and y, else world Z x N.
TEST(GeArbitraryAxis, AxesMatchHandComputedValues) {
  // d and e are the lengths of the normals (0.01,0,1) and (0.02,0,1) below. The limit 1/64 =
  // 0.015625 lies between their x values, so the two cases fall on either side of it.
  const double d = std::sqrt(1.0001);
  const double e = std::sqrt(1.0004);
  struct Case {
    OdGeVector3d normal;
    OdGeVector3d xAxis, yAxis;
  } cases[] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {{0, 0, 5}, {1, 0, 0}, {0, 1, 0}},  // not unit length
      // Just inside the 1/64 limit: x = (Nz, 0, -Nx) normalised.
      {{0.01, 0, 1},
       {1 / d, 0, -0.01 / d},
       OdGeVector3d(0.01 / d, 0, 1 / d).crossProduct({1 / d, 0, -0.01 / d})},
      // Just outside: x = (-Ny, Nx, 0) normalised = (0, 1, 0).
      {{0.02, 0, 1}, {0, 1, 0}, OdGeVector3d(0.02 / e, 0, 1 / e).crossProduct({0, 1, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.normal.x << "," << c.normal.y << "," << c.normal.z);
    OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(c.normal);
    expectNear(toWorld.getCsXAxis(), c.xAxis);
    expectNear(toWorld.getCsYAxis(), c.yAxis);
    expectNear(toWorld.getCsZAxis(), c.normal.normal());
    // perpVector has to follow the same axis rule, or directions taken from it would disagree with
    // planeToWorld.
    expectNear(c.normal.perpVector(), c.xAxis);
    EXPECT_TRUE(
        (OdGeMatrix3d::worldToPlane(c.normal) * toWorld).isEqualTo(OdGeMatrix3d::kIdentity));
  }
  // An object point (1, 2, 3) with normal +X lies at 1*Ax + 2*Ay + 3*N = (3, 1, 2).
  expectNear(OdGeMatrix3d::planeToWorld({1, 0, 0}) * OdGePoint3d(1, 2, 3), {3, 1, 2});
  expectNear(OdGeMatrix3d::worldToPlane({1, 0, 0}) * OdGePoint3d(3, 1, 2), {1, 2, 3});
}

TEST(GeExtents, GrowsFromEmptyAndTransformsCorners) {
  OdGeExtents3d e;
  EXPECT_FALSE(e.isValidExtents());
  e.addPoint({1e25, -3, 0}).addPoint({-1, 2, 5});
  ASSERT_TRUE(e.isValidExtents());
  expectNear(e.minPoint(), {-1, -3, 0});
  // Neighbouring doubles near 1e25 are about 2e9 apart, so this tolerance demands that the
  // coordinate is stored exactly.
  expectNear(e.maxPoint(), {1e25, 2, 5});
  OdGeExtents3d box({0, 0, 0}, {2, 1, 0});
  box.transformBy(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis));
  // A quarter turn sends (x,y) to (-y,x), so the ranges x 0..2 and y 0..1 become x -1..0 and y
  // 0..2.
  expectNear(box.minPoint(), {-1, 0, 0});
  expectNear(box.maxPoint(), {0, 2, 0});
  OdGeExtents3d empty;
  // Adding extents that hold no point must leave the box as it was.
  box.addExt(empty);
  expectNear(box.maxPoint(), {0, 2, 0});
}

}  // namespace
