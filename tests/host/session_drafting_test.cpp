/*
 * Exercises the host's session services (scripted keys, message boxes, status text, busy cursor),
 * its memory table, and the drafting geometry of leaders, associative points and text boxes. Keys,
 * message boxes and views are state shared by the whole process, so the tests that use them clear
 * or reset them first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/Drafting.h"
#include "host/Session.h"
#include "host/Views.h"
#include "win/MessageBox.h"

namespace {

TEST(Session, ScriptedEscapeComesOnItsPoll) {
  host_clear_scripted_keys();
  // The 2 is the number of polls answered with 0 before the key arrives, so the third poll sees
  // it.
  host_script_key(27, 2);
  EXPECT_EQ(KeyPress(27), 0);
  EXPECT_EQ(KeyPress(27), 0);
  EXPECT_EQ(KeyPress(27), 1);
  EXPECT_EQ(host_keypress_polls(), 3);
  host_clear_scripted_keys();
}

TEST(Session, MessageBoxIsRecordedAndStatusAndCursorKept) {
  qvwin::clearMessageBoxes();
  EXPECT_EQ(AfxUtils::AfxMessageBox("not installed", 0, nullptr, 0, nullptr, 0), 1);
  ASSERT_EQ(qvwin::messageBoxes().size(), 1u);
  EXPECT_EQ(qvwin::messageBoxes()[0].text, "not installed");

  // The status text is kept even while progress output is off. The output is switched on again
  // below for later tests.
  host_set_progress_output(false);
  UpdateStatusBarText("working");
  EXPECT_EQ(host_status_text(), "working");
  UpdateStatusBarText(" ");
  EXPECT_EQ(host_status_text(), " ");
  host_set_progress_output(true);

  // Busy calls nest: after two of them, one restore still leaves the cursor busy.
  hourglass_cursor();
  hourglass_cursor();
  restore_cursor();
  EXPECT_TRUE(host_cursor_busy());
  restore_cursor();
  restore_cursor(); // one too many is harmless
  EXPECT_FALSE(host_cursor_busy());
}

TEST(MemoryTable, ItemsAreZeroFilledBoundedAndDeletable) {
  // Starting from -1 shows that a refused allocation writes 0 to the id rather than leaving it
  // alone.
  long id = -1;
  EXPECT_EQ(mTableAlloc(0, &id), nullptr);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(mTableAlloc(MTABLE_ITEM_MAX + 1, &id), nullptr);
  auto* p = static_cast<char*>(mTableAlloc(5, &id));
  ASSERT_NE(p, nullptr);
  EXPECT_GT(id, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_EQ(mTableFindData(id), p);
  EXPECT_EQ(mTableItemSize(id), 5u);
  EXPECT_EQ(mTableDeleteItem(id), 1);
  EXPECT_EQ(mTableFindData(id), nullptr);
  EXPECT_EQ(mTableDeleteItem(id), 0);
}

TEST(Leaders, SingleLeaderInItsView) {
  views_reset();
  v8_wit_ldr rec{};
  rec.active = 1;
  const double a[3] = {1, 2, 3}, b[3] = {4, 6, 3};
  for (int i = 0; i < 3; ++i) {
    rec.ldrPoints[0][i] = a[i];
    rec.ldrPoints[1][i] = b[i];
  }
  ent e{};
  attributes attr{1.0, 1, 1, 2, 0};
  char ok = 0;
  make_wl_single(&rec, 1, 1, 2, 0.18, 0.09, 1, &e, 4, 7, 3, attr, &ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(e.type, ENT_LEADER);
  EXPECT_EQ(e.color, 7);
  EXPECT_EQ(e.level, 3);
  const note_geom& g = e.geom.leader;
  EXPECT_EQ(g.view, 4);
  EXPECT_EQ(g.leader.numPoints, 2);
  // The leader's points are stored in the coordinates of view 4, so they are turned back to world
  // before being compared with the input (4, 6, 3).
  double w[3];
  view_to_world(g.leader.ldrPoints[1], 4, w);
  EXPECT_NEAR(w[0], 4, 1e-12);
  EXPECT_NEAR(w[1], 6, 1e-12);
  EXPECT_NEAR(g.position[2], -3, 1e-12); // depth of the first point in view 4
  EXPECT_DOUBLE_EQ(g.leader.arrowWidth, 0.09);

  // A coordinate that is not a number is refused. ok still holds 1 from the first call, so the 0
  // must come from this one.
  rec.ldrPoints[1][0] = NAN;
  make_wl_single(&rec, 1, 1, 2, 0.18, 0.09, 1, &e, 1, 7, 3, attr, &ok);
  EXPECT_EQ(ok, 0);
}

TEST(AssociativePoints, ProjectOntoTheViewPlane) {
  views_reset();
  aPoint p;
  const double w[3] = {1, 2, 3};
  aPointInitWorld(&p, w, 75);
  EXPECT_EQ(p.code, 75);
  double v[3], onPlane[3];
  aPoint2Plane(&p, 2, 7, v, onPlane); // front view: depth along -Y
  EXPECT_NEAR(v[2], 7, 1e-12);
  EXPECT_NEAR(onPlane[0], 1, 1e-12);
  // The given depth 7 replaces the point's own depth of -2 (y = 2), so y becomes -7 while x and z
  // stay.
  EXPECT_NEAR(onPlane[1], -7, 1e-12);
  EXPECT_NEAR(onPlane[2], 3, 1e-12);
}

} // namespace

namespace {

TEST(TextExtents, BoxByAlignmentAndRotation) {
  font_attr fa{};
  fa.height = 2;
  fa.widthFactor = 1;
  fa.lineSpacing = 0.5;
  const double pos[3] = {10, 20, 0};
  double base, cap, H, W, c[4][3];
  // The bits from 8 up choose the horizontal alignment, 0 being left, and those from 10 up the
  // vertical one.
  fa.alignFlags = uint16_t(4 << 10); // left, bottom
  ASSERT_EQ(get_ext(pos, "abcd\nef", &fa, &base, &cap, &H, &W, c), 0);
  // The longest line sets the width: "abcd" counts, "ef" does not.
  EXPECT_DOUBLE_EQ(W, 6);     // four characters of 1.5
  EXPECT_DOUBLE_EQ(H, 2 + 3); // two lines, 3 apart
  EXPECT_DOUBLE_EQ(c[0][0], 10);
  EXPECT_DOUBLE_EQ(c[0][1], 20); // bottom left at the position
  EXPECT_DOUBLE_EQ(c[3][0], 16);
  EXPECT_DOUBLE_EQ(c[3][1], 25);

  fa.alignFlags = uint16_t((1 << 8) | (2 << 10)); // centre, middle, turned a quarter
  fa.angle = M_PI / 2;
  ASSERT_EQ(get_ext(pos, "abcd", &fa, &base, &cap, &H, &W, c), 0);
  // The box is 6 by 2, so its corner lies 3 and 1 from the centre. After the quarter turn the text
  // runs along +y and its down side faces +x: (10 + 1, 20 - 3).
  EXPECT_NEAR(c[0][0], 11, 1e-12); // lower left: 3 back along the text, 1 down
  EXPECT_NEAR(c[0][1], 17, 1e-12);

  // Text without characters or without height has no box, and get_ext returns 1 instead of 0.
  EXPECT_EQ(get_ext(pos, "", &fa, &base, &cap, &H, &W, c), 1);
  fa.height = 0;
  EXPECT_EQ(get_ext(pos, "x", &fa, &base, &cap, &H, &W, c), 1);
}

} // namespace
