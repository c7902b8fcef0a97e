// MFC's dialog data exchange: DDX_ functions move a control's state to a member of the
// dialog or back, DDV_ functions check a member read from its control. A check that
// fails tells the user with MFC's standard message, puts the focus on the control and
// ends the exchange there (UpdateData gives FALSE).
#pragma once

#include "win/CString.h"
#include "win/Dialog.h"

namespace qvwin::detail {
struct DataExchangeFailure {};
}  // namespace qvwin::detail

class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  // The control of the next exchange; the later checks refer to it.
  qvwin::ControlState* PrepareCtrl(int id);
  qvwin::ControlState* PrepareEditCtrl(int id);
  // Puts the focus on the last prepared control and ends the exchange.
  [[noreturn]] void Fail();
  // Makes `control` the window object of control id (DDX_Control).
  void Bind(int id, CWnd& control);

  BOOL m_bSaveAndValidate;
  CDialog* m_pDlgWnd;
  int m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;
};

void DDX_Check(CDataExchange* dx, int id, int& value);
// id is the first radio button of its group; value is the position of the checked one,
// -1 when none is.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, CString& value);
// Binds a control object of the dialog (CComboBox, CListBox, ...) to control id.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_LBString(CDataExchange* dx, int id, CString& value);

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue);
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
