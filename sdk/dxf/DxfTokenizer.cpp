#include "sdk/dxf/DxfTokenizer.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace dxf {

namespace {

std::string_view trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// Exact for decimal numbers without exponent whose digits make an integer below 2^53, which is
// how most files write their reals: the digits and the power of ten are both exact doubles, so
// one division rounds correctly. Anything else goes to from_chars.
bool parseSimpleDecimal(std::string_view s, double& out) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (s.empty() || s.size() > 24) return false;
  const char* p = s.data();
  const char* end = p + s.size();
  bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  std::uint64_t m = 0;
  int significant = 0;
  while (p < end && *p == '0') ++p;  // leading zeros count for nothing
  while (p < end && static_cast<unsigned>(*p - '0') < 10) {
    m = m * 10 + static_cast<unsigned>(*p++ - '0');
    ++significant;
  }
  int fraction = 0;
  if (p < end && *p == '.') {
    ++p;
    if (m == 0)
      while (p < end && *p == '0') {
        ++p;
        ++fraction;
      }
    while (p < end && static_cast<unsigned>(*p - '0') < 10) {
      m = m * 10 + static_cast<unsigned>(*p++ - '0');
      ++fraction;
      ++significant;
    }
  }
  // At most 19 digits fit the integer; the division is exact only below 2^53 and 10^22.
  if (p != end || significant > 19 || fraction > 22 || m > (std::uint64_t{1} << 53)) return false;
  if (p == s.data() + (negative || s[0] == '+')) return false;  // no digits at all
  double v = static_cast<double>(m) / kPow10[fraction];
  out = negative ? -v : v;
  return true;
}

bool parseDouble(std::string_view s, double& out) {
  s = trim(s);
  if (parseSimpleDecimal(s, out)) return true;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc() || p != s.data() + s.size()) {
    // Some writers use a comma as the decimal mark; accept it when it is the only one.
    std::string copy(s);
    auto comma = copy.find(',');
    if (comma == std::string::npos || copy.find(',', comma + 1) != std::string::npos) return false;
    copy[comma] = '.';
    auto [p2, ec2] = std::from_chars(copy.data(), copy.data() + copy.size(), out);
    if (ec2 != std::errc() || p2 != copy.data() + copy.size()) return false;
  }
  return std::isfinite(out);
}

bool parseInteger(std::string_view s, std::int64_t& out) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec == std::errc() && p == s.data() + s.size()) return true;
  // Integers written as reals ("1.0") or out of range: take the real's whole part, clamped.
  double d;
  if (!parseDouble(s, d)) return false;
  if (d > 9.2e18) d = 9.2e18;
  if (d < -9.2e18) d = -9.2e18;
  out = static_cast<std::int64_t>(d);
  return true;
}

// The value kinds of all group codes, looked up rather than worked out per group.
struct KindTable {
  ValueKind kinds[1077];
  constexpr KindTable() : kinds() {
    for (int c = -5; c <= 1071; ++c) kinds[c + 5] = valueKind(c);
  }
};
constexpr KindTable kKinds;

inline ValueKind kindOf(int code) { return kKinds.kinds[code + 5]; }

}  // namespace

Tokenizer::Tokenizer(const char* data, std::size_t size) : data_(data), size_(size) {
  if (size_ >= kBinarySentinel.size() &&
      std::memcmp(data_, kBinarySentinel.data(), kBinarySentinel.size()) == 0) {
    binary_ = true;
    pos_ = kBinarySentinel.size();
    // The first group is 0/SECTION: a single zero byte before the text means one-byte codes.
    shortCodes_ = pos_ + 1 < size_ && data_[pos_] == 0 && data_[pos_ + 1] != 0;
  } else if (size_ >= 3 && std::memcmp(data_, "\xEF\xBB\xBF", 3) == 0) {
    pos_ = 3;  // UTF-8 byte order mark
  }
}

std::string Tokenizer::describePosition(std::size_t where) const {
  return (binary_ ? "offset " : "line ") + std::to_string(where);
}

