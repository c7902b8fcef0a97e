#include "win/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "win/CodePage.h"
#include "win/ModuleTable.h"

namespace qvwin {
namespace {

bool validUtf8(std::string_view text, size_t& badOffset) {
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t len = c < 0x80           ? 1
                 : (c >> 5) == 0x6  ? 2
                 : (c >> 4) == 0xE  ? 3
                 : (c >> 3) == 0x1E ? 4
                                    : 0;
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

class ScriptParser {
 public:
  explicit ScriptParser(std::string_view text) : text_(text) {}

  bool parse(ResourceScript& out, std::string& error) {
    size_t bad = 0;
    if (!validUtf8(text_, bad)) {
      pos_ = bad;
      return fail(error, "text is not UTF-8");
    }
    std::string word;
    while (skipBlanks(), pos_ < text_.size()) {
      if (!readWord(word)) return fail(error, "expected a resource statement");
      if (word != "STRINGTABLE")
        return fail(error, "unsupported resource statement '" + word + "'");
      if (!parseStringTable(out, error)) return false;
    }
    return true;
  }

 private:
  bool parseStringTable(ResourceScript& out, std::string& error) {
    std::string word;
    // Memory attributes of old scripts (DISCARDABLE, ...) may come before BEGIN.
    for (;;) {
      skipBlanks();
      if (peek() == '{') {
        ++pos_;
        break;
      }
      if (!readWord(word)) return fail(error, "expected BEGIN");
      if (word == "BEGIN") break;
    }
    for (;;) {
      skipBlanks();
      if (peek() == '}') {
        ++pos_;
        return true;
      }
      size_t at = pos_;
      if (readWord(word)) {
        if (word == "END") return true;
        pos_ = at;
        return fail(error, "expected a string id or END");
      }
      unsigned long id = 0;
      if (!readNumber(id)) return fail(error, "expected a string id or END");
      if (id > 0xFFFF) return fail(error, "string id out of range");
      skipBlanks();
      if (peek() == ',') ++pos_;
      skipBlanks();
      std::string value;
      if (!readString(value, error)) return false;
      if (!out.strings.emplace(static_cast<UINT>(id), std::move(value)).second)
        return fail(error, "string id " + std::to_string(id) + " given twice");
    }
  }

  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  void skipBlanks() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++pos_;
      } else if (text_.substr(pos_, 2) == "//") {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (text_.substr(pos_, 2) == "/*") {
        size_t end = text_.find("*/", pos_ + 2);
        pos_ = end == std::string_view::npos ? text_.size() : end + 2;
      } else {
        return;
      }
    }
  }

  bool readWord(std::string& word) {
    word.clear();
    while (pos_ < text_.size() &&
           (std::isalpha(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
      word += text_[pos_++];
    return !word.empty();
  }

  bool readNumber(unsigned long& value) {
    size_t start = pos_;
    int base = 10;
    if (text_.substr(pos_, 2) == "0x" || text_.substr(pos_, 2) == "0X") {
      base = 16;
      pos_ += 2;
    }
    size_t digits = pos_;
    value = 0;
    while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
      char c = text_[pos_];
      unsigned d =
          std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
      if (d >= static_cast<unsigned>(base)) break;
      value = value * base + d;
      if (value > 0xFFFFFFFFul) return false;
      ++pos_;
    }
    if (pos_ == digits) {
      pos_ = start;
      return false;
    }
    return true;
  }

  bool readString(std::string& value, std::string& error) {
    if (peek() != '"') return fail(error, "expected a quoted text");
    ++pos_;
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\n') return fail(error, "text not closed");
      char c = text_[pos_++];
      if (c == '"') {
        if (peek() != '"') return true;
        value += '"';  // "" stands for one quote
        ++pos_;
      } else if (c == '\\') {
        char e = peek();
        ++pos_;
        switch (e) {
          case 'n':
            value += '\n';
            break;
          case 't':
            value += '\t';
            break;
          case 'r':
            value += '\r';
            break;
          case '\\':
            value += '\\';
            break;
          case '"':
            value += '"';
            break;
          default:
            --pos_;
            return fail(error, "unknown escape in text");
        }
      } else {
        value += c;
      }
    }
  }

  bool fail(std::string& error, const std::string& why) const {
    size_t line = 1;
    for (size_t i = 0; i < pos_ && i < text_.size(); ++i)
      if (text_[i] == '\n') ++line;
    error = "line " + std::to_string(line) + ": " + why;
    return false;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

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
  for (auto& [id, text] : script.strings) module->strings[id] = std::move(text);
  return true;
}

void registerString(HINSTANCE module, UINT id, std::string_view utf8) {
  std::lock_guard lock(detail::moduleLock());
  if (HINSTANCE m = detail::findModule(module)) m->strings[id] = std::string(utf8);
}

bool loadResourceString(HINSTANCE module, UINT id, std::string& ansiOut) {
  std::lock_guard lock(detail::moduleLock());
  HINSTANCE m = detail::findModule(module);
  if (!m) return false;
  auto it = m->strings.find(id);
  if (it == m->strings.end()) return false;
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
    buffer[0] = '\0';
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  size_t n = std::min(text.size(), static_cast<size_t>(bufferSize - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}
