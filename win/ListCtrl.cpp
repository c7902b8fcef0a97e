/*
 * Edits the rows and the selection held in the control's state, which control() supplies; the
 * object itself stores just the column width. Without a control, changes fail and queries on rows
 * report nothing. The selection is one row index, -1 for none, and each change to the rows has to
 * keep it in step.
 */
#include "win/ListCtrl.h"

int CListCtrl::InsertColumn(int column, LPCSTR, int, int width, int) {
  if (!control() || column != 0) return -1;
  columnWidth_ = width;
  return 0;
}

int CListCtrl::GetColumnWidth(int column) const { return column == 0 ? columnWidth_ : 0; }

int CListCtrl::InsertItem(int row, LPCSTR text) {
  qvwin::ControlState* c = control();
  // A row equal to the item count is allowed and appends.
  if (!c || row < 0 || row > static_cast<int>(c->items.size())) return -1;
  c->items.insert(c->items.begin() + row, text ? text : "");
  // Keeps the same item selected: with row 2 selected, inserting at 0 or 2 moves the selection to
  // 3.
  if (c->selection >= row) ++c->selection;
  return row;
}

BOOL CListCtrl::DeleteAllItems() {
  qvwin::ControlState* c = control();
  if (!c) return FALSE;
  c->items.clear();
  c->selection = -1;
  return TRUE;
}

int CListCtrl::GetItemCount() const { return control() ? static_cast<int>(control()->items.size()) : 0; }

CString CListCtrl::GetItemText(int row, int subItem) const {
  const qvwin::ControlState* c = control();
  if (!c || subItem != 0 || row < 0 || row >= static_cast<int>(c->items.size())) return CString();
  return CString(c->items[static_cast<size_t>(row)].c_str());
}

BOOL CListCtrl::SetItemState(int row, UINT state, UINT mask) {
  qvwin::ControlState* c = control();
  if (!c || row < -1 || row >= static_cast<int>(c->items.size())) return FALSE;
  // Other state bits, such as focus, are accepted but not stored.
  if (!(mask & LVIS_SELECTED)) return TRUE;
  const bool select = (state & LVIS_SELECTED) != 0;
  if (row == -1) {
    if (!select) c->selection = -1;  // one selection: "all selected" keeps it as it is
  } else if (select) {
    c->selection = row;
  } else if (c->selection == row) {
    c->selection = -1;
  }
  return TRUE;
}

UINT CListCtrl::GetItemState(int row, UINT mask) const {
  const qvwin::ControlState* c = control();
  // The test for row >= 0 keeps -1 from matching an empty selection.
  return c && row >= 0 && row == c->selection ? (LVIS_SELECTED & mask) : 0;
}

UINT CListCtrl::GetSelectedCount() const { return control() && control()->selection >= 0 ? 1 : 0; }

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  const qvwin::ControlState* c = control();
  // The position is the row plus one, so that row 0 is not null.
  return c && c->selection >= 0 ? reinterpret_cast<POSITION>(static_cast<std::intptr_t>(c->selection) + 1) : nullptr;
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  // Undoes the plus one; a null position gives -1.
  const int row = static_cast<int>(reinterpret_cast<std::intptr_t>(pos)) - 1;
  pos = nullptr;  // a single selection: no further row
  return row;
}