std::string Tokenizer::describeCurrent() const {
  return describePosition(currentWhere());
}

void Tokenizer::fail(const std::string& what, std::size_t where) const {
  throw SyntaxError(describePosition(where) + ": " + what, where, binary_);
}

void Tokenizer::badNumber(const Group& g, std::string_view text) {
  std::string shown(trim(text).substr(0, 40));
  std::string what = "number expected for group code " + std::to_string(g.code) + ", found \"" + shown + "\"";
  std::size_t where = binary_ ? g.where : g.where + 1;
  if (!lenient_) fail(what, where);
  ++badValues_;
  if (onBadValue_) onBadValue_(describePosition(where) + ": " + what);
}

namespace {

// Offset of the first line feed among the first 32 bytes at p (of `left`), eight at a time;
// `left` when there is none there.
std::size_t findLineFeedNear(const char* p, std::size_t left) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    std::size_t i = 0;
    for (; i + 8 <= left && i < 32; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      const std::uint64_t x = w ^ (kOnes * '\n');
      // The lowest byte marked is the first zero byte of x, the first line feed of w.
      const std::uint64_t zero = (x - kOnes) & ~x & kHigh;
      if (zero) return i + static_cast<std::size_t>(std::countr_zero(zero) >> 3);
    }
    if (i >= 32) return left;
    for (; i < left; ++i)
      if (p[i] == '\n') return i;
    return left;
  } else {
    const std::size_t quick = left < 32 ? left : 32;
    for (std::size_t i = 0; i < quick; ++i)
      if (p[i] == '\n') return i;
    return left;
  }
}

}  // namespace

std::string_view Tokenizer::readLine() {
  const char* start = data_ + pos_;
  // Most value lines are short: look at the first bytes directly before calling memchr.
  const std::size_t left = size_ - pos_;
  if (const std::size_t i = findLineFeedNear(start, left); i < left) {
    pos_ += i + 1;
    ++line_;
    std::size_t len = i;
    if (len && start[len - 1] == '\r') --len;
    return {start, len};
  }
  const void* nl = std::memchr(start, '\n', left);
  std::size_t len = nl ? static_cast<const char*>(nl) - start : size_ - pos_;
  pos_ += len + (nl ? 1 : 0);
  ++line_;
  if (len && start[len - 1] == '\r') --len;
  return {start, len};
}

bool Tokenizer::next(Group& g) {
  if (hasPushed_) {
    g = pushed_;
    hasPushed_ = false;
    return true;
  }
  return binary_ ? nextBinary(g) : nextAscii(g);
}

bool Tokenizer::nextAscii(Group& g) {
  int code = 0;
  // The usual code line: spaces, digits, an optional CR, LF.
  {
    const char* p = data_ + pos_;
    const char* end = data_ + size_;
    const char* start = p;
    while (p < end && *p == ' ') ++p;
    const char* digits = p;
    while (p < end && *p >= '0' && *p <= '9' && p - digits < 5) code = code * 10 + (*p++ - '0');
    if (p > digits && p < end && (*p == '\n' || (*p == '\r' && p + 1 < end && p[1] == '\n')) && code <= 1071) {
      g.where = ++line_;
      g.offset = static_cast<std::size_t>(start - data_);
      pos_ = static_cast<std::size_t>(p - data_) + (*p == '\r' ? 2 : 1);
      goto haveCode;
    }
    code = 0;
  }
  {
    // Anything else: blank lines between groups (some writers end the file with them), signs,
    // tabs, and what is no group code at all.
    std::string_view codeLine, c;
    do {
      if (pos_ >= size_) return false;
      codeLine = readLine();
      c = trim(codeLine);
    } while (c.empty() && pos_ < size_);
    if (c.empty() || c == "\x1a") return false;  // old DOS files end with a SUB character
    g.where = line_;
    g.offset = static_cast<std::size_t>(codeLine.data() - data_);
    auto [p, ec] = std::from_chars(c.data(), c.data() + c.size(), code);
    if (ec != std::errc() || p != c.data() + c.size() || code < -5 || code > 1071) {
      fail("group code expected, found \"" + std::string(c.substr(0, 40)) + "\"", line_);
    }
  }
haveCode:
  if (pos_ >= size_) fail("value of group code " + std::to_string(code) + " missing", line_);
  std::string_view value = readLine();
  g.code = code;
  g.kind = kindOf(code);
  g.rawBinary = false;
  g.text = {};
  g.p.x = 0.0;
  g.i = 0;
  switch (g.kind) {
    case ValueKind::String:
    case ValueKind::Binary:
      g.text = value;
      break;
    case ValueKind::Double:
      if (!parseDouble(value, g.p.x)) {
        g.p.x = 0.0;
        badNumber(g, value);
      }
      break;
    default:
      if (!parseInteger(value, g.i)) {
        g.i = 0;
        badNumber(g, value);
      }
      if (g.kind == ValueKind::Bool) g.i = g.i != 0;
      break;
  }
  return true;
}

