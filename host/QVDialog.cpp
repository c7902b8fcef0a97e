/*
 * Gives the host's dialogs their message maps and shared button handling; a message not listed in
 * QVDialog's map is looked up in UIDialog's and then in CDialog's.
 */
#include "host/QVDialog.h"

#include <string>

#include "win/MessageBox.h"

const AFX_MSGMAP* UIDialog::GetThisMessageMap() {
  // The all-zero entry ends the table.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {&CDialog::GetThisMessageMap, entries};
  return &map;
}

void UIDialog::OnOK() {
  // When a field fails validation, UpdateData returns FALSE and the dialog stays open.
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

QVDialog::QVDialog(UINT templateId, CWnd* parent, int helpTopic, bool resizable, int tipStyle)
    : UIDialog(templateId, parent),
      helpTopic_(helpTopic),
      resizable_(resizable),
      tipStyle_(tipStyle) {}

const AFX_MSGMAP* QVDialog::GetThisMessageMap() {
  using ThisClass = QVDialog;
  // ON_BN_CLICKED brings its own trailing comma, hence none before the end entry.
  static const AFX_MSGMAP_ENTRY entries[] = {
      ON_BN_CLICKED(IDHELP, &QVDialog::OnHelpButton){0, 0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {&UIDialog::GetThisMessageMap, entries};
  return &map;
}

BOOL QVDialog::OnInitDialog() { return UIDialog::OnInitDialog(); }

void QVDialog::InitializeAutoTips() { autoTips_ = tipStyle_ != 0; }

void QVDialog::OnHelpButton() {
  std::string text = "No help is installed (topic " + std::to_string(helpTopic_) + ").";
  MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONINFORMATION);
}
