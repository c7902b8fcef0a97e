/*
 * Runs a modal dialog without a user and checks what it reads, shows and reports. PickerDialog
 * fills its controls, exchanges their values with its fields and notes which handlers ran. A test
 * sets a script first, then calls DoModal, which works through the script lines and returns the
 * closing button's id. Afterwards the test reads the dialog's fields, the script problems, the
 * transcript and the message boxes. These last are process-wide, so the Dialogs fixture resets
 * them around each test. One test instead checks the dialog template and the resource script
 * parser's error messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/CodePage.h"
#include "win/DataExchange.h"
#include "win/DialogDriver.h"
#include "win/MessageBox.h"
#include "win/Resources.h"

namespace {

// The test program's dialog 700 (tests/win/host_resources/host.rc).
class PickerDialog : public CDialog {
 public:
  PickerDialog() : CDialog(700) {}

  BOOL OnInitDialog() override {
    // Must come first: the base class runs the data exchange that attaches layouts to control
    // 1001, and the AddString calls below need that attachment.
    CDialog::OnInitDialog();
    for (const char* name : {"Model", "布局1", "布局2"})
      layouts.AddString(qvwin::utf8ToAnsi(name).c_str());
    auto* sizes = static_cast<CComboBox*>(GetDlgItem(1007));
    sizes->AddString("A4");
    sizes->AddString("A3");
    // Index 1 is "A3", which the scripts expect as the text of 1007.
    sizes->SetCurSel(1);
    return TRUE;
  }
  // Runs in both directions: into the controls when the dialog opens, and back into the fields on
  // OK. The range check has to follow the DDX_Text of the same field directly, because a failure
  // puts the focus on the control exchanged last.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, 1001, layouts);
    DDX_Check(dx, 1002, all);
    DDX_Text(dx, 1003, count);
    DDV_MinMaxInt(dx, count, 0, 10);
    // side is the zero-based position in the radio group that starts at 1004, so the initial 1
    // checks 1005, and clicking 1004 gives 0.
    DDX_Radio(dx, 1004, side);
  }
  void OnOK() override {
    // The selection is read before the base class closes the dialog, since a closed list box no
    // longer answers. It is also stored when validation then fails and the dialog stays open.
    picked = layouts.GetCurSel();
    CDialog::OnOK();
  }

  CListBox layouts;
  int all = 0;
  int count = 5;
  int side = 1;
  // Neither a list index nor the -1 for no selection, so it shows that OnOK never ran.
  int picked = -2;
  int countLeft = 0;
  int doubleClicks = 0;

 protected:
  void OnCountLeft() { ++countLeft; }
  // Ends through OnOK, so a double click reads and validates the fields just as the button does.
  void OnLayoutDoubleClick() {
    ++doubleClicks;
    OnOK();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PickerDialog, CDialog)
ON_EN_KILLFOCUS(1003, &PickerDialog::OnCountLeft)
ON_LBN_DBLCLK(1001, &PickerDialog::OnLayoutDoubleClick)
END_MESSAGE_MAP()

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    qvwin::clearDialogTranscript();
    qvwin::clearMessageBoxes();
    // Needed because NobodyToAnswerMeansCancel changes the input mode, which would otherwise carry
    // over into the next test.
    qvwin::setDialogInput(qvwin::DialogInput::Automatic);
  }
  void TearDown() override { qvwin::clearDialogScript(); }
  // Joins the problems with a newline after each, so an empty result means the script ran without
  // complaint.
  static std::string problems() {
    std::string all;
    for (const std::string& p : qvwin::dialogScriptProblems()) all += p + "\n";
    return all;
  }
};

TEST_F(Dialogs, TemplateFromTheResourceScript) {
  DialogTemplate t;
  ASSERT_TRUE(qvwin::findDialogTemplate(nullptr, 700, t));
  EXPECT_EQ(t.caption, "选择布局");
  EXPECT_EQ(t.cx, 200);
  ASSERT_EQ(t.controls.size(), 10u);
  struct Want {
    UINT id;
    ControlKind kind;
    DWORD styleBits;
  } want[] = {
      {0xFFFF, ControlKind::Label, WS_GROUP},
      {1001, ControlKind::ListBox, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP},
      {1002, ControlKind::CheckBox, WS_TABSTOP},
      {1003, ControlKind::Edit, WS_TABSTOP | ES_AUTOHSCROLL},
      {1004, ControlKind::RadioButton, WS_GROUP | WS_TABSTOP},
      {1005, ControlKind::RadioButton, 0},
      {1006, ControlKind::PushButton, WS_DISABLED},
      {1007, ControlKind::ComboBox, CBS_DROPDOWNLIST},
      {IDOK, ControlKind::PushButton, WS_TABSTOP},
      {IDCANCEL, ControlKind::PushButton, WS_TABSTOP},
  };
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.controls[i].id, want[i].id);
    EXPECT_EQ(t.controls[i].kind, want[i].kind);
    // Only the wanted bits are compared, so extra styles pass. For 1005, which wants 0, this line
    // holds whatever the style is.
    EXPECT_EQ(t.controls[i].style & want[i].styleBits, want[i].styleBits);
  }
  EXPECT_TRUE(t.controls[2].automatic);
  EXPECT_TRUE(t.controls[8].defaultButton);
  EXPECT_EQ(t.controls[8].text, "确定(&O)");

  qvwin::ResourceScript script;
  std::string error;
  struct Bad {
    const char* text;
    const char* error;
  } bad[] = {
      {"1 DIALOG 0, 0, 10\nBEGIN\nEND\n", "line 2: expected ','"},
      {"1 DIALOG 0,0,9,9\nBEGIN\n LTEXT \"a\", 5, 0, 0, 9, 9, WS_BOGUS\nEND\n",
       "line 3: unknown style 'WS_BOGUS'"},
      {"1 DIALOG 0,0,9,9\nBEGIN\n CONTROL \"\", 5, \"SysTreeView32\", 0, 0, 0, 9, 9\nEND\n",
       "line 3: unsupported control class \"SysTreeView32\""},
      {"1 DIALOG 0,0,9,9\nBEGIN\n ICON 5, 6, 0, 0\nEND\n",
       "line 3: unsupported control statement 'ICON'"},
      {"1 DIALOG 0,0,9,9\nBEGIN\n LTEXT \"a\", IDC_NAME, 0, 0, 9, 9\nEND\n",
       "line 3: unknown name 'IDC_NAME'"},
      {"1 DIALOG 0,0,9,9\nBEGIN\nEND\n1 DIALOG 0,0,9,9\nBEGIN\nEND\n",
       "line 6: dialog 1 given twice"},
      {"#if 0\n", "line 1: unsupported preprocessor line"},
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE(qvwin::parseResourceScript(b.text, script, error)) << b.text;
    EXPECT_EQ(error, b.error) << b.text;
  }
}

TEST_F(Dialogs, ScriptWorksTheControlsAndOkReadsThem) {
  qvwin::setDialogScript(
      "dialog 700\n"
      "expect 1001 count 3\n"
      "expect 1005 checked\n"
      "expect 1006 disabled\n"
      "expect 1007 text A3\n"
      "expect 1001 focused\n"  // the first control with a tab stop
      "select 1001 2\n"
      "click 1002\n"
      "set 1003 7\n"
      "click 1004\n"
      "expect 1005 unchecked\n"
      "click 1006\n"  // disabled: nothing happens
      "ok\n");
  PickerDialog d;
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(problems(), "script line 12: control 1006 is disabled\n");
  EXPECT_EQ(d.picked, 2);
  EXPECT_EQ(d.all, 1);
  EXPECT_EQ(d.count, 7);
  EXPECT_EQ(d.side, 0);
  EXPECT_EQ(d.countLeft, 1);                // the edit lost the focus to the radio button
  EXPECT_EQ(d.layouts.GetCount(), CB_ERR);  // closed: the control object does nothing
  EXPECT_EQ(qvwin::dialogTranscript().front(), "open 700 \"选择布局\"");
  EXPECT_EQ(qvwin::dialogTranscript().back(), "close 700: OK");
}

// The value 11 fails the range 0 to 10, and "12x" fails as a number; each shows one box and keeps
// the dialog open. " 3 " passes because surrounding spaces are accepted, and the second "enter"
// closes the dialog.
TEST_F(Dialogs, ValueOutOfRangeKeepsTheDialogOpen) {
  qvwin::setDialogScript(
      "set 1003 11\n"
      "ok\n"
      "expect 1003 focused\n"
      "set 1003 12x\n"
      "enter\n"
      "set 1003 \" 3 \"\n"
      "enter\n");
  PickerDialog d;
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(problems(), "");
  auto boxes = qvwin::messageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Please enter an integer between 0 and 10.");
  EXPECT_EQ(boxes[1].text, "Please enter an integer.");
  EXPECT_EQ(d.count, 3);
}

TEST_F(Dialogs, NobodyToAnswerMeansCancel) {
  qvwin::setDialogInput(qvwin::DialogInput::Nobody);
  PickerDialog d;
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  // A script that runs out cancels the dialog open at that moment.
  qvwin::setDialogInput(qvwin::DialogInput::Automatic);
  // The wrong dialog number is only noted, and the following lines still act on dialog 700. The
  // click checks 1002, so the expectation of "unchecked" fails too.
  qvwin::setDialogScript("dialog 701\nclick 1002\nexpect 1002 unchecked\n");
  PickerDialog e;
  EXPECT_EQ(e.DoModal(), IDCANCEL);
  EXPECT_EQ(e.all, 0);  // Cancel reads nothing
  EXPECT_EQ(problems(),
            "script line 1: dialog 701 expected, dialog 700 is open\n"
            "script line 3: control 1002 is not unchecked: checked\n");
}

TEST_F(Dialogs, DoubleClickTabAndEnter) {
  // Focus starts on 1001. One tab reaches 1002, where space checks the box; two backtabs go back
  // to 1001 and then wrap round to Cancel, the last tab stop.
  qvwin::setDialogScript(
      "tab\n"
      "expect 1002 focused\n"
      "space\n"
      "backtab\n"
      "backtab\n"
      "expect 1\n"  // a check without a state is a problem, not a crash
      "expect 2 focused\n"
      "dblclick 1001 1\n");
  PickerDialog d;
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.doubleClicks, 1);
  EXPECT_EQ(d.picked, 1);
  EXPECT_EQ(d.all, 1);
  EXPECT_EQ(problems(), "script line 6: expect needs a control id and a state\n");
}

TEST_F(Dialogs, DrawingShowsControlsAndState) {
  qvwin::setDialogScript("select 1001 1\nclick 1002\nshow\ncancel\n");
  PickerDialog d;
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  std::string picture;
  // The "open" entry also holds the caption but is a single line, so the newline test picks out
  // the multi-line drawing.
  for (const std::string& line : qvwin::dialogTranscript())
    if (line.find("选择布局") != std::string::npos && line.find('\n') != std::string::npos)
      picture = line;
  ASSERT_FALSE(picture.empty());
  for (const char* part : {"[x] 全部", "*1 布局1", "[ 确定(O) ]", ": 停用 :", "(*) 乙", "[A3",
                           "focus: 1002", "list 1007: 0 A4 | 1 A3"})
    EXPECT_NE(picture.find(part), std::string::npos) << part << "\n" << picture;
}

}  // namespace
