/*
 * Checks the conversions between ANSI code pages, UTF-16 and UTF-8, including their size limits
 * and error codes. The toWide helper covers the plain conversions, while the limit and failure
 * cases call the API directly to see its return value and GetLastError. The ANSI code page is
 * shared by the whole process: the tests expect 936 at the start, and the one that changes it puts
 * 936 back.
 */
#include <gtest/gtest.h>

#include <string>

#include "win/CodePage.h"

namespace {

std::u16string toWide(const std::string& ansi, UINT codePage = CP_ACP,
                      DWORD flags = MB_PRECOMPOSED) {
  WCHAR buffer[260];
  int n = MultiByteToWideChar(codePage, flags, ansi.c_str(), -1, buffer, 260);
  // The length -1 makes the call convert up to and including the NUL, so success returns at least
  // 1, even for an empty string. Zero therefore means failure, and n - 1 drops the NUL.
  if (n == 0) return u"<failed>";
  return std::u16string(buffer, static_cast<size_t>(n - 1));
}

struct WideCase {
  const char* name;
  std::string ansi;
  std::u16string wide;
};

TEST(CodePage, DefaultIsChineseAndConvertsToUtf16) {
  EXPECT_EQ(GetACP(), 936u);
  const WideCase cases[] = {
      {"ascii", "C:\\drawings\\part.dwg", u"C:\\drawings\\part.dwg"},
      {"chinese", "\xD6\xD0\xCE\xC4.dwg", u"中文.dwg"},
      {"empty", "", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(toWide(c.ansi), c.wide) << c.name;
}

// The limit of a 260-unit buffer counts UTF-16 units with the NUL, not bytes.
TEST(CodePage, BufferLimitCountsUtf16Units) {
  WCHAR buffer[260];
  std::string fits(259, 'a');
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, fits.c_str(), -1, buffer, 260), 260);
  std::string tooLong(260, 'a');
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, tooLong.c_str(), -1, buffer, 260), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // With a null buffer of size 0 the call only reports the size needed: 260 characters plus the
  // NUL.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, tooLong.c_str(), -1, nullptr, 0), 261);

  std::string chinese;  // 300 bytes, 150 characters
  for (int i = 0; i < 150; ++i) chinese += "\xD6\xD0";
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, chinese.c_str(), -1, buffer, 260), 151);
  EXPECT_EQ(buffer[0], u'中');

  // A character outside the basic plane takes two units.
  EXPECT_EQ(MultiByteToWideChar(65001 /* UTF-8 */, 0, "\xF0\x9F\x98\x80", -1, nullptr, 0), 3);
}

TEST(CodePage, BadBytesFailOnlyWhenAsked) {
  WCHAR buffer[8];
  // An explicit length of 2 converts just those bytes and adds no NUL, so the lenient call below
  // returns 2, with U+FFFD in place of the bad byte.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "a\xFF", 2, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "a\xFF", 2, buffer, 8), 2);
  EXPECT_EQ(buffer[1], 0xFFFD);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 0, buffer, 8), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, buffer, 8), 0);
}

TEST(CodePage, WideToAnsiWithDefaultCharacter) {
  char out[16];
  // Starts as TRUE so that the later FALSE proves the call wrote it.
  BOOL usedDefault = TRUE;
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, u"中文", -1, out, sizeof out, nullptr, &usedDefault), 5);
  EXPECT_STREQ(out, "\xD6\xD0\xCE\xC4");
  EXPECT_FALSE(usedDefault);

  // The Thai letter has no place in code page 936, so it becomes '?': three bytes plus the NUL
  // make 4.
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u0E01b", -1, out, sizeof out, nullptr, &usedDefault),
            4);
  EXPECT_STREQ(out, "a?b");
  EXPECT_TRUE(usedDefault);

  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abcdef", -1, out, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(CodePage, HostCanChangeTheCodePage) {
  EXPECT_FALSE(qvwin::setAnsiCodePage(99999));
  // A refused code page must leave the current one in force.
  EXPECT_EQ(GetACP(), 936u);
  ASSERT_TRUE(qvwin::setAnsiCodePage(1252));
  EXPECT_EQ(toWide("caf\xE9"), u"café");
  EXPECT_EQ(qvwin::utf8ToAnsi("café"), "caf\xE9");
  ASSERT_TRUE(qvwin::setAnsiCodePage(936));
  EXPECT_EQ(qvwin::utf8ToAnsi("中文"), "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(qvwin::ansiToUtf8("\xD6\xD0\xCE\xC4"), "中文");
}

}  // namespace
