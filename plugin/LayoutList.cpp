#include "plugin/LayoutList.h"

#include <cstring>
#include <vector>

#include "win/SystemMetrics.h"

namespace {

constexpr int kLayoutListId = 2215;
// The picker's working copy of the layout list; a longer list grows it, so that every
// name is shown however many there are.
constexpr std::size_t kWorkingBuffer = 2000;

}  // namespace

layoutList::layoutList() : QVDialog(902, nullptr, 13, false, 1), selected(0), names(nullptr), count(0) {}

layoutList::~layoutList() = default;

BEGIN_MESSAGE_MAP(layoutList, QVDialog)
ON_NOTIFY(NM_DBLCLK, kLayoutListId, &layoutList::OnDblclkList)
ON_NOTIFY(NM_CLICK, kLayoutListId, &layoutList::OnClickList)
ON_BN_CLICKED(IDOK, &layoutList::OnOkButton)
END_MESSAGE_MAP()

void layoutList::DoDataExchange(CDataExchange* dx) {
  QVDialog::DoDataExchange(dx);
  DDX_Control(dx, kLayoutListId, m_list);
}

BOOL layoutList::OnInitDialog() {
  QVDialog::OnInitDialog();
  InitializeAutoTips();
  RECT rect;
  m_list.GetWindowRect(&rect);
  const int width = (rect.right - rect.left) - GetSystemMetrics(SM_CXVSCROLL) - 6 * GetSystemMetrics(SM_CXBORDER);
  m_list.InsertColumn(0, "", LVCFMT_LEFT, width);

  m_list.DeleteAllItems();
  count = 0;
  const std::size_t length = names ? std::strlen(names) : 0;
  std::vector<char> ctext(std::max(kWorkingBuffer, length + 1), '\0');
  if (names) std::memcpy(ctext.data(), names, length + 1);
  // A field ends at the first "~" after its first character, so a name that starts with
  // "~" keeps it; the list ends at the first empty field.
  std::size_t start = 0;
  while (start < length) {
    const char* sep = static_cast<const char*>(std::memchr(ctext.data() + start + 1, '~', length - start - 1));
    const std::size_t end = sep ? static_cast<std::size_t>(sep - ctext.data()) : length;
    ctext[end] = '\0';
    m_list.InsertItem(count, ctext.data() + start);
    ++count;
    start = end + 1;
  }
  m_list.SetItemState(selected, LVIS_SELECTED, LVIS_SELECTED);
  return TRUE;
}

int layoutList::firstSelectedRow() {
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  return pos ? m_list.GetNextSelectedItem(pos) : 0;
}

void layoutList::OnClickList(NMHDR*, LRESULT*) { selected = firstSelectedRow(); }

void layoutList::OnDblclkList(NMHDR*, LRESULT*) {
  selected = firstSelectedRow();
  QVDialog::OnOK();
}

// Enter while the list has the focus also arrives here: only a click of the OK button
// itself ends the dialog.
void layoutList::OnOkButton() {
  if (CWnd::GetFocus() == GetDlgItem(IDOK))
    QVDialog::OnOK();
  else
    UpdateData(TRUE);
}

void layoutList::selectRow(int row) {
  m_list.SetItemState(-1, 0, LVIS_SELECTED);
  m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

BOOL layoutList::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    bool moved = false;
    switch (msg->wParam) {
      case VK_END:
        selected = count - 1;
        moved = true;
        break;
      case VK_HOME:
        selected = 0;
        moved = true;
        break;
      case VK_UP:
        if (selected > 0) {
          --selected;
          moved = true;
        }
        break;
      case VK_DOWN:
        if (selected < count - 1) {
          ++selected;
          moved = true;
        }
        break;
      default:
        break;
    }
    if (moved) {
      selectRow(selected);
      return TRUE;
    }
  }
  return QVDialog::PreTranslateMessage(msg);
}
