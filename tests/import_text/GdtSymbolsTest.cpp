// The walk over tolerance texts and the symbols it draws.

#include <string>
#include <vector>

#include "import/host/GdtSymbols.h"
#include "tests/import_convert/ConvertFixture.h"

namespace {

class GdtSymbols : public ConvertFixture {
 protected:
  struct Step {
    bool more;
    std::string piece;
    char endRow;
  };
  // Every step of the walk over text, drawn at pos with height h.
  std::vector<Step> walk(const std::string& text, double h = 2.5, size_t pieceSize = 0) {
    std::vector<Step> steps;
    const char* at = text.c_str();
    std::vector<char> piece(pieceSize ? pieceSize : text.size() + 4);
    double pos[3] = {10.0, 20.0, 0.0};
    for (int guard = 0; guard < 1000; ++guard) {
      char endRow = 9;
      const bool more = split_gdt_text(&at, pos, h, piece.data(), piece.size(), &endRow);
      steps.push_back({more, piece.data(), endRow});
      if (!more) break;
      EXPECT_LE(at, text.c_str() + text.size());
    }
    return steps;
  }
};

double lineLength(const ent& e) { return dist3(e.geom.line.start, e.geom.line.end); }

TEST_F(GdtSymbols, SeparatorsThenSymbolJ) {
  const auto steps = walk("%%v%%v{\\Fgdt;j}");
  ASSERT_GE(steps.size(), 2u);
  EXPECT_TRUE(steps[0].more);
  EXPECT_EQ(steps[0].piece, "");
  EXPECT_EQ(steps[0].endRow, 0);
  EXPECT_FALSE(steps[1].more);
  // Height 2.5: the unit is 1, the square's centre (11.25, 21.25).
  const auto lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 2u);
  for (const ent& l : lines) EXPECT_NEAR(lineLength(l), 2.0, 1e-12);
  const double a[3] = {11.25, 20.25, 0}, b[3] = {11.25, 22.25, 0};
  EXPECT_PT_NEAR(lines[0].geom.line.start, a, 1e-12);
  EXPECT_PT_NEAR(lines[0].geom.line.end, b, 1e-12);
  const auto arcs = stored(ENT_ARC);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0].geom.arc.radius, 0.8, 1e-12);
}

TEST_F(GdtSymbols, PiecesOfLettersAndText) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;  // non-final steps
    size_t lines, arcs;
  };
  const Case cases[] = {
      {"{\\Fgdt;n}0.05", {"\xED 0.05"}, 0, 0},
      {"{\\Fgdt;m}", {"m "}, 0, 1},
      {"{\\Fgdt;p}0.1%%vA", {"", "p}0.1", "A"}, 0, 0},
      {"{\\Fgdt;i}", {""}, 3, 0},
      {"{\\Fgdt;d}", {""}, 1, 1},
      {"{\\Fgdt;t}", {""}, 9, 0},
      {"{\\Fgdt;z}", {"", "z}"}, 0, 0},
      {"A\nB", {"A\nB"}, 0, 0},
      {"A%%v\nB", {"A", "", "B"}, 0, 0},
      {"A%%v\n", {"A"}, 0, 0},
      {"A^JB", {"A^JB"}, 0, 0},
      {"A%%v^JB", {"A", "", "B"}, 0, 0},
      // A '%' that opens no separator is text: the diameter code reaches the note whole.
      {"%%c0.1%%vA", {"%%c0.1", "A"}, 0, 0},
      {"50%", {"50%"}, 0, 0},
      // A group cut off at the end draws its symbol and ends the walk there.
      {"{\\Fgdt;j", {""}, 2, 1},
      {"{\\Fgdt;", {""}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    db_clear();
    const auto steps = walk(c.text);
    ASSERT_EQ(steps.size(), c.pieces.size() + 1);
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      EXPECT_TRUE(steps[i].more);
      EXPECT_EQ(steps[i].piece, c.pieces[i]);
    }
    EXPECT_FALSE(steps.back().more);
    EXPECT_EQ(storedCount(ENT_LINE), c.lines);
    EXPECT_EQ(storedCount(ENT_ARC), c.arcs);
  }
  // Row ends: "^J" and a line feed with text after it.
  const auto rows = walk("A%%v^JB%%v\nC");
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1].endRow, 1);
  EXPECT_EQ(rows[3].endRow, 1);
}

TEST_F(GdtSymbols, SymbolSpanAndLongTextInSmallPieces) {
  walk("{\\Fgdt;i}", 2.5);
  const auto lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NEAR(lines[0].geom.line.start[0], 11.25 - 1.0, 1e-12);
  EXPECT_NEAR(lines[0].geom.line.end[0], 11.25 + 1.0, 1e-12);

  const std::string text(100, 'x');
  const auto steps = walk(text, 1.0, 8);
  std::string joined;
  for (const Step& s : steps) {
    EXPECT_LE(s.piece.size(), 7u);
    joined += s.piece;
  }
  EXPECT_EQ(joined, text);
}

TEST_F(GdtSymbols, SymbolInADimensionBlockIsStoredNotCollected) {
  dimCollectMode = 1;
  walk("{\\Fgdt;u}");
  EXPECT_EQ(dimCollectMode, 1);
  EXPECT_EQ(dimCollectors.lineCount, 0);
  EXPECT_EQ(storedCount(ENT_LINE), 1u);
}

}  // namespace
