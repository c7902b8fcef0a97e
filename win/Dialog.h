// MFC's windows and modal dialogs, as far as dialogs made from templates need them: the
// dialog (CDialog) with its controls (CButton, CEdit, CStatic, CComboBox, CListBox),
// message maps for the controls' notifications, data exchange (win/DataExchange.h) and
// DoModal, which lets a person or a script work the dialog (win/DialogDriver.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/CString.h"
#include "win/DialogTemplate.h"
#include "win/WinApp.h"
#include "win/WinTypes.h"

constexpr UINT WM_COMMAND = 0x0111;

// Notification codes of WM_COMMAND.
constexpr UINT BN_CLICKED = 0;
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT LBN_SETFOCUS = 4;
constexpr UINT LBN_KILLFOCUS = 5;

constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;
constexpr int CB_ERR = -1;
constexpr int LB_ERR = -1;
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;
constexpr int IDHELP = 9;

// Message-map entries: handlers are member functions without arguments, given as
// &Class::Handler, as MFC writes them.
#define QV_MSGMAP_COMMAND(code, id, memberFxn) \
  {WM_COMMAND,                                 \
   (code),                                     \
   static_cast<UINT>(id),                      \
   static_cast<UINT>(id),                      \
   0,                                          \
   static_cast<AFX_PMSG>(static_cast<void (ThisClass::*)()>(memberFxn))},
#define ON_COMMAND(id, memberFxn) QV_MSGMAP_COMMAND(0, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) QV_MSGMAP_COMMAND(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) QV_MSGMAP_COMMAND(EN_CHANGE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) QV_MSGMAP_COMMAND(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) QV_MSGMAP_COMMAND(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) QV_MSGMAP_COMMAND(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) QV_MSGMAP_COMMAND(CBN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) QV_MSGMAP_COMMAND(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) QV_MSGMAP_COMMAND(LBN_DBLCLK, id, memberFxn)

// Notifications of common controls (list views): WM_NOTIFY with an NMHDR; the handler
// takes (NMHDR*, LRESULT*), as MFC's do.
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT NM_CLICK = static_cast<UINT>(-2);
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
constexpr UINT_PTR kNotifySignature = 1;  // nSig of WM_NOTIFY entries
using AFX_PNOTIFY = void (CCmdTarget::*)(NMHDR*, LRESULT*);
namespace qvwin::detail {
// A notification handler kept in an entry's AFX_PMSG slot (of the same size), and back.
AFX_PMSG notifyEntry(AFX_PNOTIFY handler);
AFX_PNOTIFY notifyHandler(AFX_PMSG entry);
}  // namespace qvwin::detail
#define ON_NOTIFY(code, id, memberFxn)                                                   \
  {WM_NOTIFY,                                                                            \
   (code),                                                                               \
   static_cast<UINT>(id),                                                                \
   static_cast<UINT>(id),                                                                \
   kNotifySignature,                                                                     \
   qvwin::detail::notifyEntry(static_cast<AFX_PNOTIFY>(                                  \
       static_cast<void (ThisClass::*)(NMHDR*, LRESULT*)>(memberFxn)))},

// Keyboard messages that a dialog sees first in PreTranslateMessage.
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
struct MSG {
  HWND hwnd;  // the control with the focus
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class CDialog;
class CDataExchange;

namespace qvwin {

// The state of one control of an open dialog. Texts are in the ANSI code page.
struct ControlState {
  ControlTemplate layout;  // kind, id, position, style (texts of the template in UTF-8)
  std::string text;
  UINT check = BST_UNCHECKED;
  bool enabled = true;
  bool visible = true;
  std::vector<std::string> items;  // combo and list boxes
  int selection = -1;
};

class DialogUser;

}  // namespace qvwin

// A window: here, a control of an open dialog, or the dialog itself. A control object
// works on the control while the dialog is open; afterwards its calls do nothing.
class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  ~CWnd() override = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // Returns non-zero when the window was disabled before.
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  void SetWindowText(LPCSTR text);
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  int GetDlgCtrlID() const;
  // Gives this control the keyboard focus; returns the window that had it.
  CWnd* SetFocus();
  // The control of the open dialog that has the keyboard focus, null when none.
  static CWnd* GetFocus();
  // Non-null while the window is on the screen.
  HWND GetSafeHwnd() const;
  // A key message before the control it is meant for sees it: TRUE swallows it.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // The control's size in pixels of the dialog's font (left and top 0).
  void GetClientRect(RECT* rect) const;
  void GetWindowRect(RECT* rect) const;

