// The host's dialog classes: UIDialog, the host's base of every dialog, and QVDialog,
// its dialog with a help topic and tool tips, from which plug-ins derive theirs.
#pragma once

#include "win/DataExchange.h"
#include "win/Dialog.h"

class UIDialog : public CDialog {
 public:
  explicit UIDialog(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
  // Reads the controls into the members and ends the dialog with IDOK; a value that
  // fails its check keeps the dialog open (the user has been told).
  void OnOK() override;

  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
  static const AFX_MSGMAP* GetThisMessageMap();
};

class QVDialog : public UIDialog {
 public:
  // helpTopic: the topic the Help button (IDHELP) names; resizable: whether the user
  // may size the dialog (a terminal dialog keeps its size); tipStyle: how tool tips
  // appear (0 none).
  QVDialog(UINT templateId, CWnd* parent, int helpTopic, bool resizable, int tipStyle);

  BOOL OnInitDialog() override;
  // Tool tips from the controls' texts; a terminal has none, so this only records it.
  void InitializeAutoTips();
  bool autoTips() const { return autoTips_; }
  int helpTopic() const { return helpTopic_; }
  bool resizable() const { return resizable_; }

  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
  static const AFX_MSGMAP* GetThisMessageMap();

 protected:
  // The Help button: the host has no help files here, which the user is told.
  void OnHelpButton();

 private:
  int helpTopic_;
  bool resizable_;
  int tipStyle_;
  bool autoTips_ = false;
};
