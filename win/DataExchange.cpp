/*
 * Moves values between a dialog's control states and its members, and checks the values read. Each
 * exchange prepares its control through the CDataExchange, which records the id, then copies in
 * the direction set by m_bSaveAndValidate. A check knows its control only by that recorded id, so
 * it has to follow the exchange of the same control directly. Bad input shows a message and then
 * throws DataExchangeFailure, which leaves the rest of DoDataExchange undone; CDialog::UpdateData
 * catches it and returns FALSE.
 */
#include "win/DataExchange.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "win/MessageBox.h"

namespace {

// MFC's standard texts; %1 and %2 stand for the limits.
constexpr const char* kEnterInteger = "Please enter an integer.";
constexpr const char* kEnterPositiveInteger = "Please enter a positive integer.";
constexpr const char* kEnterNumber = "Please enter a number.";
constexpr const char* kIntegerRange = "Please enter an integer between %1 and %2.";
constexpr const char* kNumberRange = "Please enter a number between %1 and %2.";
constexpr const char* kTooManyChars = "Please enter no more than %1 characters.";

// Replaces the first %1 and then the first %2. With "1" and "10", kIntegerRange becomes "Please
// enter an integer between 1 and 10." A text without %2 simply ignores `second`.
std::string fill(std::string text, const std::string& first, const std::string& second = "") {
  if (size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, first);
  if (size_t at = text.find("%2"); at != std::string::npos) text.replace(at, 2, second);
  return text;
}

// The message box comes first because Fail throws. Callers rely on this never returning: they go
// on to use the parsed value without another test.
[[noreturn]] void failWith(CDataExchange* dx, const std::string& message) {
  MessageBoxA(nullptr, message.c_str(), nullptr, MB_OK | MB_ICONWARNING);
  dx->Fail();
}

std::string trimmed(const std::string& text) {
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = text.find_last_not_of(" \t");
  return text.substr(b, e - b + 1);
}

// The whole text as a number of the type's range; false for anything else.
bool parseLong(const std::string& text, long long minValue, long long maxValue, long long& out) {
  std::string t = trimmed(text);
  if (t.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  // `end` must have reached the terminator, so "12" passes while "12a" stops at the 'a' and fails.
  // `out` is written only on success.
  if (errno != 0 || *end != '\0' || v < minValue || v > maxValue) return false;
  out = v;
  return true;
}

// Fifteen significant digits hide binary rounding, so 0.1 shows as "0.1"; %g drops trailing zeros
// and switches to an exponent for large values, as in 1e+20.
std::string numberText(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", 15, value);
  return buf;
}

}  // namespace

qvwin::ControlState* CDataExchange::PrepareCtrl(int id) {
  qvwin::ControlState* c = m_pDlgWnd->findControl(id);
  // Recorded before the lookup is tested, and the edit flag is cleared here so that only
  // PrepareEditCtrl leaves it set.
  m_idLastControl = id;
  m_bEditLastControl = FALSE;
  if (!c) {
    std::fprintf(stderr, "qvwin: dialog %u has no control %d\n", m_pDlgWnd->templateId(), id);
    // A missing control ends the exchange in both directions without a message box, so the callers
    // can use the returned pointer without a null test.
    throw qvwin::detail::DataExchangeFailure{};
  }
  return c;
}

void CDataExchange::Bind(int id, CWnd& control) { m_pDlgWnd->attach(id, control); }

qvwin::ControlState* CDataExchange::PrepareEditCtrl(int id) {
  qvwin::ControlState* c = PrepareCtrl(id);
  m_bEditLastControl = TRUE;
  return c;
}

void CDataExchange::Fail() {
  // The focus moves only when reading from the controls; an exchange that fills them just stops.
  if (m_bSaveAndValidate) m_pDlgWnd->GotoDlgCtrl(m_pDlgWnd->GetDlgItem(m_idLastControl));
  throw qvwin::detail::DataExchangeFailure{};
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  qvwin::ControlState* c = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(c->check);
  else
    c->check = value == 1 ? BST_CHECKED : value == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
}

// Walks the controls in template order from the first button. With three buttons and the second
// checked, reading gives 1; filling with 1 checks the second and clears the others, and filling
// with -1 clears them all.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  qvwin::ControlState* first = dx->PrepareCtrl(id);
  const auto& controls = dx->m_pDlgWnd->controls();
  // PrepareCtrl returns a pointer into the same vector that controls() exposes, which is what
  // makes this subtraction a valid index.
  size_t start = static_cast<size_t>(first - controls.data());
  if (dx->m_bSaveAndValidate) value = -1;
  int position = 0;
  for (size_t i = start; i < controls.size(); ++i, ++position) {
    auto* c = const_cast<qvwin::ControlState*>(&controls[i]);
    // The group ends at the first control that is no radio button, or at the next one with
    // WS_GROUP. The first button normally carries WS_GROUP itself, hence the i > start test.
    if (c->layout.kind != ControlKind::RadioButton || (i > start && (c->layout.style & WS_GROUP)))
      break;
    if (dx->m_bSaveAndValidate) {
      if (c->check == BST_CHECKED && value < 0) value = position;
    } else {
      c->check = position == value ? BST_CHECKED : BST_UNCHECKED;
    }
  }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  qvwin::ControlState* c = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    c->text = std::to_string(value);
    return;
  }
  long long v = 0;
  // On bad text failWith throws, so `value` keeps its old content.
  if (!parseLong(c->text, INT32_MIN, INT32_MAX, v)) failWith(dx, kEnterInteger);
  value = static_cast<int>(v);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  qvwin::ControlState* c = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    c->text = std::to_string(value);
    return;
  }
  long long v = 0;
  // Parsing in 64 bits lets a negative number or one above UINT32_MAX be refused by range instead
  // of wrapping.
  if (!parseLong(c->text, 0, UINT32_MAX, v)) failWith(dx, kEnterPositiveInteger);
  value = static_cast<UINT>(v);
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
  qvwin::ControlState* c = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    c->text = numberText(value);
    return;
  }
  std::string t = trimmed(c->text);
  char* end = nullptr;
  double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
  // The empty test must come first, because `end` is still null then. isfinite refuses "inf",
  // "nan" and overflow such as 1e999.
  if (t.empty() || *end != '\0' || !std::isfinite(v)) failWith(dx, kEnterNumber);
  value = v;
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  qvwin::ControlState* c = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate)
    value = c->text.c_str();
  else
    c->text = value.GetString();
}

