/*
 * Turns the dialog statements of a Windows resource script into DialogTemplate values, and looks
 * up stored templates by module and id. parseDialog reads position, options and controls;
 * parseControl combines a keyword's default styles with the written ones and lets the window class
 * decide the kind. The readers share one ScriptLexer and move it forward; they return false at the
 * first problem, with the reason in error, and callers pass that straight up, so a template is
 * complete just when parseDialog returns true. findDialogTemplate copies from the shared module
 * table under its lock.
 */
#include "win/DialogTemplate.h"

#include <map>

#include "win/ModuleState.h"
#include "win/ModuleTable.h"
#include "win/ScriptLexer.h"

namespace qvwin {
namespace {

// One table serves ordinary and extended styles, since readStyle parses both. Names with the value
// 0, such as SS_LEFT, are listed so that scripts using them are accepted although they set no bit.
// A bit can have several names: 0x20 is BS_LEFTTEXT for a button and WS_EX_TRANSPARENT among
// extended styles.
const std::map<std::string, DWORD>& styleNames() {
  static const std::map<std::string, DWORD> names = {
      {"WS_POPUP", WS_POPUP},
      {"WS_CHILD", WS_CHILD},
      {"WS_VISIBLE", WS_VISIBLE},
      {"WS_DISABLED", WS_DISABLED},
      {"WS_CAPTION", WS_CAPTION},
      {"WS_BORDER", WS_BORDER},
      {"WS_DLGFRAME", 0x00400000},
      {"WS_VSCROLL", WS_VSCROLL},
      {"WS_HSCROLL", WS_HSCROLL},
      {"WS_SYSMENU", WS_SYSMENU},
      {"WS_THICKFRAME", 0x00040000},
      {"WS_GROUP", WS_GROUP},
      {"WS_TABSTOP", WS_TABSTOP},
      {"WS_CLIPSIBLINGS", 0x04000000},
      {"WS_CLIPCHILDREN", 0x02000000},
      {"WS_EX_CLIENTEDGE", 0x00000200},
      {"WS_EX_STATICEDGE", 0x00020000},
      {"WS_EX_TRANSPARENT", 0x00000020},
      {"WS_EX_CONTEXTHELP", 0x00000400},
      {"WS_EX_TOOLWINDOW", 0x00000080},
      {"WS_EX_APPWINDOW", 0x00040000},
      {"DS_MODALFRAME", 0x80},
      {"DS_SETFONT", 0x40},
      {"DS_FIXEDSYS", 0x08},
      {"DS_SHELLFONT", 0x48},
      {"DS_CENTER", 0x800},
      {"DS_3DLOOK", 0x4},
      {"DS_CONTEXTHELP", 0x2000},
      {"DS_SETFOREGROUND", 0x200},
      {"BS_PUSHBUTTON", BS_PUSHBUTTON},
      {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
      {"BS_CHECKBOX", BS_CHECKBOX},
      {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
      {"BS_RADIOBUTTON", BS_RADIOBUTTON},
      {"BS_3STATE", BS_3STATE},
      {"BS_AUTO3STATE", BS_AUTO3STATE},
      {"BS_GROUPBOX", BS_GROUPBOX},
      {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
      {"BS_LEFTTEXT", 0x20},
      {"BS_MULTILINE", 0x2000},
      {"BS_FLAT", 0x8000},
      {"BS_LEFT", 0x100},
      {"BS_RIGHT", 0x200},
      {"BS_CENTER", 0x300},
      {"ES_LEFT", 0x0},
      {"ES_CENTER", 0x1},
      {"ES_RIGHT", 0x2},
      {"ES_MULTILINE", 0x4},
      {"ES_PASSWORD", ES_PASSWORD},
      {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
      {"ES_AUTOVSCROLL", 0x40},
      {"ES_READONLY", ES_READONLY},
      {"ES_NUMBER", ES_NUMBER},
      {"ES_WANTRETURN", 0x1000},
      {"CBS_SIMPLE", CBS_SIMPLE},
      {"CBS_DROPDOWN", CBS_DROPDOWN},
      {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
      {"CBS_AUTOHSCROLL", 0x40},
      {"CBS_SORT", CBS_SORT},
      {"CBS_HASSTRINGS", 0x200},
      {"CBS_DISABLENOSCROLL", 0x800},
      {"LBS_NOTIFY", LBS_NOTIFY},
      {"LBS_SORT", LBS_SORT},
      {"LBS_HASSTRINGS", 0x40},
      {"LBS_NOINTEGRALHEIGHT", 0x100},
      {"LBS_USETABSTOPS", 0x80},
      {"LBS_DISABLENOSCROLL", 0x1000},
      {"LVS_REPORT", LVS_REPORT},
      {"LVS_SINGLESEL", LVS_SINGLESEL},
      {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS},
      {"LVS_EDITLABELS", LVS_EDITLABELS},
      {"LVS_NOCOLUMNHEADER", LVS_NOCOLUMNHEADER},
      {"LVS_NOSORTHEADER", LVS_NOSORTHEADER},
      {"LBS_STANDARD", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER},
      {"SS_LEFT", 0x0},
      {"SS_CENTER", 0x1},
      {"SS_RIGHT", 0x2},
      {"SS_LEFTNOWORDWRAP", 0xC},
      {"SS_NOPREFIX", 0x80},
      {"SS_NOTIFY", 0x100},
      {"SS_SUNKEN", 0x1000},
      {"SS_CENTERIMAGE", 0x200},
  };
  return names;
}

using detail::ScriptLexer;
using detail::ScriptSymbols;

// A number, a named id or a negative number.
bool readValue(ScriptLexer& lex, const ScriptSymbols& symbols, long& value, std::string& error) {
  // The minus sign applies to names as well as numbers. For an unknown name the lexer goes back to
  // that name before failing, and value keeps what it held.
  lex.skipBlanks();
  bool negative = lex.take('-');
  unsigned long n = 0;
  std::string word;
  size_t at = lex.position();
  if (lex.readNumber(n)) {
    value = static_cast<long>(n);
  } else if (lex.readWord(word)) {
    auto s = symbols.find(word);
    if (s == symbols.end()) {
      lex.rewind(at);
      return lex.fail(error, "unknown name '" + word + "'");
    }
    value = static_cast<long>(s->second);
  } else {
    return lex.fail(error, "expected a number");
  }
  if (negative) value = -value;
  return true;
}

bool readShort(ScriptLexer& lex, const ScriptSymbols& symbols, short& out, std::string& error) {
  long v = 0;
  if (!readValue(lex, symbols, v, error)) return false;
  // Checked before narrowing: 32768 is refused instead of turning into -32768, and out stays as it
  // was.
  if (v < -32768 || v > 32767) return lex.fail(error, "coordinate out of range");
  out = static_cast<short>(v);
  return true;
}

bool readId(ScriptLexer& lex, const ScriptSymbols& symbols, UINT& out, std::string& error) {
  long v = 0;
  if (!readValue(lex, symbols, v, error)) return false;
  // Scripts may write -1 or IDC_STATIC; both end as 0xFFFF, the value standardSymbols gives the
  // name. Other negative ids are refused below.
  if (v == -1) v = 0xFFFF;  // IDC_STATIC
  if (v < 0 || v > 0xFFFF) return lex.fail(error, "control id out of range");
  out = static_cast<UINT>(v);
  return true;
}

bool expectComma(ScriptLexer& lex, std::string& error) {
  return lex.take(',') || lex.fail(error, "expected ','");
}

// Style terms joined by '|'; "NOT name" takes a style away from the defaults.
bool readStyle(ScriptLexer& lex, const ScriptSymbols& symbols, DWORD& style, std::string& error) {
  // style comes in holding the defaults and is changed term by term from left to right. With
  // WS_CHILD | WS_VISIBLE coming in, NOT WS_VISIBLE | WS_TABSTOP leaves WS_CHILD | WS_TABSTOP; NOT
  // affects just the term after it. On failure the terms already read have taken effect.
  for (;;) {
    lex.skipBlanks();
    size_t at = lex.position();
    std::string word;
    bool remove = false;
    // The word read here is either NOT or the style itself; in the second case the lexer goes back
    // so that the value is read below.
    if (lex.readWord(word) && word == "NOT") {
      remove = true;
      lex.skipBlanks();
      at = lex.position();
    } else {
      lex.rewind(at);
    }
    DWORD value = 0;
    unsigned long n = 0;
    if (lex.readNumber(n)) {
      value = static_cast<DWORD>(n);
    } else if (lex.readWord(word)) {
      // The script's own names come first, so a #define takes precedence over a built-in style of
      // the same name.
      if (auto s = symbols.find(word); s != symbols.end())
        value = static_cast<DWORD>(s->second);
      else if (!styleValue(word, value)) {
        lex.rewind(at);
        return lex.fail(error, "unknown style '" + word + "'");
      }
    } else {
      return lex.fail(error, "expected a style");
    }
    if (remove)
      style &= ~value;
    else
      style |= value;
    if (!lex.take('|')) return true;
  }
}

bool readRect(ScriptLexer& lex, const ScriptSymbols& symbols, ControlTemplate& c,
              std::string& error) {
  return readShort(lex, symbols, c.x, error) && expectComma(lex, error) &&
         readShort(lex, symbols, c.y, error) && expectComma(lex, error) &&
         readShort(lex, symbols, c.cx, error) && expectComma(lex, error) &&
         readShort(lex, symbols, c.cy, error);
}

// Optional ", style [, exstyle]" after a control's rectangle.
bool readOptionalStyles(ScriptLexer& lex, const ScriptSymbols& symbols, ControlTemplate& c,
                        std::string& error) {
  // c.style must already hold the keyword's defaults, because the written style is applied on top
  // of them and NOT may remove some. The extended style is parsed to get past it, then dropped.
  if (!lex.take(',')) return true;
  if (!readStyle(lex, symbols, c.style, error)) return false;
  if (!lex.take(',')) return true;
  DWORD exStyle = 0;
  return readStyle(lex, symbols, exStyle, error);
}

void setButtonKind(ControlTemplate& c) {
  // The button type is a number in the low bits, not a set of flags, so it is masked and compared
  // whole: BS_AUTOCHECKBOX is 3, which contains the bits of BS_CHECKBOX (2) and BS_DEFPUSHBUTTON
  // (1). Types without a case become push buttons.
  switch (c.style & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON:
      c.defaultButton = true;
      c.kind = ControlKind::PushButton;
      break;
    case BS_CHECKBOX:
    case BS_3STATE:
      c.kind = ControlKind::CheckBox;
      break;
    case BS_AUTOCHECKBOX:
    case BS_AUTO3STATE:
      c.kind = ControlKind::CheckBox;
      c.automatic = true;
      break;
    case BS_RADIOBUTTON:
      c.kind = ControlKind::RadioButton;
      break;
    case BS_AUTORADIOBUTTON:
      c.kind = ControlKind::RadioButton;
      c.automatic = true;
      break;
    case BS_GROUPBOX:
      c.kind = ControlKind::GroupBox;
      break;
    default:
      c.kind = ControlKind::PushButton;
      break;
  }
}

struct Keyword {
  const char* name;
  // Whether a quoted text and a comma precede the id.
  bool hasText;
  DWORD defaults;
  const char* windowClass;
};

// The bare 0x0, 0x2 and 0x1 are the alignments SS_LEFT, SS_RIGHT and SS_CENTER. Radio buttons,
// group boxes and list boxes get no WS_TABSTOP from here; a script has to write it.
const Keyword kKeywords[] = {
    {"LTEXT", true, 0x0 | WS_GROUP, "Static"},
    {"RTEXT", true, 0x2 | WS_GROUP, "Static"},
    {"CTEXT", true, 0x1 | WS_GROUP, "Static"},
    {"PUSHBUTTON", true, BS_PUSHBUTTON | WS_TABSTOP, "Button"},
    {"DEFPUSHBUTTON", true, BS_DEFPUSHBUTTON | WS_TABSTOP, "Button"},
    {"CHECKBOX", true, BS_CHECKBOX | WS_TABSTOP, "Button"},
    {"AUTOCHECKBOX", true, BS_AUTOCHECKBOX | WS_TABSTOP, "Button"},
    {"STATE3", true, BS_3STATE | WS_TABSTOP, "Button"},
    {"AUTO3STATE", true, BS_AUTO3STATE | WS_TABSTOP, "Button"},
    {"RADIOBUTTON", true, BS_RADIOBUTTON, "Button"},
    {"AUTORADIOBUTTON", true, BS_AUTORADIOBUTTON, "Button"},
    {"GROUPBOX", true, BS_GROUPBOX, "Button"},
    {"EDITTEXT", false, WS_BORDER | WS_TABSTOP, "Edit"},
    {"COMBOBOX", false, CBS_SIMPLE | WS_TABSTOP, "ComboBox"},
    {"LISTBOX", false, LBS_NOTIFY | WS_BORDER, "ListBox"},
};

bool setKindFromClass(ScriptLexer& lex, const std::string& windowClass, ControlTemplate& c,
                      std::string& error) {
  // Windows ignores case in class names, so the comparison uses lower case. The cast to unsigned
  // char is needed because std::tolower is undefined for negative char values.
  std::string cls;
  for (char ch : windowClass)
    cls += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (cls == "button")
    setButtonKind(c);
  else if (cls == "static")
    c.kind = ControlKind::Label;
  else if (cls == "edit")
    c.kind = ControlKind::Edit;
  else if (cls == "combobox")
    c.kind = ControlKind::ComboBox;
  else if (cls == "listbox")
    c.kind = ControlKind::ListBox;
  else if (cls == "syslistview32") {
    // A list view shares the list box kind; listView tells the two apart.
    c.kind = ControlKind::ListBox;
    c.listView = true;
  } else
    return lex.fail(error, "unsupported control class \"" + windowClass + "\"");
  return true;
}

// Errors about the control as a whole name the line where it starts.
bool setKindAt(ScriptLexer& lex, size_t start, const std::string& windowClass, ControlTemplate& c,
               std::string& error) {
  // By now the lexer is past the control, perhaps on a later line. It goes back to the start while
  // the class is checked and returns to the end on success, so that parsing resumes after the
  // control.
  size_t end = lex.position();
  lex.rewind(start);
  if (!setKindFromClass(lex, windowClass, c, error)) return false;
  lex.rewind(end);
  return true;
}

// Two forms are read: CONTROL text, id, class, style, rectangle [, exstyle], and a keyword with
// [text,] id, rectangle [, style [, exstyle]]. LTEXT "Name", -1, 7, 9, 40, 8 gives a Label with id
// 0xFFFF at 7,9, 40 wide and 8 high, with the style WS_CHILD | WS_VISIBLE | WS_GROUP.
bool parseControl(ScriptLexer& lex, const ScriptSymbols& symbols, const std::string& word,
                  ControlTemplate& c, std::string& error) {
  size_t start = lex.position();
  c.style = WS_CHILD | WS_VISIBLE;
  if (word == "CONTROL") {
    std::string windowClass;
    lex.skipBlanks();
    if (!lex.readString(c.text, error) || !expectComma(lex, error) ||
        !readId(lex, symbols, c.id, error) || !expectComma(lex, error))
      return false;
    lex.skipBlanks();
    if (!lex.readString(windowClass, error) || !expectComma(lex, error) ||
        !readStyle(lex, symbols, c.style, error) || !expectComma(lex, error) ||
        !readRect(lex, symbols, c, error))
      return false;
    if (lex.take(',')) {
      DWORD exStyle = 0;
      if (!readStyle(lex, symbols, exStyle, error)) return false;
    }
    // The kind comes last because setButtonKind needs the finished style: class Button with
    // BS_AUTORADIOBUTTON becomes an automatic radio button.
    return setKindAt(lex, start, windowClass, c, error);
  }
  for (const Keyword& k : kKeywords) {
    if (word != k.name) continue;
    c.style |= k.defaults;
    if (k.hasText) {
      lex.skipBlanks();
      if (!lex.readString(c.text, error) || !expectComma(lex, error)) return false;
    }
    if (!readId(lex, symbols, c.id, error) || !expectComma(lex, error) ||
        !readRect(lex, symbols, c, error) || !readOptionalStyles(lex, symbols, c, error))
      return false;
    return setKindAt(lex, start, k.windowClass, c, error);
  }
  return lex.fail(error, "unsupported control statement '" + word + "'");
}

}  // namespace

bool styleValue(const std::string& name, DWORD& value) {
  auto it = styleNames().find(name);
  if (it == styleNames().end()) return false;
  value = it->second;
  return true;
}

bool findDialogTemplate(HINSTANCE module, UINT id, DialogTemplate& out) {
  // The lock covers the lookup and the copy, so the caller's template does not depend on the table
  // afterwards. A null module means the current resource handle; an unknown module or id gives
  // false and leaves out alone.
  std::lock_guard lock(detail::moduleLock());
  HINSTANCE m = detail::findModule(module ? module : AfxGetResourceHandle());
  if (!m) return false;
  auto it = m->dialogs.find(id);
  if (it == m->dialogs.end()) return false;
  out = it->second;
  return true;
}

namespace detail {

// The names a script may use without defining them, returned as a fresh map that
// parsePreprocessorLine can add to.
ScriptSymbols standardSymbols() {
  return {{"IDOK", 1},  {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4},        {"IDIGNORE", 5},
          {"IDYES", 6}, {"IDNO", 7},     {"IDHELP", 9},  {"IDC_STATIC", 0xFFFF}};
}

bool parsePreprocessorLine(ScriptLexer& lex, ScriptSymbols& symbols, std::string& error) {
  size_t at = lex.position();
  std::string line = lex.restOfLine();
  ScriptLexer words(line);
  std::string directive, name;
  words.take('#');
  words.readWord(directive);
  if (directive == "include" || directive == "pragma") return true;
  unsigned long value = 0;
  words.skipBlanks();
  if (directive == "define" && words.readWord(name)) {
    words.skipBlanks();
    if (words.readNumber(value) && words.atEnd()) {
      symbols[name] = value;
      return true;
    }
  }
  lex.rewind(at);
  return lex.fail(error, "unsupported preprocessor line");
}

bool skipLanguage(ScriptLexer& lex, std::string& error) {
  // The two parts, as in LANG_ENGLISH, SUBLANG_ENGLISH_US, are not looked up, so they need not be
  // in the symbols.
  for (int part = 0; part < 2; ++part) {
    if (part == 1 && !expectComma(lex, error)) return false;
    lex.skipBlanks();
    std::string word;
    unsigned long n = 0;
    if (!lex.readWord(word) && !lex.readNumber(n)) return lex.fail(error, "expected a language");
  }
  return true;
}

// The lexer must stand at the x coordinate, and dialog should come in without controls, since they
// are appended. On failure dialog may be partly filled. extended permits a help id after the size,
// which is read and dropped.
bool parseDialog(ScriptLexer& lex, const ScriptSymbols& symbols, bool extended,
                 DialogTemplate& dialog, std::string& error) {
  if (!readShort(lex, symbols, dialog.x, error) || !expectComma(lex, error) ||
      !readShort(lex, symbols, dialog.y, error) || !expectComma(lex, error) ||
      !readShort(lex, symbols, dialog.cx, error) || !expectComma(lex, error) ||
      !readShort(lex, symbols, dialog.cy, error))
    return false;
  if (extended && lex.take(',')) {
    long helpId = 0;
    if (!readValue(lex, symbols, helpId, error)) return false;
  }
  std::string word;
  for (;;) {  // options up to BEGIN
    if (lex.take('{')) break;
    size_t at = lex.position();
    if (!lex.readWord(word)) return lex.fail(error, "expected BEGIN");
    if (word == "BEGIN") break;
    if (word == "CAPTION") {
      lex.skipBlanks();
      if (!lex.readString(dialog.caption, error)) return false;
    } else if (word == "STYLE") {
      if (!readStyle(lex, symbols, dialog.style, error)) return false;
    } else if (word == "EXSTYLE") {
      DWORD exStyle = 0;
      if (!readStyle(lex, symbols, exStyle, error)) return false;
    } else if (word == "FONT") {
      long size = 0;
      if (!readValue(lex, symbols, size, error) || !expectComma(lex, error)) return false;
      lex.skipBlanks();
      if (!lex.readString(dialog.fontName, error)) return false;
      dialog.fontSize = static_cast<int>(size);
      // Accepted whether or not the dialog is extended; the values are not kept.
      while (lex.take(',')) {  // weight, italic, character set
        long ignored = 0;
        if (!readValue(lex, symbols, ignored, error)) return false;
      }
    } else if (word == "LANGUAGE") {
      if (!skipLanguage(lex, error)) return false;
    } else {
      lex.rewind(at);
      return lex.fail(error, "unsupported dialog option '" + word + "'");
    }
  }
  for (;;) {
    if (lex.take('}')) return true;
    size_t at = lex.position();
    if (!lex.readWord(word)) return lex.fail(error, "expected a control or END");
    if (word == "END") return true;
    lex.rewind(at);
    lex.readWord(word);
    // A fresh object for each control, so no style, text or flag carries over from the one before.
    // The controls keep the script's order, which is the tab order.
    ControlTemplate control;
    if (!parseControl(lex, symbols, word, control, error)) return false;
    dialog.controls.push_back(std::move(control));
  }
}

}  // namespace detail
}  // namespace qvwin
