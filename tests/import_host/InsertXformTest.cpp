/*
 * Checks the stack of nested block transforms against a second computation of the same placement.
 * blockTransform builds one reference's matrix with the Ge library; the tests multiply these from
 * the outermost reference inwards while push gives the same data to the import stack, and points,
 * directions, lines and arcs must then agree. Further tests cover length scaling, the choice of a
 * view for a normal, and the stack's limit. The stack is global, so loops clear it before each
 * group, and a refused push needs its pop just as an accepted one does.
 */
#include <functional>

#include "HostFixture.h"
#include "import/host/PrimitiveBuilders.h"
#include "sdk/ge/OdGeMatrix3d.h"
#include "sdk/ge/OdGeScale3d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// One block reference as a drawing gives it. The rotation is in radians about the block's own Z
// axis.
struct Reference {
  double base[3];
  double normal[3];
  double insert[3];
  double sx, sy, sz;
  double rotation;
};

// The block transform from its definition: move the base point to the origin, scale,
// rotate about the block's Z, turn the block's plane into the world and move to the
// insertion point.
OdGeMatrix3d blockTransform(const Reference& r) {
  const OdGeVector3d n(r.normal[0], r.normal[1], r.normal[2]);
  // The rightmost factor acts on a point first, so the product reads in the reverse order of the
  // steps above.
  return OdGeMatrix3d::translation(OdGeVector3d(r.insert[0], r.insert[1], r.insert[2])) *
         OdGeMatrix3d::planeToWorld(n) * OdGeMatrix3d::rotation(r.rotation, OdGeVector3d::kZAxis) *
         OdGeMatrix3d::scaling(OdGeScale3d(r.sx, r.sy, r.sz)) *
         OdGeMatrix3d::translation(OdGeVector3d(-r.base[0], -r.base[1], -r.base[2]));
}

void push(const Reference& r) {
  // On failure ASSERT_EQ returns from this helper alone, and the calling test goes on.
  ASSERT_EQ(push_insert_xform(r.base, r.normal, r.insert, r.sx, r.sy, r.sz, r.rotation, 0), 1);
}

void expected(const OdGeMatrix3d& m, const double p[3], double out[3]) {
  OdGePoint3d q(p[0], p[1], p[2]);
  q.transformBy(m);
  out[0] = q.x;
  out[1] = q.y;
  out[2] = q.z;
}

class InsertXform : public HostFixture {};

TEST_F(InsertXform, SingleReferenceAsDefined) {
  const Reference r = {{1, 1, 0}, {0, 0, 1}, {10, 0, 0}, 2, 2, 1, kPi / 2};
  push(r);
  double p[3] = {2, 1, 0};
  xform_point(p);
  // (2, 1, 0) less the base is (1, 0, 0); scaled it is (2, 0, 0), turned by 90 degrees (0, 2, 0),
  // and moved by the insertion point (10, 2, 0).
  const double want[3] = {10, 2, 0};
  EXPECT_PT_NEAR(p, want, 1e-12);
}

