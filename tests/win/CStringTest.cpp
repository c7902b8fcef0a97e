/*
 * Checks the CString text class against worked values for searching, replacing, cutting, case
 * change, buffer access and formatting. Each test builds its own strings and shares nothing with
 * the others. Text results go through the str helper, which copies exactly GetLength() bytes, so a
 * wrong length fails the comparison just as wrong text does.
 */
#include <gtest/gtest.h>

#include <string>

#include "win/CString.h"

namespace {

std::string str(const CString& s) {
  return std::string(s.GetString(), static_cast<size_t>(s.GetLength()));
}

TEST(CString, FindCountsBytesFromTheStart) {
  CString s("50%%%x%%d");
  EXPECT_EQ(s.Find("%%"), 2);
  // The three percent signs sit at 2, 3 and 4, so a search from 3 finds the overlapping pair at 3
  // and 4.
  EXPECT_EQ(s.Find("%%", 3), 3);
  EXPECT_EQ(s.Find("%%", 6), 6);
  EXPECT_EQ(s.Find('x'), 5);
  EXPECT_EQ(s.Find('q'), -1);
  EXPECT_EQ(s.Find("%%", 100), -1);
  EXPECT_EQ(s.Find('5', -1), -1);
  EXPECT_EQ(s.ReverseFind('%'), 7);
}

TEST(CString, ReplaceIsLeftToRightWithoutOverlap) {
  struct Case {
    const char *text, *from, *to, *result;
    int count;
  } cases[] = {
      {"%%%", "%%", "x", "x%", 1},
      {"aaaa", "aa", "b", "bb", 2},
      {"\\P1\\P2", "\\P", "\n", "\n1\n2", 2},
      {"abc", "", "x", "abc", 0},
      {"abc", "b", "", "ac", 1},
  };
  for (const auto& c : cases) {
    CString s(c.text);
    EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text;
    EXPECT_EQ(str(s), c.result) << c.text;
  }
}

TEST(CString, CuttingClipsToTheText) {
  CString s("abcdef");
  EXPECT_EQ(str(s.Mid(2)), "cdef");
  EXPECT_EQ(str(s.Mid(2, 2)), "cd");
  EXPECT_EQ(str(s.Mid(4, 10)), "ef");
  EXPECT_EQ(str(s.Mid(10)), "");
  // A negative start is moved to 0 while the count stays 2, hence "ab" and not "a".
  EXPECT_EQ(str(s.Mid(-1, 2)), "ab");
  EXPECT_EQ(str(s.Left(3)), "abc");
  EXPECT_EQ(str(s.Right(2)), "ef");
  EXPECT_EQ(str(s.Right(10)), "abcdef");

  // Delete and Insert return the new length, whereas Remove returns how many characters it took
  // out.
  EXPECT_EQ(s.Delete(1, 2), 4);
  EXPECT_EQ(str(s), "adef");
  EXPECT_EQ(s.Delete(3, 5), 3);
  EXPECT_EQ(s.Delete(10), 3);
  EXPECT_EQ(s.Insert(1, "XY"), 5);
  EXPECT_EQ(str(s), "aXYde");
  EXPECT_EQ(s.Remove('X'), 1);
  EXPECT_EQ(str(s), "aYde");
}

TEST(CString, UpperCaseLeavesDoubleByteCharactersAlone) {
  // 0xB0 0x61 is one GBK character whose second byte is 'a'.
  CString s(
      "ab\xB0"
      "a"
      "c");
  s.MakeUpper();
  // The literal is split after \xB0 because a hex escape would otherwise swallow the following "a"
  // and "c" as further digits.
  EXPECT_EQ(str(s),
            "AB\xB0"
            "aC");
  s.MakeLower();
  EXPECT_EQ(str(s),
            "ab\xB0"
            "ac");
}

TEST(CString, BuffersFormattingAndComparison) {
  CString s;
  char* buffer = s.GetBuffer(16);
  // GetBuffer(16) gives room for 16 characters plus the NUL, hence 17. ReleaseBuffer must follow,
  // as it sets the length from the NUL.
  std::snprintf(buffer, 17, "%s", "path.dwg");
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 8);
  s.Format("%s %5d ", "Line", 12);
  EXPECT_EQ(str(s), "Line    12 ");
  s.AppendFormat("%c", 'x');
  EXPECT_EQ(str(s), "Line    12 x");
  EXPECT_TRUE(CString("ByLayer").CompareNoCase("BYLAYER") == 0);
  EXPECT_TRUE(CString("a") == "a");
  EXPECT_TRUE("b" != CString("a"));
  EXPECT_EQ(str(CString("a") + "b" + 'c'), "abc");
  EXPECT_EQ(str(CString("  x \t").Trim()), "x");
  EXPECT_EQ(CString((const char*)nullptr).GetLength(), 0);
  EXPECT_EQ(CString("abc")[1u], 'b');
}

}  // namespace
