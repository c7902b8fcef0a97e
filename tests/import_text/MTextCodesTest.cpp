// Drawing text codes into host note text: symbol bytes by font, note-wide settings from
// the codes, every other code removed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Globals.h"
#include "import/host/HostColors.h"
#include "import/host/MTextCodes.h"

namespace {

struct Parsed {
  bool ok;
  std::string text;
  int color, font, overline, underline;
  std::string gdt;
};

Parsed parse(const std::string& in, const char* fontName = "", int font = 1) {
  host_reset_globals();
  std::vector<char> buf(in.begin(), in.end());
  buf.push_back('\0');
  Parsed p{};
  p.font = font;
  int length = 0;
  char gdt[kGdtGroupSize] = "x";
  p.ok = parse_mtext(buf.data(), &p.color, &length, &p.font, &p.overline, &p.underline, fontName,
                     gdt);
  p.text = p.ok ? std::string(buf.data(), length) : std::string();
  p.gdt = gdt;
  return p;
}

TEST(MTextCodes, TextsAndSymbols) {
  struct Case {
    const char* in;
    const char* font;  // the text style's font
    const char* out;
  };
  const Case cases[] = {
      {"%%c25", "Arial", "\xD8" "25"},
      {"%%c25", "", "\xED" "25"},
      {"%%D45%%p1", "", "\xF8" "45\xF1" "1"},
      {"50%%%", "", "50%"},
      {"%%x", "", " x"},
      // An unknown code turns only itself into a blank; the codes after it still count.
      {"%%x%%d", "Arial", " x\xB0"},
      {"%%176", "Arial", "\xB0"},
      {"%%176", "", "\xF8"},
      {"%%1", "", "\x01"},  // the number's window ends with the text
      // Code-page (936) characters whose bytes equal glyph bytes stay whole next to
      // symbols: 北 is B1 B1, 办 is B0 EC.
      {"\xB1\xB1%%p\xB0\xEC%%d", "", "\xB1\xB1\xF1\xB0\xEC\xF8"},
      {"%%c\xD6\xD0\xB1\xB1", "", "\xED\xD6\xD0\xB1\xB1"},
      {"\xB1\xB1%%c", "Arial", "\xB1\xB1\xD8"},
      {"\\U+2205", "Arial", "\xD8"},
      {"A\\U+00B0", "Arial", "A\xB0"},
      {"1\\P2", "", "1\n2"},
      {"\\A1;x", "", "x"},
      {"{\\H2.5x;big}", "", "big"},
      {"\\pxi-3,l5;para", "", "para"},
      {"\\W0.8;narrow", "", "narrow"},
      {"\\S1^2;", "", " 1/2"},
      {"\\S1#2;", "", " 1/2"},
      {"\\S1/2;", "", " 1/2"},
      // Semicolons of the text itself stay.
      {"a;b", "", "a;b"},
      {"\\S1^2; and c;d", "", " 1/2 and c;d"},
      {"{\\fArial|b1|i0|c0|p34;Text}", "", "Text"},
      {"{\\Fromans|c0;x}", "", "x"},
      // A code whose ';' lies beyond the next code cuts only up to that code.
      {"abcdef\\Hx\\~yyy;z", "", "abcdef~yyy;z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const Parsed p = parse(c.in, c.font);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.text, c.out);
  }
}

// The conversion tells the host where it put symbol glyphs, so that a glyph byte is never
// confused with the same byte of a code-page (936) character.
TEST(MTextCodes, SymbolMarksShowWhereTheGlyphsAre) {
  struct Case {
    const char* in;
    const char* font;
    std::vector<uint32_t> marks;
  };
  const Case cases[] = {
      // F8 43 is also a character of the code page: only the converted code is a symbol.
      {"45%%dC", "", {2}},
      {"45\xF8" "C", "", {}},
      {"\xB1\xB1%%p\xB0\xEC%%d", "", {2, 5}},
      {"%%c25", "Arial", {0}},
      {"%%176", "", {0}},
      // A glyph given as its byte, alone (a GD&T diameter): a symbol as well.
      {"\xED 20", "", {0}},
      {"plain", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    ASSERT_TRUE(parse(c.in, c.font).ok);
    EXPECT_EQ(mtext_symbol_marks(), c.marks);
  }
}

TEST(MTextCodes, DecorationsColourAndGroups) {
  EXPECT_EQ(parse("\\Oabc\\o").overline, 0);
  EXPECT_EQ(parse("\\Oabc").overline, 1);
  EXPECT_EQ(parse("\\Labc").underline, 1);
  EXPECT_EQ(parse("%%uabc").underline, 1);
  EXPECT_EQ(parse("%%oabc").overline, 1);
  EXPECT_EQ(parse("%%oabc").text, "abc");

  const Parsed red = parse("\\C1;red");
  EXPECT_EQ(red.text, "red");
  EXPECT_EQ(red.color, aci_to_host_color(1));
  // Colour numbers outside the table keep the note's colour.
  for (const char* in : {"\\C0;x", "\\C256;x", "\\C-3;x", "\\C99999999999;x", "\\C;x"}) {
    SCOPED_TRACE(in);
    EXPECT_EQ(parse(in).color, -1);
  }

  const Parsed only = parse("{\\Fgdt;j}");
  EXPECT_FALSE(only.ok);
  EXPECT_EQ(only.gdt, "{\\Fgdt;j}");
  // A group left open runs to the end; a long one is cut to the buffer.
  EXPECT_EQ(parse("x{\\Fgdt;j").gdt, "{\\Fgdt;j");
  const Parsed longGroup = parse("x{\\Fgdt;" + std::string(500, 'q') + "}");
  EXPECT_EQ(longGroup.gdt.size(), kGdtGroupSize - 1);
  EXPECT_EQ(longGroup.text, "x");

  EXPECT_FALSE(parse("").ok);
  EXPECT_FALSE(parse("   ").ok);
  EXPECT_FALSE(parse("{}").ok);
}

TEST(MTextCodes, FontChoice) {
  struct Case {
    const char* in;
    const char* style;
    int font;
  };
  const Case cases[] = {
      {"x", "", 1},
      {"x", "Arial", 8},
      {"x", "NoSuchFace", 1},
      {"{\\fArial|b1|i0|c0|p34;x}", "", 8},
      {"{\\fTimes New Roman|b0|i0;x}", "Arial", 9},
      {"{\\fSymbol|b0|i0;x}", "Courier New", 10},
      {"{\\fArial;x}", "", 1},  // no '|': no font name from the code
      {"{\\Fromans|c0;x}", "Arial", 8},
      {"{\\Fromanc|c0;x}", "Arial", 1},
      {"{\\Fromanc|c0;\\fArial|b0|i0;x}", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const Parsed p = parse(c.in, c.style);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.font, c.font);
  }
  EXPECT_EQ(parse(std::string(1020, 'a'), "Arial").font, 8);
  EXPECT_EQ(parse(std::string(1021, 'a'), "Arial").font, -1);
}

TEST(MTextCodes, HostileTextsStayInTheirBuffer) {
  // Codes cut short at the end, nested braces and runs of percent signs.
  const char* texts[] = {"%%", "%%%", "%%%%%%%%%", "%%1", "%%12", "\\", "{\\f", "\\S",
                         "\\S^", "\\C", "\\H", "\\p", "{\\Fgdt;", "%%c%%", "U+2205U+205",
                         "\\O\\o\\L\\l\\O", "{{{{}}}}x", "\\f|||;", "\\fa|b|i;y"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    const std::string in = t;
    const Parsed p = parse(in);
    EXPECT_LE(p.text.size(), in.size());
  }
}

}  // namespace
