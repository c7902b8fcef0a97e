/*
 * Feeds primitives to the import builders under known settings and compares the entities that
 * reach the host database. An entity's header comes from set_import_attributes, which fills the
 * shared entBuffer; the builder then applies the clip window and the block transform, and the
 * result is stored or, with dimCollectMode set, put in dimCollectors. This state is global, so
 * settings such as the window stay in force until they are changed, and a test that builds several
 * groups calls db_clear between them.
 */
#include "HostFixture.h"
#include "import/host/PrimitiveBuilders.h"

namespace {

class EntityFrame : public HostFixture {};

TEST_F(EntityFrame, HeaderDefaultsAndBackgroundRule) {
  // Colour 5 on background 5 gives the main colour, 15. When the main colour equals the background
  // too, a fixed colour takes over: 7 on background 5, 1 on background 255. A colour of -1 gives
  // importColor, which the fixture sets to 3.
  const struct {
    short color;
    uint8_t back, main;
    uint8_t want;
  } cases[] = {{-1, 0, 15, 3}, {5, 0, 15, 5},     {5, 5, 15, 15},
               {5, 5, 5, 7},   {-1, 255, 255, 3}, {255, 255, 255, 1}};
  for (const auto& c : cases) {
    gr_back_color = c.back;
    main_color = c.main;
    set_import_attributes(c.color, -1, -1, 1.0, 0);
    EXPECT_EQ(entBuffer.color, c.want) << c.color << " " << int(c.back) << " " << int(c.main);
  }
  set_import_attributes(-1, 7, 4, 1.0, 1);
  EXPECT_EQ(entBuffer.level, 7);
  EXPECT_EQ(entBuffer.attribs.lineStyle, 4);
  // 0x100 is the blank bit. Clearing it below leaves 0x001, so set_import_blanked must not touch
  // the other flags.
  EXPECT_EQ(entBuffer.flags, 0x101);
  EXPECT_EQ(is_import_blanked(), 1);
  set_import_blanked(0);
  EXPECT_EQ(entBuffer.flags, 0x001);
  set_import_attributes(-1, -1, -1, 1.0, 0);
  // With -1 the level and line style come from importLevel and importLineStyle, 2 and 1 in the
  // fixture, not from the 7 and 4 set just before.
  EXPECT_EQ(entBuffer.level, 2);
  EXPECT_EQ(entBuffer.attribs.lineStyle, 1);
}

TEST_F(EntityFrame, WidthsKeptOnlyStrictlyBetweenOneAndSix) {
  // Both limits are excluded, so 6.0 falls back to 1.0 while 5.9 is kept. Ordered comparisons with
  // NAN are false, so the check has to accept what is in range rather than reject what is out of
  // it.
  const struct {
    double in, out;
  } cases[] = {{1.0, 1.0}, {6.0, 1.0}, {1.5, 1.5}, {5.9, 5.9}, {0.2, 1.0}, {-3, 1.0}, {NAN, 1.0}};
  for (const auto& c : cases) {
    set_import_attributes(-1, -1, 2, c.in, 0);
    EXPECT_EQ(entBuffer.attribs.width, c.out) << c.in;
  }
  // What the header holds reaches the stored entities, nested ones included.
  set_import_attributes(4, 9, 3, 2.5, 0);
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
  import_line(a, b, 0, 1);
  const auto lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].color, 4);
  EXPECT_EQ(lines[0].level, 9);
  EXPECT_EQ(lines[0].attribs.lineStyle, 3);
  EXPECT_EQ(lines[0].attribs.width, 2.5);
}

