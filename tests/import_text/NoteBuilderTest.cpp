// Host notes as import_note builds them: clamps, layout fields, storing, collecting, the
// bottom-attachment shift and GD&T groups under the insert transforms.

#include <cmath>
#include <string>
#include <vector>

#include "host/Drafting.h"
#include "host/NoteText.h"
#include "import/host/HostColors.h"
#include "import/host/NoteBuilder.h"
#include "tests/import_convert/ConvertFixture.h"

namespace {

struct NoteArgs {
  std::string text = "abc";
  double position[3] = {1.0, 2.0, 0.0};
  double height = 2.0;
  double rotation = 0.0;
  double widthFactor = 1.0;
  int hJust = 0, vJust = 3;
  double spacing = 1.0;
  int alignShift = 0;
  double normal[3] = {0.0, 0.0, 1.0};
};

class NoteBuilder : public ConvertFixture {
 protected:
  int build(const NoteArgs& a, long* pieceId = nullptr) {
    std::vector<char> buf(a.text.begin(), a.text.end());
    buf.push_back('\0');
    int cell = 0;
    long id = 0;
    const int r = import_note(buf.data(), a.position, a.height, 0.0, a.widthFactor, a.rotation, 0,
                              0, a.normal, a.hJust, a.vJust, a.spacing, 1, a.alignShift, &cell,
                              &id, "", 1);
    if (pieceId) *pieceId = id;
    return r;
  }
  static ent onlyNote() {
    const auto notes = stored(ENT_NOTE);
    EXPECT_EQ(notes.size(), 1u);
    return notes.empty() ? ent{} : notes[0];
  }
};

TEST_F(NoteBuilder, HeightRotationAndSpacingClamps) {
  struct Case {
    double height, rotation, spacing;
    double wantHeight, wantAngle, wantSpacing;
  };
  const Case cases[] = {
      {0.0, 0.0, 1.0, 1.0, 0.0, 0.333},
      {2e5, 0.0, 1.5, 1.0, 0.0, 1.5},
      {1e-8, 6.28319, 1.0, 1e-8, 6.28319, 0.333},
      {1e5, 6.2832, 1.0, 1e5, 0.0, 0.333},
      {2.0, 6.3, 1.0, 2.0, 0.0, 0.333},
      {2.0, -1.0, 1.0, 2.0, 5.283185307179585, 0.333},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    db_clear();
    NoteArgs a;
    a.height = c.height;
    a.rotation = c.rotation;
    a.spacing = c.spacing;
    ASSERT_EQ(build(a), 1);
    const font_attr f = onlyNote().geom.note.fontAttr;
    EXPECT_EQ(f.height, c.wantHeight);
    EXPECT_DOUBLE_EQ(f.angle, c.wantAngle);
    EXPECT_EQ(f.lineSpacing, c.wantSpacing);
  }
}

TEST_F(NoteBuilder, StoresTextLayoutAndColour) {
  NoteArgs a;
  a.text = "\\C1;red";
  a.hJust = 2;
  a.vJust = 1;
  long id = 0;
  ASSERT_EQ(build(a, &id), 1);
  const ent n = onlyNote();
  EXPECT_EQ(n.color, aci_to_host_color(1));
  EXPECT_EQ(n.attribs.lineStyle, 1);
  EXPECT_EQ((n.geom.note.fontAttr.alignFlags >> 8) & 3, 2);
  EXPECT_EQ((n.geom.note.fontAttr.alignFlags >> 10) & 7, 1);
  EXPECT_EQ(id, n.geom.note.textItem);
  EXPECT_STREQ(static_cast<const char*>(mTableFindData(id)), "red");
  EXPECT_EQ(n.geom.note.position[0], 1.0);
  EXPECT_EQ(n.geom.note.position[1], 2.0);

  db_clear();
  a.text = "plain";
  ASSERT_EQ(build(a), 1);
  EXPECT_EQ(onlyNote().color, entBuffer.color);
}

// The stored note's item carries the places of its symbols, for the host to show them
// (F8 43 of "45%%dC" in a stroke font is also a code-page character).
TEST_F(NoteBuilder, StoredTextKnowsWhereItsSymbolsAre) {
  NoteArgs a;
  a.text = "45%%dC";
  long id = 0;
  ASSERT_EQ(build(a, &id), 1);
  EXPECT_STREQ(static_cast<const char*>(mTableFindData(id)), "45\xF8" "C");
  EXPECT_EQ(mTableSymbolMarks(id), std::vector<uint32_t>{2});
  EXPECT_EQ(host_marked_text_to_utf8("45\xF8" "C", 0, mTableSymbolMarks(id)), "45°C");
}

TEST_F(NoteBuilder, BlankTextsAndFullCollectorsStoreNothing) {
  NoteArgs a;
  a.text = "   ";
  long id = 7;
  EXPECT_EQ(build(a, &id), 0);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(storedCount(ENT_NOTE), 0u);

  a.text = "n";
  dimCollectMode = 1;
  for (int i = 0; i < 11; ++i) EXPECT_EQ(build(a, &id), 0);
  EXPECT_EQ(dimCollectors.noteCount, 10);
  EXPECT_EQ(id, 0);  // the 11th note's text item went back
  EXPECT_EQ(storedCount(ENT_NOTE), 0u);
  dimCollectMode = 0;
  clear_dim_collectors();
  EXPECT_EQ(dimCollectors.noteCount, 0);
}

TEST_F(NoteBuilder, BottomCentreAttachmentMovesToTheMiddle) {
  NoteArgs a;
  a.hJust = 1;
  a.vJust = 4;
  a.alignShift = 1;
  a.spacing = 1.5;
  ASSERT_EQ(build(a), 1);
  const note_geom g = onlyNote().geom.note;
  // One line of height 2: up by half the box, down by height x line spacing.
  EXPECT_NEAR(g.position[0], 1.0, 1e-12);
  EXPECT_NEAR(g.position[1], 2.0 + 1.0 - 2.0 * 1.5, 1e-12);
  EXPECT_EQ((g.fontAttr.alignFlags >> 8) & 3, 1);
  EXPECT_EQ((g.fontAttr.alignFlags >> 10) & 7, 2);

  // Turned a quarter, the text's downward is the world's +x.
  db_clear();
  a.rotation = M_PI / 2;
  ASSERT_EQ(build(a), 1);
  const note_geom r = onlyNote().geom.note;
  EXPECT_NEAR(r.position[0], 1.0 - 1.0 + 3.0, 1e-12);
  EXPECT_NEAR(r.position[1], 2.0, 1e-12);
}

TEST_F(NoteBuilder, InsideABlockReferenceEverythingIsTransformedOnce) {
  const double base[3] = {0, 0, 0}, normal[3] = {0, 0, 1}, insert[3] = {100, 50, 0};
  ASSERT_EQ(push_insert_xform(base, normal, insert, 2, 2, 2, 0, 0), 1);
  const uint16_t lineStyle = entBuffer.attribs.lineStyle = 3;
  NoteArgs a;
  a.text = "{\\Fgdt;u}x";
  a.position[0] = 1;
  a.position[1] = 2;
  a.height = 1.0;
  a.vJust = 0;
  ASSERT_EQ(build(a), 1);
  const ent n = onlyNote();
  EXPECT_NEAR(n.geom.note.position[0], 102.0, 1e-12);
  EXPECT_NEAR(n.geom.note.position[1], 54.0, 1e-12);
  EXPECT_NEAR(n.geom.note.fontAttr.height, 2.0, 1e-12);
  // The symbol's line (-0.8s..0.8s across the square's centre), placed by vJust 0 one
  // height down, then through the insert once.
  const auto lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 1u);
  const double cx = 1 + 0.5, cy = 2 - 1.0 + 0.5;
  const double a0[3] = {100 + 2 * (cx - 0.4 * 0.8), 50 + 2 * cy, 0};
  EXPECT_PT_NEAR(lines[0].geom.line.start, a0, 1e-12);
  // The note's own solid style does not stay with the entities after it.
  EXPECT_EQ(entBuffer.attribs.lineStyle, lineStyle);
  // Its box in the coordinates it was given in.
  double c[4][3] = {};
  note_box_corners(c);
  EXPECT_NEAR(c[0][0], 1.0, 1e-12);
  EXPECT_NEAR(c[2][1], 2.0, 1e-12);
  EXPECT_NEAR(c[0][1], 1.0, 1e-12);
  pop_insert_xform();
}

}  // namespace
