#include <gtest/gtest.h>

#include "sdk/dxf/DxfText.h"

namespace {

// Stands in for the SDK's code page tables: maps the few bytes the cases use.
void fakeDecoder(std::string_view bytes, int codePage, std::u16string& out) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (codePage == 1252 && c == 0xE9) out.push_back(u'\u00E9');
    else if (codePage == 932 && c == 0x82 && i + 1 < bytes.size() &&
             static_cast<unsigned char>(bytes[i + 1]) == 0xA0) {
      out.push_back(u'\u3042');
      ++i;
    } else out.push_back(c < 0x80 ? c : u'?');
  }
}

TEST(DxfText, EscapesAndCodePages) {
  struct Case {
    std::string raw;
    int codePage;
    std::u16string expected;
  } cases[] = {
      {"plain", 1252, u"plain"},
      {"caf\xE9", 1252, u"caf\u00E9"},
      {"caf\xC3\xA9", dxf::kUtf8, u"caf\u00E9"},
      {"\\U+00B0C and \\u+2205", 1252, u"\u00B0C and \u2205"},
      {"\\M+182A0!", 1252, u"\u3042!"},
      {"\\U+12", 1252, u"\\U+12"},          // too short: kept as it stands
      {"\\U+ZZZZ", 1252, u"\\U+ZZZZ"},      // not hex
      {"\\M+9ABCD", 1252, u"\\M+9ABCD"},    // no such code page
      {"\\\\U+0041", 1252, u"\\\\U+0041"},  // an escaped backslash, not an escape
      {"\\PNext", 1252, u"\\PNext"},        // MText codes pass through
      {"bad\xFF", dxf::kUtf8, u"bad\uFFFD"},
      {"\xF0\x9F\x98\x80", dxf::kUtf8, u"\U0001F600"},
  };
  for (const auto& c : cases) {
    std::u16string out;
    dxf::decodeText(c.raw, c.codePage, fakeDecoder, out);
    EXPECT_EQ(out, c.expected) << c.raw;
  }
}

TEST(DxfText, CodePageNames) {
  struct Case {
    const char* name;
    int page;
  } cases[] = {{"ANSI_1252", 1252}, {"ansi_936", 936}, {"DOS437", 437},  {"BIG5", 950},
               {"ISO8859-2", 28592}, {"nonsense", 1252}, {"ANSI_", 1252}};
  for (const auto& c : cases) EXPECT_EQ(dxf::codePageFromName(c.name), c.page) << c.name;
}

}  // namespace
