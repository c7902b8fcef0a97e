/*
 * Runs dialogs on an in-memory model of their controls instead of system windows. DoModal builds
 * an Open from the template, gives each control a window object that points at its ControlState,
 * and hands over to the driver until EndDialog marks the dialog as ended. The CWnd classes, the
 * data exchange and the driver's view through controls() all work on those same states. Input
 * reaches handlers through SendCommand and SendNotify, which search the message maps. Window
 * objects work only while their dialog is open; otherwise their methods do nothing or return a
 * fallback.
 */
#include "win/Dialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "win/CodePage.h"
#include "win/DataExchange.h"
#include "win/DialogDriver.h"
#include "win/ListCtrl.h"

// Everything that lives only as long as one DoModal call. Window objects and handles point into
// `controls`, so moving its elements would leave them dangling. `windows` does not own its
// entries; ownWindows keeps the default objects alive even after attach puts a dialog member in
// their place.
struct CDialog::Open {
  DialogTemplate layout;
  std::string caption;
  std::vector<qvwin::ControlState> controls;  // built once; never resized while open
  std::vector<std::unique_ptr<CWnd>> ownWindows;
  std::vector<CWnd*> windows;  // per control: its own window or a member bound to it
  // Index into `controls` and `windows`, or -1 while no control has the focus.
  int focus = -1;
  bool ended = false;
  // Stays IDCANCEL unless EndDialog supplies another result, for instance when the modal loop
  // stops for some other reason.
  int result = IDCANCEL;
};

namespace {

// Dialogs in the order they were opened, so a dialog started from another one sits behind it and
// is the active one.
std::vector<CDialog*>& openDialogs() {
  static std::vector<CDialog*> dialogs;
  return dialogs;
}

std::unique_ptr<CWnd> windowFor(const ControlTemplate& layout) {
  // The list view flag overrides the control kind, so it has to be tested before the switch.
  if (layout.listView) return std::make_unique<CListCtrl>();
  switch (layout.kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
      return std::make_unique<CButton>();
    case ControlKind::Edit:
      return std::make_unique<CEdit>();
    case ControlKind::ComboBox:
      return std::make_unique<CComboBox>();
    case ControlKind::ListBox:
      return std::make_unique<CListBox>();
    case ControlKind::Label:
      break;
  }
  return std::make_unique<CStatic>();
}

// Compares byte by byte with tolower; when one text is a prefix of the other, the shorter sorts
// first. The unsigned char casts are required, since tolower is undefined for negative values
// other than EOF.
int compareNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The item operations that combo and list boxes share.
int addItem(qvwin::ControlState* c, LPCSTR text, bool sorted) {
  if (!c) return CB_ERR;
  std::string item = text ? text : "";
  size_t at = c->items.size();
  if (sorted) {
    // Goes past equal items, so a new one lands behind them: adding "BETA" to "Alpha", "beta"
    // gives index 2.
    at = 0;
    while (at < c->items.size() && compareNoCase(c->items[at], item) <= 0) ++at;
  }
  c->items.insert(c->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  // Keeps the same item selected when one is inserted at or before it: selection 1 becomes 2 after
  // an insert at 0. With no selection, -1 stays below any insert position.
  if (c->selection >= static_cast<int>(at)) ++c->selection;
  return static_cast<int>(at);
}

int insertItem(qvwin::ControlState* c, int index, LPCSTR text) {
  if (!c) return CB_ERR;
  // A negative index appends, without sorting even in a sorted box. An index equal to the item
  // count also appends; a larger one is refused.
  if (index < 0) return addItem(c, text, false);
  if (index > static_cast<int>(c->items.size())) return CB_ERR;
  c->items.insert(c->items.begin() + index, text ? text : "");
  if (c->selection >= index) ++c->selection;
  return index;
}

int deleteItem(qvwin::ControlState* c, int index) {
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return CB_ERR;
  c->items.erase(c->items.begin() + index);
  // Deleting the selected item leaves no selection, while deleting an earlier one shifts the
  // selection down with its item. The result is the number of items left.
  if (c->selection == index)
    c->selection = -1;
  else if (c->selection > index)
    --c->selection;
  return static_cast<int>(c->items.size());
}

// An index out of range, including a deliberate -1, clears the selection and returns CB_ERR.
// `setsText` is true for combo boxes, whose own text follows the selection.
int selectItem(qvwin::ControlState* c, int index, bool setsText) {
  if (!c) return CB_ERR;
  if (index < 0 || index >= static_cast<int>(c->items.size())) {
    c->selection = -1;
    if (setsText) c->text.clear();
    return CB_ERR;
  }
  c->selection = index;
  if (setsText) c->text = c->items[static_cast<size_t>(index)];
  return index;
}

// Searches circularly from the item after startAfter, which is itself looked at last. With three
// items and startAfter 1 the order is 2, 0, 1; a startAfter outside the list begins at 0. The
// whole text must match, ignoring case.
int findExact(const qvwin::ControlState* c, int startAfter, LPCSTR text) {
  if (!c || c->items.empty()) return CB_ERR;
  int n = static_cast<int>(c->items.size());
  int start = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    if (compareNoCase(c->items[static_cast<size_t>(i)], text ? text : "") == 0) return i;
  }
  return CB_ERR;
}

// The pointer refers to the stored item and is good only until the items change.
const char* itemText(const qvwin::ControlState* c, int index) {
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return nullptr;
  return c->items[static_cast<size_t>(index)].c_str();
}

int itemLength(const qvwin::ControlState* c, int index) {
  const char* text = itemText(c, index);
  return text ? static_cast<int>(std::strlen(text)) : CB_ERR;
}

int itemCount(const qvwin::ControlState* c) {
  return c ? static_cast<int>(c->items.size()) : CB_ERR;
}

// Combo boxes and list boxes mark sorting with different style bits, so the kind decides which
// flag to test. List views are excluded before their style is read as that of a list box.
bool isSorted(const qvwin::ControlState* c) {
  if (!c || c->layout.listView) return false;
  DWORD flag = c->layout.kind == ControlKind::ComboBox ? CBS_SORT : LBS_SORT;
  return (c->layout.style & flag) != 0;
}

}  // namespace

