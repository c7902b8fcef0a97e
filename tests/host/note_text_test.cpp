// Note texts shown in UTF-8: the host's symbol bytes next to Chinese text of the code
// page (936), for a stroke font and a TrueType font.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/Drafting.h"
#include "host/Globals.h"
#include "host/NoteText.h"
#include "host/Session.h"

namespace {

TEST(NoteText, SymbolBytesBesideChineseText) {
  const int stroke = 1;
  const int trueType = TRUETYPE_FONT;
  struct Case {
    const char* host;
    int font;
    const char* utf8;
  } cases[] = {
      // "%%c20 中心" in a stroke font: diameter before a digit.
      {"\xED"
       "20 \xD6\xD0\xD0\xC4",
       stroke,
       "\xE2\x8C\x80"
       "20 中心"},
      // "角度45%%d" and "公差%%p0.1": the symbols after Chinese text and at the end.
      {"\xBD\xC7\xB6\xC8"
       "45\xF8",
       stroke, "角度45°"},
      {"\xB9\xAB\xB2\xEE\xF1"
       "0.1",
       stroke, "公差±0.1"},
      // The same symbols in a TrueType font.
      {"\xD8"
       "20 \xD6\xD0\xD0\xC4",
       trueType, "Ø20 中心"},
      {"\xBD\xC7\xB6\xC8"
       "45\xB0",
       trueType, "角度45°"},
      {"\xB9\xAB\xB2\xEE\xB1"
       "0.1",
       trueType, "公差±0.1"},
      // Characters holding the symbol bytes stay characters: 北 (B1 B1), 狰 (D5 F8),
      // 办 (B0 EC), 磁 (B4 C5 for the check that a lead byte at the start is no symbol).
      {"\xB1\xB1", trueType, "北"},
      {"\xD5\xF8", stroke, "狰"},
      {"\xB0\xEC"
       "1",
       trueType, "办1"},
      {"\xB4\xC5\xF8", stroke, "磁°"},
      // A byte that is neither a character nor a symbol of the font still shows as U+FFFD.
      {"a\xF8", trueType, "a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(host_note_to_utf8(c.host, c.font), c.utf8);
  }
  // Texts without symbol bytes convert as any host text.
  EXPECT_EQ(host_note_to_utf8("\xD6\xD0 ab", stroke), host_ansi_to_utf8("\xD6\xD0 ab"));
  EXPECT_EQ(host_note_to_utf8(nullptr, stroke), "");
}

// Marked texts: the host shows exactly the marked bytes as symbols.
TEST(NoteText, MarkedSymbolsAreShownExactly) {
  mTableClear();
  // "45%%dC" in a stroke font: F8 43, which is also a character of the code page.
  const std::string text = "45\xF8" "C";
  long id = 0;
  char* item = static_cast<char*>(mTableAlloc(text.size() + 1, &id));
  ASSERT_NE(item, nullptr);
  std::memcpy(item, text.c_str(), text.size() + 1);
  const uint32_t marks[] = {2, 99};  // one beyond the item is dropped
  ASSERT_EQ(mTableSetSymbolMarks(id, marks, 2), 1);
  ASSERT_EQ(mTableSymbolMarks(id), std::vector<uint32_t>{2});
  EXPECT_EQ(host_marked_text_to_utf8(text, 0, mTableSymbolMarks(id)), "45°C");
  // Unmarked, the bytes are the character they make.
  EXPECT_EQ(host_marked_text_to_utf8(text, 0, {}), host_ansi_to_utf8(text.c_str()));
  // A part of the text (a line of it) is read at its offset in the item.
  EXPECT_EQ(host_marked_text_to_utf8(text.substr(2), 2, mTableSymbolMarks(id)), "°C");
  // A marked byte that is no glyph (the text was rewritten) is shown as it is.
  EXPECT_EQ(host_marked_text_to_utf8("45xC", 0, mTableSymbolMarks(id)), "45xC");
  // The marks go with the item.
  mTableDeleteItem(id);
  EXPECT_TRUE(mTableSymbolMarks(id).empty());
  EXPECT_EQ(mTableSetSymbolMarks(id, marks, 1), 0);
}

}  // namespace
