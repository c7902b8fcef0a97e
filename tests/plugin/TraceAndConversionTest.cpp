/*
 * Checks small helpers used around a conversion: ANSI text to wide strings, trace lines, the crypt
 * service's registration, copying a path into a fixed field and restoring the C locale. The tests
 * do not build on each other, but several use process-wide state such as dump_file, the recorded
 * message boxes or the locale, and so prepare it themselves.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "host/Session.h"
#include "plugin/CryptService.h"
#include "plugin/DrawingPath.h"
#include "plugin/ErrorTrace.h"
#include "plugin/LocaleScope.h"
#include "plugin/StringConversion.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxDictionary.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/OdWinNTCrypt.h"
#include "win/CodePage.h"
#include "win/MessageBox.h"

namespace {

TEST(AnsiToOdString, ConvertsThroughTheAnsiCodePage) {
  EXPECT_EQ(AnsiToOdString("\xD6\xD0\xCE\xC4.dwg").toUtf8(), "中文.dwg");
  EXPECT_EQ(AnsiToOdString("").getLength(), 0);

  // Beyond 259 characters the short buffer fails; the whole text still converts.
  std::string longPath = "C:\\" + std::string(290, 'a') + "\xD6\xD0.dwg";
  OdString wide = AnsiToOdString(longPath.c_str());
  // Lengths count characters, not bytes: D6 D0 is one character, which gives 298 in all.
  EXPECT_EQ(wide.getLength(), 3 + 290 + 1 + 4);
  EXPECT_EQ(wide.toUtf8(), "C:\\" + std::string(290, 'a') + "中.dwg");
}

class Trace : public ::testing::Test {
 protected:
  void SetUp() override { dump_file = std::tmpfile(); }
  void TearDown() override {
    std::fclose(dump_file);
    dump_file = nullptr;
  }
  std::string traced() {
    // A stream that was just written must be flushed and repositioned before it is read. Reading
    // to the end also leaves the position where further lines are appended.
    std::fflush(dump_file);
    std::rewind(dump_file);
    std::string out;
    for (int c; (c = std::fgetc(dump_file)) != EOF;) out += static_cast<char>(c);
    return out;
  }
};

TEST_F(Trace, LinesGoOnlyToAnOpenTrace) {
  LogUnknownException();
  // Result code 0 leaves no line in the trace, and the 600 characters of the next error are cut to
  // 499.
  LogOdError(OdError(static_cast<OdResult>(0), "quiet stop"));
  LogOdError(OdError(eInvalidInput, OdString(std::string(600, 'x'))));
  EXPECT_EQ(traced(), "Unknown exception thrown\n" + std::string(499, 'x') + "\n");

  std::FILE* open = dump_file;
  dump_file = nullptr;
  TraceLine("dropped");
  // The stream has to be back before traced() runs, because that reads through dump_file itself.
  dump_file = open;
  EXPECT_EQ(traced().find("dropped"), std::string::npos);
}

TEST(CryptService, RegisteredOnlyBetweenThePair) {
  OdStaticRxObject<OdRxSystemServices> services;
  odInitialize(&services);
  RegisterCryptService();
  EXPECT_TRUE(odrxServiceDictionary()->has("OdCrypt"));
  EXPECT_EQ(odrxServiceDictionary()->getAt("OdCrypt").get(), OdWinNTCrypt::desc());
  UnregisterCryptService();
  EXPECT_FALSE(odrxServiceDictionary()->has("OdCrypt"));
  // Unregistering removes the class description too, not just the dictionary entry.
  EXPECT_EQ(OdWinNTCrypt::desc(), nullptr);
  odUninitialize();
}

TEST(DrawingPath, LongPathsAreRefusedNotCut) {
  qvwin::clearMessageBoxes();
  char field[256];
  // 255 bytes and the terminating zero fill the field exactly; the 256 bytes of tooLong are one
  // too many.
  std::string fits(255, 'a');
  EXPECT_TRUE(CopyDrawingPath(field, fits.c_str()));
  EXPECT_EQ(std::string(field), fits);
  EXPECT_TRUE(qvwin::messageBoxes().empty());

  std::string tooLong = std::string(250, 'b') + ".dwg.x";
  EXPECT_FALSE(CopyDrawingPath(field, tooLong.c_str()));
  // The field is emptied on refusal, so the path copied before does not linger in it.
  EXPECT_STREQ(field, "");
  auto boxes = qvwin::messageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("longer than 255 bytes"), std::string::npos);
  EXPECT_NE(boxes[0].text.find(tooLong), std::string::npos);
}

TEST(LocaleScope, GivesTheHostItsSettingsBack) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  if (!std::setlocale(LC_TIME, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  // Copied into a string because later setlocale calls may overwrite the returned buffer. With
  // LC_TIME set apart, this describes a mixed locale, not a single name.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  {
    LocaleScope scope;
    // The categories overlap on purpose: LC_TIME is changed through LC_ALL and then directly, and
    // still the setting from before the first change must return.
    scope.set(LC_NUMERIC, "C");
    scope.set(LC_ALL, "C");
    scope.set(LC_TIME, "C");
    EXPECT_STREQ(std::setlocale(LC_TIME, nullptr), "C");
  }
  EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
  std::setlocale(LC_ALL, "C");
}

}  // namespace
