/*
 * Feeds vertex lists through the host's polyline calls and checks the lines and arcs that reach
 * the store. The vertices gather in one shared buffer, so the order is begin_poly, add_poly_vertex
 * for each vertex, build_poly, then free_poly_buffer. Tests that build several polylines call
 * db_clear between them, because stored() returns what has piled up since the last clear. The
 * expected arcs and points are worked out by hand or with the SDK's matrices, not read back from
 * the builder.
 */
#include "HostFixture.h"
#include "import/host/PolylineBuilder.h"
#include "sdk/ge/OdGeMatrix3d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class Polylines : public HostFixture {
 protected:
  // Frees the buffer again here because a failed assertion can leave a test or build() before its
  // own free. After a normal run this is a second free in a row, so free_poly_buffer has to accept
  // an empty buffer.
  void TearDown() override {
    free_poly_buffer();
    HostFixture::TearDown();
  }
  // Each vertex is x, y, z and a bulge, and the bulge shapes the segment that starts at that
  // vertex. A null normal means +Z. A failed ASSERT_TRUE returns from this helper only, so the
  // calling test still runs its own checks.
  static void build(int is2d, int closed, const std::vector<std::array<double, 4>>& vertices,
                    const double normal[3] = nullptr, double elevation = 0.0,
                    double thickness = 0.0) {
    static const double up[3] = {0, 0, 1};
    begin_poly(is2d, closed, 0, elevation, normal ? normal : up, thickness);
    for (const auto& v : vertices) {
      const double p[3] = {v[0], v[1], v[2]};
      ASSERT_TRUE(add_poly_vertex(p, v[3]));
    }
    build_poly(0);
    free_poly_buffer();
  }
};

TEST_F(Polylines, SegmentsOfOpenAndClosed) {
  const std::vector<std::array<double, 4>> square = {
      {0, 0, 0, 0}, {4, 0, 0, 0}, {4, 4, 0, 0}, {0, 4, 0, 0}};
  // Four vertices give the segments 0-1, 1-2, 2-3 and, when closed, 3-0. Left open, the last one
  // is missing.
  build(1, 1, square);
  EXPECT_EQ(stored(ENT_LINE).size(), 4u);
  db_clear();
  build(1, 0, square);
  EXPECT_EQ(stored(ENT_LINE).size(), 3u);
  db_clear();
  build(1, 0, {{1, 1, 0, 0}});
  EXPECT_TRUE(stored().empty());
}

TEST_F(Polylines, BulgesBecomeArcs) {
  // With chord c and bulge b the radius is c(1 + b²) / (4|b|) and the centre lies c(1 - b²) / (4b)
  // to the left of the chord. For c = 2 and b = 2 that is 10 / 8 = 1.25 and -6 / 8 = -0.75.
  const struct {
    double bulge;
    double centre[2];
    double radius;
  } cases[] = {{1, {1, 0}, 1}, {-1, {1, 0}, 1}, {2, {1, -0.75}, 1.25}, {-0.5, {1, -0.75}, 1.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bulge);
    db_clear();
    build(1, 0, {{0, 0, 0, c.bulge}, {2, 0, 0, 0}});
    const auto arcs = stored(ENT_ARC);
    ASSERT_EQ(arcs.size(), 1u);
    const a_3d& a = arcs[0].geom.arc;
    EXPECT_NEAR(a.centre[0], c.centre[0], 1e-12);
    EXPECT_NEAR(a.centre[1], c.centre[1], 1e-12);
    EXPECT_NEAR(a.radius, c.radius, 1e-12);
    // A bulge is the tangent of a quarter of the sweep, so a bulge of 1 gives 4 · atan(1), a half
    // circle.
    EXPECT_NEAR(a.sweep, 4 * std::atan(std::fabs(c.bulge)), 1e-12);
    // A positive bulge runs counter-clockwise from the first vertex, a negative one is
    // built counter-clockwise from the second.
    const double p1[3] = {0, 0, 0}, p2[3] = {2, 0, 0};
    EXPECT_PT_NEAR(a.startPoint, c.bulge > 0 ? p1 : p2, 1e-12);
    EXPECT_PT_NEAR(a.endPoint, c.bulge > 0 ? p2 : p1, 1e-12);
  }
  db_clear();
  build(1, 0, {{0, 0, 0, 1}, {2, 0, 0, 0}});
  // Seen from the centre (1, 0), the first vertex (0, 0) lies at the angle pi.
  EXPECT_NEAR(stored(ENT_ARC)[0].geom.arc.startAngle, kPi, 1e-12);
}