bool Tokenizer::nextBinary(Group& g) {
  if (pos_ >= size_) return false;
  g.where = pos_;
  g.offset = pos_;
  auto need = [&](std::size_t n, const char* what) {
    if (size_ - pos_ < n) fail(std::string("file ends inside ") + what, g.where);
  };
  int code;
  if (shortCodes_) {
    std::uint8_t b = static_cast<std::uint8_t>(data_[pos_++]);
    if (b == 255) {
      need(2, "a group code");
      code = static_cast<std::int16_t>(static_cast<std::uint8_t>(data_[pos_]) |
                                       (static_cast<std::uint8_t>(data_[pos_ + 1]) << 8));
      pos_ += 2;
    } else {
      code = b;
    }
  } else {
    need(2, "a group code");
    code = static_cast<std::int16_t>(static_cast<std::uint8_t>(data_[pos_]) |
                                     (static_cast<std::uint8_t>(data_[pos_ + 1]) << 8));
    pos_ += 2;
  }
  if (code < -5 || code > 1071) fail("invalid group code " + std::to_string(code), g.where);
  g.code = code;
  g.kind = kindOf(code);
  g.rawBinary = false;
  g.text = {};
  g.p.x = 0.0;
  g.i = 0;
  auto readLE = [&](std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
      v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(data_[pos_ + i])) << (8 * i);
    pos_ += n;
    return v;
  };
  switch (g.kind) {
    case ValueKind::String: {
      const void* nul = std::memchr(data_ + pos_, 0, size_ - pos_);
      if (!nul) fail("file ends inside the text of group code " + std::to_string(code), g.where);
      std::size_t len = static_cast<const char*>(nul) - (data_ + pos_);
      g.text = {data_ + pos_, len};
      pos_ += len + 1;
      break;
    }
    case ValueKind::Binary: {
      need(1, "a binary chunk");
      std::size_t len = static_cast<std::uint8_t>(data_[pos_++]);
      need(len, "a binary chunk");
      g.text = {data_ + pos_, len};
      g.rawBinary = true;
      pos_ += len;
      break;
    }
    case ValueKind::Double: {
      need(8, "a real value");
      std::uint64_t bits = readLE(8);
      std::memcpy(&g.p.x, &bits, 8);
      if (!std::isfinite(g.real())) {
        g.p.x = 0.0;
        badNumber(g, "non-finite real");
      }
      break;
    }
    case ValueKind::Int16:
      need(2, "a 16-bit integer");
      g.i = static_cast<std::int16_t>(readLE(2));
      break;
    case ValueKind::Int32:
      need(4, "a 32-bit integer");
      g.i = static_cast<std::int32_t>(readLE(4));
      break;
    case ValueKind::Int64:
      need(8, "a 64-bit integer");
      g.i = static_cast<std::int64_t>(readLE(8));
      break;
    case ValueKind::Bool:
      need(1, "a flag");
      g.i = data_[pos_++] != 0;
      break;
    default:  // kinds of the other file format: not in these groups
      break;
  }
  return true;
}

}  // namespace dxf