// Rotated, scaled, mirrored and turned references, alone and nested three deep; every
// point must land where the composed block transforms put it.
TEST_F(InsertXform, NestedReferencesMatchComposedTransforms) {
  const double s3 = 1.0 / std::sqrt(3.0);
  const Reference outer = {{1, 2, 0}, {0, 0, 1}, {100, -20, 5}, 2, 2, 2, kPi / 6};
  const Reference middle = {{3, 0, 1}, {0, 0, -1}, {-4, 7, 0}, -1, 1, 1, kPi / 4};
  const Reference inner = {{0.5, -1, 2}, {s3, s3, s3}, {2, 2, 2}, 1.5, 1.5, -0.5, -kPi / 3};
  // Uneven scales are possible here because a line stays a line under them. The arc test below
  // keeps to scales of equal size.
  const Reference sideways = {{2, 1, 3}, {1, 0, 0}, {0, 0, 0}, 1, -3, 2, 1.0};
  const std::vector<std::vector<Reference>> stacks = {{outer},
                                                      {middle},
                                                      {inner},
                                                      {sideways},
                                                      {outer, middle},
                                                      {outer, middle, inner},
                                                      {sideways, inner, middle}};
  const double points[][3] = {{0, 0, 0}, {2, 1, 0}, {-3.5, 4.25, 1.5}, {10, -10, -2}};
  for (size_t s = 0; s < stacks.size(); ++s) {
    SCOPED_TRACE(s);
    clear_insert_xform_stack();
    OdGeMatrix3d composed;
    for (const Reference& r : stacks[s]) {
      push(r);
      // The new reference goes on the right because it lies inside those already pushed, so it
      // acts on a point before they do.
      composed = composed * blockTransform(r);
    }
    for (const auto& p : points) {
      double got[3] = {p[0], p[1], p[2]}, want[3];
      xform_point(got);
      expected(composed, p, want);
      EXPECT_PT_NEAR(got, want, 1e-9);
      // Directions follow the linear part.
      double v[3] = {p[0], p[1], p[2]};
      xform_vector(v);
      OdGeVector3d w(p[0], p[1], p[2]);
      // A Ge vector ignores the matrix's translation, so the same matrix serves for directions.
      w.transformBy(composed);
      const double wv[3] = {w.x, w.y, w.z};
      EXPECT_PT_NEAR(v, wv, 1e-9);
    }
    // A line stored inside lands on the transformed end points.
    db_clear();
    const double a[3] = {1, 2, 3}, b[3] = {-2, 5, 0.5};
    import_line(a, b, 0.0, 1);
    const auto lines = stored(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    double wa[3], wb[3];
    expected(composed, a, wa);
    expected(composed, b, wb);
    EXPECT_PT_NEAR(lines[0].geom.line.start, wa, 1e-9);
    EXPECT_PT_NEAR(lines[0].geom.line.end, wb, 1e-9);
  }
}

// Arcs in references that mirror and rotate, nested: the stored arc's end points and
// middle must be the images of the drawing arc's.
TEST_F(InsertXform, ArcsFollowNestedMirrorsAndRotations) {
  // Within each reference the scales differ in sign alone, so the image of a circle is still a
  // circle and can be stored as an arc.
  const Reference rotated = {{0, 0, 0}, {0, 0, 1}, {5, 0, 0}, 1, 1, 1, 0.7};
  const Reference mirrored = {{1, 1, 0}, {0, 0, 1}, {0, 3, 0}, -2, 2, 2, 0.3};
  const Reference flipped = {{0, 0, 0}, {0, 0, -1}, {1, 1, 1}, 1, -1, 1, -1.1};
  const std::vector<std::vector<Reference>> stacks = {
      {mirrored}, {mirrored, rotated}, {rotated, mirrored}, {flipped, mirrored, rotated}};
  const double centre[3] = {2, -1, 0}, normal[3] = {0, 0, 1};
  const double radius = 1.5, start = 0.4, sweep = 2.0;
  for (size_t s = 0; s < stacks.size(); ++s) {
    SCOPED_TRACE(s);
    clear_insert_xform_stack();
    db_clear();
    OdGeMatrix3d composed;
    for (const Reference& r : stacks[s]) {
      push(r);
      composed = composed * blockTransform(r);
    }
    import_arc(1, centre, radius, normal, start, sweep, 0.0);
    const auto arcs = stored(ENT_ARC);
    ASSERT_EQ(arcs.size(), 1u);
    const a_3d& arc = arcs[0].geom.arc;
    auto onDrawingArc = [&](double angle, double out[3]) {
      // With the normal (0, 0, 1) the arc's own axes are the world's, so the angle can be used as
      // it is.
      const double p[3] = {centre[0] + radius * std::cos(angle),
                           centre[1] + radius * std::sin(angle), 0};
      expected(composed, p, out);
    };
    double ws[3], we[3], wm[3];
    onDrawingArc(start, ws);
    onDrawingArc(start + sweep, we);
    onDrawingArc(start + sweep / 2, wm);
    EXPECT_PT_NEAR(arc.startPoint, ws, 1e-9);
    EXPECT_PT_NEAR(arc.endPoint, we, 1e-9);
    // Two end points fit an arc and also the rest of its circle; the middle tells them apart. The
    // centre and angles are held in the arc's view, unlike startPoint and endPoint, so this point
    // must go through view_to_world before it is compared.
    double mid[3] = {arc.centre[0] + arc.radius * std::cos(arc.startAngle + arc.sweep / 2),
                     arc.centre[1] + arc.radius * std::sin(arc.startAngle + arc.sweep / 2),
                     arc.centre[2]};
    view_to_world(mid, arc.view, mid);
    EXPECT_PT_NEAR(mid, wm, 1e-9);
  }
}

TEST_F(InsertXform, MirroredArcRunsClockwise) {
  const Reference mirror = {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}, -1, 1, 1, 0};
  push(mirror);
  const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  import_arc(1, c, 1.0, n, 0.0, kPi / 2, 0.0);
  const auto arcs = stored(ENT_ARC);
  ASSERT_EQ(arcs.size(), 1u);
  // The start (1, 0) maps to (-1, 0), which is at pi, and the end (0, 1) stays at pi / 2, so the
  // sweep is pi / 2 - pi = -pi / 2.
  EXPECT_NEAR(arcs[0].geom.arc.startAngle, kPi, 1e-12);
  EXPECT_NEAR(arcs[0].geom.arc.sweep, -kPi / 2, 1e-12);
}