TEST_F(Polylines, TinyBulgesAndCoincidentVertices) {
  // A bulge of 1e-12 gives a line, on the closing segment too.
  build(1, 1, {{0, 0, 0, 1e-12}, {2, 0, 0, 0}, {2, 2, 0, 1e-12}});
  EXPECT_EQ(stored(ENT_LINE).size(), 3u);
  EXPECT_TRUE(stored(ENT_ARC).empty());
  db_clear();
  // A chord of zero length stores neither an arc nor a line, even with a bulge of 1.
  build(1, 0, {{1, 1, 0, 1}, {1, 1, 0, 0}});
  EXPECT_TRUE(stored().empty());
}

TEST_F(Polylines, ElevationAndPlane) {
  const double down[3] = {0, 0, -1};
  // The vertices' z of 99 must not show up in the result: a 2-D polyline takes its height from the
  // elevation, here 5.
  build(1, 0, {{1, 2, 99, 0}, {3, 2, 99, 0}}, down, 5.0);
  const auto lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 1u);
  // In the plane of normal (0, 0, -1), x runs along -X and the elevation along -Z.
  const double a[3] = {-1, 2, -5}, b[3] = {-3, 2, -5};
  EXPECT_PT_NEAR(lines[0].geom.line.start, a, 1e-12);
  EXPECT_PT_NEAR(lines[0].geom.line.end, b, 1e-12);
}

// A bulged 2-D polyline inside a block whose normal is (0, 0, -1): the arc must join the
// same transformed vertices as the straight segments do.
TEST_F(Polylines, BulgedSegmentsInTurnedBlocks) {
  const double base[3] = {1, 1, 0}, down[3] = {0, 0, -1}, at[3] = {10, 5, 2};
  ASSERT_EQ(push_insert_xform(base, down, at, 2, 2, 2, 0.5, 0), 1);
  const double tilted[3] = {0, 0.6, 0.8};
  const std::vector<std::array<double, 4>> vertices = {
      {0, 0, 0, 0.5}, {3, 0, 0, 0}, {3, 2, 0, -1.5}, {0, 2, 0, 0}};
  build(1, 0, vertices, tilted, 1.5);
  // Repeats the arguments of push_insert_xform as a product that acts from right to left: subtract
  // the base point, scale, rotate, turn into the block's plane, move to the insertion point.
  const OdGeMatrix3d block = OdGeMatrix3d::translation(OdGeVector3d(10, 5, 2)) *
                             OdGeMatrix3d::planeToWorld(OdGeVector3d(0, 0, -1)) *
                             OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis) *
                             OdGeMatrix3d::scaling(2) *
                             OdGeMatrix3d::translation(OdGeVector3d(-1, -1, 0));
  const OdGeMatrix3d plane = OdGeMatrix3d::planeToWorld(OdGeVector3d(0, 0.6, 0.8));
  std::vector<std::array<double, 3>> world;
  for (const auto& v : vertices) {
    // The elevation 1.5 stands in for the vertex's z, and the polyline's own plane is applied
    // before the block.
    OdGePoint3d p(v[0], v[1], 1.5);
    p.transformBy(block * plane);
    world.push_back({p.x, p.y, p.z});
  }
  const auto all = stored();
  ASSERT_EQ(all.size(), 3u);
  // Segment 0 (arc, positive bulge), 1 (line), 2 (arc, negative: built from its end).
  EXPECT_EQ(all[0].type, ENT_ARC);
  EXPECT_PT_NEAR(all[0].geom.arc.startPoint, world[0].data(), 1e-9);
  EXPECT_PT_NEAR(all[0].geom.arc.endPoint, world[1].data(), 1e-9);
  EXPECT_PT_NEAR(all[1].geom.line.start, world[1].data(), 1e-9);
  EXPECT_PT_NEAR(all[1].geom.line.end, world[2].data(), 1e-9);
  EXPECT_EQ(all[2].type, ENT_ARC);
  EXPECT_PT_NEAR(all[2].geom.arc.startPoint, world[3].data(), 1e-9);
  EXPECT_PT_NEAR(all[2].geom.arc.endPoint, world[2].data(), 1e-9);
  // The chord from (3, 2) to (0, 2) is 3, so the radius is half of it over the sine of half the
  // sweep, 1.625. The block's scale doubles that to 3.25.
  EXPECT_NEAR(all[2].geom.arc.radius, 2 * (1.5 / std::sin(4 * std::atan(1.5) / 2)), 1e-9);
}

TEST_F(Polylines, LongPolylineGrowsItsBuffer) {
  const double up[3] = {0, 0, 1};
  // Calls the builder directly because build() frees the buffer before its capacity could be read.
  begin_poly(0, 0, 0, 0, up, 0);
  for (int i = 0; i < 250; ++i) {
    const double p[3] = {double(i), double(i % 2), 0};
    ASSERT_TRUE(add_poly_vertex(p, 0));
  }
  EXPECT_EQ(polyBuffer.capacity, 300);
  build_poly(0);
  free_poly_buffer();
  EXPECT_EQ(polyBuffer.capacity, 0);
  EXPECT_EQ(stored(ENT_LINE).size(), 249u);
}

}  // namespace
