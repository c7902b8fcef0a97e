/*
 * Edits an import options record through the dialog's members. OnInitDialog copies the record into
 * the members and on to the controls, so SetOptions must come before DoModal. The click handlers
 * read the controls back and settle which of them may be used together, and OnBnClickedOk writes
 * the members to the record. The mask dialog works on the same record directly, so its result is
 * in there before OK is pressed here.
 */
#include "ui/CDwgRdDlg.h"

#include <climits>
#include <cstring>

#include "host/Files.h"
#include "host/Globals.h"
#include "host/Session.h"
#include "plugin/ImportFront.h"
#include "plugin/ImportState.h"
#include "ui/CDWGMask.h"

namespace {
constexpr int kHidePaperSpace = 1004;
constexpr int kBoundaryCurves = 1025;
constexpr int kSolids = 1043;
constexpr int kSurfaces = 1044;
constexpr int kRepair = 1046;
constexpr int kLevel = 1047;
constexpr int kLevelLabel = 1048;
constexpr int kStitching = 1049;
constexpr int kScan = 1005;
constexpr int kMask = 1006;
}  // namespace

BEGIN_MESSAGE_MAP(CDwgRdDlg, QVDialog)
ON_BN_CLICKED(IDOK, &CDwgRdDlg::OnBnClickedOk)
ON_BN_CLICKED(kMask, &CDwgRdDlg::OnBnClickedMask)
ON_BN_CLICKED(kScan, &CDwgRdDlg::OnBnClickedScanFile)
ON_BN_CLICKED(kBoundaryCurves, &CDwgRdDlg::UpdateSolidOptions)
ON_BN_CLICKED(kRepair, &CDwgRdDlg::UpdateSolidOptions)
ON_BN_CLICKED(kStitching, &CDwgRdDlg::UpdateSolidOptions)
ON_EN_KILLFOCUS(kLevel, &CDwgRdDlg::UpdateSolidOptions)
ON_BN_CLICKED(kSolids, &CDwgRdDlg::OnBnClickedSolids)
ON_BN_CLICKED(kSurfaces, &CDwgRdDlg::OnBnClickedSurfaces)
END_MESSAGE_MAP()

CDwgRdDlg::CDwgRdDlg(CWnd* parent) : QVDialog(500, parent, 13, false, 1) {}
CDwgRdDlg::~CDwgRdDlg() = default;

void CDwgRdDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kHidePaperSpace, hidePaperSpace);
  if (!withoutLevel_) {
    DDX_Text(dx, kLevel, badSurfLevel);
    DDV_MinMaxInt(dx, badSurfLevel, 0, INT_MAX);
  }
  // The index counts from kSolids, so 0 is solids and 1 surfaces, the reverse of solidsMode and
  // getSolids.
  DDX_Radio(dx, kSolids, solidsRadio);
  DDX_Check(dx, kRepair, repairOnImport);
  DDX_Check(dx, kStitching, useStitching);
  DDX_Check(dx, kBoundaryCurves, boundaryCurves);
}

void CDwgRdDlg::exchangeChoices(BOOL saveAndValidate) {
  // The flag is up just for this UpdateData, which runs DoDataExchange before it returns; a plain
  // UpdateData afterwards covers the level edit again.
  withoutLevel_ = true;
  UpdateData(saveAndValidate);
  withoutLevel_ = false;
}

BOOL CDwgRdDlg::OnInitDialog() {
  QVDialog::OnInitDialog();
  InitializeAutoTips();
  hidePaperSpace = options->blankPS;
  // When solids cannot be imported, the record's choice is passed over for surfaces, and OK then
  // stores getSolids as 0.
  if (sld_solids_import_ok()) {
    GetDlgItem(kSolids)->EnableWindow(TRUE);
    solidsMode = options->getSolids;
  } else {
    GetDlgItem(kSolids)->EnableWindow(FALSE);
    solidsMode = 0;
  }
  GetDlgItem(kSurfaces)->EnableWindow(TRUE);
  solidsRadio = solidsMode == 0 ? 1 : 0;
  boundaryCurves = options->getEdges;
  repairOnImport = options->repairSolids;
  useStitching = options->getSolidsViaStitching;
  badSurfLevel = options->badSurfLev;
  GetDlgItem(kLevelLabel)->EnableWindow(solidsMode == 0);
  GetDlgItem(kLevel)->EnableWindow(solidsMode == 0);
  GetDlgItem(kRepair)->EnableWindow(solidsMode == 1);
  GetDlgItem(kStitching)->EnableWindow(solidsMode == 1);
  UpdateData(FALSE);
  return TRUE;
}

void CDwgRdDlg::OnBnClickedSolids() {
  solidsMode = 1;
  GetDlgItem(kLevelLabel)->EnableWindow(FALSE);
  GetDlgItem(kLevel)->EnableWindow(FALSE);
  GetDlgItem(kRepair)->EnableWindow(TRUE);
  GetDlgItem(kStitching)->EnableWindow(TRUE);
  // Brings solidsRadio up to date, since UpdateSolidOptions and OnBnClickedOk test it and not
  // solidsMode.
  exchangeChoices(TRUE);
}

void CDwgRdDlg::OnBnClickedSurfaces() {
  GetDlgItem(kLevelLabel)->EnableWindow(TRUE);
  GetDlgItem(kLevel)->EnableWindow(TRUE);
  GetDlgItem(kRepair)->EnableWindow(FALSE);
  GetDlgItem(kStitching)->EnableWindow(FALSE);
  solidsMode = 0;
  exchangeChoices(TRUE);
}

void CDwgRdDlg::UpdateSolidOptions() {
  // Controls to members first, then the choice is settled on the members, then members to
  // controls. Leaving the level edit also ends up here, but its text is neither read nor
  // overwritten.
  exchangeChoices(TRUE);
  if (solidsRadio == 0) {
    // Repair and stitching exclude each other, stitching winning. The boxes are enabled
    // after the choice is settled: the box just checked stays usable, the other one is
    // cleared and disabled.
    if (useStitching) repairOnImport = 0;
    if (repairOnImport) useStitching = 0;
    GetDlgItem(kRepair)->EnableWindow(useStitching == 0);
    GetDlgItem(kStitching)->EnableWindow(repairOnImport == 0);
  }
  exchangeChoices(FALSE);
}

void CDwgRdDlg::OnOK() { UpdateData(TRUE); }

void CDwgRdDlg::OnBnClickedOk() {
  // A value that fails its check keeps the dialog open with the focus on it.
  if (!UpdateData(TRUE)) return;
  options->blankPS = hidePaperSpace;
  options->getSolids = solidsRadio == 0 ? 1 : 0;
  options->getEdges = boundaryCurves;
  options->repairSolids = repairOnImport;
  options->getSolidsViaStitching = useStitching;
  options->badSurfLev = badSurfLevel;
  // The base version is named because this class's own OnOK reads the controls without closing.
  UIDialog::OnOK();
}

void CDwgRdDlg::OnBnClickedMask() {
  CDWGMask mask;
  mask.SetOptions(options);
  mask.DoModal();
}

// Scans with the record as it stands: boxes clicked here but not yet confirmed with OK have no
// effect on it, while a mask confirmed in its own dialog does.
void CDwgRdDlg::OnBnClickedScanFile() {
  // The scan works on a copy: the import front replaces the path of an Inventor or
  // SolidWorks drawing by its temporary conversion, which a second scan must not take.
  dwgRdStruct record = *options;
  char listName[256] = {};
  if (ImportDrawingFile(1, listName, &record) && file_exists(listName, 0))
    list_filename(listName, nullptr, nullptr);
}
