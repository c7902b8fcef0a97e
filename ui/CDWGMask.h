// The entity-type mask dialog (template 502) over an import options record.
#pragma once

#include "host/QVDialog.h"

struct dwgRdStruct;

class CDWGMask : public QVDialog {
 public:
  explicit CDWGMask(CWnd* parent = nullptr);
  ~CDWGMask() override;
  void SetOptions(dwgRdStruct* record) { options = record; }

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;  // reads the controls only
  void CheckAllTypes(bool on);

  dwgRdStruct* options = nullptr;
  BOOL breakDimensions = 0;

 protected:
  void OnBnClickedOk();
  void OnBnClickedAllOn();
  void OnBnClickedAllOff();
  void OnBnClickedBreakDims();
  DECLARE_MESSAGE_MAP()
};
