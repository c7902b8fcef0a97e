// Texts, attributes, MText and tolerance frames of a drawing made in memory, converted
// into host notes and frame lines.

#include <cmath>
#include <string>

#include "import/host/HostColors.h"
#include "tests/import_convert/ConvertFixture.h"

namespace {

// Just below 2 pi as a double. Negative angles are expected to come out with this value added, so
// -0.5 is stored as about 5.783.
constexpr double kTwoPiBelow = 6.283185307179585;

class ConvertText : public ConvertFixture {
 protected:
  // Adds a style to the drawing's table and returns its id, which stays usable after the record is
  // closed. Names have to differ within one drawing, as the drawing lives for the whole test.
  OdDbObjectId addStyle(const char* name, const char* file, const char* typeface,
                        double xScale = 1.0) {
    OdDbTextStyleTablePtr table = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(name);
    style->setFileName(file);
    style->setFont(typeface, false, false, 0, 0);
    style->setXScale(xScale);
    return table->add(style.get());
  }
  // Puts the text into the drawing so that convertModelSpace finds it. The caller may go on
  // changing it until the conversion runs.
  OdDbTextPtr addText(const char* s, const OdDbObjectId& style) {
    OdDbTextPtr t = OdDbText::createObject();
    add(t);
    t->setTextString(s);
    t->setTextStyle(style);
    t->setHeight(2.5);
    return t;
  }
  // The note holds only a reference to its text in a table. A failed lookup gives an empty string,
  // so the comparison fails instead of reading through null.
  static std::string noteText(const ent& n) {
    const char* p = static_cast<const char*>(mTableFindData(n.geom.note.textItem));
    return p ? p : "";
  }
  // The alignment word packs three fields: horizontal in bits 8 and 9, vertical in bits 10 to 12,
  // direction in bits 13 to 15. For example 0xD00 reads as horizontal 1 and vertical 3. The mirror
  // value sits in bits 2 and 3 of the separate text flags.
  static int hJust(const ent& n) { return (n.geom.note.fontAttr.alignFlags >> 8) & 3; }
  static int vJust(const ent& n) { return (n.geom.note.fontAttr.alignFlags >> 10) & 7; }
  static int direction(const ent& n) { return (n.geom.note.fontAttr.alignFlags >> 13) & 7; }
  static int mirror(const ent& n) { return (n.geom.note.fontAttr.textFlags >> 2) & 3; }
};

TEST_F(ConvertText, TextBecomesOneNote) {
  const OdDbObjectId arial = addStyle("A", "arial.ttf", "Arial");
  OdDbTextPtr t = addText("%%c10", arial);
  t->setPosition(OdGePoint3d(3, 4, 0));
  t->setRotation(0.3);
  t->setWidthFactor(0.7);
  convertModelSpace();
  const auto notes = stored(ENT_NOTE);
  ASSERT_EQ(notes.size(), 1u);
  const ent& n = notes[0];
  EXPECT_EQ(n.geom.note.position[0], 3.0);
  EXPECT_EQ(n.geom.note.position[1], 4.0);
  EXPECT_EQ(n.geom.note.fontAttr.height, 2.5);
  EXPECT_DOUBLE_EQ(n.geom.note.fontAttr.angle, 0.3);
  // The text's own width factor, not its style's.
  EXPECT_DOUBLE_EQ(n.geom.note.fontAttr.widthFactor, 0.7);
  EXPECT_EQ(n.geom.note.fontAttr.font, 8);
  // "%%c" becomes the single byte D8. The literal is split because the hex escape would otherwise
  // take in the digits 1 and 0.
  EXPECT_EQ(noteText(n), "\xD8" "10");
  EXPECT_EQ(hJust(n), 0);
  EXPECT_EQ(vJust(n), 3);
  EXPECT_EQ(mirror(n), 0);
}

TEST_F(ConvertText, WidthFitAndMirrorRules) {
  struct Case {
    const char* file;
    const char* typeface;
    double styleX, textX;
    int horizontal;
    int generation;      // 2 mirrored in X, 4 in Y
    bool styleUpsideDown;
    double width;
    double x;
    int hJust, mirror;
  };
  // A text width of 0 falls back to the style's, as in 1.3, and a style width near zero counts as
  // 1. The shx font then brings 1 down to 0.8. Horizontal mode 5 centres the note between the two
  // points, (10 + 20) / 2 = 15. Generation flag 2 gives mirror 2, flag 4 gives 1 and both give 3;
  // the style's upside-down flag adds nothing to the text's own.
  const Case cases[] = {
      {"romans.shx", "", 1.0, 1.0, 0, 0, false, 0.8, 10, 0, 0},
      {"romans.shx", "", 1e-7, 0.0, 0, 0, false, 0.8, 10, 0, 0},
      {"arial.ttf", "Arial", 1.3, 0.0, 0, 0, false, 1.3, 10, 0, 0},
      {"arial.ttf", "Arial", 1.0, 1.0, 5, 0, false, 1.0, 15, 1, 0},
      {"arial.ttf", "Arial", 1.0, 1.0, 0, 2, true, 1.0, 10, 0, 2},
      {"arial.ttf", "Arial", 1.0, 1.0, 0, 4, false, 1.0, 10, 0, 1},
      {"arial.ttf", "Arial", 1.0, 1.0, 0, 6, false, 1.0, 10, 0, 3},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(k);
    db_clear();
    // The style name carries the case number because db_clear empties the host's store, not the
    // drawing, so styles of earlier cases are still there.
    const OdDbObjectId style = addStyle(("S" + std::to_string(k++)).c_str(), c.file, c.typeface, c.styleX);
    if (c.styleUpsideDown) {
      OdDbTextStyleTableRecordPtr s = style.safeOpenObject(OdDb::kForWrite);
      s->setIsUpsideDown(true);
    }
    // This text is never added to model space. The database defaults tie it to the drawing, and it
    // is handed to ConvertEntity directly.
    OdDbTextPtr t = OdDbText::createObject();
    t->setDatabaseDefaults(db.get());
    t->setTextString("x");
    t->setTextStyle(style);
    t->setHeight(1.0);
    t->setPosition(OdGePoint3d(10, 0, 0));
    // The alignment point is set in every case but may move the note only in the fit case; the
    // others must stay at x = 10.
    t->setAlignmentPoint(OdGePoint3d(20, 0, 0));
    t->setHorizontalMode(c.horizontal);
    t->setWidthFactor(c.textX);
    t->setGenerationFlags(static_cast<OdInt16>(c.generation));
    ConvertEntity(t.get(), 0);
    const auto notes = stored(ENT_NOTE);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_DOUBLE_EQ(notes[0].geom.note.fontAttr.widthFactor, c.width);
    EXPECT_EQ(notes[0].geom.note.position[0], c.x);
    EXPECT_EQ(hJust(notes[0]), c.hJust);
    EXPECT_EQ(vJust(notes[0]), 3);
    EXPECT_EQ(mirror(notes[0]), c.mirror);
  }
}

TEST_F(ConvertText, AttributesVerticalStylesAndTextsWithoutStyle) {
  const OdDbObjectId arial = addStyle("A", "arial.ttf", "Arial");
  for (bool invisible : {true, false}) {
    db_clear();
    OdDbAttributePtr a = OdDbAttribute::createObject();
    a->setDatabaseDefaults(db.get());
    a->setTextString("value");
    a->setTextStyle(arial);
    a->setHeight(1.0);
    // An invisible attribute stores no note, while the same attribute made visible stores one.
    a->setInvisible(invisible);
    ConvertEntity(a.get(), 0);
    EXPECT_EQ(storedCount(ENT_NOTE), invisible ? 0u : 1u);
  }

  db_clear();
  const OdDbObjectId vertical = addStyle("V", "arial.ttf", "Arial");
  {
    // The inner block closes the record, which is open for writing, before the conversion needs to
    // read the style.
    OdDbTextStyleTableRecordPtr s = vertical.safeOpenObject(OdDb::kForWrite);
    s->setIsVertical(true);
  }
  OdDbTextPtr t = OdDbText::createObject();
  t->setDatabaseDefaults(db.get());
  t->setTextString("A\\PB");
  t->setTextStyle(vertical);
  t->setHeight(1.0);
  ConvertEntity(t.get(), 0);
  auto notes = stored(ENT_NOTE);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(direction(notes[0]), 3);
  const std::string text = noteText(notes[0]);
  // In a vertical style the lines are stored in reverse order, so B comes before A.
  EXPECT_LT(text.find('B'), text.find('A'));

  // A text that names no style is in the standard style.
  db_clear();
  // Reuses the same text with a null style id. The conversion must still produce a note and not
  // give up on the missing style.
  t->setTextStyle(OdDbObjectId());
  t->setTextString("plain");
  ConvertEntity(t.get(), 0);
  notes = stored(ENT_NOTE);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(noteText(notes[0]), "plain");
}

TEST_F(ConvertText, MTextRotationAttachmentCodesAndStyle) {
  const OdDbObjectId arial = addStyle("A", "arial.ttf", "Arial", 0.9);
  OdDbMTextPtr m = OdDbMText::createObject();
  add(m);
  m->setTextStyle(arial);
  m->setLocation(OdGePoint3d(5, 6, 0));
  m->setTextHeight(2.0);
  // The contents hold a colour code inside braces and a paragraph break. The codes must vanish
  // from the text, the break becomes a line feed, and the colour 1 passes to the whole note.
  m->setContents("{\\C1;Hi}\\Pthere");
  m->setAttachment(1);
  m->setRotation(-0.5);
  m->setLineSpacingFactor(1.0);
  convertModelSpace();
  auto notes = stored(ENT_NOTE);
  ASSERT_EQ(notes.size(), 1u);
  // Takes a copy, since the vector is filled again further down.
  const ent n = notes[0];
  EXPECT_DOUBLE_EQ(n.geom.note.fontAttr.angle, kTwoPiBelow - 0.5);
  EXPECT_EQ(noteText(n), "Hi\nthere");
  EXPECT_EQ(n.geom.note.fontAttr.font, 8);
  // The width comes from the style's 0.9, as the MText here sets none of its own.
  EXPECT_DOUBLE_EQ(n.geom.note.fontAttr.widthFactor, 0.9);
  EXPECT_EQ(n.geom.note.fontAttr.height, 2.0);
  // A line spacing factor of 1 is stored as 0.333 in the note; the same figure returns in the
  // position check below.
  EXPECT_EQ(n.geom.note.fontAttr.lineSpacing, 0.333);
  EXPECT_EQ(hJust(n), 0);
  EXPECT_EQ(vJust(n), 0);
  EXPECT_EQ(n.color, aci_to_host_color(1));

  // Bottom centre: moved to the middle of its box; the style's size is the height.
  db_clear();
  {
    OdDbTextStyleTableRecordPtr s = arial.safeOpenObject(OdDb::kForWrite);
    // A size set in the style overrides the MText's own height: the note gets 3.0, although the
    // text still says 2.0.
    s->setTextSize(3.0);
  }
  m->setAttachment(8);
  m->setRotation(0.0);
  m->setContents("one");
  ConvertEntity(m.get(), 0);
  notes = stored(ENT_NOTE);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].geom.note.fontAttr.height, 3.0);
  EXPECT_EQ(hJust(notes[0]), 1);
  EXPECT_EQ(vJust(notes[0]), 2);
  // From the location y = 6 the note goes up half its height, 1.5, and down by 3 · 0.333 = 0.999,
  // which gives 6.501. The rotation was set to 0 above so that this shift lies along y alone.
  EXPECT_NEAR(notes[0].geom.note.position[1], 6.0 + 1.5 - 3.0 * 0.333, 1e-12);

  // Top-to-bottom flow: the lines in reverse order.
  db_clear();
  // Attachment goes back to 1 because the object is the same one as before, and the flow direction
  // should be the only thing under test.
  m->setAttachment(1);
  m->setFlowDirection(3);
  m->setContents("1\\P2");
  ConvertEntity(m.get(), 0);
  notes = stored(ENT_NOTE);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(direction(notes[0]), 3);
  const std::string text = noteText(notes[0]);
  EXPECT_LT(text.find('2'), text.find('1'));
}

