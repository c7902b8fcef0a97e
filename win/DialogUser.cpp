/*
 * Acts as the user of an open dialog: it clicks, types, picks items and presses keys by changing
 * control states and sending the commands that real controls would send. Requests for a control by
 * id first pass usable(), which refuses missing, hidden and disabled ones. Moving the focus can
 * run handlers that close the dialog, so isOpen() is asked before state is changed. New state is
 * stored before the command goes out, so that handlers read the new value. A false result means
 * the request was refused, with the reason in why; true does not promise that the dialog reacted.
 */
#include "win/DialogDriver.h"

#include <algorithm>
#include "win/MessageBox.h"

namespace qvwin {

// Returns null and sets why when a user could not work the control; on success why is left as it
// was. A control that is both hidden and disabled is reported as hidden.
qvwin::ControlState* DialogUser::usable(UINT id, std::string& why) {
  qvwin::ControlState* c = dialog_.findControl(static_cast<int>(id));
  if (!c) {
    why = "the dialog has no control " + std::to_string(id);
    return nullptr;
  }
  if (!c->visible || !c->enabled) {
    why = "control " + std::to_string(id) + " is " + (c->visible ? "disabled" : "hidden");
    return nullptr;
  }
  return c;
}

bool DialogUser::clickControl(qvwin::ControlState* c) {
  // Counted before the focus moves, so that a box raised by the move shows up as a difference.
  size_t boxes = messageBoxCount();
  dialog_.setFocusIndex(dialog_.indexOf(c));
  // A message box raised by the control that lost the focus takes the mouse: the click
  // does not arrive.
  if (messageBoxCount() != boxes || !dialog_.isOpen()) return true;
  // An automatic three-state box goes from unchecked to checked to indeterminate and back; a
  // two-state one goes from checked straight to unchecked. Boxes that are not automatic keep their
  // mark, and changing it is left to the BN_CLICKED handler.
  if (c->layout.automatic && c->layout.kind == ControlKind::CheckBox) {
    bool threeState = (c->layout.style & BS_TYPEMASK) == BS_AUTO3STATE;
    c->check = c->check == BST_UNCHECKED                 ? BST_CHECKED
               : (c->check == BST_CHECKED && threeState) ? BST_INDETERMINATE
                                                         : BST_UNCHECKED;
  } else if (c->layout.automatic && c->layout.kind == ControlKind::RadioButton) {
    // The group: from the radio button at or before this one that starts it, to the
    // next start.
    auto& all = const_cast<std::vector<qvwin::ControlState>&>(dialog_.controls());
    // With radio buttons at 4 to 7 and WS_GROUP on 4 and 6, a click on 7 steps back to 6 and stops
    // there; the loop below then touches only 6 and 7.
    int i = dialog_.indexOf(c);
    int start = i;
    while (start > 0 && !(all[static_cast<size_t>(start)].layout.style & WS_GROUP) &&
           all[static_cast<size_t>(start - 1)].layout.kind == ControlKind::RadioButton)
      --start;
    for (size_t k = static_cast<size_t>(start); k < all.size(); ++k) {
      if (all[k].layout.kind != ControlKind::RadioButton ||
          (k > static_cast<size_t>(start) && (all[k].layout.style & WS_GROUP)))
        break;
      all[k].check = &all[k] == c ? BST_CHECKED : BST_UNCHECKED;
    }
  }
  dialog_.SendCommand(c->layout.id, BN_CLICKED);
  return true;
}

bool DialogUser::click(UINT id, std::string& why) {
  qvwin::ControlState* c = usable(id, why);
  if (!c) return false;
  if (c->layout.listView) return clickRow(id, -1, why);  // the empty area below the rows
  switch (c->layout.kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      return clickControl(c);
    case ControlKind::Edit:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
      // Here a click moves the focus and nothing else: text and selection stay as they are.
      dialog_.setFocusIndex(dialog_.indexOf(c));
      return true;
    default:
      why = "control " + std::to_string(id) + " cannot be clicked";
      return false;
  }
}

// Replaces the whole text and sends one change command, not one for each character. The checks
// come before the focus moves, so a refusal leaves the dialog untouched. An empty text passes the
// digits check and clears the field.
bool DialogUser::setText(UINT id, const std::string& ansiText, std::string& why) {
  qvwin::ControlState* c = usable(id, why);
  if (!c) return false;
  bool editable =
      c->layout.kind == ControlKind::Edit ||
      (c->layout.kind == ControlKind::ComboBox && (c->layout.style & 0x3) != CBS_DROPDOWNLIST);
  if (!editable || (c->layout.kind == ControlKind::Edit && (c->layout.style & ES_READONLY))) {
    why = "control " + std::to_string(id) + " takes no typing";
    return false;
  }
  if (c->layout.kind == ControlKind::Edit && (c->layout.style & ES_NUMBER) &&
      ansiText.find_first_not_of("0123456789") != std::string::npos) {
    why = "control " + std::to_string(id) + " takes digits only";
    return false;
  }
  dialog_.setFocusIndex(dialog_.indexOf(c));
  if (!dialog_.isOpen()) return true;
  c->text = ansiText;
  dialog_.SendCommand(id, c->layout.kind == ControlKind::Edit ? EN_CHANGE : 5 /* CBN_EDITCHANGE */);
  return true;
}

// A negative row is the empty area of a list view and clears its selection. Other kinds are passed
// to click() or select(), which call back here only for list views, so the calls cannot go round
// in a loop.
bool DialogUser::clickRow(UINT id, int row, std::string& why) {
  qvwin::ControlState* c = usable(id, why);
  if (!c) return false;
  if (!c->layout.listView) return row < 0 ? click(id, why) : select(id, row, why);
  if (row >= static_cast<int>(c->items.size())) {
    why = "control " + std::to_string(id) + " has " + std::to_string(c->items.size()) + " rows, no row " +
          std::to_string(row);
    return false;
  }
  dialog_.setFocusIndex(dialog_.indexOf(c));
  if (!dialog_.isOpen()) return true;
  c->selection = row < 0 ? -1 : row;
  dialog_.SendNotify(id, NM_CLICK);
  return true;
}

bool DialogUser::select(UINT id, int index, std::string& why) {
  qvwin::ControlState* c = usable(id, why);
  if (!c) return false;
  // The item count is one past the last row, so clickRow() refuses it; passing the negative index
  // on would clear the selection instead.
  if (c->layout.listView) return clickRow(id, index < 0 ? static_cast<int>(c->items.size()) : index, why);
  bool combo = c->layout.kind == ControlKind::ComboBox;
  if (!combo && c->layout.kind != ControlKind::ListBox) {
    why = "control " + std::to_string(id) + " has no items";
    return false;
  }
  if (index < 0 || index >= static_cast<int>(c->items.size())) {
    why = "control " + std::to_string(id) + " has " + std::to_string(c->items.size()) +
          " items, no item " + std::to_string(index);
    return false;
  }
  dialog_.setFocusIndex(dialog_.indexOf(c));
  if (!dialog_.isOpen()) return true;
  // A list box reports only a real change, and only with LBS_NOTIFY; a combo box also reports when
  // the same item is chosen again.
  bool changed = c->selection != index;
  c->selection = index;
  if (combo) c->text = c->items[static_cast<size_t>(index)];
  if (combo)
    dialog_.SendCommand(id, CBN_SELCHANGE);
  else if (changed && (c->layout.style & LBS_NOTIFY))
    dialog_.SendCommand(id, LBN_SELCHANGE);
  return true;
}

// Items are compared byte for byte, case included; among duplicates the first one is taken.
bool DialogUser::pick(UINT id, const std::string& ansiText, std::string& why) {
  qvwin::ControlState* c = usable(id, why);
  if (!c) return false;
  for (size_t i = 0; i < c->items.size(); ++i)
    if (c->items[i] == ansiText) return select(id, static_cast<int>(i), why);
  why = "control " + std::to_string(id) + " has no such item";
  return false;
}

bool DialogUser::doubleClick(UINT id, int index, std::string& why) {
  qvwin::ControlState* c = usable(id, why);
  if (!c) return false;
  if (c->layout.kind != ControlKind::ListBox) return click(id, why);
  if (c->layout.listView) {
    // The first click of the two selects the row (or clears the selection below the rows).
    if (index >= 0 && !clickRow(id, index, why)) return false;
    // A handler of the first click may have closed the dialog; the second click is then dropped,
    // which still counts as success.
    if (dialog_.isOpen()) dialog_.SendNotify(id, NM_DBLCLK);
    return true;
  }
  // A negative index keeps the current selection, and LBN_DBLCLK is then sent only if there is
  // one.
  if (index >= 0 && !select(id, index, why)) return false;
  if (!dialog_.isOpen()) return true;
  dialog_.setFocusIndex(dialog_.indexOf(c));
  if (c->selection >= 0 && (c->layout.style & LBS_NOTIFY)) dialog_.SendCommand(id, LBN_DBLCLK);
  return true;
}

bool DialogUser::focus(UINT id, std::string& why) {
  qvwin::ControlState* c = usable(id, why);
  if (!c) return false;
  dialog_.setFocusIndex(dialog_.indexOf(c));
  return true;
}

void DialogUser::tab(bool forward) {
  const auto& all = dialog_.controls();
  int n = static_cast<int>(all.size());
  if (n == 0) return;
  int from = dialog_.indexOf(dialog_.focusedControl());
  // Without a starting point the search begins one step outside the range: forward it tries index
  // 0 first, backward n - 1.
  if (from < 0) from = forward ? n - 1 : 0;
  for (int step = 1; step <= n; ++step) {
    // The remainder keeps the sign of its left side, hence the added n: backward from 0 with n =
    // 5, -1 % 5 is -1 and (-1 + 5) % 5 is 4. The last step comes back to the starting control
    // itself.
    int i = ((from + (forward ? step : -step)) % n + n) % n;
    const qvwin::ControlState& c = all[static_cast<size_t>(i)];
    if ((c.layout.style & WS_TABSTOP) && c.enabled && c.visible) {
      dialog_.setFocusIndex(i);
      return;
    }
  }
}

bool DialogUser::space(std::string& why) {
  const qvwin::ControlState* c = dialog_.focusedControl();
  if (!c) {
    why = "no control has the focus";
    return false;
  }
  return click(c->layout.id, why);
}

// Lets the dialog see the key first; true means it consumed the key and the caller must skip the
// default action. The address of the focused control's state serves as the window handle.
bool DialogUser::preTranslate(WPARAM key) {
  const qvwin::ControlState* focused = dialog_.focusedControl();
  MSG msg{reinterpret_cast<HWND>(const_cast<qvwin::ControlState*>(focused)), WM_KEYDOWN, key, 0};
  return dialog_.PreTranslateMessage(&msg) != FALSE;
}

bool DialogUser::key(WPARAM vk, std::string& why) {
  if (vk == VK_RETURN) {
    enter();
    return true;
  }
  if (vk == VK_ESCAPE) {
    escape();
    return true;
  }
  if (preTranslate(vk) || !dialog_.isOpen()) return true;
  qvwin::ControlState* c = const_cast<qvwin::ControlState*>(dialog_.focusedControl());
  if (!c || c->layout.kind != ControlKind::ListBox || c->items.empty()) return true;
  // A list moves its selection itself.
  const int last = static_cast<int>(c->items.size()) - 1;
  // With three items and no selection (-1), both VK_DOWN and VK_UP give row 0. At either end, and
  // for other keys, the row stays the same and nothing is sent.
  int row = c->selection;
  if (vk == VK_HOME) row = 0;
  if (vk == VK_END) row = last;
  if (vk == VK_UP) row = row < 0 ? 0 : std::max(0, row - 1);
  if (vk == VK_DOWN) row = std::min(last, row + 1);
  if (row == c->selection) return true;
  c->selection = row;
  if (!c->layout.listView && (c->layout.style & LBS_NOTIFY)) dialog_.SendCommand(c->layout.id, LBN_SELCHANGE);
  (void)why;
  return true;
}

// The key goes to the dialog first, then to a focused push button, then to the default button, and
// to IDOK if there is none.
void DialogUser::enter() {
  if (preTranslate(VK_RETURN)) return;
  const qvwin::ControlState* focused = dialog_.focusedControl();
  if (focused && focused->layout.kind == ControlKind::PushButton && focused->enabled) {
    dialog_.SendCommand(focused->layout.id, BN_CLICKED);
    return;
  }
  UINT id = IDOK;
  for (const qvwin::ControlState& c : dialog_.controls())
    if (c.layout.kind == ControlKind::PushButton && c.layout.defaultButton) id = c.layout.id;
  // A disabled or hidden button swallows the key. If no control has the id, the command is still
  // sent, so a dialog without an OK button gets its IDOK.
  if (const qvwin::ControlState* c = dialog_.findControl(static_cast<int>(id));
      c && (!c->enabled || !c->visible))
    return;
  dialog_.SendCommand(id, BN_CLICKED);
}

void DialogUser::escape() {
  if (preTranslate(VK_ESCAPE)) return;
  // A disabled cancel button blocks the key; a dialog without one still gets IDCANCEL.
  if (const qvwin::ControlState* c = dialog_.findControl(IDCANCEL); c && !c->enabled) return;
  dialog_.SendCommand(IDCANCEL, BN_CLICKED);
}

bool DialogUser::ok(std::string& why) {
  // With a button present its state counts, so a disabled one refuses; without one the command
  // goes straight to the dialog.
  if (dialog_.findControl(IDOK)) return click(IDOK, why);
  dialog_.SendCommand(IDOK, BN_CLICKED);
  return true;
}

bool DialogUser::cancel(std::string& why) {
  if (dialog_.findControl(IDCANCEL)) return click(IDCANCEL, why);
  dialog_.SendCommand(IDCANCEL, BN_CLICKED);
  return true;
}

}  // namespace qvwin
