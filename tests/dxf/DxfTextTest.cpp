#include <gtest/gtest.h>

#include "sdk/dxf/DxfText.h"

namespace {

TEST(DxfText, EscapesAndCodePages) {
  struct Case {
    std::string raw;
    OdCodePageId codePage;
    std::u16string expected;
  } cases[] = {
      {"plain", CP_ANSI_1252, u"plain"},
      {"caf\xE9", CP_ANSI_1252, u"caf\u00E9"},
      {"\xC4\xE3\xBA\xC3", CP_ANSI_936, u"\u4F60\u597D"},
      {"caf\xC3\xA9", CP_UTF8, u"caf\u00E9"},
      {"\\U+00B0C and \\u+2205", CP_ANSI_1252, u"\u00B0C and \u2205"},
      {"\\M+182A0!", CP_ANSI_1252, u"\u3042!"},
      {"\\U+12", CP_ANSI_1252, u"\\U+12"},          // too short: kept as it stands
      {"\\U+ZZZZ", CP_ANSI_1252, u"\\U+ZZZZ"},      // not hex
      {"\\M+9ABCD", CP_ANSI_1252, u"\\M+9ABCD"},    // no such code page
      {"\\\\U+0041", CP_ANSI_1252, u"\\\\U+0041"},  // an escaped backslash, not an escape
      {"\\PNext", CP_ANSI_1252, u"\\PNext"},        // MText codes pass through
      {"\xF0\x9F\x98\x80", CP_UTF8, u"\U0001F600"},
  };
  for (const auto& c : cases) {
    std::u16string out;
    dxf::decodeText(c.raw, c.codePage, out);
    EXPECT_EQ(out, c.expected) << c.raw;
  }
}

}  // namespace
