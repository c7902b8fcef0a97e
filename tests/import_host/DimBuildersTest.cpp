// The host dimension builders: the flip decisions, the drafting precision, the text the
// host keeps, and the dimension the host computes from the points.

#include <cstring>

#include "CollectedNote.h"
#include "HostFixture.h"
#include "import/host/DimBuilders.h"
#include "import/host/DimRecord.h"
#include "import/host/DimStyleArrays.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The three style arrays are members, and each test runs on a fresh fixture, so a test may change
// entries without putting them back.
class DimBuilders : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // Must come before any build, because outside collection mode build_host_dimension returns 0
    // and stores nothing.
    set_dim_collect_mode(1);
    // Factors of 1 keep measured values equal to the plain distances between the points.
    doubles[DSD_DIMLFAC] = doubles[DSD_DIMSCALE] = doubles[DSD_DIMALTF] = 1.0;
    doubles[DSD_DIMASZ] = 2.5;
    shorts[DSS_DIMDEC] = 2;
    shorts[DSS_DIMDSEP] = '.';
  }
  static void note(const char* text, const double at[3]) { collect_test_note(text, at); }
  // A horizontal linear dimension from (0, 0) to (length, 0) with its text at (x, 5).
  int linear(double length, double textX = 0.0) {
    double p1[3] = {0, 5, 0}, text[3] = {textX, 5, 0}, p2[3] = {0, 0, 0}, p3[3] = {length, 0, 0};
    double p4[3] = {}, p5[3] = {};
    return build_host_dimension(kDimTypeLinear, p1, text, p2, p3, p4, p5, bytes, doubles, shorts, 0);
  }
  static dim_geom lastDimension() {
    const std::vector<ent> dims = stored(ENT_DIMENSION);
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and an empty dimension is returned instead of reading the back of an empty vector.
    EXPECT_FALSE(dims.empty());
    return dims.empty() ? dim_geom{} : dims.back().geom.dim;
  }
  uint8_t bytes[kDimStyleByteCount] = {};
  double doubles[kDimStyleDoubleCount] = {};
  short shorts[kDimStyleShortCount] = {};
};

// Two arrows of 2.5 need exactly the 5.0 there is, which still fits; two of 2.6 need 5.2 and flip.
TEST_F(DimBuilders, LinearFlipWhenTwoArrowsDoNotFit) {
  ASSERT_EQ(linear(5.0), 1);
  EXPECT_EQ(lastDimension().flip, 0);
  set_dim_collect_mode(1);
  doubles[DSD_DIMASZ] = 2.6;
  ASSERT_EQ(linear(5.0), 1);
  EXPECT_EQ(lastDimension().flip, 1);
}

// Both lengths print as 25.00 with two decimals, so the decision rests on the numbers: 25.0004 is
// 0.0004 away from the note and keeps its text, 25.00001 is close enough for the host's own text.
TEST_F(DimBuilders, TextKeptWhenItDiffersFromTheMeasuredValue) {
  const double at[3] = {12, 5, 0};
  note("25", at);
  ASSERT_EQ(linear(25.0004), 1);
  dim_geom d = lastDimension();
  EXPECT_EQ(d.textOverride, 1);
  EXPECT_STREQ(d.text, "25");

  set_dim_collect_mode(1);
  note("25", at);
  ASSERT_EQ(linear(25.00001), 1);
  d = lastDimension();
  EXPECT_EQ(d.textOverride, 0);
  EXPECT_STREQ(d.text, "25.00") << "the host's own text of the measured value";
}

TEST_F(DimBuilders, TextPositionOfADimensionWithoutNote) {
  const double at[3] = {3, 9, 0};
  note("7", at);
  ASSERT_EQ(linear(7.0), 1);
  EXPECT_NEAR(lastDimension().textPosition[1], 9.0, 1e-12);
  // Starts a new collection, so the note at (3, 9) no longer counts and the position comes from
  // the text point passed in, (2, 5).
  set_dim_collect_mode(1);
  ASSERT_EQ(linear(7.0, 2.0), 1);
  const dim_geom d = lastDimension();
  EXPECT_NEAR(d.textPosition[0], 2.0, 1e-12);
  EXPECT_NEAR(d.textPosition[1], 5.0, 1e-12);
  EXPECT_EQ(useCollectedText, 1);
}

