/*
 * Works modal dialogs for a script, for a person at the terminal or for nobody, and records what
 * happened. runModal picks the source through effectiveInput; the script and terminal loops hand
 * their lines to runCommand, which turns them into DialogUser actions until the dialog is no
 * longer open. A command may open a further dialog, so runModal can nest, and the nested run draws
 * on the same script queue. Queue, transcript and problems live in one process-wide state that
 * nothing here locks, so callers must keep to one thread. Dialog texts are ANSI, while commands,
 * transcript and output are UTF-8.
 */
#include "win/DialogDriver.h"

#include <unistd.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <sstream>

#include "win/CodePage.h"

namespace qvwin {
namespace {

struct ScriptLine {
  int number;
  std::string text;  // UTF-8
};

struct DriverState {
  DialogInput input = DialogInput::Automatic;
  std::deque<ScriptLine> script;
  // Stays true when the queue has run dry, so later dialogs still get the script's Cancel instead
  // of a wait at the terminal; clearDialogScript resets it.
  bool scriptSet = false;
  std::vector<std::string> transcript;
  std::vector<std::string> problems;
  bool showIds = false;
};

DriverState& state() {
  // Allocated once and not deleted, so the state stays usable while other static objects are
  // destroyed at exit.
  static auto* s = new DriverState;
  return *s;
}

// An explicit choice wins, then a script, then a terminal. Standard input and output must both be
// terminals: with either one redirected, nobody is there to answer.
DialogInput effectiveInput() {
  DriverState& s = state();
  if (s.input != DialogInput::Automatic) return s.input;
  if (s.scriptSet) return DialogInput::Script;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return DialogInput::Terminal;
  return DialogInput::Nobody;
}

std::string dialogName(const CDialog& d) { return std::to_string(d.templateId()); }

// Splits a command line: the first two words, then the rest, unquoted.
struct Command {
  std::string verb;
  std::vector<std::string> words;  // after the verb; a quoted text is one word
};

// Cuts the line at blanks; a word that starts with a quote runs to the next quote and may hold
// blanks. set 12 "a b" gives the verb set and the words 12 and a b. An empty line succeeds with
// the verb left empty, which runCommand takes as nothing to do.
bool splitCommand(const std::string& line, Command& out, std::string& why) {
  size_t i = 0;
  auto skip = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  std::vector<std::string> words;
  for (skip(); i < line.size(); skip()) {
    std::string w;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        why = "text not closed";
        return false;
      }
      w = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    }
    words.push_back(std::move(w));
  }
  if (words.empty()) return true;
  out.verb = words.front();
  out.words.assign(words.begin() + 1, words.end());
  return true;
}

// The text after the verb and the id, as typed: quotes keep blanks at its ends.
std::string restText(const std::string& line, size_t wordsToSkip) {
  // Works on the raw line because splitCommand drops the blanks between words. Trailing blanks go
  // first, then one pair of enclosing quotes: for set 12 " a ", skipping 2 words gives the text
  // with both its blanks, and "" gives an empty text.
  size_t i = 0;
  for (size_t w = 0; w < wordsToSkip; ++w) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  }
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::string rest = line.substr(i);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
    rest.pop_back();
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
    rest = rest.substr(1, rest.size() - 2);
  return rest;
}

// Decimal with an optional sign, and the whole word must be used up: 12 and -1 pass, 12a and 0x10
// fail. value may be overwritten even then.
bool number(const std::string& word, long& value) {
  if (word.empty()) return false;
  char* end = nullptr;
  value = std::strtol(word.c_str(), &end, 10);
  return *end == '\0';
}

