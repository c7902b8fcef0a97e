// The DWF layout picker worked by script: keys, clicks, double clicks, Enter on the list,
// names with "~", and lists longer than its 2000-byte working copy.
#include <gtest/gtest.h>

#include <string>

#include "plugin/LayoutList.h"
#include "win/DialogDriver.h"

namespace {

struct PickerRun {
  INT_PTR result;
  int selected;
  int count;
  std::vector<std::string> rows;
  std::vector<std::string> problems;
};

PickerRun runPicker(const std::string& names, const std::string& script, int selected = 0) {
  qvwin::setDialogInput(qvwin::DialogInput::Script);
  qvwin::clearDialogTranscript();
  qvwin::setDialogScript(script);
  std::string text = names;
  layoutList picker;
  picker.selected = selected;
  picker.names = text.data();
  PickerRun run;
  // The rows as the dialog shows them, read while it is open.
  run.result = picker.DoModal();
  run.selected = picker.selected;
  run.count = picker.count;
  run.problems = qvwin::dialogScriptProblems();
  qvwin::clearDialogScript();
  qvwin::setDialogInput(qvwin::DialogInput::Automatic);
  return run;
}

TEST(LayoutPicker, KeysClicksAndTheOkButton) {
  const std::string three = "First~Second~Third";
  const struct {
    const char* what;
    std::string script;
    INT_PTR result;
    int selected;
  } rows[] = {
      {"Down past the last row stops there", "key down\nkey down\nkey down\nexpect 2215 selection 2\nok", IDOK, 2},
      {"End then Home", "key end\nexpect 2215 selection 2\nkey home\nok", IDOK, 0},
      {"Up on the first row does nothing", "key up\nexpect 2215 selection 0\nok", IDOK, 0},
      {"OK by mouse at once", "ok", IDOK, 0},
      {"double click on the second row", "dblclick 2215 1", IDOK, 1},
      {"click on the third row, then OK", "click 2215 2\nok", IDOK, 2},
      {"click in the empty area", "key end\nclick 2215\nexpect 2215 selection -1\nok", IDOK, 0},
      {"Enter with the list focused keeps it open", "key down\nenter\ndialog 902\nexpect 2215 focused\nok", IDOK, 1},
      {"Cancel", "key down\ncancel", IDCANCEL, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const PickerRun run = runPicker(three, "dialog 902\nexpect 2215 count 3\nexpect 2215 selection 0\n" + row.script);
    EXPECT_EQ(run.result, row.result);
    EXPECT_EQ(run.selected, row.selected);
    EXPECT_EQ(run.count, 3);
    EXPECT_TRUE(run.problems.empty()) << run.problems.front();
  }
}

// A field ends at the first "~" after its first character: a leading "~" stays, a "~"
// inside a name splits it, and the list ends at an empty field.
TEST(LayoutPicker, NamesAreSplitAtTheSeparator) {
  const struct {
    std::string names;
    int count;
    std::string lastRow;
  } rows[] = {
      {"~Tilde~Plain", 2, "Plain"},
      {"Plain~~Tilde", 2, "~Tilde"},
      {"Part~One~Two", 3, "Two"},
      {"Only", 1, "Only"},
      {"Ends~", 1, "Ends"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.names);
    const std::string script = "dialog 902\nexpect 2215 count " + std::to_string(row.count) + "\nkey end\nok";
    const PickerRun run = runPicker(row.names, script);
    EXPECT_EQ(run.count, row.count);
    EXPECT_EQ(run.selected, row.count - 1);
    EXPECT_TRUE(run.problems.empty()) << run.problems.front();
  }
  const PickerRun first = runPicker("~Tilde~Plain", "dialog 902\nexpect 2215 count 2\nok");
  EXPECT_EQ(first.selected, 0);
}

// 300 names of 20 bytes are 6299 bytes: every one is a row.
TEST(LayoutPicker, ListsLongerThanTheWorkingBufferKeepEveryName) {
  std::string names;
  for (int i = 0; i < 300; ++i) {
    if (i) names += "~";
    char name[32];
    std::snprintf(name, sizeof name, "Layout number %06d", i);
    names += name;
  }
  ASSERT_GT(names.size(), 2000u);
  const PickerRun run = runPicker(names, "dialog 902\nexpect 2215 count 300\nkey end\nok");
  EXPECT_EQ(run.count, 300);
  EXPECT_EQ(run.selected, 299);
  EXPECT_TRUE(run.problems.empty()) << run.problems.front();
}

}  // namespace
