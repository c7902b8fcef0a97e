// The import options dialog (template 500) over an import options record.
#pragma once

#include "host/QVDialog.h"

struct dwgRdStruct;

class CDwgRdDlg : public QVDialog {
 public:
  explicit CDwgRdDlg(CWnd* parent = nullptr);
  ~CDwgRdDlg() override;
  void SetOptions(dwgRdStruct* record) { options = record; }

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // Reads the controls only; the OK button closes through OnBnClickedOk.
  void OnOK() override;

  dwgRdStruct* options = nullptr;
  BOOL hidePaperSpace = 1;
  int solidsMode = 0;  // 1 solids, 0 trimmed surfaces
  BOOL boundaryCurves = 0;
  BOOL repairOnImport = 1;
  BOOL useStitching = 0;
  int badSurfLevel = 255;
  int solidsRadio = -1;  // 0 solids, 1 trimmed surfaces

 protected:
  void OnBnClickedOk();
  void OnBnClickedMask();
  void OnBnClickedScanFile();
  void UpdateSolidOptions();
  void OnBnClickedSolids();
  void OnBnClickedSurfaces();
  DECLARE_MESSAGE_MAP()

 private:
  // The check boxes and the choice of solids, to the members or back, without the level
  // edit: its value is checked when OK is pressed, not each time something is clicked.
  void exchangeChoices(BOOL saveAndValidate);
  bool withoutLevel_ = false;
};