bool checkState(const CDialog& dialog, const Command& c, const std::string& line,
                std::string& why) {
  long id = 0;
  if (c.words.size() < 2 || !number(c.words[0], id)) {
    why = "expect needs a control id and a state";
    return false;
  }
  const ControlState* control = nullptr;
  for (const ControlState& k : dialog.controls())
    if (static_cast<long>(k.layout.id) == id) control = &k;
  if (!control) {
    why = "the dialog has no control " + c.words[0];
    return false;
  }
  const std::string& what = c.words[1];
  std::string actual;
  bool ok = false;
  if (what == "checked" || what == "unchecked" || what == "indeterminate") {
    UINT want = what == "checked"     ? BST_CHECKED
                : what == "unchecked" ? BST_UNCHECKED
                                      : BST_INDETERMINATE;
    ok = control->check == want;
    actual = control->check == BST_CHECKED     ? "checked"
             : control->check == BST_UNCHECKED ? "unchecked"
                                               : "indeterminate";
  } else if (what == "enabled" || what == "disabled") {
    ok = control->enabled == (what == "enabled");
    actual = control->enabled ? "enabled" : "disabled";
  } else if (what == "visible" || what == "hidden") {
    ok = control->visible == (what == "visible");
    actual = control->visible ? "visible" : "hidden";
  } else if (what == "focused") {
    ok = dialog.focusedControl() == control;
    actual = dialog.focusedControl()
                 ? "focus on " + std::to_string(dialog.focusedControl()->layout.id)
                 : "no focus";
  } else if (what == "text") {
    // Skips expect, the id and the word text, hence 3; set and pick skip 2.
    std::string want = restText(line, 3);
    actual = "\"" + ansiToUtf8(control->text) + "\"";
    ok = ansiToUtf8(control->text) == want;
  } else if (what == "selection" || what == "count") {
    long want = 0;
    if (c.words.size() < 3 || !number(c.words[2], want)) {
      why = what + " needs a number";
      return false;
    }
    // With nothing selected the selection is -1, so expect 12 selection -1 checks for that.
    long have = what == "selection" ? control->selection : static_cast<long>(control->items.size());
    ok = have == want;
    actual = std::to_string(have);
  } else {
    why = "unknown state '" + what + "'";
    return false;
  }
  if (!ok) why = "control " + c.words[0] + " is not " + what + ": " + actual;
  return ok;
}

const char* kHelp =
    "  click ID [N] (c) | set ID TEXT (s) | select ID N (l) | pick ID TEXT | dblclick ID [N]\n"
    "  focus ID (f) | tab (t) | backtab | space | enter (e) | esc | ok (o) | cancel (x)\n"
    "  key home|end|up|down|left|right\n"
    "  show | ids (ids on or off in the picture) | help (?)\n";

