// The export release dialog (template 501) over an export options record.
#pragma once

#include "host/QVDialog.h"

// The export options of one call: the target and the position in the release list.
struct dwgWrStruct {
  char file[256];
  int version;
};

class CDwgWrDlg : public QVDialog {
 public:
  explicit CDwgWrDlg(CWnd* parent = nullptr);
  ~CDwgWrDlg() override;
  void SetOptions(dwgWrStruct* record) { options = record; }

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;  // reads the controls only

  CComboBox versionCombo;
  dwgWrStruct* options = nullptr;

 protected:
  void OnCbnSelchangeVersion();
  void OnBnClickedOk();
  DECLARE_MESSAGE_MAP()
};
