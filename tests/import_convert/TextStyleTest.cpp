// Fonts of text styles and the host codes of MText layout.

#include "ConvertFixture.h"
#include "import/TextStyleMapping.h"

namespace {

// Each test gets its own database from ConvertFixture, and addStyle puts its styles straight into
// that database's text style table.
class TextStyles : public ConvertFixture {
 protected:
  OdDbObjectId addStyle(const char* name, const char* file, const char* typeface = "") {
    OdDbTextStyleTablePtr table = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(name);
    style->setFileName(file);
    // Bold and italic are both asked for on every style, so a 0 read back later is the import's
    // decision and not the style's.
    style->setFont(typeface, true, true, 0, 0);
    return table->add(style.get());
  }
};

TEST_F(TextStyles, TrueTypeFontsByFileName) {
  struct Case {
    const char* file;
    const char* typeface;
    const char* font;
    uint8_t bold;
  };
  // The extension counts only when wholly upper or wholly lower case: ARIAL.TTF is accepted,
  // arial.Ttf gives an empty font. With no typeface the file name stands in and bold and italic
  // drop to 0.
  const Case cases[] = {
      {"ARIAL.TTF", "Arial", "Arial", 1},
      {"arial.ttf", "", "arial.ttf", 0},
      {"arial.Ttf", "Arial", "", 0},
      {"romans.shx", "", "", 0},
      {"x.TTF.shx", "", "", 0},
      {"a.TTF.ttf", "", "", 0},
      {"txt", "", "", 0},
      {"", "", "", 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const OdDbObjectId id = addStyle(("S" + std::to_string(n++)).c_str(), c.file, c.typeface);
    char font[100] = "junk";
    double oblique = 1;
    // The starting values match no expected result, so an output the call leaves unwritten fails
    // the test.
    uint8_t vertical = 9, bold = 9, italic = 9;
    int32_t flags = 9;
    GetTextStyleFont(id, font, sizeof font, &oblique, &vertical, &flags, &bold, &italic);
    EXPECT_STREQ(font, c.font);
    EXPECT_EQ(bold, c.bold);
    EXPECT_EQ(italic, c.bold);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(vertical, 0);
  }
}

TEST_F(TextStyles, FlagsAndBoundedFontName) {
  const OdDbObjectId id = addStyle("V", "LONGNAME.TTF", "A Very Long Typeface Name");
  {
    // The inner block closes the style opened for writing before GetTextStyleFont opens it by its
    // id.
    OdDbTextStyleTableRecordPtr style = id.safeOpenObject(OdDb::kForWrite);
    style->setIsUpsideDown(true);
    style->setIsBackwards(true);
    style->setIsVertical(true);
    style->setObliquingAngle(0.25);
  }
  // Eight bytes hold seven characters and the terminator, hence "A Very " with its trailing space.
  char font[8];
  double oblique = 0;
  uint8_t vertical = 0, bold = 0, italic = 0;
  int32_t flags = 0;
  GetTextStyleFont(id, font, sizeof font, &oblique, &vertical, &flags, &bold, &italic);
  EXPECT_STREQ(font, "A Very ");
  EXPECT_EQ(flags, 3);
  EXPECT_EQ(vertical, 1);
  EXPECT_EQ(oblique, 0.25);
  EXPECT_THROW(GetTextStyleFont(db->getLayerZeroId(), font, sizeof font, &oblique, &vertical,
                                &flags, &bold, &italic),
               OdError);
}

TEST(TextMapping, AttachmentsAndFlowDirections) {
  // Indexed by the attachment, with columns h, v and b. 0 and 10 lie outside 1 to 9 and share a
  // fallback row of their own.
  const int want[][3] = {{0, 3, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 2, 0},
                         {2, 2, 0}, {0, 4, 1}, {1, 4, 1}, {2, 4, 1}, {0, 3, 0}};
  for (int a = 0; a <= 10; ++a) {
    int32_t h = -1, v = -1, b = -1;
    MapMTextAttachment(a, &h, &v, &b);
    EXPECT_EQ(h, want[a][0]) << a;
    EXPECT_EQ(v, want[a][1]) << a;
    EXPECT_EQ(b, want[a][2]) << a;
  }
  const int flow[][2] = {{1, 0}, {2, 1}, {3, 3}, {4, 2}, {5, 0}, {0, 0}};
  for (auto [in, out] : flow) EXPECT_EQ(MapFlowDirection(in), out) << in;
}

TEST(TextMapping, ReverseLineOrder) {
  // A break at the very end adds no empty line, while one at the start or in the middle does:
  // "\PL1" is an empty line and L1, so reversed it ends in a break. Bare line feeds and carriage
  // returns in the input are dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"L1", "L1"},
      {"L1\\PL2\\PL3", "L3\r\\PL2\r\\PL1"},
      {"L1\\PL2\\P", "L2\r\\PL1"},
      {"L1\\P\\PL2", "L2\r\\P\r\\PL1"},
      {"\\PL1", "L1\r\\P"},
      {"L\n1\r\\PL2", "L2\r\\PL1"},
  };
  for (auto [in, out] : cases) {
    OdString text(in);
    ReverseLineOrder(text);
    EXPECT_EQ(text.toUtf8(), out) << in;
  }
}

}  // namespace