TEST_F(DimBuilders, TextDecimalsTakeTheLargerPrecision) {
  // SetUp left DIMDEC at 2; the larger DIMTDEC wins, giving 5.0000 and not 5.00.
  shorts[DSS_DIMTDEC] = 4;
  ASSERT_EQ(linear(5.0), 1);
  EXPECT_STREQ(lastDimension().text, "5.0000");
  EXPECT_EQ(num_digits, 4) << "the host's precision is put back after the build";
}

TEST_F(DimBuilders, RotatedDimensionMeasuresAlongItsRotation) {
  double p1[3] = {0, 5, 0}, text[3] = {0, 5, 0}, p2[3] = {0, 0, 0}, p3[3] = {3, 4, 0};
  double p4[3] = {}, p5[3] = {};
  // The angle is no argument of the build, so it has to be set beforehand. The result is the
  // vector (3, 4) projected on that direction, about 4.87, not its length 5.
  set_linear_dim_angle(0.7);
  ASSERT_EQ(build_host_dimension(kDimTypeLinear, p1, text, p2, p3, p4, p5, bytes, doubles, shorts, 2), 1);
  EXPECT_NEAR(lastDimension().measured, 3 * std::cos(0.7) + 4 * std::sin(0.7), 1e-12);
}

TEST_F(DimBuilders, AngularFlip) {
  // Three points about the origin: rays along +X and +Y; the arc point picks the side.
  const double s = std::sqrt(0.5);
  // The rays enclose a quarter turn. A measurement of 1.0 is below pi and selects 0.5 pi, 3.5 is
  // above it and selects 1.5 pi. The flip is set when the collected arc lies on the other side
  // from the selected angle: for 3.5 a chord middle at about (3.54, 3.54) flips, its mirror point
  // does not.
  struct Case {
    double measurement;
    double chordMiddle[2];  // where the collected arc's chord has its middle
    uint16_t flip;
  } cases[] = {{1.0, {5 * s, 5 * s}, 0}, {3.5, {5 * s, 5 * s}, 1}, {3.5, {-5 * s, -5 * s}, 0}};
  for (const Case& c : cases) {
    set_dim_collect_mode(1);
    a_3d arc{};
    arc.view = 1;
    // The ends are offset by (1, -1) and (-1, 1), so their mean is exactly the wanted chord
    // middle.
    arc.startPoint[0] = c.chordMiddle[0] + 1, arc.startPoint[1] = c.chordMiddle[1] - 1;
    arc.endPoint[0] = c.chordMiddle[0] - 1, arc.endPoint[1] = c.chordMiddle[1] + 1;
    collect_dim_arc(arc);
    double p1[3] = {}, text[3] = {4, 4, 0}, p2[3] = {10, 0, 0}, p3[3] = {0, 10, 0};
    double p4[3] = {0, 0, 0}, p5[3] = {5 * s, 5 * s, 0};
    doubles[DSD_MEASUREMENT] = c.measurement;
    ASSERT_EQ(build_host_dimension(kDimTypeAngular3Point, p1, text, p2, p3, p4, p5, bytes, doubles,
                                   shorts, 2),
              1);
    const dim_geom d = lastDimension();
    EXPECT_EQ(d.flip, c.flip) << c.measurement;
    EXPECT_NEAR(d.measured, c.measurement > kPi ? 1.5 * kPi : 0.5 * kPi, 1e-12);
  }
}

