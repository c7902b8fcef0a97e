// The host's dimension calculators: what each measures, the picture it leaves in the
// record, and the text it writes for a measured value.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "host/DimCalculators.h"
#include "host/Drafting.h"
#include "host/EntityDb.h"
#include "host/Globals.h"
#include "host/qvhost/DatabaseReport.h"
#include "TextCheck.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A dimension record as InitDIM leaves it, with a known arrow size. In witLdr, slots 0 and 1 hold
// the extension lines, 2 and 3 the arrows, and 4 an extra line that is active only in some
// layouts.
ent fresh() {
  ent e{};
  InitDIM(&e);
  e.geom.dim.witLdr[2].arrowLength = 1.0;
  e.geom.dim.witLdr[2].arrowWidth = 0.3;
  return e;
}

aPoint at(double x, double y) {
  aPoint a;
  const double p[3] = {x, y, 0};
  aPointInitWorld(&a, p, 75);
  return a;
}

// Each row is one unit code with its digit and zero settings. Without trailing zeros the decimal
// point goes too when nothing follows it, so 2.0 gives "2". For unit code 4, 30.5 splits into 2 *
// 12 + 6.5 and prints as 2 feet 6 1/2 inches. Angles come in as radians, so a quarter turn prints
// as 90 or as 100 depending on the unit code.
TEST(DimValueText, UnitsSeparatorAndZeros) {
  host_reset_globals();
  struct Case {
    uint8_t type;
    uint16_t units;
    int digits;
    bool comma, leading, trailing;
    double value;
    const char* text;
  } cases[] = {
      {DIM_LINEAR, 0, 2, false, true, true, 12.5, "12.50"},
      {DIM_LINEAR, 0, 2, true, true, true, 12.5, "12,50"},
      {DIM_LINEAR, 0, 3, false, false, true, 0.5, ".500"},
      {DIM_LINEAR, 0, 3, false, true, false, 2.5, "2.5"},
      {DIM_LINEAR, 0, 3, false, true, false, 2.0, "2"},
      {DIM_LINEAR, 1, 2, false, true, true, 1250.0, "1.25E+03"},
      {DIM_LINEAR, 3, 3, false, true, true, 2.375, "2 3/8"},
      {DIM_LINEAR, 4, 2, false, true, true, 30.5, "2'-6 1/2\""},
      {DIM_ANGULAR, 0, 0, false, true, true, kPi / 2, "90\xA1\xE3"},
      {DIM_ANGULAR, 2, 3, false, true, true, 1.0, "1.000r"},
      {DIM_ANGULAR, 3, 0, false, true, true, kPi / 2, "100g"},
  };
  for (const Case& c : cases) {
    dim_geom d{};
    d.dimType = c.type;
    d.unitsCode = c.units;
    d.commaSeparator = c.comma;
    d.leadingZeros = c.leading;
    d.trailingZeros = c.trailing;
    // The digit counts are globals rather than fields of the record. Setting both lets linear and
    // angular rows share one column, and the reset after the loop keeps the last row's values from
    // reaching other tests.
    num_digits = num_digits_ang = static_cast<int16_t>(c.digits);
    char text[81];
    dim_value_text(d, c.value, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.value;
  }
  host_reset_globals();
}

TEST(DimCalculators, LinearModesMeasureTheirDirection) {
  host_reset_globals();
  struct Case {
    short sub;
    double angle;  // DfHvpAngle for sub 2
    // The points are 6 apart in x and 8 in y. Sub 0 measures x, sub 1 measures y, and sub 2 at
    // angle 0 measures the straight distance, 10. At 45 degrees sub 2 projects the offset on that
    // direction: (6 + 8) / sqrt(2), about 9.9.
    double measured;
  } cases[] = {{0, 0, 6.0}, {1, 0, 8.0}, {2, 0, 10.0}, {2, kPi / 4, 14.0 / std::sqrt(2.0)}};
  for (const Case& c : cases) {
    ent e = fresh();
    const aPoint a1 = at(0, 0), a2 = at(6, 8);
    const double text[3] = {3, 12, 0};
    DfHvpAngle = c.angle;
    char ok = 0;
    calc_linear_dimension(&e, &a1, &a2, text, 1, &c.sub, 0, nullptr, &ok);
    // Cleared before the assertion, because a failed ASSERT leaves the test at once and the global
    // angle would stay set for later tests.
    DfHvpAngle = 0.0;
    ASSERT_EQ(ok, 1);
    const dim_geom& d = e.geom.dim;
    EXPECT_EQ(d.dimType, DIM_LINEAR);
    EXPECT_NEAR(d.measured, c.measured, 1e-12) << c.sub;
    // Each extension line starts the offset away from its point.
    for (int k = 0; k < 2; ++k) ASSERT_EQ(d.witLdr[k].active, 1);
    // The first measured point is the origin, so the length of this vector is itself the gap
    // between point and extension line.
    const double* p0 = d.witLdr[0].ldrPoints[0];
    EXPECT_NEAR(std::hypot(p0[0], p0[1]), d.extOffset, 1e-12);
    EXPECT_TRUE(d.witLdr[2].arrowOn && d.witLdr[3].arrowOn);
    EXPECT_EQ(d.witLdr[4].active, 0);
  }
}

// The measured points are only 1 apart. The first arrow has its tip at x = 0 and its tail at -2,
// the second has its tail at 3, so both lie outside the span. Slot 4, inactive in the unflipped
// layout, is active here.
TEST(DimCalculators, FlippedArrowsStandOutside) {
  ent e = fresh();
  e.geom.dim.flip = 1;
  const aPoint a1 = at(0, 0), a2 = at(1, 0);
  const double text[3] = {0.5, 3, 0};
  const short sub = 0;
  char ok = 0;
  calc_linear_dimension(&e, &a1, &a2, text, 1, &sub, 0, nullptr, &ok);
  ASSERT_EQ(ok, 1);
  const dim_geom& d = e.geom.dim;
  // The first arrow's record runs from its tip away from the other one.
  EXPECT_NEAR(d.witLdr[2].ldrPoints[0][0], 0.0, 1e-12);
  EXPECT_NEAR(d.witLdr[2].ldrPoints[1][0], -2.0, 1e-12);
  EXPECT_NEAR(d.witLdr[3].ldrPoints[1][0], 3.0, 1e-12);
  EXPECT_EQ(d.witLdr[4].active, 1);
}

TEST(DimCalculators, AngularSectorsOfTwoLines) {
  // The X axis and the line at 60 degrees, meeting at the origin.
  const aPoint pts[4] = {at(1, 0), at(5 * 0.5, 5 * std::sqrt(3.0) / 2), at(5, 0), at(0.5, std::sqrt(3.0) / 2)};
  dim_ang_lines lines{};
  dim_ang_aux aux{};
  double angles[2] = {0, 0};
  char ok = 0;
  // Fills lines, angles and aux, which the quadrant search and the calculator below read, so it
  // has to come first.
  set_ep_angles(pts, 1, &lines, angles, &aux, nullptr, &ok);
  ASSERT_EQ(ok, 1);
  EXPECT_NEAR(lines.vertex[0], 0.0, 1e-12);
  struct Case {
    double x, y;
    int quad;
    double sweep;
  } cases[] = {{3, 1, 0, kPi / 3}, {-1, 3, 1, 2 * kPi / 3}, {-3, -1, 2, kPi / 3}, {1, -3, 3, 2 * kPi / 3}};
  for (const Case& c : cases) {
    const double p[3] = {c.x, c.y, 0};
    const int quad = determine_ang_quad(angles, p, &aux, nullptr, nullptr);
    EXPECT_EQ(quad, c.quad) << c.x << "," << c.y;
    ent e = fresh();
    calc_ang_dimension(&e, &lines, quad, p, 1, pts, 0, 0, &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_NEAR(e.geom.dim.measured, c.sweep, 1e-12);
    // The flag changed from 0 to 1 asks for the complement: where the sector is 60 degrees, the
    // result is 300.
    calc_ang_dimension(&e, &lines, quad, p, 1, pts, 1, 0, &ok);
    EXPECT_NEAR(e.geom.dim.measured, 2 * kPi - c.sweep, 1e-12) << "the rest of the turn";
  }
  // By the same interleaving these are y = 0 and y = 1, which never meet, so there is no vertex
  // and the call reports failure. It runs last because it works on the same lines, angles and aux.
  const aPoint parallel[4] = {at(0, 0), at(5, 1), at(5, 0), at(0, 1)};
  set_ep_angles(parallel, 1, &lines, angles, &aux, nullptr, &ok);
  EXPECT_EQ(ok, 0);
}

TEST(DimCalculators, RadiusDiameterAndOrdinate) {
  a_3d arc{};
  arc.view = 1;
  arc.centre[0] = 2;
  arc.radius = 5;
  // The text is 9 from the centre (2, 0), beyond the radius of 5, which is why a line from the
  // circle to the text is expected for both kinds.
  const double outside[3] = {2, 9, 0};
  for (int diameter : {0, 1}) {
    ent e = fresh();
    char ok = 0;
    calc_circular_dimension(&e, &arc, 1, nullptr, diameter, outside, 1, &ok);
    ASSERT_EQ(ok, 1);
    const dim_geom& d = e.geom.dim;
    EXPECT_EQ(d.dimType, diameter ? DIM_DIAMETER : DIM_RADIUS);
    EXPECT_NEAR(d.measured, diameter ? 10.0 : 5.0, 1e-12);
    // The arrow sits on the circle towards the text.
    EXPECT_NEAR(d.witLdr[2].ldrPoints[0][1], 5.0, 1e-12);
    EXPECT_EQ(d.witLdr[4].active, 1) << "the line out to the text";
  }
  for (short code : {short(0), short(1)}) {
    ent e = fresh();
    const aPoint p = at(7, 4);
    const double text[3] = {7, 12, 0}, origin[3] = {1, 1, 0};
    double q[3] = {7, 12, 0};
    // Moves q one unit from the text along the axis that is not measured: to (7, 13) for code 0
    // and to (8, 12) for code 1.
    q[code == 0 ? 1 : 0] += 1.0;
    char ok = 0;
    // The calculator takes the code by pointer; with a copy, the expectation below still goes by
    // the loop's own value.
    short c = code;
    calc_ordinate_dimension(&e, &p, text, origin, q, text, 1, 0.0, 2, &c, 0, nullptr, &ok);
    ASSERT_EQ(ok, 1);
    // Distances run from the origin (1, 1) to the point (7, 4): 7 - 1 = 6 in x for code 0, and 4 -
    // 1 = 3 in y for code 1.
    EXPECT_NEAR(e.geom.dim.measured, code == 0 ? 6.0 : 3.0, 1e-12);
  }
}

TEST(DimCalculators, StoredDimensionIsListedAndDrawn) {
  host_reset_globals();
  db_clear();
  ent e = fresh();
  // The override text and its flag are set before the calculation, and the stored record must
  // still carry them when it is written out.
  std::strcpy(e.geom.dim.text, "10");
  e.geom.dim.textOverride = 1;
  const aPoint a1 = at(0, 0), a2 = at(10, 0);
  const double text[3] = {5, 4, 0};
  const short sub = 0;
  char ok = 0;
  calc_linear_dimension(&e, &a1, &a2, text, 1, &sub, 0, nullptr, &ok);
  ASSERT_EQ(ok, 1);
  store_ent(&e, nullptr, 1, 15, 1, main_attrib, &ok);
  ASSERT_EQ(ok, 1);
  std::ostringstream json, svg;
  // The writers receive only a stream, so what they print comes from the database and not from the
  // local record.
  qvhost::write_database_json(json);
  qvhost::write_database_svg(svg);
  ASSERT_TRUE(textcheck::json_valid(json.str())) << json.str();
  for (const char* want : {"\"kind\":\"linear\"", "\"measured\":10", "\"text\":\"10\"",
                           "\"points\":[[0,0,0],[10,0,0],[5,4,0]]"})
    EXPECT_NE(json.str().find(want), std::string::npos) << want << "\n" << json.str();
  ASSERT_TRUE(textcheck::xml_well_formed(svg.str()));
  size_t arrows = 0;
  // The step at the end moves past the match, or the same polygon would be found forever. Two are
  // expected, one for each arrow.
  for (size_t p = 0; (p = svg.str().find("<polygon", p)) != std::string::npos; ++p) ++arrows;
  EXPECT_EQ(arrows, 2u);
  EXPECT_NE(svg.str().find(">10</text>"), std::string::npos);
  db_clear();
}

}  // namespace
