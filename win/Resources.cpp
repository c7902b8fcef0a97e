/*
 * Parses resource scripts into string and dialog tables, stores them in module records and hands
 * out the strings. A script is parsed completely into a temporary result before the module lock is
 * taken and the result merged, so a faulty script changes no module. Lookups take the same lock,
 * find the module's record and convert the text from UTF-8 to the ANSI code page at that moment.
 */
#include "win/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "win/CodePage.h"
#include "win/ModuleTable.h"
#include "win/ScriptLexer.h"

namespace qvwin {
namespace {

// The lead byte gives the sequence length, and the bytes after it must have the form 10xxxxxx. For
// example, 0xE2 shifted right by 4 is 0xE, so two more bytes must follow. badOffset receives the
// position of the lead byte, even when a later byte is the wrong one.
bool validUtf8(std::string_view text, size_t& badOffset) {
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t len = c < 0x80           ? 1
                 : (c >> 5) == 0x6  ? 2
                 : (c >> 4) == 0xE  ? 3
                 : (c >> 3) == 0x1E ? 4
                                    : 0;
    // Catches a stray continuation byte, which has length 0, and a sequence cut off by the end of
    // the text.
    if (len == 0 || i + len > text.size()) {
      badOffset = i;
      return false;
    }
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        badOffset = i;
        return false;
      }
    i += len;
  }
  return true;
}

// Error messages take their line from the lexer's position, so the code rewinds to the offending
// word before failing. Only a view of the text is held, so the text must outlive the parser.
class ScriptParser {
 public:
  explicit ScriptParser(std::string_view text) : text_(text), lex_(text) {}

  bool parse(ResourceScript& out, std::string& error) {
    size_t bad = 0;
    if (!validUtf8(text_, bad)) {
      lex_.rewind(bad);
      return lex_.fail(error, "text is not UTF-8");
    }
    // Starts afresh for each parse, so names defined in one script are unknown in the next.
    detail::ScriptSymbols symbols = detail::standardSymbols();
    std::string word;
    while (!lex_.atEnd()) {
      if (lex_.peek() == '#') {
        if (!detail::parsePreprocessorLine(lex_, symbols, error)) return false;
        continue;
      }
      unsigned long id = 0;
      if (lex_.readNumber(id)) {
        if (!parseNamedResource(id, symbols, out, error)) return false;
        continue;
      }
      // Remembered so that an unknown statement is reported where it begins.
      size_t at = lex_.position();
      if (!lex_.readWord(word)) return lex_.fail(error, "expected a resource statement");
      if (word == "STRINGTABLE") {
        if (!parseStringTable(out, error)) return false;
      } else if (word == "LANGUAGE") {
        // Keywords are tested before symbols, so a #define of the same name cannot hide a
        // statement.
        if (!detail::skipLanguage(lex_, error)) return false;
      } else if (auto s = symbols.find(word); s != symbols.end()) {
        // With "#define NAME 500", "NAME DIALOG" is handled exactly like "500 DIALOG".
        if (!parseNamedResource(s->second, symbols, out, error)) return false;
      } else {
        lex_.rewind(at);
        return lex_.fail(error, "unsupported resource statement '" + word + "'");
      }
    }
    return true;
  }

 private:
  // The caller has already consumed the id, so reading continues at the statement keyword.
  bool parseNamedResource(unsigned long id, const detail::ScriptSymbols& symbols,
                          ResourceScript& out, std::string& error) {
    std::string word;
    lex_.skipBlanks();
    size_t at = lex_.position();
    if (!lex_.readWord(word) || (word != "DIALOG" && word != "DIALOGEX")) {
      lex_.rewind(at);
      return lex_.fail(error, "unsupported resource statement '" + word + "'");
    }
    // Checked while the id is still an unsigned long, before it is narrowed to UINT.
    if (id > 0xFFFF) return lex_.fail(error, "resource id out of range");
    DialogTemplate dialog;
    dialog.id = static_cast<UINT>(id);
    if (!detail::parseDialog(lex_, symbols, word == "DIALOGEX", dialog, error)) return false;
    // emplace does not overwrite, so a repeated id within one script is an error. The message uses
    // id because dialog may have been moved from.
    if (!out.dialogs.emplace(dialog.id, std::move(dialog)).second)
      return lex_.fail(error, "dialog " + std::to_string(id) + " given twice");
    return true;
  }

