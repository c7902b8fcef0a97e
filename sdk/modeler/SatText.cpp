// SAT text: reading into records of tokens, and writing them back.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sdk/modeler/SatFile.h"

namespace sat {

namespace {

// One cursor runs once over the text: the header comes first, then each word becomes a token by
// its form, and tokens gather until "#" closes the record. Numbers keep the spelling they were
// read with, so the writer puts them back unchanged. Conversion to version 700 works on a copy of
// the records, renumbering pointers when the first record goes, and its result still has to pass
// through the writer to become text.
constexpr std::size_t kMaxRecords = 10'000'000;

bool fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

bool isSpace(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

class TextCursor {
 public:
  explicit TextCursor(std::string_view t) : t_(t) {}
  void skipSpace() {
    while (at_ < t_.size() && isSpace(t_[at_])) ++at_;
  }
  bool done() {
    skipSpace();
    return at_ >= t_.size();
  }
  // The view points into the input and is empty at the end of the text, which parseInteger and
  // parseReal refuse, so a header cut short fails.
  std::string_view word() {
    skipSpace();
    std::size_t from = at_;
    while (at_ < t_.size() && !isSpace(t_[at_])) ++at_;
    return t_.substr(from, at_ - from);
  }
  // n characters after the single space that follows the length.
  bool chars(std::size_t n, std::string& out) {
    if (at_ < t_.size() && t_[at_] == ' ') ++at_;
    // Compared with what is left rather than as at_ + n, which could wrap around for a huge
    // length.
    if (n > t_.size() - at_) return false;
    out.assign(t_.substr(at_, n));
    at_ += n;
    return true;
  }
  void skipLine() {
    while (at_ < t_.size() && t_[at_] != '\n') ++at_;
  }

 private:
  std::string_view t_;
  std::size_t at_ = 0;
};

bool parseInteger(std::string_view w, std::int64_t& v) {
  // A longer word is no integer here. In a record, a 20-digit number goes on to parseReal and
  // becomes a Real that keeps its spelling.
  if (w.empty() || w.size() > 19) return false;
  std::size_t i = (w[0] == '-' || w[0] == '+') ? 1 : 0;
  if (i == w.size()) return false;
  for (std::size_t k = i; k < w.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(w[k]))) return false;
  v = std::strtoll(std::string(w).c_str(), nullptr, 10);
  return true;
}

bool parseReal(std::string_view w, double& v) {
  if (w.empty() || w.size() > 64) return false;
  char c = w[0];
  // Keeps words such as "inf" and "nan", which strtod would accept, as plain words; "-inf" passes
  // here and is stopped by isfinite below.
  if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.'))
    return false;
  std::string s(w);
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  // The whole word must be consumed: "1.5x" is not a real.
  return end == s.c_str() + s.size() && std::isfinite(v);
}

bool isEndMarker(std::string_view w) {
  return w.rfind("End-of-ACIS-data", 0) == 0 || w.rfind("End-of-ASM-data", 0) == 0 ||
         w.rfind("Begin-of-ACIS-History-Data", 0) == 0 ||
         w.rfind("Begin-of-ASM-History-Data", 0) == 0;
}

bool readHeaderString(TextCursor& c, std::string& out) {
  std::int64_t n = 0;
  if (!parseInteger(c.word(), n) || n < 0) return false;
  return c.chars(static_cast<std::size_t>(n), out);
}

// 17 significant digits bring the same double back when read. A value that is not finite becomes
// 0, since parseReal would refuse its spelling.
std::string formatReal(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// False for texts the reader would take for something else: "#" would end the record, and "$4"
// would become a pointer.
bool readsAsOneWord(std::string_view text) {
  if (text.empty() || text == "#" || text == "{" || text == "}" || text[0] == '$' || text[0] == '@')
    return false;
  return std::none_of(text.begin(), text.end(), isSpace);
}

// A number's kept spelling wins over its value, so code that changes integer or real must also
// clear text, or the old number is written.
std::string spell(const Token& t, int version) {
  switch (t.kind) {
    case Token::Kind::Integer:
      return t.text.empty() ? std::to_string(t.integer) : t.text;
    case Token::Kind::Real:
      return t.text.empty() ? formatReal(t.real) : t.text;
    case Token::Kind::Pointer:
      return "$" + std::to_string(t.integer);
    case Token::Kind::String:
      // Before version 700 a string is its length and one word; a text that would not read
      // back as that word keeps the marked form, which readers of every version take.
      return (version >= 700 || !readsAsOneWord(t.text) ? "@" : "") + std::to_string(t.text.size()) + " " +
             t.text;
    case Token::Kind::Open:
      return "{";
    case Token::Kind::Close:
      return "}";
    case Token::Kind::Word:
      break;
  }
  return t.text;
}

}  // namespace

bool typeIs(const Record& r, std::string_view type) {
  return r.type.size() == type.size() &&
         std::equal(type.begin(), type.end(), r.type.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

bool parseSatText(std::string_view text, File& out, std::string* error) {
  out = File{};
  TextCursor c(text);
  std::int64_t head[4] = {};
  for (std::int64_t& v : head)
    if (!parseInteger(c.word(), v)) return fail(error, "SAT header: four integers expected");
  if (head[0] < 1 || head[0] > 1'000'000) return fail(error, "SAT header: version out of range");
  out.header.version = static_cast<int>(head[0]);
  // The count is only stored; reading goes by the records themselves. Clamping keeps the value
  // within int.
  out.header.recordCount = static_cast<int>(std::clamp<std::int64_t>(head[1], 0, 1 << 30));
  out.header.topLevel = static_cast<int>(std::clamp<std::int64_t>(head[2], 0, 1 << 30));
  out.header.flags = static_cast<int>(head[3] & 0x7FFFFFFF);
  // Drops whatever else stands on the first line, so the product strings are read from the next
  // one.
  c.skipLine();
  if (out.header.version >= 200) {
    if (!readHeaderString(c, out.header.product) ||
        !readHeaderString(c, out.header.modelerVersion) || !readHeaderString(c, out.header.date))
      return fail(error, "SAT header: product line damaged");
    double* units[3] = {&out.header.mmPerUnit, &out.header.resabs, &out.header.resnor};
    for (double* u : units)
      if (!parseReal(c.word(), *u)) return fail(error, "SAT header: units line damaged");
  }
  Record rec;
  bool inRecord = false;
  while (!c.done()) {
    std::string_view w = c.word();
    if (!inRecord) {
      // Tested only where a record would start, so the same word inside a record stays a token. A
      // history section ends the reading too.
      if (isEndMarker(w)) return true;
      if (out.records.size() >= kMaxRecords) return fail(error, "SAT: too many records");
      rec = Record{std::string(w), {}};
      inRecord = true;
      continue;
    }
    Token t;
    std::int64_t iv = 0;
    double rv = 0;
    if (w == "#") {
      out.records.push_back(std::move(rec));
      inRecord = false;
      continue;
    }
    if (w == "{") {
      t.kind = Token::Kind::Open;
    } else if (w == "}") {
      t.kind = Token::Kind::Close;
    } else if (w.size() > 1 && w[0] == '$' && parseInteger(w.substr(1), iv)) {
      // Taken by count, so the string may hold spaces or "#": "@7 a # b c" is one token of seven
      // characters.
      t = Token::pointer(iv);
    } else if (w.size() > 1 && w[0] == '@' && parseInteger(w.substr(1), iv)) {
      if (iv < 0 || !c.chars(static_cast<std::size_t>(iv), t.text))
        return fail(error, "SAT record " + std::to_string(out.records.size()) +
                               ": string runs past the end");
      t.kind = Token::Kind::String;
    } else if (parseInteger(w, iv)) {
      t = Token::integerOf(iv);
      t.text = std::string(w);
    } else if (parseReal(w, rv)) {
      t = Token::realOf(rv);
      t.text = std::string(w);
    } else {
      t = Token::word(std::string(w));
    }
    if (rec.tokens.size() >= 1'000'000) return fail(error, "SAT: record too long");
    rec.tokens.push_back(std::move(t));
  }
  // The text may stop between records but not inside one.
  if (inRecord) return fail(error, "SAT: the last record has no end");
  return true;
}

std::string writeSatText(const File& file) {
  const Header& h = file.header;
  std::string s;
  // Writes the actual number of records, not header.recordCount, which may be stale after edits.
  s += std::to_string(h.version) + " " + std::to_string(file.records.size()) + " " +
       std::to_string(h.topLevel) + " " + std::to_string(h.flags) + " \n";
  if (h.version >= 200) {
    for (const std::string* p : {&h.product, &h.modelerVersion, &h.date})
      s += std::to_string(p->size()) + " " + *p + " ";
    s += "\n" + formatReal(h.mmPerUnit) + " " + formatReal(h.resabs) + " " + formatReal(h.resnor) +
         " \n";
  }
  for (const Record& r : file.records) {
    std::size_t lineStart = s.size();
    s += r.type;
    for (const Token& t : r.tokens) {
      // Long records (spline data) go on over several lines.
      if (s.size() - lineStart > 200) {
        s += "\n";
        lineStart = s.size();
      }
      s += " ";
      s += spell(t, h.version);
    }
    s += " #\n";
  }
  s += h.version >= 21800 ? "End-of-ASM-data \n" : "End-of-ACIS-data \n";
  return s;
}

bool parseModelerData(std::string_view data, File& out, std::string* error) {
  return isSab(data) ? parseSab(data, out, error) : parseSatText(data, out, error);
}

File toVersion700(const File& file) {
  if (file.header.version <= 700) return file;
  File f = file;
  const int version = f.header.version;
  bool dropHeader = !f.records.empty() && typeIs(f.records[0], "asmheader");
  if (dropHeader) {
    f.records.erase(f.records.begin());
    // Every later record moves down by one, so $5 becomes $4. A pointer to the removed record
    // becomes $-1, and negative ones stay as they are.
    for (Record& r : f.records)
      for (Token& t : r.tokens)
        if (t.kind == Token::Kind::Pointer && t.integer >= 0)
          t.integer = t.integer == 0 ? -1 : t.integer - 1;
  }
  // Prefix from 700 on: attribute pointer, id, extra pointer.
  for (Record& r : f.records) {
    // Index 4 is the second field after the three prefix tokens. The Integer test leaves a vertex
    // without the added number untouched.
    if (version >= 21200 && typeIs(r, "vertex") && r.tokens.size() >= 6 &&
        r.tokens[4].kind == Token::Kind::Integer)
      r.tokens.erase(r.tokens.begin() + 4);
    if (version >= 21800 && typeIs(r, "coedge") && r.tokens.size() >= 11 &&
        r.tokens[9].kind == Token::Kind::Integer)
      r.tokens.erase(r.tokens.begin() + 9);
  }
  f.header.version = 700;
  f.header.flags = 0;
  // Counted after the header record is gone.
  f.header.topLevel = static_cast<int>(std::count_if(
      f.records.begin(), f.records.end(), [](const Record& r) { return typeIs(r, "body"); }));
  return f;
}

}  // namespace sat