TEST_F(DimBuilders, RadialFlipFromTheCollectedLines) {
  struct Case {
    short type;
    int arrowheads;
    std::vector<std::array<double, 4>> lines;  // x0, y0, x1, y1
    uint16_t flip;
    uint16_t dimLineShow;
  } cases[] = {
      // Radius about the origin: an arrow whose head is nearer the centre than its tail.
      {kDimTypeRadius, 1, {{12, 0, 10, 0}}, 1, 1},
      {kDimTypeRadius, 1, {{0, 0, 10, 0}}, 0, 1},
      // Diameter with two arrowheads: lines outside the circle (heads closer together than
      // tails) put the arrows outside.
      {kDimTypeDiameter, 2, {{-10, 0, -14, 0}, {10, 0, 14, 0}}, 1, 3},
      {kDimTypeDiameter, 2, {{-10, 0, -6, 0}, {10, 0, 6, 0}}, 0, 3},
      // One line for two arrowheads: no second line to look at, the flip stays.
      {kDimTypeDiameter, 2, {{-10, 0, -6, 0}}, 0, 3},
  };
  for (const Case& c : cases) {
    set_dim_collect_mode(1);
    // A line left over from an earlier dimension in the second slot.
    const double a[3] = {-10, 0, 0}, b[3] = {-1, 0, 0}, x[3] = {-9, 0, 0}, y[3] = {20, 0, 0};
    collect_dim_line(a, b);
    collect_dim_line(x, y);
    // Starting again must make the two lines above count for nothing. In the last case, pairing
    // the new line with the old one from -9 to 20 would put the starts 1 apart and the ends 26
    // apart, which reads as arrows outside and flip 1.
    set_dim_collect_mode(1);
    for (const auto& l : c.lines) {
      const double s[3] = {l[0], l[1], 0}, e[3] = {l[2], l[3], 0};
      collect_dim_line(s, e);
    }
    const double o[3] = {0, 0, 0};
    for (int i = 0; i < c.arrowheads; ++i) collect_dim_arrowhead(o, o, o, o);
    double p1[3] = {0, 0, 0}, text[3] = {15, 0, 0}, p2[3] = {}, p3[3] = {}, p4[3] = {10, 0, 0};
    double p5[3] = {};
    // A diameter is measured between opposite points of the circle, from -10 to 10, while a radius
    // runs from the centre to p4.
    if (c.type == kDimTypeDiameter) p1[0] = -10;
    ASSERT_EQ(build_host_dimension(c.type, p1, text, p2, p3, p4, p5, bytes, doubles, shorts, 2), 1);
    const dim_geom d = lastDimension();
    EXPECT_EQ(d.flip, c.flip) << c.type << " " << c.lines.size();
    if (c.type == kDimTypeDiameter) EXPECT_EQ(d.dimLineShow, c.dimLineShow);
    EXPECT_NEAR(d.measured, c.type == kDimTypeDiameter ? 20.0 : 10.0, 1e-12);
  }
}

// With 0 as first argument the tens digit names the end of the first line and the units digit that
// of the second, 1 for start and 2 for end: 21 is end to start. With 1 or 2 that end of the first
// line is given, and only the digit for the second remains. 0 means no shared point.
TEST(DimLineJoin, Codes) {
  const double a[2][3] = {{0, 0, 0}, {1, 0, 0}};
  const double startStart[2][3] = {{0, 0, 0}, {0, 1, 0}}, startEnd[2][3] = {{0, 1, 0}, {0, 0, 0}};
  const double endStart[2][3] = {{1, 0, 0}, {2, 0, 0}}, apart[2][3] = {{5, 5, 0}, {6, 6, 0}};
  EXPECT_EQ(line_join_code(0, a, startStart), 11);
  EXPECT_EQ(line_join_code(0, a, startEnd), 12);
  EXPECT_EQ(line_join_code(0, a, endStart), 21);
  EXPECT_EQ(line_join_code(1, a, startEnd), 2);
  EXPECT_EQ(line_join_code(2, a, endStart), 1);
  EXPECT_EQ(line_join_code(0, a, apart), 0);
}

TEST_F(DimBuilders, NothingOutsideCollectionModeOrForAnUnknownType) {
  set_dim_collect_mode(0);
  EXPECT_EQ(linear(5.0), 0);
  set_dim_collect_mode(1);
  double p[6][3] = {};
  // 7 is no known dimension type, so the build refuses it even in collection mode.
  EXPECT_EQ(build_host_dimension(7, p[0], p[1], p[2], p[3], p[4], p[5], bytes, doubles, shorts, 0), 0);
  EXPECT_TRUE(stored().empty());
}

TEST_F(DimBuilders, OrdinateMeasuresItsAxis) {
  for (short xAxis : {short(1), short(0)}) {
    set_dim_collect_mode(1);
    // From origin (1, 2) to point (4, 7) it is 3 along X and 5 along Y, so a mix-up of the axes
    // shows.
    double origin[3] = {1, 2, 0}, text[3] = {4, 20, 0}, point[3] = {4, 7, 0}, p3[3] = {4, 20, 0};
    double p4[3] = {}, p5[3] = {};
    doubles[DSD_MEASUREMENT] = xAxis ? 3.0 : 5.0;
    ASSERT_EQ(build_host_dimension(kDimTypeOrdinate, origin, text, point, p3, p4, p5, bytes, doubles,
                                   shorts, xAxis),
              1);
    const dim_geom d = lastDimension();
    EXPECT_NEAR(d.measured, xAxis ? 3.0 : 5.0, 1e-12);
    EXPECT_EQ(d.dimSubtype, 3);
    EXPECT_EQ(d.witLdr[2].arrowStyle, 3) << "no arrowhead was collected";
  }
}

}  // namespace
