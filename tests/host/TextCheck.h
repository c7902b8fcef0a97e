// Small well-formedness checks for the host program's JSON and SVG output.
#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace textcheck {

// A strict JSON parser that only says whether the text is one valid JSON value.
class JsonCheck {
public:
  explicit JsonCheck(const std::string& s) : s_(s) {}
  bool valid() {
    ws();
    if (!value()) return false;
    ws();
    // The comparison with the size rejects leftovers: for "1 2", value() takes the 1, ws() moves
    // to index 2, and the size is 3, so the text is not one value.
    return i_ == s_.size();
  }

private:
  // Each parser called from here starts with i_ on its first character and, on success, leaves i_
  // just past its last one. Nesting is by recursion, since object() and array() call back into
  // value() for their members.
  bool value() {
    ws();
    if (i_ >= s_.size()) return false;
    char c = s_[i_];
    if (c == '{') return object();
    if (c == '[') return array();
    if (c == '"') return string();
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return number();
    // A failed word() leaves i_ where it was, which is what lets the three literals be tried in
    // turn.
    return word("true") || word("false") || word("null");
  }
  bool object() {
    ++i_;
    ws();
    if (peek('}')) return ++i_, true;
    for (;;) {
      ws();
      if (!string()) return false;
      ws();
      if (!peek(':')) return false;
      ++i_;
      if (!value()) return false;
      ws();
      if (peek('}')) return ++i_, true;
      // The closing brace is accepted straight after the opening one or after a value, so {"a":1,}
      // fails: after the comma string() meets the brace instead of a quote.
      if (!peek(',')) return false;
      ++i_;
    }
  }
  bool array() {
    ++i_;
    ws();
    if (peek(']')) return ++i_, true;
    for (;;) {
      if (!value()) return false;
      ws();
      if (peek(']')) return ++i_, true;
      if (!peek(',')) return false;
      ++i_;
    }
  }
  bool string() {
    if (!peek('"')) return false;
    for (++i_; i_ < s_.size(); ++i_) {
      unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') return ++i_, true;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (++i_ >= s_.size()) return false;
        char e = s_[i_];
        if (e == 'u') {
          // The loop stops on the fourth hex digit, not past it, because the outer loop's own
          // increment takes the last step.
          for (int k = 0; k < 4; ++k)
            if (++i_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_]))) return false;
        } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos) {
          return false;
        }
      }
    }
    return false;
  }
  bool number() {
    size_t start = i_;
    if (peek('-')) ++i_;
    if (!digits()) return false;
    if (peek('.')) {
      ++i_;
      if (!digits()) return false;
    }
    if (peek('e') || peek('E')) {
      ++i_;
      if (peek('+') || peek('-')) ++i_;
      if (!digits()) return false;
    }
    return i_ > start;
  }
  bool digits() {
    size_t start = i_;
    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
    return i_ > start;
  }
  bool word(const char* w) {
    std::string t(w);
    // compare() clips at the end of the text, so a cut-off "tru" is merely unequal. It would throw
    // if i_ were beyond the end, which value() rules out first.
    if (s_.compare(i_, t.size(), t) != 0) return false;
    i_ += t.size();
    return true;
  }
  bool peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
  void ws() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  const std::string& s_;
  size_t i_ = 0;
};

inline bool json_valid(const std::string& s) { return JsonCheck(s).valid(); }

// Tags balance, attributes are quoted, and there is one root element.
inline bool xml_well_formed(const std::string& s) {
  // Names of the elements still open, innermost last; a closing tag has to match the last one
  // exactly.
  std::vector<std::string> open;
  int roots = 0;
  size_t i = 0;
  while ((i = s.find('<', i)) != std::string::npos) {
    size_t end = s.find('>', i);
    if (end == std::string::npos) return false;
    std::string tag = s.substr(i + 1, end - i - 1);
    i = end + 1;
    if (tag.empty()) return false;
    if (tag[0] == '?' || tag[0] == '!') continue;
    size_t quotes = 0;
    for (char c : tag) quotes += c == '"';
    if (quotes % 2) return false;
    if (tag[0] == '/') {
      if (open.empty() || open.back() != tag.substr(1)) return false;
      open.pop_back();
      continue;
    }
    std::string name = tag.substr(0, tag.find_first_of(" \t\n/"));
    // An element opened while nothing else is open is a root. "<a/><b/>" therefore counts two and
    // fails, and text without elements counts none and fails too.
    if (open.empty()) ++roots;
    // A self-closing tag still counts as a root above but is not pushed, as no closing tag will
    // come to pop it.
    if (tag.back() != '/') open.push_back(name);
  }
  return open.empty() && roots == 1;
}

} // namespace textcheck
