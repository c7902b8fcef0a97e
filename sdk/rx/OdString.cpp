/*
 * Implements conversion, comparison, searching and editing over a single std::u16string. Other
 * encodings are converted by the constructors on the way in and by toUtf8, toWide and toCodePage
 * on the way out, so everything between works on plain code units. Public indexes are int, with -1
 * for not found, and are clamped or range-checked before the cast to size_t, because a negative
 * value would turn into a huge one. Case mapping goes unit by unit and therefore never changes a
 * string's length.
 */
#include "sdk/rx/OdString.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

const OdString OdString::kEmpty;

namespace {

// With a 4-byte wchar_t, a code point above 0xFFFF has to become two units. For 0x1F600 the
// remainder is 0xF600, whose top bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
std::u16string fromWide(const wchar_t* text, std::size_t n) {
  std::u16string out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    char32_t cp = static_cast<char32_t>(text[i]);
    // A 2-byte wchar_t is taken as UTF-16 already, so surrogate pairs pass through unit by unit.
    if constexpr (sizeof(wchar_t) == 2) {
      out += static_cast<char16_t>(cp);
    } else if (cp >= 0x10000 && cp <= 0x10FFFF) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      // Values beyond the Unicode range become the replacement character; a lone surrogate is kept
      // as it is.
      out += static_cast<char16_t>(cp > 0x10FFFF ? 0xFFFD : cp);
    }
  }
  return out;
}

OdChar upperOf(OdChar c) {
  // ASCII is mapped by hand so that its result does not depend on the C locale, as towupper's
  // does.
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? static_cast<OdChar>(c - 32) : c;
  // Half of a surrogate pair is not a character, so it must not reach towupper.
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  return static_cast<OdChar>(std::towupper(static_cast<wint_t>(c)));
}
OdChar lowerOf(OdChar c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? static_cast<OdChar>(c + 32) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  return static_cast<OdChar>(std::towlower(static_cast<wint_t>(c)));
}
bool isSpace(OdChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// vswprintf reports a buffer that is too small only as a negative result, without the size it
// needs, so the text is formatted again into ever larger buffers until it fits.
OdString formatWide(const wchar_t* fmt, va_list args) {
  std::vector<wchar_t> buf(256);
  for (;;) {
    va_list copy;
    // Each attempt consumes its va_list, so every pass works on a fresh copy and args stays usable
    // for the next.
    va_copy(copy, args);
    int n = std::vswprintf(buf.data(), buf.size(), fmt, copy);
    va_end(copy);
    if (n >= 0 && static_cast<std::size_t>(n) < buf.size()) return OdString(buf.data());
    // A bad format also returns a negative number and would otherwise loop forever. Sizes run 256,
    // 1024 and so on up to 2^26; failing at that last one gives an empty string.
    if (buf.size() > (1u << 24)) return OdString();  // a broken format; give up
    buf.resize(buf.size() * 4);
  }
}

}  // namespace

// Null gives an empty string here and in the other constructors that take a pointer.
OdString::OdString(const char* utf8) {
  if (utf8) m_s = odUtf8ToUtf16(utf8, std::strlen(utf8));
}
OdString::OdString(const char* bytes, OdCodePageId codePage) {
  if (bytes) m_s = odDecodeCodePage(bytes, std::strlen(bytes), codePage);
}
OdString::OdString(const char* bytes, std::size_t length, OdCodePageId codePage) {
  if (bytes) m_s = odDecodeCodePage(bytes, length, codePage);
}
OdString::OdString(const std::string& utf8) : m_s(odUtf8ToUtf16(utf8.data(), utf8.size())) {}
OdString::OdString(const OdChar* text) {
  if (text) m_s = text;
}
OdString::OdString(const OdChar* text, int length) {
  if (text && length > 0) m_s.assign(text, static_cast<std::size_t>(length));
}
OdString::OdString(const wchar_t* text) {
  if (text) m_s = fromWide(text, std::wcslen(text));
}
OdString::OdString(OdChar ch, int repeat) {
  if (repeat > 0) m_s.assign(static_cast<std::size_t>(repeat), ch);
}

OdChar OdString::getAt(int index) const {
  if (index < 0 || index >= getLength()) return 0;
  return m_s[static_cast<std::size_t>(index)];
}
void OdString::setAt(int index, OdChar ch) {
  if (index >= 0 && index < getLength()) m_s[static_cast<std::size_t>(index)] = ch;
}

std::string OdString::toUtf8() const { return odUtf16ToUtf8(m_s); }
std::wstring OdString::toWide() const {
  std::wstring out;
  out.reserve(m_s.size());
  for (std::size_t i = 0; i < m_s.size(); ++i) {
    char32_t cp = m_s[i];
    if constexpr (sizeof(wchar_t) == 4) {
      // Joins a surrogate pair into one wchar_t, reversing fromWide: 0xD83D 0xDE00 becomes 0x10000
      // + 0xF400 + 0x200 = 0x1F600. The second unit is checked first, so an unpaired surrogate is
      // copied alone.
      if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < m_s.size() && m_s[i + 1] >= 0xDC00 && m_s[i + 1] <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (m_s[i + 1] - 0xDC00);
        ++i;
      }
    }
    out += static_cast<wchar_t>(cp);
  }
  return out;
}
std::string OdString::toCodePage(OdCodePageId codePage) const {
  return codePage == CP_UTF8 ? toUtf8() : odEncodeCodePage(m_s, codePage);
}

