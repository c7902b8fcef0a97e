#include "ui/CDWGMask.h"

#include "host/Files.h"
#include "plugin/ImportState.h"

namespace {

constexpr int kBreakDimensions = 1042;
constexpr int kAllOn = 1040;
constexpr int kAllOff = 1041;

// Each check box and the mask bit (row of ent_type_table) it stands for.
struct TypeBox {
  int bit;
  int id;
};
constexpr TypeBox kTypeBoxes[] = {
    {1, 1023},  {2, 1026},  {3, 1012},  {4, 1029},  {5, 1036},  {6, 1037},  {7, 1010},
    {8, 1011},  {9, 1034},  {10, 1020}, {11, 1030}, {12, 1022}, {13, 1024}, {14, 1025},
    {15, 1013}, {16, 1014}, {17, 1015}, {18, 1016}, {19, 1017}, {20, 1018}, {21, 1019},
    {22, 1035}, {23, 1021}, {25, 1027}, {27, 1031}, {30, 1038}};
// Types shown but never switched here.
constexpr int kDisabledBoxes[] = {1032, 1033, 1039, 1028};

}  // namespace

BEGIN_MESSAGE_MAP(CDWGMask, QVDialog)
ON_BN_CLICKED(IDOK, &CDWGMask::OnBnClickedOk)
ON_BN_CLICKED(kAllOn, &CDWGMask::OnBnClickedAllOn)
ON_BN_CLICKED(kAllOff, &CDWGMask::OnBnClickedAllOff)
ON_BN_CLICKED(kBreakDimensions, &CDWGMask::OnBnClickedBreakDims)
END_MESSAGE_MAP()

CDWGMask::CDWGMask(CWnd* parent) : QVDialog(502, parent, 13, false, 1) {}
CDWGMask::~CDWGMask() = default;

void CDWGMask::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kBreakDimensions, breakDimensions);
}

BOOL CDWGMask::OnInitDialog() {
  QVDialog::OnInitDialog();
  InitializeAutoTips();
  breakDimensions = options->breakDF;
  for (const TypeBox& box : kTypeBoxes)
    CheckDlgButton(box.id, is_ent_type_on(static_cast<std::int16_t>(box.bit), options->mask)
                               ? BST_CHECKED
                               : BST_UNCHECKED);
  for (int id : kDisabledBoxes) GetDlgItem(id)->EnableWindow(FALSE);
  UpdateData(FALSE);
  return TRUE;
}

void CDWGMask::CheckAllTypes(bool on) {
  for (const TypeBox& box : kTypeBoxes) CheckDlgButton(box.id, on ? BST_CHECKED : BST_UNCHECKED);
}

void CDWGMask::OnBnClickedAllOn() { CheckAllTypes(true); }
void CDWGMask::OnBnClickedAllOff() { CheckAllTypes(false); }
void CDWGMask::OnBnClickedBreakDims() { UpdateData(TRUE); }
void CDWGMask::OnOK() { UpdateData(TRUE); }

void CDWGMask::OnBnClickedOk() {
  options->breakDF = breakDimensions;
  // Only the bits of the boxes change: types without a box (hatches, tables, proxies,
  // bodies, ...) keep what the mask had, since nothing here could turn them on again.
  for (const TypeBox& box : kTypeBoxes)
    set_bit_mask(IsDlgButtonChecked(box.id) == BST_CHECKED, 8, box.bit, options->mask);
  UIDialog::OnOK();
}
