/*
 * Checks that MessageBoxA answers without a user, prints each box to stderr and records it. The
 * text is recorded as the ANSI bytes passed in, while stderr gets UTF-8.
 */
#include <gtest/gtest.h>

#include "win/CodePage.h"
#include "win/MessageBox.h"

TEST(MessageBox, RecordsWhatTheUserWouldSee) {
  qvwin::clearMessageBoxes();
  // Capture has to start before the first box, because the output is written during the call.
  testing::internal::CaptureStderr();
  const std::string text = qvwin::utf8ToAnsi("绘图文件不能被加载");
  EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK), IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "qvhost", MB_YESNO | MB_ICONQUESTION), IDYES);
  std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("绘图文件不能被加载"), std::string::npos);  // in UTF-8 on the terminal
  EXPECT_NE(shown.find("[qvhost] Go on?"), std::string::npos);
  auto boxes = qvwin::messageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, text);
  EXPECT_EQ(boxes[1].caption, "qvhost");
  EXPECT_EQ(boxes[1].type, MB_YESNO | MB_ICONQUESTION);
}