namespace qvwin {
CDialog* activeDialog() { return openDialogs().empty() ? nullptr : openDialogs().back(); }
}  // namespace qvwin

// CWnd

BOOL CWnd::EnableWindow(BOOL enable) {
  if (!state_) return FALSE;
  // Returns whether the control was disabled before the call, as the Windows function does, not
  // whether the call succeeded.
  BOOL wasDisabled = !state_->enabled;
  state_->enabled = enable != FALSE;
  return wasDisabled;
}
BOOL CWnd::IsWindowEnabled() const { return state_ && state_->enabled; }
BOOL CWnd::ShowWindow(int command) {
  if (!state_) return FALSE;
  BOOL wasVisible = state_->visible;
  state_->visible = command != SW_HIDE;
  return wasVisible;
}
BOOL CWnd::IsWindowVisible() const { return state_ && state_->visible; }
void CWnd::SetWindowText(LPCSTR text) {
  if (state_) state_->text = text ? text : "";
}
void CWnd::GetWindowText(CString& text) const { text = state_ ? state_->text.c_str() : ""; }
int CWnd::GetWindowTextLength() const { return state_ ? static_cast<int>(state_->text.size()) : 0; }
int CWnd::GetDlgCtrlID() const { return state_ ? static_cast<int>(state_->layout.id) : 0; }

CWnd* CWnd::SetFocus() {
  // Read before the change, since setFocusIndex overwrites the focus and may run a kill-focus
  // handler.
  CWnd* previous = GetFocus();
  if (owner_ && state_) owner_->setFocusIndex(owner_->indexOf(state_));
  return previous;
}

// Looks only at the most recently opened dialog. The result is the dialog's member object if one
// was bound to the control.
CWnd* CWnd::GetFocus() {
  CDialog* dialog = qvwin::activeDialog();
  if (!dialog || !dialog->open_ || dialog->open_->focus < 0) return nullptr;
  return dialog->open_->windows[static_cast<size_t>(dialog->open_->focus)];
}

// The handle of a control is the address of its ControlState, the same value SendNotify puts in
// the notification header, so the two can be compared. A dialog uses its own address, and only
// until it has ended.
HWND CWnd::GetSafeHwnd() const {
  if (state_) return reinterpret_cast<HWND>(state_);
  if (auto* dialog = dynamic_cast<const CDialog*>(this); dialog && dialog->isOpen())
    return reinterpret_cast<HWND>(const_cast<CDialog*>(dialog));
  return nullptr;
}

