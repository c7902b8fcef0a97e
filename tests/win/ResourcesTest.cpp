/*
 * Checks string resources from script text to the caller's buffer. The parser is run on the
 * library's own script and on small samples, where a failure must name the line and the reason.
 * The last test goes through the table registered for the host program and reads it under two code
 * pages, which shows that conversion happens at each load and not at registration.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "win/CodePage.h"
#include "win/Module.h"
#include "win/Resources.h"

namespace {

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The library's string table, with the texts the user sees, exactly.
TEST(Resources, LibraryStringTableHoldsItsTexts) {
  qvwin::ResourceScript script;
  std::string error;
  ASSERT_TRUE(qvwin::parseResourceScript(
      readFile(std::string(QV_SOURCE_DIR) + "/resources/strings.rc"), script, error))
      << error;
  const std::map<UINT, std::string> expected = {
      {1, "转换的文件:"},
      {2, "读取并存至Quorvan的图素与区块:"},
      {3, "图素:"},
      {4, "数量:"},
      {5, "请稍候....正在汇入文件"},
      {7,
       "为了要读取 Autodesk Inventor 文件, 你必须安装 Inventor\n或 Inventor View (DesignTracking)"},
      {9, "请稍候 - placing Block Reference(s)..."},
      {10, "请稍候....正在汇出文件"},
      {12,
       "SolidWorks is not installed on this computer.\nSLDDRW files can only be read if SolidWorks "
       "is installed."},
      {13, "绘图文件不能被加载"},
  };
  // Comparing whole maps also catches an id that is missing or not expected.
  EXPECT_EQ(script.strings, expected);
}

TEST(Resources, ScriptSyntax) {
  qvwin::ResourceScript script;
  std::string error;
  ASSERT_TRUE(qvwin::parseResourceScript(
      "/* c */ STRINGTABLE DISCARDABLE\n{\n 0x10, \"say \"\"hi\"\"\\t\\\\\" // x\n}\n", script,
      error))
      << error;
  EXPECT_EQ(script.strings.at(16), "say \"hi\"\t\\");

  struct Bad {
    const char* text;
    const char* error;
  } bad[] = {
      {"DIALOG 500\n", "line 1: unsupported resource statement 'DIALOG'"},
      {"STRINGTABLE\nBEGIN\n1 \"a\"\n1 \"b\"\nEND\n", "line 4: string id 1 given twice"},
      {"STRINGTABLE\nBEGIN\n1 \"a\\q\"\nEND\n", "line 3: unknown escape in text"},
      {"STRINGTABLE\nBEGIN\n1 \"open\nEND\n", "line 3: text not closed"},
      {"STRINGTABLE\nBEGIN\n1 \"\xC3\"\nEND\n", "line 3: text is not UTF-8"},
      {"STRINGTABLE\nBEGIN\nx \"a\"\nEND\n", "line 3: expected a string id or END"},
  };
  // The samples share one script and one error string, so each failure must replace the message of
  // the one before.
  for (const auto& b : bad) {
    EXPECT_FALSE(qvwin::parseResourceScript(b.text, script, error)) << b.text;
    EXPECT_EQ(error, b.error) << b.text;
  }
}

// Texts are kept in UTF-8 and given out in the code page current when they are loaded.
TEST(Resources, TextsFollowTheCodePage) {
  HMODULE host = GetModuleHandleA(nullptr);
  qvwin::registerString(host, 900, "café");
  char buffer[16];
  ASSERT_TRUE(qvwin::setAnsiCodePage(1252));
  // The text takes 5 bytes in UTF-8 but 4 in code page 1252, where the accented letter is the
  // single byte E9.
  EXPECT_EQ(LoadStringA(host, 900, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "caf\xE9");
  ASSERT_TRUE(qvwin::setAnsiCodePage(936));
  // Six characters of two bytes each in code page 936 make 12, which fits the buffer with its NUL.
  ASSERT_EQ(LoadStringA(host, 5, buffer, sizeof buffer), 12);
  EXPECT_EQ(qvwin::ansiToUtf8(buffer), "主程序的文字");
}

}  // namespace