int OdString::compare(const OdString& other) const {
  int c = m_s.compare(other.m_s);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
// Compares upper-cased units, and when one string is a prefix of the other the shorter sorts
// first. OdStringLessNoCase orders maps by this, so the folding direction matters: "a" counts as
// 0x41 and sorts before "_" (0x5F), which lower-casing would reverse.
int OdString::iCompare(const OdString& other) const {
  std::size_t n = std::min(m_s.size(), other.m_s.size());
  for (std::size_t i = 0; i < n; ++i) {
    OdChar a = upperOf(m_s[i]), b = upperOf(other.m_s[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (m_s.size() == other.m_s.size()) return 0;
  return m_s.size() < other.m_s.size() ? -1 : 1;
}

int OdString::find(OdChar ch, int start) const {
  if (start < 0) start = 0;
  auto pos = m_s.find(ch, static_cast<std::size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}
int OdString::find(const OdString& sub, int start) const {
  if (start < 0) start = 0;
  // A start equal to the length is still searched, so an empty sub is found there.
  if (start > getLength()) return -1;
  auto pos = m_s.find(sub.m_s, static_cast<std::size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}
int OdString::reverseFind(OdChar ch) const {
  auto pos = m_s.rfind(ch);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}
int OdString::findOneOf(const OdString& chars) const {
  auto pos = m_s.find_first_of(chars.m_s);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

OdString OdString::left(int count) const { return OdString(m_s.substr(0, static_cast<std::size_t>(clamp(count, 0, getLength())))); }
OdString OdString::right(int count) const {
  int n = clamp(count, 0, getLength());
  return OdString(m_s.substr(static_cast<std::size_t>(getLength() - n)));
}
OdString OdString::mid(int first) const { return mid(first, getLength()); }
OdString OdString::mid(int first, int count) const {
  // first is clamped before count because the room left depends on it: mid(4, 10) of "abcdef"
  // gives "ef". A negative first moves to 0 without shortening count, so mid(-2, 3) gives "abc".
  first = clamp(first, 0, getLength());
  count = clamp(count, 0, getLength() - first);
  return OdString(m_s.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

OdString& OdString::makeUpper() {
  for (auto& c : m_s) c = upperOf(c);
  return *this;
}
OdString& OdString::makeLower() {
  for (auto& c : m_s) c = lowerOf(c);
  return *this;
}
OdString& OdString::trimLeft() {
  std::size_t i = 0;
  while (i < m_s.size() && isSpace(m_s[i])) ++i;
  m_s.erase(0, i);
  return *this;
}
OdString& OdString::trimLeft(OdChar ch) {
  std::size_t i = 0;
  while (i < m_s.size() && m_s[i] == ch) ++i;
  m_s.erase(0, i);
  return *this;
}
// chars is a set, not a prefix: leading units go in any order for as long as each occurs in it. An
// empty set removes nothing.
OdString& OdString::trimLeft(const OdString& chars) {
  std::size_t i = 0;
  while (i < m_s.size() && chars.m_s.find(m_s[i]) != std::u16string::npos) ++i;
  m_s.erase(0, i);
  return *this;
}
OdString& OdString::trimRight() {
  while (!m_s.empty() && isSpace(m_s.back())) m_s.pop_back();
  return *this;
}
OdString& OdString::trimRight(OdChar ch) {
  while (!m_s.empty() && m_s.back() == ch) m_s.pop_back();
  return *this;
}
OdString& OdString::trimRight(const OdString& chars) {
  while (!m_s.empty() && chars.m_s.find(m_s.back()) != std::u16string::npos) m_s.pop_back();
  return *this;
}
int OdString::replace(OdChar oldCh, OdChar newCh) {
  int n = 0;
  for (auto& c : m_s)
    if (c == oldCh) {
      c = newCh;
      ++n;
    }
  return n;
}
int OdString::replace(const OdString& oldText, const OdString& newText) {
  // An empty pattern matches at every position, so the loop below would not end.
  if (oldText.isEmpty()) return 0;
  int n = 0;
  std::size_t pos = 0;
  while ((pos = m_s.find(oldText.m_s, pos)) != std::u16string::npos) {
    m_s.replace(pos, oldText.m_s.size(), newText.m_s);
    // Continues after the inserted text so that it is not searched again: replacing "a" with "aa"
    // in "aba" gives "aabaa" and returns 2.
    pos += newText.m_s.size();
    ++n;
  }
  return n;
}
int OdString::remove(OdChar ch) {
  std::size_t before = m_s.size();
  std::erase(m_s, ch);
  return static_cast<int>(before - m_s.size());
}
// An index outside the string is clamped, so -1 prepends and a large one appends.
int OdString::insert(int index, const OdString& text) {
  m_s.insert(static_cast<std::size_t>(clamp(index, 0, getLength())), text.m_s);
  return getLength();
}
// Unlike insert, an index out of range changes nothing. Too large a count stops at the end:
// deleteChars(2, 10) on "abcd" leaves "ab" and returns 2.
int OdString::deleteChars(int index, int count) {
  if (index >= 0 && index < getLength() && count > 0)
    m_s.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  return getLength();
}

// The old text is replaced even when formatting fails, which leaves the string empty.
OdString& OdString::format(const wchar_t* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  *this = formatWide(fmt, args);
  va_end(args);
  return *this;
}
OdString OdString::formatted(const wchar_t* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  OdString s = formatWide(fmt, args);
  va_end(args);
  return s;
}