TEST_F(EntityFrame, ClipWindowEdgesAndRange) {
  // The order is min x, max x, min y, max y. The edges reach outward by a tolerance that takes in
  // 1e-8 but not 2e-8, and z plays no part, as the point at 1e39 shows.
  const double window[4] = {0, 10, 0, 5};
  set_clip_window(window);
  const struct {
    double p[3];
    bool inside;
  } cases[] = {{{0, 0, 0}, true},      {{10, 5, 0}, true},       {{-1e-8, 2, 0}, true},
               {{-2e-8, 2, 0}, false}, {{5, 5 + 1e-8, 0}, true}, {{5, 5 + 2e-8, 0}, false},
               {{5, 2, 1e39}, true},   {{11, 2, 0}, false}};
  for (const auto& c : cases)
    EXPECT_EQ(pt_in_clip_window(c.p), c.inside) << c.p[0] << "," << c.p[1];
  // Two points with a stride of 4; the 99 that ends each group is not a coordinate and must not
  // count.
  const double pts[] = {1, 1, 0, 99, 2, 2, 0, 99};
  EXPECT_TRUE(pts_in_clip_window(4, 2, pts));
  // The second point, (12, 2), lies past x = 10, and one such point is enough to fail the group.
  const double out[] = {1, 1, 0, 12, 2, 0};
  EXPECT_FALSE(pts_in_clip_window(3, 2, out));
  clear_clip_window();
  const double far[3] = {1e30, -1e30, 0};
  EXPECT_TRUE(pt_in_clip_window(far));

  // The limit is on magnitude, above 1e37 and no higher than 1e38. One coordinate that is too
  // large, NAN or infinite fails the whole point.
  const struct {
    double p[3];
    bool ok;
  } ranges[] = {{{1e37, 0, 0}, true},
                {{1e38, 0, 0}, false},
                {{0, -1e38, 0}, false},
                {{0, 0, NAN}, false},
                {{0, 0, INFINITY}, false}};
  for (const auto& r : ranges) EXPECT_EQ(coords_in_range(r.p), r.ok);
}

TEST_F(EntityFrame, ArcsClipByBoxAndEndPoints) {
  const double window[4] = {0, 10, 0, 10};
  set_clip_window(window);
  const double n[3] = {0, 0, 1};
  // Box overlaps, end point outside: dropped.
  const double c1[3] = {9, 5, 0};
  // The start is at (9 + 2, 5) = (11, 5); the end, at 1 radian, is near (10.08, 6.68), also past x
  // = 10.
  import_arc(1, c1, 2, n, 0, 1.0, 0);
  // Full circle crossing the edge, its start point (at 0 degrees) inside: kept.
  const double c2[3] = {2, 5, 0};
  import_circle(1, c2, 3, n, 0);
  // Box away from the window: dropped.
  const double c3[3] = {30, 5, 0};
  import_circle(1, c3, 1, n, 0);
  const auto arcs = stored(ENT_ARC);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_DOUBLE_EQ(arcs[0].geom.arc.radius, 3);
}

TEST_F(EntityFrame, PointStylesAndPdmodeOneBlanksOnlyThatPoint) {
  // Mode 35 has no style of its own here and takes main_attrib.pointStyle, so that is given a
  // value no other case expects.
  main_attrib.pointStyle = 7;
  const struct {
    unsigned mode;
    uint16_t style;
  } styles[] = {{0, 2}, {1, 1}, {2, 3}, {3, 4}, {4, 1}, {35, 7}};
  for (const auto& s : styles) EXPECT_EQ(pdmode_to_point_style(s.mode), s.style);

  const double p[3] = {1, 2, 3}, q[3] = {4, 5, 6};
  import_point(p, 1);
  import_line(p, q, 0, 1);
  import_point(q, 0);
  const auto all = stored();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].type, ENT_POINT);
  EXPECT_EQ(all[0].flags & ENT_FLAG_BLANKED, ENT_FLAG_BLANKED);
  EXPECT_EQ(all[0].attribs.pointStyle, 1);
  // The blanking for mode 1 must be undone before the next entity, or this line and the second
  // point would be hidden as well.
  EXPECT_EQ(all[1].flags & ENT_FLAG_BLANKED, 0);
  EXPECT_EQ(all[2].flags & ENT_FLAG_BLANKED, 0);
  EXPECT_EQ(all[2].attribs.pointStyle, 2);
  EXPECT_EQ(is_import_blanked(), 0);
}

