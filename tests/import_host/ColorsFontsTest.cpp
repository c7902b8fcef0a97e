/*
 * Checks the colour table, the mapping between ACI numbers and host colours in both directions,
 * and the queries on font numbers. The table tests read aciRgbTable directly. The mapping tests go
 * through the shared palette Wd_colors, which the fixture turns grey before each test, so that the
 * few entries a test sets are the only near matches. gr_back_color and main_color are shared state
 * too, and a test sets them before it asks for a host colour that depends on them.
 */
#include <cstring>

#include "HostFixture.h"
#include "import/host/HostColors.h"
#include "import/host/HostFonts.h"

namespace {

struct AciRow {
  int aci;
  double r, g, b;
};

// Rows as the host's colour table fixes them, including 255 (not 229) and 7 (black).
const AciRow kAciRows[] = {
    {1, 255, 0, 0},
    {2, 255, 255, 0},
    {3, 0, 255, 0},
    {4, 0, 255, 255},
    {5, 0, 0, 255},
    {6, 255, 0, 255},
    {7, 0, 0, 0},
    {8, 128, 128, 128},
    {9, 192, 192, 192},
    {10, 255, 0, 0},
    {11, 255, 127, 127},
    {12, 165, 0, 0},
    {13, 165, 82, 82},
    {20, 255, 63, 0},
    {33, 165, 124, 82},
    {249, 38, 19, 23},
    {250, 0, 0, 0},
    {251, 45, 45, 45},
    {252, 91, 91, 91},
    {253, 137, 137, 137},
    {254, 183, 183, 183},
    {255, 179, 179, 179},
    // further hue rows worked out by hand from the rule
    {90, 0, 255, 0},
    {91, 127, 255, 127},
    {170, 0, 0, 255},
    {18, 38, 0, 0},
    {240, 255, 0, 63},
    {45, 127, 111, 63},
};

TEST(AciTable, RowsAsGiven) {
  for (const AciRow& row : kAciRows) {
    SCOPED_TRACE(row.aci);
    // ACI numbers start at 1 and table rows at 0, so ACI 255 is row 254.
    EXPECT_EQ(aciRgbTable[row.aci - 1][0], row.r);
    EXPECT_EQ(aciRgbTable[row.aci - 1][1], row.g);
    EXPECT_EQ(aciRgbTable[row.aci - 1][2], row.b);
  }
}

TEST(AciTable, HueRowsAreWholeNumbersInRange) {
  // The range starts at 10 because 1 to 9 are fixed colours outside the hue rule. The table holds
  // doubles, so a missed rounding in the rule would show up as a fraction.
  for (int aci = 10; aci <= 249; ++aci)
    for (int c = 0; c < 3; ++c) {
      const double v = aciRgbTable[aci - 1][c];
      EXPECT_EQ(v, std::floor(v)) << aci;
      EXPECT_GE(v, 0.0);
      EXPECT_LE(v, 255.0);
    }
}

class HostColours : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    for (uint32_t& c : Wd_colors) c = 0x00808080;  // grey everywhere unless a test says
  }
  // Red goes into the lowest byte: (255, 0, 0) is stored as 0x000000FF and (0, 0, 255) as
  // 0x00FF0000.
  static void setRgb(int index, int r, int g, int b) {
    Wd_colors[index] = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
  }
};

// The edge lies between 150 and 151: a background of 151 in all channels gives 0, while a single
// channel at 150 already gives 15.
TEST_F(HostColours, Aci7FollowsTheBackground) {
  struct Case {
    int r, g, b;
    short expected;
  } cases[] = {{151, 151, 151, 0},
               {150, 200, 200, 15},
               {200, 150, 200, 15},
               {255, 255, 255, 0},
               {0, 0, 0, 15}};
  gr_back_color = 40;
  // Differs from both expected answers, so a fallback to the main colour would be noticed.
  main_color = 9;
  for (const Case& c : cases) {
    setRgb(40, c.r, c.g, c.b);
    EXPECT_EQ(aci_to_host_color(7), c.expected) << c.r << "," << c.g << "," << c.b;
  }
}

TEST_F(HostColours, NearestNumberAndBackgroundRule) {
  setRgb(20, 255, 0, 0);
  setRgb(21, 255, 0, 0);  // equally near: the first wins
  setRgb(30, 0, 0, 255);
  gr_back_color = 0;
  main_color = 7;
  EXPECT_EQ(aci_to_host_color(1), 20);
  EXPECT_EQ(aci_to_host_color(5), 30);
  // Entry 30 is still the nearest blue, but now it is the background, so the answer falls back to
  // main_color.
  gr_back_color = 30;
  EXPECT_EQ(aci_to_host_color(5), 7);  // never the background colour
}

TEST_F(HostColours, NumbersOutsideTheTableKeepTheCurrentColour) {
  // The last value is what -1 becomes as an unsigned number.
  for (uint32_t aci : {0u, 256u, 1000u, 0xFFFFFFFFu}) EXPECT_EQ(aci_to_host_color(aci), -1) << aci;
}

// ACI 1 and 10 are the same red, 7 and 250 the same black; of equal rows the lower number is
// expected.
TEST_F(HostColours, ColourToAci) {
  EXPECT_EQ(nearest_aci(255, 0, 0), 1);  // not 10
  EXPECT_EQ(nearest_aci(0, 0, 0), 7);    // not 250
  EXPECT_EQ(nearest_aci(179, 179, 179), 255);
  setRgb(200, 0, 0, 255);  // above 127: unsigned lookup
  EXPECT_EQ(host_color_to_aci(200), 5);
}

TEST_F(HostColours, FontQueries) {
  char name[16];
  const struct {
    int font;
    const char* name;
  } strokes[] = {{1, "Roman"}, {5, "Old English"}, {7, "Dayville"}, {0, "Stick"}, {8, "Stick"}};
  for (const auto& s : strokes) {
    stroke_font_name(s.font, name, sizeof name);
    EXPECT_STREQ(name, s.name);
  }
  const int first = first_truetype_font();
  EXPECT_EQ(font_number_end(), num_fnts + ttfontlist_count);
  // Without an entry in the list the reads of ttfontlist[0] below would be invalid, so the test
  // stops here.
  ASSERT_GT(ttfontlist_count, 0);
  char face[64] = "untouched";
  uint8_t bold = 9, italic = 9, vertical = 9;
  int charset = -1;
  // The valid numbers run from first to first + ttfontlist_count - 1. The numbers just outside
  // either end are refused, and the outputs keep their starting values.
  EXPECT_FALSE(
      truetype_font_info(first - 1, face, &bold, &italic, &charset, &vertical, sizeof face));
  EXPECT_FALSE(truetype_font_info(first + ttfontlist_count, face, &bold, &italic, &charset,
                                  &vertical, sizeof face));
  EXPECT_STREQ(face, "untouched");
  EXPECT_EQ(bold, 9);
  ASSERT_TRUE(truetype_font_info(first, face, &bold, &italic, &charset, &vertical, sizeof face));
  EXPECT_STREQ(face, ttfontlist[0].faceName);
  EXPECT_EQ(bold, ttfontlist[0].weight >= 700);
  char tiny[4];
  ASSERT_TRUE(truetype_font_info(first, tiny, &bold, &italic, &charset, &vertical, sizeof tiny));
  EXPECT_EQ(std::strlen(tiny), 3u);  // cut to the buffer, never past it
}

}  // namespace
