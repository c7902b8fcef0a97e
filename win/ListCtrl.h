// CListCtrl: a list view of rows (one column here) that works on a "SysListView32"
// control of an open dialog. Its rows and selection are the control's items and
// selection (win/Dialog.h); clicks and double clicks reach the dialog as NM_CLICK and
// NM_DBLCLK notifications (ON_NOTIFY).
#pragma once
#include "win/Dialog.h"

constexpr UINT LVIS_FOCUSED = 0x1;
constexpr UINT LVIS_SELECTED = 0x2;
constexpr int LVCFMT_LEFT = 0;

// A position in the selected rows (MFC's POSITION): null when there are no more.
using POSITION = void*;

class CListCtrl : public CWnd {
 public:
  // The column's index, -1 when the control is not open. Only one column is shown.
  int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  int GetColumnWidth(int column) const;
  // The row's index, -1 when the index is beyond the end or the control is not open.
  int InsertItem(int row, LPCSTR text);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  CString GetItemText(int row, int subItem) const;
  // Sets or clears LVIS_SELECTED of the row (-1: of every row). The list has one
  // selection: selecting a row takes it from the others.
  BOOL SetItemState(int row, UINT state, UINT mask);
  UINT GetItemState(int row, UINT mask) const;
  UINT GetSelectedCount() const;
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& pos) const;

 private:
  int columnWidth_ = 0;
};