class ConvertFrame : public ConvertText {
 protected:
  // Every frame gets a style of its own, named from the counter, so a test can add several frames
  // without a clash of names. Text height is 1, which makes the expected boxes easy to work out.
  OdDbFcfPtr addFrame(const char* text, const OdGeVector3d& dir = OdGeVector3d(1, 0, 0)) {
    OdDbFcfPtr f = OdDbFcf::createObject();
    add(f);
    f->setText(text);
    f->setLocation(OdGePoint3d(0, 0, 0));
    f->setDirection(dir);
    f->setDimtxt(1.0);
    f->setDimtxsty(addStyle(("F" + std::to_string(frames++)).c_str(), "arial.ttf", "Arial"));
    return f;
  }
  int frames = 0;
  // Compares direction as well as position: a line stored from b to a does not match one from a to
  // b. z is not looked at.
  static bool hasLine(const std::vector<ent>& lines, double ax, double ay, double bx, double by) {
    for (const ent& l : lines) {
      const double* s = l.geom.line.start;
      const double* e = l.geom.line.end;
      if (std::fabs(s[0] - ax) < 1e-9 && std::fabs(s[1] - ay) < 1e-9 &&
          std::fabs(e[0] - bx) < 1e-9 && std::fabs(e[1] - by) < 1e-9)
        return true;
    }
    return false;
  }
};