namespace qvwin::detail {
// The two functions below copy the bytes of one member pointer type into the other, which needs
// equal sizes.
static_assert(sizeof(AFX_PMSG) == sizeof(AFX_PNOTIFY));
// Lets a notification handler be stored in the message map's single handler type. It must go
// through notifyHandler again before it is called, as SendNotify does.
AFX_PMSG notifyEntry(AFX_PNOTIFY handler) {
  AFX_PMSG entry;
  std::memcpy(&entry, &handler, sizeof entry);
  return entry;
}
AFX_PNOTIFY notifyHandler(AFX_PMSG entry) {
  AFX_PNOTIFY handler;
  std::memcpy(&handler, &entry, sizeof handler);
  return handler;
}
}  // namespace qvwin::detail

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Dialog units to pixels for the dialog font: a character cell of 6 by 13 pixels is 4 by
// 8 dialog units.
void CWnd::GetClientRect(RECT* rect) const {
  if (!rect) return;
  *rect = {0, 0, 0, 0};
  if (!state_) return;
  // Integer division drops the fraction: 50 by 14 dialog units give 75 by 22 pixels.
  rect->right = state_->layout.cx * 6 / 4;
  rect->bottom = state_->layout.cy * 13 / 8;
}

// Starts from the size GetClientRect computed and shifts it by the template position, so the
// rectangle has no border added and is measured in the template's coordinates.
void CWnd::GetWindowRect(RECT* rect) const {
  GetClientRect(rect);
  if (!rect || !state_) return;
  const LONG left = state_->layout.x * 6 / 4;
  const LONG top = state_->layout.y * 13 / 8;
  *rect = {left, top, left + rect->right, top + rect->bottom};
}

// Controls

void CButton::SetCheck(int check) {
  if (control()) control()->check = static_cast<UINT>(check);
}
int CButton::GetCheck() const { return control() ? static_cast<int>(control()->check) : 0; }

int CComboBox::AddString(LPCSTR text) { return addItem(control(), text, isSorted(control())); }
int CComboBox::InsertString(int index, LPCSTR text) { return insertItem(control(), index, text); }
int CComboBox::DeleteString(int index) { return deleteItem(control(), index); }
// Clears the text along with the items, so nothing of a former selection stays visible.
void CComboBox::ResetContent() {
  if (!control()) return;
  control()->items.clear();
  control()->selection = -1;
  control()->text.clear();
}
int CComboBox::GetCount() const { return itemCount(control()); }
int CComboBox::GetCurSel() const { return control() ? control()->selection : CB_ERR; }
int CComboBox::SetCurSel(int index) { return selectItem(control(), index, true); }
// An index out of range gives an empty string.
void CComboBox::GetLBText(int index, CString& text) const {
  const char* item = itemText(control(), index);
  text = item ? item : "";
}
int CComboBox::GetLBTextLen(int index) const { return itemLength(control(), index); }
int CComboBox::FindStringExact(int startAfter, LPCSTR text) const {
  return findExact(control(), startAfter, text);
}

int CListBox::AddString(LPCSTR text) { return addItem(control(), text, isSorted(control())); }
int CListBox::InsertString(int index, LPCSTR text) { return insertItem(control(), index, text); }
int CListBox::DeleteString(int index) { return deleteItem(control(), index); }
void CListBox::ResetContent() {
  if (!control()) return;
  control()->items.clear();
  control()->selection = -1;
}
int CListBox::GetCount() const { return itemCount(control()); }
int CListBox::GetCurSel() const { return control() ? control()->selection : LB_ERR; }
int CListBox::SetCurSel(int index) { return selectItem(control(), index, false); }
void CListBox::GetText(int index, CString& text) const {
  const char* item = itemText(control(), index);
  text = item ? item : "";
}
int CListBox::GetTextLen(int index) const { return itemLength(control(), index); }
int CListBox::FindStringExact(int startAfter, LPCSTR text) const {
  return findExact(control(), startAfter, text);
}

// CDialog

CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), templateId_(templateId) {
  m_nIDHelp = templateId;
}

CDialog::~CDialog() = default;

