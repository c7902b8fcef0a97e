#pragma once

#include "host/QVDialog.h"
#include "win/ListCtrl.h"

// The DWF layout picker (template 902): the layouts of a "~"-joined list, one row each;
// the user picks one with the mouse, the End, Home, Up and Down keys, and OK.
class layoutList : public QVDialog {
 public:
  layoutList();
  ~layoutList() override;

  CListCtrl m_list;     // list control 2215
  int selected;         // in: the row selected first; out: the chosen row
  char* names;          // the "~"-joined layout list (not owned)
  int count;            // the rows inserted

  void DoDataExchange(CDataExchange* dx) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;

 protected:
  void OnDblclkList(NMHDR* header, LRESULT* result);
  void OnClickList(NMHDR* header, LRESULT* result);
  void OnOkButton();
  DECLARE_MESSAGE_MAP()

 private:
  int firstSelectedRow();
  void selectRow(int row);
};