TEST_F(InsertXform, LengthsScaleOnlyWhenUniformInXY) {
  // Signs are ignored, so -2 and 2 count as uniform and give 2. For 2 and 3 no single factor fits,
  // and the length is left alone. 3 and 3.00005 are close enough, and the factor is then the X
  // scale itself, not a mean.
  const struct {
    double sx, sy;
    double want;
  } cases[] = {{2, 3, 1.0}, {-2, 2, 2.0}, {3, 3, 3.0}, {3, 3.00005, 3.0}};
  for (const auto& c : cases) {
    clear_insert_xform_stack();
    const Reference r = {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}, c.sx, c.sy, 1, 0};
    push(r);
    double len = 1.0;
    xform_length(&len);
    EXPECT_DOUBLE_EQ(len, c.want) << c.sx << " " << c.sy;
  }
}

TEST_F(InsertXform, NormalsToViews) {
  // Views 1 to 6 look along the world axes, and a normal that is off by 1e-7 still gets one of
  // them.
  const struct {
    double n[3];
    short view;
  } axis[] = {{{1e-7, -1e-7, 0.9999999}, 1},
              {{0, -1, 0}, 2},
              {{0, 1, 0}, 3},
              {{0, 0, -1}, 4},
              {{1, 0, 0}, 5},
              {{-1, 0, 0}, 6}};
  for (const auto& c : axis) EXPECT_EQ(normal_to_view(c.n), c.view);
  // About 0.0009 radians from the Y axis is too far for view 3, so the result is a view past 6
  // whose Z axis is the normalised input.
  const double tilted[3] = {0, 0.9999995, 0.0009};
  const short v = normal_to_view(tilted);
  EXPECT_GT(v, 6);
  double z[3];
  viewz(v, z);
  double unit[3] = {tilted[0], tilted[1], tilted[2]};
  const double len = std::sqrt(unit[1] * unit[1] + unit[2] * unit[2]);
  for (double& c : unit) c /= len;
  EXPECT_PT_NEAR(z, unit, 1e-12);
  // |n.x| of exactly 1/64 takes the world-Z branch of the arbitrary-axis rule.
  const double edge[3] = {1.0 / 64, 0, std::sqrt(1 - 1.0 / 4096)};
  double m[3][3];
  arbitrary_axis_frame(edge, m);
  EXPECT_NEAR(m[0][0], 0.0, 1e-15);
  EXPECT_NEAR(m[0][1], 1.0, 1e-15);
}

// Past 50 nested references the push is refused and what comes meanwhile is dropped;
// the refused push's pop leaves the 50 outer transforms in place.
TEST_F(InsertXform, FullStackRefusesAndPairsItsPops) {
  const double zero[3] = {0, 0, 0}, z[3] = {0, 0, 1}, step[3] = {1, 0, 0};
  for (int i = 0; i < kMaxInsertXforms; ++i)
    ASSERT_EQ(push_insert_xform(zero, z, step, 1, 1, 1, 0, 0), 1);
  EXPECT_EQ(push_insert_xform(zero, z, step, 1, 1, 1, 0, 0), 0);
  // While this is nonzero the builders drop what they are given, since its true position is not on
  // the stack.
  EXPECT_NE(insert_xform_overflow(), 0);
  const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
  import_line(a, b, 0, 1);
  import_point(a, 0);
  import_circle(1, a, 1.0, z, 0.0);
  EXPECT_TRUE(stored().empty());
  pop_insert_xform();
  EXPECT_EQ(insert_xform_overflow(), 0);
  EXPECT_EQ(insertXformStack.depth, kMaxInsertXforms);
  import_point(a, 0);
  const auto points = stored(ENT_POINT);
  ASSERT_EQ(points.size(), 1u);
  // 50 steps of 1 along X carry the origin to x = 50.
  EXPECT_DOUBLE_EQ(points[0].geom.point.position[0], 50.0);
}

// A block that holds a reference to itself (or to a block that holds it) ends when the
// stack is full: the conversion stops descending at the refused push.
TEST_F(InsertXform, SelfContainingBlockEnds) {
  const double zero[3] = {0, 0, 0}, z[3] = {0, 0, 1}, step[3] = {0, 1, 0};
  int calls = 0;
  // The lambda captures the std::function by reference so that its body can call itself.
  std::function<void()> convertBlock = [&] {
    ++calls;
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    import_line(a, b, 0, 1);
    // The pop follows whether or not the push was accepted, because a refused push leaves an
    // overflow count that has to be taken back.
    if (push_insert_xform(zero, z, step, 1, 1, 1, 0, 0)) convertBlock();
    pop_insert_xform();
  };
  convertBlock();
  // The first call runs at depth 0 and each accepted push adds one more, so 50 pushes give 51
  // calls. The line is stored before the push, so the deepest call stores one too.
  EXPECT_EQ(calls, kMaxInsertXforms + 1);
  EXPECT_EQ(stored(ENT_LINE).size(), size_t(kMaxInsertXforms + 1));
  EXPECT_EQ(insertXformStack.depth, 0);
  EXPECT_EQ(insert_xform_overflow(), 0);
}

}  // namespace