const AFX_MSGMAP* CDialog::GetThisMessageMap() {
  using ThisClass = CDialog;
  // The final entry with a null handler ends the table; SendCommand and SendNotify stop there and
  // go on to the base map.
  static const AFX_MSGMAP_ENTRY entries[] = {ON_COMMAND(IDOK, &CDialog::OnOK) ON_COMMAND(
      IDCANCEL, &CDialog::OnCancel){0, 0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
  return &map;
}

INT_PTR CDialog::DoModal() {
  // A dialog object can be open only once at a time. It can be run again after DoModal has
  // returned.
  if (open_) return -1;
  DialogTemplate layout;
  // Looked up before open_ is created, so a missing template leaves the dialog closed.
  if (!qvwin::findDialogTemplate(nullptr, templateId_, layout)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  open_ = std::make_unique<Open>();
  // Template texts are UTF-8, while the control states hold text in the ANSI code page.
  open_->caption = qvwin::utf8ToAnsi(layout.caption);
  open_->controls.reserve(layout.controls.size());
  for (const ControlTemplate& t : layout.controls) {
    qvwin::ControlState c;
    c.layout = t;
    c.text = qvwin::utf8ToAnsi(t.text);
    c.enabled = (t.style & WS_DISABLED) == 0;
    c.visible = (t.style & WS_VISIBLE) != 0;
    open_->controls.push_back(std::move(c));
  }
  open_->layout = std::move(layout);
  // A second pass, because the addresses stored here are final only once all controls have been
  // added.
  for (qvwin::ControlState& c : open_->controls) {
    open_->ownWindows.push_back(windowFor(c.layout));
    CWnd* w = open_->ownWindows.back().get();
    w->state_ = &c;
    w->owner_ = this;
    open_->windows.push_back(w);
  }
  openDialogs().push_back(this);
  // Does the cleanup on every way out of DoModal, exceptions included. Member objects bound by
  // attach outlive open_, so their pointers are cleared before it is destroyed.
  struct Close {
    CDialog* dialog;
    ~Close() {
      for (CWnd* w : dialog->open_->windows) w->state_ = nullptr, w->owner_ = nullptr;
      auto& open = openDialogs();
      open.erase(std::remove(open.begin(), open.end(), dialog), open.end());
      dialog->open_.reset();
    }
  } close{this};

  qvwin::detail::dialogOpened(*this);
  // TRUE from OnInitDialog asks for the default focus: the first enabled, visible control with
  // WS_TABSTOP. A focus already set by the handler is kept.
  if (OnInitDialog() && !open_->ended && open_->focus < 0) {
    for (size_t i = 0; i < open_->controls.size(); ++i) {
      const qvwin::ControlState& c = open_->controls[i];
      if ((c.layout.style & WS_TABSTOP) && c.enabled && c.visible) {
        setFocusIndex(static_cast<int>(i));
        break;
      }
    }
  }
  // OnInitDialog may already have called EndDialog, in which case the modal loop is not entered.
  if (!open_->ended) qvwin::detail::runModal(*this);
  // Copied while open_ still exists. The guard runs only at the return, so dialogClosed can still
  // look at the controls.
  int result = open_->result;
  qvwin::detail::dialogClosed(*this, result);
  return result;
}

// Fills the controls from the members and binds DDX_Control objects. An override that needs either
// has to call this first.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // If a check fails the dialog stays open, with the focus on the control at fault.
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

// Only DataExchangeFailure becomes FALSE; other exceptions pass through. Members read before a
// failing check keep their new values.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  if (!open_) return FALSE;
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const qvwin::detail::DataExchangeFailure&) {
    return FALSE;
  }
  return TRUE;
}

// Only marks the dialog. The controls stay usable until DoModal returns, so a handler may go on
// reading them after this call; a later call replaces the result.
void CDialog::EndDialog(int result) {
  if (!open_) return;
  open_->ended = true;
  open_->result = result;
}

// When several controls share an id, the first in template order is found.
qvwin::ControlState* CDialog::findControl(int id) const {
  if (!open_) return nullptr;
  for (qvwin::ControlState& c : open_->controls)
    if (static_cast<int>(c.layout.id) == id) return &c;
  return nullptr;
}

// Compares addresses, so the pointer must come from this dialog's own controls; a copy of a state
// gives -1.
int CDialog::indexOf(const qvwin::ControlState* control) const {
  if (!open_ || !control) return -1;
  for (size_t i = 0; i < open_->controls.size(); ++i)
    if (&open_->controls[i] == control) return static_cast<int>(i);
  return -1;
}

void CDialog::setFocusIndex(int index) {
  if (!open_ || index == open_->focus || index < 0 ||
      index >= static_cast<int>(open_->controls.size()))
    return;
  int previous = open_->focus;
  // Stored before the notification is sent, so a kill-focus handler that asks for the focus sees
  // the new control. Setting the index that is already current returns above and sends nothing.
  open_->focus = index;
  // The first focus of a dialog has no control to leave, so no command is sent.
  if (previous < 0) return;
  const qvwin::ControlState& old = open_->controls[static_cast<size_t>(previous)];
  switch (old.layout.kind) {
    case ControlKind::Edit:
      SendCommand(old.layout.id, EN_KILLFOCUS);
      break;
    case ControlKind::ComboBox:
      SendCommand(old.layout.id, CBN_KILLFOCUS);
      break;
    case ControlKind::ListBox:
      // A list box reports to its dialog only when it has LBS_NOTIFY.
      if (old.layout.style & LBS_NOTIFY) SendCommand(old.layout.id, LBN_KILLFOCUS);
      break;
    default:
      break;
  }
}

// From here on GetDlgItem and GetFocus return `window` for this control. The default object stays
// owned by Open, and an unknown id changes nothing.
void CDialog::attach(int id, CWnd& window) {
  int i = indexOf(findControl(id));
  if (i < 0) return;
  window.state_ = &open_->controls[static_cast<size_t>(i)];
  window.owner_ = this;
  open_->windows[static_cast<size_t>(i)] = &window;
}

CWnd* CDialog::GetDlgItem(int id) const {
  int i = indexOf(findControl(id));
  return i < 0 ? nullptr : open_->windows[static_cast<size_t>(i)];
}

void CDialog::CheckDlgButton(int id, UINT check) {
  if (qvwin::ControlState* c = findControl(id)) c->check = check;
}

UINT CDialog::IsDlgButtonChecked(int id) const {
  const qvwin::ControlState* c = findControl(id);
  return c ? c->check : BST_UNCHECKED;
}

// Goes by id value, not by position: with 10, 12 and 11, the control with id 11 is checked and
// those with ids 10 and 12 are cleared.
void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
  if (!open_) return;
  for (qvwin::ControlState& c : open_->controls) {
    int id = static_cast<int>(c.layout.id);
    if (id >= firstId && id <= lastId) c.check = id == checkId ? BST_CHECKED : BST_UNCHECKED;
  }
}