// Runs one command on the open dialog. False, with the reason, when it could not run.
bool runCommand(CDialog& dialog, const std::string& line, bool fromScript, std::string& why) {
  Command c;
  if (!splitCommand(line, c, why)) return false;
  if (c.verb.empty()) return true;
  DialogUser user(dialog);
  const std::string& v = c.verb;
  // Control ids are 16 bits wide: 65535 passes, 65536 and -1 are refused, and out then stays
  // unchanged.
  auto id = [&](UINT& out) {
    long value = 0;
    if (c.words.empty() || !number(c.words[0], value) || value < 0 || value > 0xFFFF) {
      why = v + " needs a control id";
      return false;
    }
    out = static_cast<UINT>(value);
    return true;
  };
  UINT control = 0;
  if (v == "click" || v == "c") {
    if (!id(control)) return false;
    long row = -1;
    if (c.words.size() >= 2 && !number(c.words[1], row)) {
      why = v + " needs a row number";
      return false;
    }
    // A given row, even -1 for the area below the rows, goes to clickRow; without one the click is
    // on the control as a whole.
    return c.words.size() >= 2 ? user.clickRow(control, static_cast<int>(row), why)
                               : user.click(control, why);
  }
  if (v == "key") {
    static const std::pair<const char*, WPARAM> keys[] = {
        {"home", VK_HOME}, {"end", VK_END},     {"up", VK_UP},        {"down", VK_DOWN},
        {"left", VK_LEFT}, {"right", VK_RIGHT}, {"enter", VK_RETURN}, {"esc", VK_ESCAPE}};
    for (const auto& [name, vk] : keys)
      if (c.words.size() == 1 && c.words[0] == name) return user.key(vk, why);
    why = "key needs one of home, end, up, down, left, right, enter, esc";
    return false;
  }
  // restText keeps an unquoted text with blanks in one piece, where c.words holds it word by word.
  if (v == "set" || v == "s")
    return id(control) && user.setText(control, utf8ToAnsi(restText(line, 2)), why);
  if (v == "pick") return id(control) && user.pick(control, utf8ToAnsi(restText(line, 2)), why);
  if (v == "select" || v == "l" || v == "dblclick") {
    if (!id(control)) return false;
    long index = -1;
    if (c.words.size() >= 2 && !number(c.words[1], index)) {
      why = v + " needs an item number";
      return false;
    }
    if (v == "dblclick") return user.doubleClick(control, static_cast<int>(index), why);
    if (c.words.size() < 2) {
      why = v + " needs an item number";
      return false;
    }
    return user.select(control, static_cast<int>(index), why);
  }
  if (v == "focus" || v == "f") return id(control) && user.focus(control, why);
  if (v == "tab" || v == "t" || v == "backtab") {
    user.tab(v != "backtab");
    return true;
  }
  if (v == "space") return user.space(why);
  if (v == "enter" || v == "e") {
    user.enter();
    return true;
  }
  if (v == "esc" || v == "escape") {
    user.escape();
    return true;
  }
  if (v == "ok" || v == "o") return user.ok(why);
  if (v == "cancel" || v == "x") return user.cancel(why);
  if (v == "show") {
    // A script's picture is drawn without colour or ids, so the transcript does not depend on the
    // terminal's display switch.
    if (fromScript) {
      state().transcript.push_back(drawDialog(dialog));
      std::cout << state().transcript.back() << std::flush;
    } else
      std::cout << drawDialog(dialog, {true, state().showIds}) << std::flush;
    return true;
  }
  if (fromScript && v == "expect") return checkState(dialog, c, line, why);
  // Lets a script confirm which dialog its next lines will act on. A mismatch is reported, but
  // runScript still goes on with the following line.
  if (fromScript && v == "dialog") {
    long want = 0;
    if (c.words.empty() || !number(c.words[0], want)) {
      why = "dialog needs a dialog id";
      return false;
    }
    if (static_cast<UINT>(want) == dialog.templateId()) return true;
    why = "dialog " + c.words[0] + " expected, dialog " + dialogName(dialog) + " is open";
    return false;
  }
  if (!fromScript && v == "ids") {
    state().showIds = !state().showIds;
    return true;
  }
  if (!fromScript && (v == "help" || v == "?")) {
    std::cout << kHelp;
    return true;
  }
  why = "unknown command '" + v + "'";
  return false;
}

// Escape goes first so that the dialog's own cancel handling can run. A dialog that stays open
// regardless is ended by EndDialog, so that an unattended run does not hang on it.
void endUnanswered(CDialog& dialog) {
  std::string why;
  DialogUser(dialog).escape();
  if (dialog.isOpen()) dialog.EndDialog(IDCANCEL);
}

// Lines left over when the dialog closes stay in the queue for dialogs opened later. A command
// that fails is recorded with its line number, and the loop goes on.
void runScript(CDialog& dialog) {
  DriverState& s = state();
  while (dialog.isOpen()) {
    if (s.script.empty()) {
      s.transcript.push_back("script ended: cancel " + dialogName(dialog));
      endUnanswered(dialog);
      return;
    }
    // Copied and removed before it runs: the command may open a nested dialog, whose own runScript
    // must start at the next line. The transcript entry also comes first, so the nested dialog's
    // entries follow their cause.
    ScriptLine line = s.script.front();
    s.script.pop_front();
    s.transcript.push_back(dialogName(dialog) + "> " + line.text);
    std::string why;
    if (!runCommand(dialog, line.text, true, why)) {
      std::string problem = "script line " + std::to_string(line.number) + ": " + why;
      s.problems.push_back(problem);
      s.transcript.push_back(problem);
      std::fprintf(stderr, "qvwin: %s\n", problem.c_str());
    }
  }
}

