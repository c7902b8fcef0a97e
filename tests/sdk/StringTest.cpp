// Strings in UTF-16 code units and their code page conversions.
#include <gtest/gtest.h>

#include "sdk/rx/OdError.h"
#include "sdk/rx/OdString.h"

namespace {

TEST(StringTest, CodePagesConvertBothWays) {
  struct Row {
    OdCodePageId cp;
    std::string bytes;
    std::u16string text;
  } rows[] = {
      {CP_ANSI_1252, "Gr\xFC\xDF \x80", u"Grüß €"},
      {CP_ANSI_936, "\xD6\xD0\xCE\xC4", u"中文"},
      {CP_ANSI, "\xD6\xD0\xCE\xC4", u"中文"},  // the ANSI code page defaults to 936
      {CP_ANSI_1251, "\xCF\xF0\xE8", u"При"},
      {CP_UTF8, "\xE4\xB8\xAD", u"中"},
  };
  // Rows are checked in both directions, so they may hold only characters that survive the round
  // trip, whatever their byte count: 中 is two bytes in 936 but three in UTF-8.
  for (const Row& r : rows) {
    EXPECT_EQ(OdString(r.bytes.c_str(), r.cp).u16(), r.text) << odCodePageName(r.cp);
    EXPECT_EQ(OdString(r.text).toCodePage(r.cp), r.bytes) << odCodePageName(r.cp);
  }
}

TEST(StringTest, BadBytesBecomeReplacementCharactersNotErrors) {
  // A lone lead byte of a double-byte code page at the end.
  OdString s("ab\xD6", CP_ANSI_936);
  EXPECT_EQ(s.u16(), u"ab\uFFFD");
  // Neither 0xFF nor 0xFE can occur in UTF-8, so they give one replacement character apiece and
  // are not merged.
  EXPECT_EQ(OdString("\xFF\xFE", CP_UTF8).u16(), u"\uFFFD\uFFFD");
  // Characters a code page lacks become '?'.
  EXPECT_EQ(OdString(u"a中").toCodePage(CP_ANSI_1252), "a?");
}

TEST(StringTest, DxfNamesAndDwgNumbersNameCodePages) {
  // Names match without regard to case; an unknown name or number gives CP_UNDEFINED.
  EXPECT_EQ(odCodePageFromName("ANSI_1252"), CP_ANSI_1252);
  EXPECT_EQ(odCodePageFromName("ansi_936"), CP_ANSI_936);
  EXPECT_EQ(odCodePageFromName("nonsense"), CP_UNDEFINED);
  EXPECT_EQ(odCodePageFromDwgNumber(30), CP_ANSI_1252);
  EXPECT_EQ(odCodePageFromDwgNumber(999), CP_UNDEFINED);
  EXPECT_EQ(odWindowsCodePage(CP_ANSI), 936);
}

TEST(StringTest, LengthsCountUtf16CodeUnits) {
  OdString s(u"a\U0001F600b");  // a character outside the basic plane takes two units
  EXPECT_EQ(s.getLength(), 4);
  // The literal is split before the b because a hex escape swallows every hex digit after it, and
  // b is one.
  EXPECT_EQ(s.toUtf8(), "a\xF0\x9F\x98\x80" "b");
  // wchar_t is 16 or 32 bits wide depending on the platform; both must end up as the same four
  // units.
  EXPECT_EQ(OdString(L"a\U0001F600b"), s);
}

TEST(StringTest, SearchEditAndCompare) {
  OdString s("  Arial.TTF  ");
  s.trimLeft().trimRight();
  EXPECT_EQ(s, "Arial.TTF");
  EXPECT_EQ(s.find(".TTF"), 5);
  EXPECT_EQ(s.find("xyz"), -1);
  EXPECT_EQ(s.replace(".TTF", ""), 1);
  EXPECT_EQ(s, "Arial");
  EXPECT_EQ(OdString("abc").iCompare("ABC"), 0);
  EXPECT_NE(OdString("abc").compare("ABC"), 0);
  // Ranges are cut to the string: of the 99 characters asked for, two remain after index 1, and a
  // negative count gives an empty string.
  EXPECT_EQ(OdString("abc").mid(1, 99), "bc");
  EXPECT_EQ(OdString("abc").left(-1), "");
  // %ls needs a wchar_t pointer, hence toWide(); its result lives until the end of the full
  // expression, long enough for the call.
  EXPECT_EQ(OdString::formatted(L"QV%ls_A%.1f", OdString("X").toWide().c_str(), 1.5), "QVX_A1.5");
}

TEST(StringTest, ErrorsCarryCodeAndDescription) {
  OdError e(eClassAlreadyRegistered);
  EXPECT_EQ(e.code(), 144);
  EXPECT_FALSE(e.description().isEmpty());
  EXPECT_STREQ(OdError(OdString("where: line 12")).what(), "where: line 12");
}

}  // namespace
