// Who works a modal dialog while DoModal runs: a script of commands (tests, unattended
// runs), a person at the terminal, or nobody, when the dialog answers Cancel.
//
// Commands, one a line (a script's lines starting with '#' are comments):
//   click ID [N]  (c)   clicks a button, check box or radio button; other controls get
//                       the focus; a list view's row N, or without N the empty area
//   set ID TEXT   (s)   types TEXT into an edit (replacing its text; "" for none)
//   select ID N   (l)   selects item N (from 0) of a combo or list box
//   pick ID TEXT        selects the item with that text
//   dblclick ID [N]     double-clicks a list box (on item N) or a button
//   focus ID      (f)   moves the focus (the control losing it is told)
//   tab (t), backtab    moves the focus to the next or previous control
//   key NAME            presses home, end, up, down, left, right, enter or esc
//   space               clicks the control that has the focus
//   enter (e)           the Enter key: the focused push button, else the default button
//   esc                 the Escape key: Cancel
//   ok (o), cancel (x)  click OK or Cancel
//   show                draws the dialog on standard output (and a script's into the
//                       transcript)
//   expect ID STATE     a script's check: checked, unchecked, enabled, disabled, focused,
//                       visible, hidden, text TEXT, selection N, count N
//   dialog ID           a script's check that dialog ID is the one open
// Texts are UTF-8; a text in double quotes may have blanks at its ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win/Dialog.h"

namespace qvwin {

enum class DialogInput {
  Automatic,  // a script when one is set, else the terminal when there is one, else nobody
  Script,
  Terminal,
  Nobody,
};
void setDialogInput(DialogInput input);

// The commands for the dialogs to come, in order; a dialog open when they run out
// answers Cancel. Replaces what is left of an earlier script.
void setDialogScript(std::string_view commands);
bool loadDialogScript(const std::string& path, std::string& error);
void clearDialogScript();
// Commands of the script not yet used.
size_t dialogScriptLeft();

// What the dialogs did: "open ID", the commands run, "close ID: RESULT", drawings of
// "show", in UTF-8. Problems: commands that could not run and checks that failed, each
// with the script's line.
std::vector<std::string> dialogTranscript();
std::vector<std::string> dialogScriptProblems();
void clearDialogTranscript();

struct DialogDrawing {
  bool colour = false;  // terminal attributes for focus and disabled controls
  bool ids = false;     // each control's id before it
};
// The dialog as a picture of text (UTF-8): its frame and title, and every visible
// control with its state, placed by its position; the focus is marked with '>'.
std::string drawDialog(const CDialog& dialog, const DialogDrawing& how = {});

// What a person does to an open dialog. Each returns false, with the reason, when it
// cannot be done (no such control, disabled, wrong kind).
class DialogUser {
 public:
  explicit DialogUser(CDialog& dialog) : dialog_(dialog) {}
  bool click(UINT id, std::string& why);
  bool setText(UINT id, const std::string& ansiText, std::string& why);
  bool select(UINT id, int index, std::string& why);
  bool pick(UINT id, const std::string& ansiText, std::string& why);
  bool doubleClick(UINT id, int index, std::string& why);
  // A click on row `row` of a list view (-1: below the rows, where none is).
  bool clickRow(UINT id, int row, std::string& why);
  // A key pressed: the dialog's PreTranslateMessage sees it first.
  bool key(WPARAM vk, std::string& why);
  bool focus(UINT id, std::string& why);
  void tab(bool forward);
  bool space(std::string& why);
  void enter();
  void escape();
  // Click OK or Cancel; without such a button, the command itself is sent.
  bool ok(std::string& why);
  bool cancel(std::string& why);

 private:
  qvwin::ControlState* usable(UINT id, std::string& why);
  bool preTranslate(WPARAM key);
  bool clickControl(qvwin::ControlState* c);
  CDialog& dialog_;
};

namespace detail {
// Called by CDialog::DoModal.
void dialogOpened(CDialog& dialog);
void runModal(CDialog& dialog);
void dialogClosed(CDialog& dialog, int result);
// A message box waits for the person at the terminal when a dialog of theirs is open.
void waitForAcknowledgement();
}  // namespace detail

}  // namespace qvwin