// "0.05" at height 1 and width 0.6: a box 1.8 wide and 1 high from the frame's corner,
// padded by 0.1 left, right and up.
TEST_F(ConvertFrame, OneCellGetsAFullBox) {
  addFrame("0.05");
  convertModelSpace();
  ASSERT_EQ(storedCount(ENT_NOTE), 1u);
  const auto lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 4u);
  // The four sides form a loop in which each begins where the one before it ends: bottom, right,
  // top, left.
  EXPECT_TRUE(hasLine(lines, -0.1, 0, 1.9, 0));
  EXPECT_TRUE(hasLine(lines, 1.9, 0, 1.9, 1.1));
  EXPECT_TRUE(hasLine(lines, 1.9, 1.1, -0.1, 1.1));
  EXPECT_TRUE(hasLine(lines, -0.1, 1.1, -0.1, 0));
}

TEST_F(ConvertFrame, SymbolCellThenValueCell) {
  addFrame("{\\Fgdt;u}%%v0.05");
  convertModelSpace();
  const auto notes = stored(ENT_NOTE);
  ASSERT_EQ(notes.size(), 1u);
  // The symbol's square cell is 1.1 wide, and the value's text begins 0.1 of padding further on.
  EXPECT_NEAR(notes[0].geom.note.position[0], 1.2, 1e-12);
  const auto lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 8u);  // the symbol, three sides and the square cell's four
  EXPECT_TRUE(hasLine(lines, 0.5 - 0.32, 0.5, 0.5 + 0.32, 0.5));
  // The value box runs from 1.1 to 1.1 + 0.1 + 1.8 + 0.1 = 3.1.
  EXPECT_TRUE(hasLine(lines, 1.1, 0, 3.1, 0));
  EXPECT_TRUE(hasLine(lines, 1.1, 0, 0.0, 0));
  EXPECT_TRUE(hasLine(lines, 0.0, 1.1, 0.0, 0));
  EXPECT_TRUE(hasLine(lines, 0.0, 1.1, 1.1, 1.1));
  EXPECT_TRUE(hasLine(lines, 1.1, 0, 1.1, 1.1));
  // The edge at x = 1.1 is shared. The square cell draws it upwards, so the value cell leaves out
  // its left side, which would run downwards.
  EXPECT_FALSE(hasLine(lines, 1.1, 1.1, 1.1, 0));
}

