// The host dimension record as the import fills it from the style and the collected
// notes: texts, tolerances, arrow size, units and decimals.

#include <cstring>
#include <string>
#include <vector>

#include "CollectedNote.h"
#include "HostFixture.h"
#include "import/host/DimRecord.h"

namespace {

// Fills the record directly through set_dim_fields, without a dimension build around it, so
// collection mode is switched on by hand.
class DimRecord : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    dimCollectMode = 1;
    style = dimStyleStruct{};
    style.DIMLFAC = style.DIMSCALE = style.DIMALTF = 1.0;
    style.DIMASZ = 2.5;
    style.DIMDSEP = '.';
  }
  // A collected note holding text, at x along the X axis.
  static void note(const char* text, double x = 0.0, uint8_t font = 1) {
    const double at[3] = {x, 0.0, 0.0};
    collect_test_note(text, at, font);
  }
  // The result refers to the shared entBuffer: the next fill overwrites what an earlier reference
  // shows, so check one record before filling the next.
  const dim_geom& fill(short type = kDimTypeLinear) {
    set_dim_fields(&style, type);
    return entBuffer.geom.dim;
  }
  dimStyleStruct style{};
};

TEST(DimText, NonNumericCharacters) {
  // Digits, point, comma and minus count as numeric; a slash, a line end or a byte above 127 does
  // not. The last literal is in two parts because the 1 would otherwise be read as part of the hex
  // escape.
  struct Case {
    const char* text;
    bool nonNumeric;
  } cases[] = {{"R12", true}, {"12.5", false}, {"12,5", false}, {"-3", false},
               {"1/2", true}, {"12\n", true},  {"", false},     {"\xB1" "1", true}};
  for (const Case& c : cases) EXPECT_EQ(text_has_non_numeric(c.text), c.nonNumeric) << c.text;
  // Only the first 301 characters are looked at.
  std::string longText(301, '5');
  // The x is character 302, just past the part that is looked at.
  longText += "x";
  EXPECT_FALSE(text_has_non_numeric(longText.c_str()));
}

TEST_F(DimRecord, CollectedTextOverridesWhenItIsNotANumber) {
  note("R12");
  EXPECT_EQ(fill(kDimTypeRadius).textOverride, 1);
  EXPECT_STREQ(entBuffer.geom.dim.text, "R12");
  // Nothing is cleared in between, so this also shows that R12 is gone after its fill: joined to
  // 12.5 it would still force an override.
  note("12.5");
  EXPECT_EQ(fill(kDimTypeRadius).textOverride, 0);
  note("12.5");
  EXPECT_EQ(fill(kDimTypeOrdinate).textOverride, 1) << "an ordinate text is always the drawing's";
}

TEST_F(DimRecord, NotesAfterTheFirstAreAppendedWithoutTolerances) {
  note("10");
  note(" H7");
  EXPECT_STREQ(fill().text, "10 H7");
  // The count stays at 2 after the fill; only the text items are given back.
  EXPECT_EQ(dimCollectors.noteCount, 2);
  for (int i = 0; i < dimCollectors.noteCount; ++i)
    EXPECT_EQ(dimCollectors.notes[i].textItem, 0) << "released once the text is taken";
}

TEST_F(DimRecord, ToleranceNotesSplitIntoUpperAndLower) {
  // Signs decide which text is upper, whatever the order. Without signs the larger value is upper
  // and both get a plus. A sign in a note of its own joins the number after it, and a missing
  // upper text becomes +0.0.
  struct Case {
    std::vector<const char*> notes;
    const char* upper;
    const char* lower;
  } cases[] = {
      {{"10", "+0.1", "-0.05"}, "+0.1", "-0.05"},
      {{"10", "-0.05", "+0.1"}, "+0.1", "-0.05"},
      {{"10", "0.1", "0.05"}, "+0.1", "+0.05"},
      {{"10", "0.05", "0.1"}, "+0.1", "+0.05"},
      {{"10", "+", "0.1", "-", "0.2"}, "+0.1", "-0.2"},
      {{"10", "-0.02"}, "+0.0", "-0.02"},
  };
  style.DIMTOL = 1;
  // Unequal on purpose: equal values would count as symmetric and give mode 3 instead of 1.
  style.DIMTP = 0.1;
  style.DIMTM = 0.05;
  for (const Case& c : cases) {
    // Each case must start without the notes of the one before.
    clear_dim_collectors();
    double x = 0;
    for (const char* n : c.notes) note(n, x += 1.0);
    const dim_geom& d = fill();
    EXPECT_STREQ(d.text, "10");
    EXPECT_STREQ(d.tolText1, c.upper) << c.notes[1];
    EXPECT_STREQ(d.tolText2, c.lower) << c.notes[1];
    EXPECT_EQ(d.tolMode, 1);
  }
}