// Binds in both directions. The UpdateData(FALSE) in CDialog::OnInitDialog therefore makes the
// member objects usable once that base call returns.
void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  dx->PrepareCtrl(id);
  dx->Bind(id, control);
}

namespace {

// A control of another kind is left alone, and so is `index`. When filling, an index outside the
// items removes the selection: with three items, 3 gives -1.
void exchangeIndex(CDataExchange* dx, int id, int& index, ControlKind kind) {
  qvwin::ControlState* c = dx->PrepareCtrl(id);
  if (c->layout.kind != kind) return;
  if (dx->m_bSaveAndValidate) {
    index = c->selection;
  } else if (index >= 0 && index < static_cast<int>(c->items.size())) {
    c->selection = index;
    if (kind == ControlKind::ComboBox) c->text = c->items[static_cast<size_t>(index)];
  } else {
    c->selection = -1;
  }
}

void exchangeString(CDataExchange* dx, int id, CString& value, ControlKind kind) {
  qvwin::ControlState* c = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    // A selected item takes precedence over the combo box's text; a list box without a selection
    // gives an empty string.
    value = c->selection >= 0               ? c->items[static_cast<size_t>(c->selection)].c_str()
            : kind == ControlKind::ComboBox ? c->text.c_str()
                                            : "";
    return;
  }
  c->selection = -1;
  for (size_t i = 0; i < c->items.size(); ++i)
    if (c->items[i].compare(0, static_cast<size_t>(value.GetLength()), value.GetString()) == 0) {
      c->selection = static_cast<int>(i);
      break;
    }
  if (kind == ControlKind::ComboBox)
    c->text = c->selection >= 0 ? c->items[static_cast<size_t>(c->selection)] : value.GetString();
}

}  // namespace

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  exchangeIndex(dx, id, index, ControlKind::ComboBox);
}
void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  exchangeIndex(dx, id, index, ControlKind::ListBox);
}
void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  exchangeString(dx, id, value, ControlKind::ComboBox);
}
void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  exchangeString(dx, id, value, ControlKind::ListBox);
}

// The limits are inclusive, and nothing is checked while the controls are being filled.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  failWith(dx, fill(kIntegerRange, std::to_string(minValue), std::to_string(maxValue)));
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
  if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  failWith(dx, fill(kIntegerRange, std::to_string(minValue), std::to_string(maxValue)));
}

void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue) {
  if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  failWith(dx, fill(kNumberRange, numberText(minValue), numberText(maxValue)));
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (!dx->m_bSaveAndValidate || value.GetLength() <= maxChars) return;
  failWith(dx, fill(kTooManyChars, std::to_string(maxChars)));
}