TEST_F(ConvertFrame, RowsGoDownOneBelowAnother) {
  addFrame("A%%v\nB%%v\nC");
  convertModelSpace();
  const auto notes = stored(ENT_NOTE);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_NEAR(notes[0].geom.note.position[1], 0.0, 1e-12);
  // Each filled row moves down by the text height plus the padding, 1 + 0.1.
  EXPECT_NEAR(notes[1].geom.note.position[1], -1.1, 1e-12);
  EXPECT_NEAR(notes[2].geom.note.position[1], -2.2, 1e-12);
  // A row that ends before any cell draws nothing; the cell goes one row down.
  OdDbFcfPtr f = addFrame("%%v\nA");
  // Clears what the first frame stored and then converts only the new one, since converting model
  // space again would bring the first frame back. The empty row moves the cell down by the bare
  // height, 1.0.
  db_clear();
  ConvertEntity(f.get(), 0);
  const auto second = stored(ENT_NOTE);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NEAR(second[0].geom.note.position[1], -1.0, 1e-12);
  EXPECT_EQ(storedCount(ENT_LINE), 4u);
}

TEST_F(ConvertFrame, DirectionAndBlockPlacement) {
  OdDbFcfPtr f = addFrame("0.05", OdGeVector3d(0, -1, 0));
  ConvertEntity(f.get(), 0);
  auto notes = stored(ENT_NOTE);
  ASSERT_EQ(notes.size(), 1u);
  // A direction of (0, -1) has the angle -pi / 2, which is stored as its positive equivalent.
  EXPECT_DOUBLE_EQ(notes[0].geom.note.fontAttr.angle, -M_PI / 2 + kTwoPiBelow);

  // Inside a block reference the frame's lines go through the insert once, as its note.
  db_clear();
  f->setDirection(OdGeVector3d(1, 0, 0));
  const double base[3] = {0, 0, 0}, normal[3] = {0, 0, 1}, insert[3] = {100, 50, 0};
  ASSERT_EQ(push_insert_xform(base, normal, insert, 2, 2, 2, 0, 0), 1);
  ConvertEntity(f.get(), 1);
  // The insert is popped before the checks, so it cannot act on anything converted later.
  pop_insert_xform();
  notes = stored(ENT_NOTE);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NEAR(notes[0].geom.note.position[0], 100.0, 1e-12);
  const auto lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 4u);
  // Scaled by 2, the bottom side from -0.1 to 1.9 becomes -0.2 to 3.8 around the insertion point.
  // A second pass through the insert would put its start at 299.6 instead of 99.8.
  EXPECT_TRUE(hasLine(lines, 100 - 0.2, 50, 100 + 3.8, 50));
}

}  // namespace