  // Braces and BEGIN/END are interchangeable, and either closing form ends the table.
  bool parseStringTable(ResourceScript& out, std::string& error) {
    std::string word;
    // Memory attributes of old scripts (DISCARDABLE, ...) may come before BEGIN.
    for (;;) {
      // take skips blanks even when it finds no brace, which readWord relies on because it skips
      // none itself.
      if (lex_.take('{')) break;
      if (!lex_.readWord(word)) return lex_.fail(error, "expected BEGIN");
      if (word == "BEGIN") break;
    }
    for (;;) {
      if (lex_.take('}')) return true;
      size_t at = lex_.position();
      if (lex_.readWord(word)) {
        if (word == "END") return true;
        lex_.rewind(at);
        return lex_.fail(error, "expected a string id or END");
      }
      unsigned long id = 0;
      if (!lex_.readNumber(id)) return lex_.fail(error, "expected a string id or END");
      if (id > 0xFFFF) return lex_.fail(error, "string id out of range");
      // The comma is optional: 5 "a" and 5, "a" give the same entry.
      lex_.take(',');
      // readString expects the quote at the current position, so blanks after a comma must be
      // passed first.
      lex_.skipBlanks();
      std::string value;
      if (!lex_.readString(value, error)) return false;
      if (!out.strings.emplace(static_cast<UINT>(id), std::move(value)).second)
        return lex_.fail(error, "string id " + std::to_string(id) + " given twice");
    }
  }

  std::string_view text_;
  detail::ScriptLexer lex_;
};

}  // namespace

// out is assigned only on success; a failed parse leaves the caller's earlier contents as they
// were.
bool parseResourceScript(std::string_view text, ResourceScript& out, std::string& error) {
  ResourceScript parsed;
  if (!ScriptParser(text).parse(parsed, error)) return false;
  out = std::move(parsed);
  return true;
}

bool registerResourceScript(const void* anchor, const char* scriptName, const unsigned char* data,
                            size_t size) {
  ResourceScript script;
  std::string error;
  if (!parseResourceScript(std::string_view(reinterpret_cast<const char*>(data), size), script,
                           error)) {
    std::fprintf(stderr, "qvwin: resources %s: %s\n", scriptName ? scriptName : "?", error.c_str());
    return false;
  }
  std::lock_guard lock(detail::moduleLock());
  HINSTANCE module = detail::moduleForAddress(anchor);
  // Here an existing id is replaced, unlike within one script: the script registered last wins,
  // and other ids stay.
  for (auto& [id, text] : script.strings) module->strings[id] = std::move(text);
  for (auto& [id, dialog] : script.dialogs) module->dialogs[id] = std::move(dialog);
  return true;
}

void registerString(HINSTANCE module, UINT id, std::string_view utf8) {
  std::lock_guard lock(detail::moduleLock());
  // A handle without a live record is ignored silently.
  if (HINSTANCE m = detail::findModule(module)) m->strings[id] = std::string(utf8);
}

bool loadResourceString(HINSTANCE module, UINT id, std::string& ansiOut) {
  std::lock_guard lock(detail::moduleLock());
  HINSTANCE m = detail::findModule(module);
  if (!m) return false;
  auto it = m->strings.find(id);
  if (it == m->strings.end()) return false;
  // ansiOut is written only when the text is found.
  ansiOut = utf8ToAnsi(it->second);
  return true;
}

}  // namespace qvwin

int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int bufferSize) {
  if (!buffer || bufferSize <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string text;
  if (!qvwin::loadResourceString(module, id, text)) {
    // Leaves a valid empty string for callers that do not check the result.
    buffer[0] = '\0';
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // One byte is reserved for the NUL: "Hello" with a bufferSize of 5 copies 4 bytes, stores "Hell"
  // and returns 4.
  size_t n = std::min(text.size(), static_cast<size_t>(bufferSize - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}