TEST_F(DimRecord, ToleranceTextsStayInsideTheirFields) {
  style.DIMTOL = 1;
  style.DIMTP = 0.2;
  note("10");
  // With 70 digits the note alone is longer than the field, so the text must be cut to leave room
  // for the terminator, with the added plus still in front.
  const std::string longNote(70, '1');
  note(longNote.c_str(), 1.0);
  note(longNote.c_str(), 2.0);
  const dim_geom& d = fill();
  EXPECT_EQ(std::strlen(d.tolText1), sizeof d.tolText1 - 1);
  EXPECT_EQ(std::strlen(d.tolText2), sizeof d.tolText2 - 1);
  EXPECT_EQ(d.tolText1[0], '+');
}

TEST_F(DimRecord, SymmetricToleranceGetsThePlusMinusGlyphOfItsFont) {
  style.DIMTOL = 1;
  style.DIMTP = style.DIMTM = 0.1;
  for (uint8_t font : {uint8_t(1), uint8_t(8)}) {
    clear_dim_collectors();
    note("10");
    note("+0.1", 1.0, font);
    note("-0.1", 2.0, font);
    const dim_geom& d = fill();
    EXPECT_EQ(d.tolMode, 3);
    // The glyph code changes at font 8. The cast is needed because char may be signed, and both
    // codes would then compare as negative numbers.
    EXPECT_EQ(static_cast<unsigned char>(d.tolText1[0]), font < 8 ? 0xF1 : 0xB1);
    EXPECT_STREQ(d.tolText1 + 1, "0.1");
  }
  style.DIMTOL = 0;
  style.DIMLIM = 1;
  EXPECT_EQ(fill().tolMode, 2);
}

TEST_F(DimRecord, UnitsDecimalsAndZeroCodes) {
  // Decimals above 0 are stored one lower, so 4 becomes 3, and 8 ends at 5. Angular types take
  // their unit from DIMAUNIT: with DIMLUNIT at 2 in both rows, 2 gives 3 and 3 gives 2.
  struct Case {
    short type;
    int16_t dec, lunit, aunit;
    uint16_t decimals, units;
  } cases[] = {{kDimTypeLinear, 0, 2, 0, 0, 0},  {kDimTypeLinear, 4, 1, 0, 3, 1},
               {kDimTypeLinear, 8, 4, 0, 5, 4},  {kDimTypeLinear, 2, 5, 0, 1, 3},
               {kDimTypeAngular, 2, 2, 2, 1, 3}, {kDimTypeAngular, 2, 2, 3, 1, 2}};
  for (const Case& c : cases) {
    style.DIMDEC = c.dec;
    style.DIMLUNIT = c.lunit;
    style.DIMAUNIT = c.aunit;
    const dim_geom& d = fill(c.type);
    EXPECT_EQ(d.decimalsCode, c.decimals) << c.dec;
    EXPECT_EQ(d.unitsCode, c.units) << c.lunit << " " << c.aunit;
  }
  style.DIMZIN = 12;
  style.DIMDSEP = ',';
  const dim_geom& d = fill();
  EXPECT_EQ(d.leadingZeros, 0);
  EXPECT_EQ(d.trailingZeros, 0);
  EXPECT_EQ(d.commaSeparator, 1);
}

TEST_F(DimRecord, ArrowSizeFromTheCollectedArrowheadElseTheStyle) {
  // The base corners lie 3 from the tip and 1 apart, which gives the length and the width.
  const double tip[3] = {0, 0, 0}, b1[3] = {3, 0.5, 0}, b2[3] = {3, -0.5, 0};
  collect_dim_arrowhead(b1, b2, tip, tip);
  note("5");
  const dim_geom& d = fill();
  EXPECT_NEAR(d.witLdr[2].arrowLength, 3.0, 1e-12);
  EXPECT_NEAR(d.witLdr[2].arrowWidth, 1.0, 1e-12);
  // With the arrowhead gone the style decides: length 2.5, width 2.5 * 0.333 = 0.8325.
  clear_dim_collectors();
  const dim_geom& fromStyle = fill();
  EXPECT_NEAR(fromStyle.witLdr[2].arrowLength, 2.5, 1e-12);
  EXPECT_NEAR(fromStyle.witLdr[2].arrowWidth, 2.5 * 0.333, 1e-12);
}

// All factors differ, so each result shows its source: DIMLFAC for linear, 1 for angular, DIMSCALE
// for radius. With DIMALT on and DIMLFAC back at 1, linear takes DIMALTF.
TEST_F(DimRecord, MeasureFactorByType) {
  style.DIMLFAC = 2.0;
  style.DIMSCALE = 4.0;
  EXPECT_EQ(fill(kDimTypeLinear).measureFactor, 2.0);
  EXPECT_EQ(fill(kDimTypeAngular).measureFactor, 1.0);
  EXPECT_EQ(fill(kDimTypeRadius).measureFactor, 4.0);
  style.DIMLFAC = 1.0;
  style.DIMALT = 1;
  style.DIMALTF = 25.4;
  EXPECT_EQ(fill(kDimTypeLinear).measureFactor, 25.4);
}

}  // namespace
