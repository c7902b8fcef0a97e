/*
 * Stores an entity, changes it through its handle with the silent translate, rotate and scale
 * calls, then reads it back and compares the geometry with values worked out by hand. The arc
 * tests also check the entity's type, since a transform may keep an arc or replace it with a
 * curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/Curves.h"
#include "host/EntityDb.h"
#include "host/Globals.h"
#include "host/Transforms.h"
#include "host/Views.h"

namespace {

class TransformTest : public ::testing::Test {
protected:
  void SetUp() override {
    db_clear();
    views_reset();
  }
  void TearDown() override { db_clear(); }

  // The handle returned stays usable after a transform, even one that turns the arc into a NURBS
  // curve.
  db_list_ent_type* store(ent e) {
    char ok = 0;
    db_list_ent_type* h = store_ent(&e, nullptr, 1, 1, 1, main_attrib, &ok);
    EXPECT_TRUE(ok);
    return h;
  }
  ent read(db_list_ent_type* h) {
    ent e{};
    EXPECT_EQ(get_ent_from_eptr(h, &e), 0);
    return e;
  }
  // A full circle about the origin in view 1. arc_ep_3d derives the end points from the other arc
  // values, so a test that changes the centre or sweep must call it again before storing.
  static ent circle(double r) {
    ent e{};
    e.type = ENT_ARC;
    e.geom.arc.radius = r;
    e.geom.arc.sweep = 6.283185307179585;
    e.geom.arc.view = 1;
    arc_ep_3d(&e.geom.arc, e.geom.arc.startPoint, e.geom.arc.endPoint);
    return e;
  }
};

void expect_point(const double* p, double x, double y, double z) {
  EXPECT_NEAR(p[0], x, 1e-9);
  EXPECT_NEAR(p[1], y, 1e-9);
  EXPECT_NEAR(p[2], z, 1e-9);
}

TEST_F(TransformTest, TranslateMovesAndTurnsIntoAView) {
  ent p{};
  p.type = ENT_POINT;
  p.geom.point = point_geom{{1, 2, 3}};
  db_list_ent_type* h = store(p);
  const double zero[3] = {0, 0, 0}, from[3] = {1, 1, 1}, to[3] = {4, 5, 6};
  char ok = 0;
  // The move is to minus from, (3, 4, 5), so (1, 2, 3) lands on (4, 6, 8).
  translate_silent(h, from, 1, to, 1, 1, 0, &ok);
  ASSERT_TRUE(ok);
  expect_point(read(h).geom.point.position, 4, 6, 8);
  translate_silent(h, zero, 1, zero, 5, 1, 0, &ok); // world coordinates read as view 5's
  double want[3], src[3] = {4, 6, 8};
  view_to_world(src, 5, want);
  expect_point(read(h).geom.point.position, want[0], want[1], want[2]);
  // ok is still 1 from the call before, so the 0 shows that a null handle is reported.
  translate_silent(nullptr, from, 1, to, 1, 1, 0, &ok);
  EXPECT_EQ(ok, 0);
}

TEST_F(TransformTest, RotateAndUniformScaleKeepArcs) {
  ent c = circle(2);
  c.geom.arc.centre[0] = 3;
  c.geom.arc.sweep = M_PI / 2;
  arc_ep_3d(&c.geom.arc, c.geom.arc.startPoint, c.geom.arc.endPoint);
  db_list_ent_type* h = store(c);
  const double origin[3] = {0, 0, 0};
  char ok = 0;
  // A quarter turn about the origin takes (x, y) to (-y, x).
  rotate_silent(h, origin, 90, 1, 1, 0, &ok);
  ASSERT_TRUE(ok);
  ent r = read(h);
  ASSERT_EQ(r.type, ENT_ARC);
  expect_point(r.geom.arc.startPoint, 0, 5, 0); // was (5, 0, 0)
  expect_point(r.geom.arc.endPoint, -2, 3, 0);  // was (3, 2, 0)
  // Equal factors keep the circle round, so the entity stays an arc and its radius goes from 2 to
  // 4.
  scale_silent_non_uniform(h, origin, 2, 2, 2, 1, 0, &ok);
  r = read(h);
  EXPECT_NEAR(r.geom.arc.radius, 4, 1e-12);
  expect_point(r.geom.arc.startPoint, 0, 10, 0);
}

TEST_F(TransformTest, MirrorKeepsTheArcInTheMirroredView) {
  ent c = circle(1);
  c.geom.arc.centre[0] = 2;
  c.geom.arc.sweep = M_PI / 2;
  arc_ep_3d(&c.geom.arc, c.geom.arc.startPoint, c.geom.arc.endPoint);
  db_list_ent_type* h = store(c);
  const double origin[3] = {0, 0, 0};
  char ok = 0;
  scale_silent_non_uniform(h, origin, -1, 1, 1, 1, 0, &ok);
  ent r = read(h);
  ASSERT_EQ(r.type, ENT_ARC);
  // The arc ran counter-clockwise from (3, 0) to (2, 1). Mirrored, it goes from (-3, 0) to (-2,
  // 1), which is clockwise in view 1; view 4 looks from the other side, where the same path is
  // counter-clockwise, so start and end need not be swapped.
  EXPECT_EQ(r.geom.arc.view, 4);
  expect_point(r.geom.arc.startPoint, -3, 0, 0);
  expect_point(r.geom.arc.endPoint, -2, 1, 0);
}

TEST_F(TransformTest, NonUniformScaleTurnsACircleIntoAnEllipseCurve) {
  db_list_ent_type* h = store(circle(1));
  const double origin[3] = {0, 0, 0};
  char ok = 0;
  scale_silent_non_uniform(h, origin, 3, 1, 1, 1, 0, &ok);
  ASSERT_TRUE(ok);
  ent r = read(h);
  ASSERT_EQ(r.type, ENT_NURBS);
  for (double t = r.geom.nurbs.t1; t <= r.geom.nurbs.t2; t += 0.125) {
    double p[3];
    ASSERT_TRUE(eval_curve(&r, 0, t, p, nullptr));
    // Stretching x by 3 turns x² + y² = 1 into x²/9 + y² = 1, which must hold along the whole
    // curve and not just at its ends.
    EXPECT_NEAR(p[0] * p[0] / 9 + p[1] * p[1], 1.0, 1e-9) << t;
  }
}

} // namespace