void runTerminal(CDialog& dialog) {
  std::cout << "\n" << drawDialog(dialog, {true, state().showIds}) << kHelp << std::flush;
  std::string line;
  while (dialog.isOpen()) {
    std::cout << ansiToUtf8(dialog.caption()) << "> " << std::flush;
    // At the end of input no answer can come any more, so the dialog is cancelled instead of
    // prompting without end.
    if (!std::getline(std::cin, line)) {
      std::cout << "\n";
      endUnanswered(dialog);
      return;
    }
    // The Tab key (then Enter) moves the focus as "tab" does, once for each press.
    if (!line.empty() && line.find_first_not_of('\t') == std::string::npos) {
      // Three tabs move the focus three times. The cleared line then passes through runCommand as
      // an empty command, and the picture below shows the new focus.
      for (size_t i = 0; i < line.size(); ++i) DialogUser(dialog).tab(true);
      line.clear();
    }
    std::string why;
    if (!runCommand(dialog, line, false, why)) std::cout << "  " << why << "\n";
    // Split again just to learn the verb: show has already drawn the dialog, and after help the
    // list should stay in view. A line that cannot be split has no verb and gets a redraw.
    Command c;
    std::string ignored;
    splitCommand(line, c, ignored);
    if (dialog.isOpen() && c.verb != "show" && c.verb != "help" && c.verb != "?")
      std::cout << "\n" << drawDialog(dialog, {true, state().showIds}) << std::flush;
  }
}

}  // namespace

void setDialogInput(DialogInput input) { state().input = input; }

void setDialogScript(std::string_view commands) {
  DriverState& s = state();
  s.script.clear();
  s.scriptSet = true;
  std::istringstream in{std::string(commands)};
  std::string line;
  // n counts skipped lines too, so a problem report gives the line as numbered in the script.
  // Trimming also removes the carriage return of Windows line ends.
  for (int n = 1; std::getline(in, line); ++n) {
    size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos || line[b] == '#') continue;
    size_t e = line.find_last_not_of(" \t\r");
    s.script.push_back({n, line.substr(b, e - b + 1)});
  }
}

bool loadDialogScript(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  setDialogScript(text.str());
  return true;
}

void clearDialogScript() {
  state().script.clear();
  state().scriptSet = false;
}

size_t dialogScriptLeft() { return state().script.size(); }

std::vector<std::string> dialogTranscript() { return state().transcript; }
std::vector<std::string> dialogScriptProblems() { return state().problems; }
void clearDialogTranscript() {
  state().transcript.clear();
  state().problems.clear();
}

namespace detail {

void dialogOpened(CDialog& dialog) {
  state().transcript.push_back("open " + dialogName(dialog) + " \"" + ansiToUtf8(dialog.caption()) +
                               "\"");
}

// The input is chosen when a dialog starts to run, so a nested dialog may be worked differently
// from the one beneath it.
void runModal(CDialog& dialog) {
  switch (effectiveInput()) {
    case DialogInput::Script:
      runScript(dialog);
      break;
    case DialogInput::Terminal:
      runTerminal(dialog);
      break;
    default:
      state().transcript.push_back("nobody to answer: cancel " + dialogName(dialog));
      endUnanswered(dialog);
      break;
  }
}

void dialogClosed(CDialog& dialog, int result) {
  const char* name = result == IDOK ? "OK" : result == IDCANCEL ? "Cancel" : nullptr;
  state().transcript.push_back("close " + dialogName(dialog) + ": " +
                               (name ? name : std::to_string(result)));
}

// Waits just when a person at the terminal has a dialog open; reading standard input during a
// script or an unattended run could block it.
void waitForAcknowledgement() {
  if (!activeDialog() || effectiveInput() != DialogInput::Terminal) return;
  std::cout << "  (press Enter)" << std::flush;
  std::string line;
  std::getline(std::cin, line);
}

}  // namespace detail
}  // namespace qvwin
