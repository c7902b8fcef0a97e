/*
 * Tests the level list and the table of views, both global, which is why most tests begin with a
 * reset. Levels are numbered from 1 and looked up by number or exact name. A view is a frame of
 * axes: six fixed ones come first, and others are added when a direction is looked up with the
 * create flag. Points are converted between world and view coordinates through the view's number,
 * and the angle helpers are tested last.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/Globals.h"
#include "host/Levels.h"
#include "host/Views.h"

namespace {

TEST(Levels, CreateNameFindAndVisibility) {
  levels_reset();
  EXPECT_EQ(main_level, 1);
  EXPECT_TRUE(level_list.exists(1));
  EXPECT_STREQ(level_list.getName(1), "");
  EXPECT_EQ(get_level_number_from_name(""), 0); // an unnamed level is not found by name

  ASSERT_EQ(set_levname(3, "WALLS"), 1);
  level_list.setLevel(3, 0, 1);
  EXPECT_EQ(get_level_number_from_name("WALLS"), 3);
  EXPECT_EQ(get_level_number_from_name("walls"), 0); // exact names
  EXPECT_EQ(level_list.isVisible(3), 0);
  EXPECT_EQ(level_list.isVisible(99), 0);
  EXPECT_STREQ(level_list.getName(99), "");

  int n = 0;
  // With a null list the call only counts, so a caller can size its array before the second call.
  // Level 3 is counted although it is not visible.
  get_active_levels(&n, nullptr);
  ASSERT_EQ(n, 2);
  int list[2] = {};
  get_active_levels(&n, list);
  EXPECT_EQ(list[0], 1);
  EXPECT_EQ(list[1], 3);
  // Levels 1 and 3 exist, so the gap at 2 is filled. The index passed to getLevelNum() counts from
  // 0, which makes index 2 the third level, number 3.
  EXPECT_EQ(level_create("DOORS", 1), 2); // lowest free number
  EXPECT_EQ(level_list.getLevelCount(), 3);
  EXPECT_EQ(level_list.getLevelNum(2), 3);
  EXPECT_EQ(set_levname(0, "x"), 0);
  EXPECT_EQ(set_levname(LEVEL_MAX + 1, "x"), 0);
}

TEST(Levels, NamesAreBoundedAndLookupUsesTheBound) {
  levels_reset();
  // Both names start with 80 letters A and differ only after that. They match because the name
  // looked up is cut at the same bound as the stored one.
  std::string longName(100, 'A'), other = std::string(80, 'A') + "BBB";
  set_levname(5, longName.c_str());
  EXPECT_EQ(strlen(level_list.getName(5)), size_t(LEVEL_NAME_MAX));
  EXPECT_EQ(get_level_number_from_name(other.c_str()), 5);
}

void expect_vec(const double a[3], double x, double y, double z) {
  EXPECT_NEAR(a[0], x, 1e-12);
  EXPECT_NEAR(a[1], y, 1e-12);
  EXPECT_NEAR(a[2], z, 1e-12);
}

TEST(Views, AxisViewsHaveTheirZAxesAndArbitraryAxisFrames) {
  views_reset();
  struct Row {
    short view;
    double z[3], x[3];
  } rows[] = {
      {1, {0, 0, 1}, {1, 0, 0}},  {2, {0, -1, 0}, {1, 0, 0}}, {3, {0, 1, 0}, {-1, 0, 0}},
      {4, {0, 0, -1}, {-1, 0, 0}}, {5, {1, 0, 0}, {0, 1, 0}},  {6, {-1, 0, 0}, {0, -1, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.view);
    double z[3], m[3][3];
    viewz(r.view, z);
    expect_vec(z, r.z[0], r.z[1], r.z[2]);
    get_view_matrix(r.view, m);
    // The x axis follows from z alone. For view 3 it is world Z x (0, 1, 0) = (-1, 0, 0); for view
    // 4, whose z is parallel to world Z, it is world Y x (0, 0, -1) = (-1, 0, 0).
    expect_vec(m[0], r.x[0], r.x[1], r.x[2]);
    short v = 0;
    char found = 0;
    // With the create flag 0 the view has to be in the table already, so this checks the way back
    // from direction to number.
    find_view_k(r.z, &v, 0, &found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(v, r.view);
  }
  double z[3];
  viewz(0, z); // 0 and unknown numbers are the top view
  expect_vec(z, 0, 0, 1);
  viewz(77, z);
  expect_vec(z, 0, 0, 1);
}

TEST(Views, ArbitraryAxisRuleAtTheOneSixtyFourthBoundary) {
  double m[3][3];
  char ok = 0;
  // |x| = 1/64 exactly takes the world-Z branch: X = Z_world x n.
  double n[3] = {1.0 / 64, 0, std::sqrt(1 - 1.0 / 4096)};
  make_view_k(n, m, &ok);
  ASSERT_EQ(ok, 1);
  expect_vec(m[0], 0, 1, 0);
  // Just inside: the world-Y branch: X = Y_world x n, close to (1, 0, 0).
  double n2[3] = {1.0 / 128, 0, std::sqrt(1 - 1.0 / 16384)};
  make_view_k(n2, m, &ok);
  EXPECT_NEAR(m[0][0], 1, 1e-3);
  double zero[3] = {0, 0, 0};
  // A zero vector has no direction to build a frame from, so the call reports failure.
  make_view_k(zero, m, &ok);
  EXPECT_EQ(ok, 0);
}

TEST(Views, MadeViewsRoundTripAndDropWithTheCount) {
  views_reset();
  double z[3] = {1, 2, 3};
  short v = 0;
  char found = 0;
  find_view_k(z, &v, 0, &found);
  EXPECT_EQ(found, 0); // not made without the create flag
  find_view_k(z, &v, 1, &found);
  ASSERT_EQ(found, 1);
  // The first made view follows the six fixed ones. The direction is not of unit length, and the z
  // axis read back below is (1, 2, 3) / sqrt(14).
  EXPECT_EQ(v, 7);
  EXPECT_EQ(n_views, 7);
  short again = 0;
  find_view_k(z, &again, 1, &found);
  EXPECT_EQ(again, 7); // found, not made twice

  double p[3] = {3.5, -2, 11}, q[3], back[3];
  world_to_view(p, v, q);
  view_to_world(q, v, back);
  expect_vec(back, p[0], p[1], p[2]);
  double vz[3], zz[3] = {0, 0, 1}, w[3];
  viewz(v, vz);
  view_to_world(zz, v, w);
  expect_vec(w, vz[0], vz[1], vz[2]);
  EXPECT_NEAR(vz[2], 3 / std::sqrt(14.0), 1e-12);

  // Input and output are the same array, so no component may be overwritten while it is still
  // needed; the result must equal the q computed separately.
  world_to_view(p, v, p); // in place
  expect_vec(p, q[0], q[1], q[2]);

  // The count alone decides which views exist. Lowering it frees number 7, and the next new
  // direction takes it.
  n_views = 6; // dropping the made view
  double z2[3] = {-4, 1, 1};
  find_view_k(z2, &v, 1, &found);
  EXPECT_EQ(v, 7);
}

TEST(Views, FindViewRefusesFramesThatAreNotRotations) {
  views_reset();
  // The second row has length sqrt(2) and is not perpendicular to the first. The mirror frame
  // below has perpendicular unit rows but determinant -1, so checking lengths and right angles
  // alone would let it through.
  double skew[3][3] = {{1, 0, 0}, {1, 1, 0}, {0, 0, 1}};
  double mirror[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
  short v = 0;
  char ok = 1;
  find_view_m(skew, &v, 1, &ok);
  EXPECT_EQ(ok, 0);
  find_view_m(mirror, &v, 1, &ok);
  EXPECT_EQ(ok, 0);
  // Both calls had the create flag set, so the unchanged count shows that a refused frame adds no
  // view.
  EXPECT_EQ(n_views, 6);
}

TEST(Views, AngleRange) {
  struct Row {
    double x, y, a;
  } rows[] = {{1, 0, 0}, {0, 1, M_PI / 2}, {-1, 0, M_PI}, {0, -1, 3 * M_PI / 2}, {0, 0, 0}};
  for (const Row& r : rows) {
    double v[2] = {r.x, r.y};
    EXPECT_NEAR(v_angle(v), r.a, 1e-15);
  }
  double a = -0.5;
  // Brings the angle into the range by adding a whole turn: -0.5 becomes about 5.783.
  restrict_angle(0.0, 2 * M_PI, &a);
  EXPECT_NEAR(a, 2 * M_PI - 0.5, 1e-12);
}

} // namespace
