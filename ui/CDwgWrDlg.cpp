/*
 * Lets the user choose the export release. OnInitDialog adds the labels in index order, so a list
 * position and the record's version are the same number, and OnBnClickedOk stores the position
 * back. SetOptions must come before DoModal.
 */
#include "ui/CDwgWrDlg.h"

#include "export/ExportRelease.h"

namespace {
constexpr int kVersionList = 1036;
}  // namespace

BEGIN_MESSAGE_MAP(CDwgWrDlg, QVDialog)
ON_CBN_SELCHANGE(kVersionList, &CDwgWrDlg::OnCbnSelchangeVersion)
ON_BN_CLICKED(IDOK, &CDwgWrDlg::OnBnClickedOk)
END_MESSAGE_MAP()

CDwgWrDlg::CDwgWrDlg(CWnd* parent) : QVDialog(501, parent, 13, false, 1) {}
CDwgWrDlg::~CDwgWrDlg() = default;

// DDX_Control ties the member to the list's window; the selection itself is read with GetCurSel,
// not by the exchange.
void CDwgWrDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, kVersionList, versionCombo); }

BOOL CDwgWrDlg::OnInitDialog() {
  QVDialog::OnInitDialog();
  InitializeAutoTips();
  for (short i = 0; i < kExportReleaseCount; ++i) versionCombo.AddString(ExportReleaseLabel(i));
  versionCombo.SetCurSel(options->version);  // outside the list: nothing selected
  UpdateData(FALSE);
  return TRUE;
}

void CDwgWrDlg::OnCbnSelchangeVersion() { UpdateData(TRUE); }
void CDwgWrDlg::OnOK() { UpdateData(TRUE); }

void CDwgWrDlg::OnBnClickedOk() {
  // Enter pressed in the list reaches here too; only the OK button itself closes.
  if (GetFocus() != GetDlgItem(IDOK)) {
    UpdateData(TRUE);
    return;
  }
  UpdateData(TRUE);
  options->version = versionCombo.GetCurSel();
  UIDialog::OnOK();
}
