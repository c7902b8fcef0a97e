// Internal to qvwin: the tokens of a resource script (blanks and comments, words,
// numbers, quoted texts) and its error messages, which name the line.
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <string_view>

#include "win/DialogTemplate.h"

namespace qvwin::detail {

class ScriptLexer {
 public:
  explicit ScriptLexer(std::string_view text) : text_(text) {}

  bool atEnd() { return skipBlanks(), pos_ >= text_.size(); }
  size_t position() const { return pos_; }
  void rewind(size_t at) { pos_ = at; }
  // Skips blanks, then takes `c` when it comes next.
  bool take(char c) {
    skipBlanks();
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  // Skips blanks, then takes the rest of the line (a preprocessor line).
  std::string restOfLine() {
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string line(text_.substr(pos_, end - pos_));
    pos_ = end;
    return line;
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
           (std::isalpha(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' ||
            (!word.empty() && std::isdigit(static_cast<unsigned char>(text_[pos_])))))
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

// Names of ids: the standard ones and those of "#define" lines.
using ScriptSymbols = std::map<std::string, unsigned long>;
ScriptSymbols standardSymbols();
// A line starting with '#': "#define NAME number" adds a name; "#include" and "#pragma"
// lines are passed over; anything else is an error.
bool parsePreprocessorLine(ScriptLexer& lex, ScriptSymbols& symbols, std::string& error);
// The operands of a LANGUAGE statement (two names or numbers), which change nothing here.
bool skipLanguage(ScriptLexer& lex, std::string& error);
// The rest of a DIALOG or DIALOGEX statement, after its keyword.
bool parseDialog(ScriptLexer& lex, const ScriptSymbols& symbols, bool extended,
                 DialogTemplate& dialog, std::string& error);

}  // namespace qvwin::detail