void CDialog::SetDlgItemText(int id, LPCSTR text) {
  if (qvwin::ControlState* c = findControl(id)) c->text = text ? text : "";
}

int CDialog::GetDlgItemText(int id, CString& text) const {
  const qvwin::ControlState* c = findControl(id);
  text = c ? c->text.c_str() : "";
  return text.GetLength();
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  // The owner test keeps out windows of other dialogs and windows that are not bound to a control.
  if (control && control->owner_ == this) setFocusIndex(indexOf(control->state_));
}

// Returns a reference into open_, which ends with DoModal; a caller that needs the text longer
// must copy it. A closed dialog gives a shared empty string.
const std::string& CDialog::caption() const {
  static const std::string none;
  return open_ ? open_->caption : none;
}

const DialogTemplate& CDialog::layout() const {
  static const DialogTemplate none;
  return open_ ? open_->layout : none;
}

const std::vector<qvwin::ControlState>& CDialog::controls() const {
  static const std::vector<qvwin::ControlState> none;
  return open_ ? open_->controls : none;
}

const qvwin::ControlState* CDialog::focusedControl() const {
  if (!open_ || open_->focus < 0) return nullptr;
  return &open_->controls[static_cast<size_t>(open_->focus)];
}

// False as soon as EndDialog has run, although open_ and its controls still exist until DoModal
// returns.
bool CDialog::isOpen() const { return open_ && !open_->ended; }

// Searches the most derived map first and then its bases, so the first matching entry hides those
// of base classes. An entry covers the ids from nID to nLastID. The return value says whether a
// handler ran; what it stores in `result` is not passed on.
bool CDialog::SendNotify(UINT id, UINT code) {
  const qvwin::ControlState* c = findControl(static_cast<int>(id));
  NMHDR header{reinterpret_cast<HWND>(const_cast<qvwin::ControlState*>(c)), id, code};
  LRESULT result = 0;
  for (const AFX_MSGMAP* map = GetMessageMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e) {
      if (e->nMessage == WM_NOTIFY && e->nCode == code && id >= e->nID && id <= e->nLastID) {
        (this->*qvwin::detail::notifyHandler(e->pfn))(&header, &result);
        return true;
      }
    }
  }
  return false;
}

// The same search for WM_COMMAND entries, whose handlers take no arguments. A derived class that
// maps IDOK itself therefore replaces the entry for CDialog::OnOK.
bool CDialog::SendCommand(UINT id, UINT code) {
  for (const AFX_MSGMAP* map = GetMessageMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e) {
      if (e->nMessage == WM_COMMAND && e->nCode == code && id >= e->nID && id <= e->nLastID) {
        (this->*(e->pfn))();
        return true;
      }
    }
  }
  return false;
}
