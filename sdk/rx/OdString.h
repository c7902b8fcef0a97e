// OdString: an immutable-by-default, value-semantics string of UTF-16 code units.
// Lengths and indexes count code units. Narrow text converts through a code page
// (OdCodePage.h); a plain const char* is taken as UTF-8.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "sdk/rx/OdCodePage.h"
#include "sdk/rx/OdTypes.h"

class OdString {
 public:
  static const OdString kEmpty;

  OdString() = default;
  OdString(const char* utf8);  // NOLINT: implicit, like the literals it replaces
  OdString(const char* bytes, OdCodePageId codePage);
  OdString(const char* bytes, std::size_t length, OdCodePageId codePage);
  OdString(const std::string& utf8);  // NOLINT
  OdString(const OdChar* text);       // NOLINT
  OdString(const OdChar* text, int length);
  OdString(const wchar_t* text);  // NOLINT
  OdString(const std::u16string& text) : m_s(text) {}  // NOLINT
  OdString(std::u16string&& text) : m_s(std::move(text)) {}  // NOLINT
  explicit OdString(std::u16string_view text) : m_s(text) {}
  OdString(OdChar ch, int repeat);

  // Size and access.
  int getLength() const { return static_cast<int>(m_s.size()); }
  bool isEmpty() const { return m_s.empty(); }
  const OdChar* c_str() const { return m_s.c_str(); }
  OdChar getAt(int index) const;  // 0 when out of range
  OdChar operator[](int index) const { return getAt(index); }
  void setAt(int index, OdChar ch);  // ignored when out of range
  const std::u16string& u16() const { return m_s; }
  void empty() { m_s.clear(); }

  // Conversions.
  std::string toUtf8() const;
  std::wstring toWide() const;
  std::string toCodePage(OdCodePageId codePage) const;
  // Narrow text in the ANSI code page.
  std::string toAnsi() const { return toCodePage(CP_ANSI); }

  // Comparison: compare is exact (code unit order), iCompare ignores case.
  int compare(const OdString& other) const;
  int compare(const char* utf8) const { return compare(OdString(utf8)); }
  int iCompare(const OdString& other) const;
  int iCompare(const char* utf8) const { return iCompare(OdString(utf8)); }
  bool operator==(const OdString& o) const { return m_s == o.m_s; }
  bool operator==(const char* o) const { return compare(o) == 0; }
  bool operator!=(const OdString& o) const { return m_s != o.m_s; }
  bool operator!=(const char* o) const { return compare(o) != 0; }
  bool operator<(const OdString& o) const { return m_s < o.m_s; }

  // Search: the index of the first match at or after start, -1 when absent.
  int find(OdChar ch, int start = 0) const;
  int find(const OdString& sub, int start = 0) const;
  int reverseFind(OdChar ch) const;
  int findOneOf(const OdString& chars) const;

  // Pieces; out-of-range arguments are clamped.
  OdString left(int count) const;
  OdString right(int count) const;
  OdString mid(int first) const;
  OdString mid(int first, int count) const;

  // In-place edits; each returns *this, counts are returned where noted.
  OdString& makeUpper();
  OdString& makeLower();
  OdString& trimLeft();  // white space
  OdString& trimLeft(OdChar ch);
  OdString& trimLeft(const OdString& chars);
  OdString& trimRight();
  OdString& trimRight(OdChar ch);
  OdString& trimRight(const OdString& chars);
  int replace(OdChar oldCh, OdChar newCh);                     // count replaced
  int replace(const OdString& oldText, const OdString& newText);  // count replaced
  int remove(OdChar ch);                                           // count removed
  int insert(int index, const OdString& text);                  // new length
  int deleteChars(int index, int count = 1);                     // new length

  // printf-style formatting with a wide format; %ls takes const wchar_t*
  // (use toWide().c_str()), %s a narrow const char*.
  OdString& format(const wchar_t* fmt, ...);
  static OdString formatted(const wchar_t* fmt, ...);

  OdString& operator+=(const OdString& o) {
    m_s += o.m_s;
    return *this;
  }
  OdString& operator+=(OdChar ch) {
    m_s += ch;
    return *this;
  }
  OdString& operator+=(const char* utf8) { return *this += OdString(utf8); }
  friend OdString operator+(OdString a, const OdString& b) { return a += b; }
  friend OdString operator+(OdString a, const char* b) { return a += b; }
  friend OdString operator+(const char* a, const OdString& b) { return OdString(a) += b; }

 private:
  std::u16string m_s;
};

template <>
struct std::hash<OdString> {
  std::size_t operator()(const OdString& s) const noexcept { return std::hash<std::u16string>()(s.u16()); }
};

// Case-insensitive ordering, for maps keyed by symbol names.
struct OdStringLessNoCase {
  bool operator()(const OdString& a, const OdString& b) const { return a.iCompare(b) < 0; }
};
