// Dialog templates: what a DIALOG or DIALOGEX statement of a resource script describes.
// Coordinates are dialog units, as in the script.
#pragma once

#include <string>
#include <vector>

#include "win/WinTypes.h"

// Window and control styles (the values of the Windows headers).
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;

constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_3STATE = 0x5;
constexpr DWORD BS_AUTO3STATE = 0x6;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_TYPEMASK = 0xF;

constexpr DWORD ES_NUMBER = 0x2000;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_PASSWORD = 0x0020;

constexpr DWORD CBS_SIMPLE = 0x1;
constexpr DWORD CBS_DROPDOWN = 0x2;
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr DWORD CBS_SORT = 0x100;

constexpr DWORD LBS_NOTIFY = 0x1;
constexpr DWORD LBS_SORT = 0x2;

// List views (class "SysListView32"): a list box of rows that tells the dialog of clicks
// and double clicks by WM_NOTIFY.
constexpr DWORD LVS_REPORT = 0x1;
constexpr DWORD LVS_SINGLESEL = 0x4;
constexpr DWORD LVS_SHOWSELALWAYS = 0x8;
constexpr DWORD LVS_EDITLABELS = 0x200;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

// What a control is, as far as a user can work it.
enum class ControlKind {
  Label,  // static text
  GroupBox,
  PushButton,  // also the default push button
  CheckBox,
  RadioButton,
  Edit,
  ComboBox,
  ListBox,
};

struct ControlTemplate {
  ControlKind kind = ControlKind::Label;
  UINT id = 0;       // 0xFFFF for IDC_STATIC
  std::string text;  // UTF-8, as in the script
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;
  bool automatic = false;      // check box or radio button that checks itself when clicked
  bool defaultButton = false;  // BS_DEFPUSHBUTTON
  bool listView = false;       // a ListBox kind made from class "SysListView32"
};

struct DialogTemplate {
  UINT id = 0;
  std::string caption;  // UTF-8
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;
  std::string fontName;  // UTF-8
  int fontSize = 0;
  std::vector<ControlTemplate> controls;  // in script order, which is the tab order
};

namespace qvwin {

// The value of a style name of a resource script ("WS_TABSTOP", "BS_AUTOCHECKBOX", ...);
// false when the name is not known.
bool styleValue(const std::string& name, DWORD& value);

// The template of dialog `id` of `module` (null: the current resource handle's module);
// false when the module has none.
bool findDialogTemplate(HINSTANCE module, UINT id, DialogTemplate& out);

}  // namespace qvwin