 protected:
  qvwin::ControlState* control() const { return state_; }

 private:
  friend class CDialog;
  qvwin::ControlState* state_ = nullptr;
  CDialog* owner_ = nullptr;
};

class CButton : public CWnd {
 public:
  void SetCheck(int check);
  int GetCheck() const;
};

class CEdit : public CWnd {};
class CStatic : public CWnd {};

class CComboBox : public CWnd {
 public:
  // The position of the new item (in sorted order for CBS_SORT), CB_ERR when closed.
  int AddString(LPCSTR text);
  int InsertString(int index, LPCSTR text);  // -1 appends
  int DeleteString(int index);               // the items left, CB_ERR when out of range
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;  // CB_ERR when nothing is selected
  // Selects the item (-1 clears); CB_ERR, and no selection, when out of range.
  int SetCurSel(int index);
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  int FindStringExact(int startAfter, LPCSTR text) const;
};

class CListBox : public CWnd {
 public:
  int AddString(LPCSTR text);
  int InsertString(int index, LPCSTR text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;  // LB_ERR when nothing is selected
  int SetCurSel(int index);
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  int FindStringExact(int startAfter, LPCSTR text) const;
};

// A modal dialog made from dialog template `templateId` of the module of the current
// resource handle (as it is when DoModal runs).
class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Shows the dialog until it ends: IDOK, IDCANCEL or what EndDialog gave; -1 when the
  // template is missing. Who works it (a person, a script, nobody: Cancel) is in
  // win/DialogDriver.h.
  virtual INT_PTR DoModal();
  virtual BOOL OnInitDialog();  // UpdateData(FALSE); TRUE: focus to the first control
  virtual void OnOK();          // UpdateData(TRUE), and EndDialog(IDOK) when it succeeds
  virtual void OnCancel();      // EndDialog(IDCANCEL)
  virtual void DoDataExchange(CDataExchange* dx);

  // Controls to members (TRUE, with validation) or members to controls (FALSE). False
  // when a value fails its check: the user was told, the focus is on that control and
  // the members of the controls after it keep their values.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  void EndDialog(int result);

  CWnd* GetDlgItem(int id) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkId);
  void SetDlgItemText(int id, LPCSTR text);
  int GetDlgItemText(int id, CString& text) const;
  void GotoDlgCtrl(CWnd* control);

  UINT templateId() const { return templateId_; }
  // The open dialog's title (ANSI) and controls in tab order; empty when it is not open.
  const std::string& caption() const;
  const DialogTemplate& layout() const;
  const std::vector<qvwin::ControlState>& controls() const;
  const qvwin::ControlState* focusedControl() const;
  bool isOpen() const;

  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
  static const AFX_MSGMAP* GetThisMessageMap();

  // Sends a control's notification as WM_COMMAND: the first entry of the message maps
  // (this class's first, then its bases') that takes it runs. True when one did.
  bool SendCommand(UINT id, UINT code);
  // Sends a control's WM_NOTIFY notification the same way.
  bool SendNotify(UINT id, UINT code);

 protected:
  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;

 private:
  friend class CWnd;
  friend class CDataExchange;
  friend class qvwin::DialogUser;
  struct Open;

  qvwin::ControlState* findControl(int id) const;
  int indexOf(const qvwin::ControlState* control) const;
  void setFocusIndex(int index);
  void attach(int id, CWnd& window);

  UINT templateId_;
  std::unique_ptr<Open> open_;  // while the dialog is on the screen
};

namespace qvwin {
// The dialog that has the keyboard: the innermost open one; null when none is open.
CDialog* activeDialog();
}  // namespace qvwin