TEST_F(EntityFrame, LinesShorterThanToleranceDropped) {
  // A length of exactly tol still counts as too short; 2 * tol is kept.
  const double a[3] = {0, 0, 0}, b[3] = {tol, 0, 0}, c[3] = {2 * tol, 0, 0};
  import_line(a, b, 0, 1);
  EXPECT_TRUE(stored().empty());
  import_line(a, c, 0, 1);
  EXPECT_EQ(stored(ENT_LINE).size(), 1u);
}

TEST_F(EntityFrame, ThicknessCopies) {
  const double a[3] = {0, 0, 0}, b[3] = {3, 0, 0}, n[3] = {0, 0, 1};
  import_line(a, b, 5, 1);
  auto lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 4u);  // the line, two joining lines, the copy
  EXPECT_DOUBLE_EQ(lines[3].geom.line.start[2], 5);
  EXPECT_DOUBLE_EQ(lines[3].geom.line.end[2], 5);

  db_clear();
  import_circle(1, a, 2, n, 4);
  const auto all = stored();
  ASSERT_EQ(all.size(), 3u);  // circle, one joining line, the copy
  EXPECT_EQ(all[0].type, ENT_ARC);
  EXPECT_EQ(all[1].type, ENT_LINE);
  EXPECT_EQ(all[2].type, ENT_ARC);
  EXPECT_DOUBLE_EQ(all[2].geom.arc.startPoint[2], 4);

  // In a block scaled 2 along Z and turned over, the extrusion follows the block.
  db_clear();
  const double base[3] = {0, 0, 0}, down[3] = {0, 0, -1}, at[3] = {0, 0, 10};
  ASSERT_EQ(push_insert_xform(base, down, at, 1, 1, 2, 0, 0), 1);
  import_line(a, b, 5, 1);
  lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_DOUBLE_EQ(lines[0].geom.line.start[2], 10);
  // The line sits at z = 10, and its thickness of 5 becomes 5 * 2 along -Z, so the copy lies at 10
  // - 10 = 0.
  EXPECT_DOUBLE_EQ(lines[3].geom.line.start[2], 0);
}

TEST_F(EntityFrame, CollectionModeCollectsInsteadOfStoring) {
  dimCollectMode = 1;
  const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {0, 2, 0}, n[3] = {0, 0, -1};
  // The collector takes kDimCollectLines lines and ignores the rest, so this loop must offer at
  // least that many.
  for (int i = 0; i < 20; ++i) import_line(a, b, 0, 1);
  import_point(a, 0);
  import_arc(1, b, 1, n, 0, 1, 0);
  const double window[4] = {50, 60, 50, 60};
  set_clip_window(window);
  import_solid(a, b, c, c);  // an arrowhead, even outside the window
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(dimCollectors.lineCount, kDimCollectLines);
  EXPECT_EQ(dimCollectors.pointCount, 1);
  EXPECT_EQ(dimCollectors.arrowheadCount, 1);
  ASSERT_EQ(dimCollectors.arcCount, 1);
  // The collected arc keeps its view, so its end points are the arc's own.
  const a_3d& arc = dimCollectors.arcs[0];
  EXPECT_EQ(arc.view, 4);
  const double start[3] = {1, 0, 0};  // the X axis of view 4 is -X
  // The centre is (2, 0, 0) and the radius 1, so angle 0 in view 4 lies at x = 2 - 1 = 1.
  EXPECT_PT_NEAR(arc.startPoint, start, 1e-12);
}

TEST_F(EntityFrame, SolidOutline) {
  // p3 lies above p1 and p4 above p2, so a walk round the outline goes p1, p2, p4, p3. Giving p3
  // twice leaves one side without length, hence three lines below.
  const double p1[3] = {0, 0, 0}, p2[3] = {4, 0, 0}, p3[3] = {0, 3, 0}, p4[3] = {4, 3, 0};
  import_solid(p1, p2, p3, p4);
  EXPECT_EQ(stored(ENT_LINE).size(), 4u);
  db_clear();
  import_solid(p1, p2, p3, p3);  // a triangle
  EXPECT_EQ(stored(ENT_LINE).size(), 3u);
}

}  // namespace
