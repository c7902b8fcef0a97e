/*
 * Implements the string class on top of a std::string, with int positions counted in bytes.
 * Out-of-range positions and null texts are turned into harmless cases before the std::string is
 * called: they are clamped, ignored or answered with -1 or NUL. Changing the case depends on the
 * process's ANSI code page, and LoadString on the current resource handle; the other methods work
 * on the bytes alone.
 */
#include "win/CString.h"

#include <strings.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "win/CodePage.h"
#include "win/ModuleState.h"
#include "win/Resources.h"

namespace {

constexpr const char* kBlanks = " \t\n\r\v\f";

// Forces a position into 0..size: in a string of 5 bytes, -3 becomes 0 and 9 becomes 5, the end.
int clampIndex(int index, size_t size) {
  if (index < 0) return 0;
  return std::min(index, static_cast<int>(size));
}

bool isDbcsCodePage(UINT cp) { return cp == 932 || cp == 936 || cp == 949 || cp == 950; }

template <class Fn>
void mapLetters(std::string& s, Fn fn) {
  bool dbcs = isDbcsCodePage(GetACP());
  for (size_t i = 0; i < s.size(); ++i) {
    auto byte = static_cast<unsigned char>(s[i]);
    // A lead byte with nothing behind it falls through to fn, which leaves it alone, as lead bytes
    // lie above the ASCII letters.
    if (dbcs && IsDBCSLeadByte(byte) && i + 1 < s.size()) {
      ++i;  // the trail byte may look like an ASCII letter
      continue;
    }
    s[i] = fn(s[i]);
  }
}

// Appends the formatted text to `out` in two passes, one to measure and one to write. The first
// pass runs on a copy because vsnprintf uses up the argument list. A null format, an error or an
// empty result leaves `out` as it was.
void vformatInto(std::string& out, const char* format, va_list args) {
  if (!format) return;
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return;
  size_t old = out.size();
  // One byte more than the text, for the NUL vsnprintf writes: 2 old bytes and 3 new ones grow to
  // 6 and are cut to 5 below.
  out.resize(old + static_cast<size_t>(n) + 1);
  std::vsnprintf(out.data() + old, static_cast<size_t>(n) + 1, format, args);
  out.resize(old + static_cast<size_t>(n));
}

}  // namespace

CString::CString(const char* text, int length) {
  if (text && length > 0) s_.assign(text, static_cast<size_t>(length));
}

char CString::GetAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= s_.size()) return '\0';
  return s_[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch) {
  if (index >= 0 && static_cast<size_t>(index) < s_.size()) s_[static_cast<size_t>(index)] = ch;
}

// Growing the string changes its length too: "abc" with GetBuffer(10) counts 10 bytes until
// ReleaseBuffer cuts it at the first NUL. The pointer holds until the string is next changed.
char* CString::GetBuffer(int minLength) {
  if (minLength > 0 && s_.size() < static_cast<size_t>(minLength))
    s_.resize(static_cast<size_t>(minLength), '\0');
  return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
  size_t len = newLength < 0 ? std::strlen(s_.c_str()) : static_cast<size_t>(newLength);
  // Can shorten but not lengthen; a newLength beyond the buffer keeps the current size.
  s_.resize(std::min(len, s_.size()));
}

char* CString::GetBufferSetLength(int length) {
  s_.resize(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  return s_.data();
}

int CString::Find(char ch, int start) const {
  if (start < 0 || static_cast<size_t>(start) >= s_.size()) return -1;
  size_t at = s_.find(ch, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const {
  // Here start may equal the length, where an empty `sub` is still found; the search for a single
  // character answers -1 there.
  if (!sub || start < 0 || static_cast<size_t>(start) > s_.size()) return -1;
  size_t at = s_.find(sub, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  size_t at = s_.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* chars) const {
  if (!chars) return -1;
  size_t at = s_.find_first_of(chars);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// Both arguments are clamped, so Mid(4, 5) of "abcdef" gives "ef" and a negative count gives an
// empty string.
CString CString::Mid(int first, int count) const {
  first = clampIndex(first, s_.size());
  if (count < 0) count = 0;
  size_t n = std::min(static_cast<size_t>(count), s_.size() - static_cast<size_t>(first));
  return CString(s_.substr(static_cast<size_t>(first), n));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  if (count < 0) count = 0;
  size_t n = std::min(static_cast<size_t>(count), s_.size());
  return CString(s_.substr(s_.size() - n));
}

int CString::Replace(char oldCh, char newCh) {
  int n = 0;
  for (char& c : s_)
    if (c == oldCh) {
      c = newCh;
      ++n;
    }
  return n;
}

// Searches the old text and builds the new one apart, going on behind each match, so inserted text
// is not searched again. Replacing "aa" by "b" in "aaa" gives "ba" and returns 1.
int CString::Replace(const char* oldText, const char* newText) {
  if (!oldText || !*oldText) return 0;
  const std::string from(oldText), to(newText ? newText : "");
  std::string out;
  int n = 0;
  size_t pos = 0;
  for (size_t at; (at = s_.find(from, pos)) != std::string::npos; pos = at + from.size(), ++n) {
    out.append(s_, pos, at - pos);
    out += to;
  }
  if (n == 0) return 0;
  out.append(s_, pos, std::string::npos);
  s_ = std::move(out);
  return n;
}

int CString::Remove(char ch) {
  size_t before = s_.size();
  s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
  return static_cast<int>(before - s_.size());
}

int CString::Delete(int index, int count) {
  // A negative index moves to 0 without shortening count: Delete(-2, 3) on "abcde" leaves "de".
  if (index < 0) index = 0;
  if (count > 0 && static_cast<size_t>(index) < s_.size())
    s_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

int CString::Insert(int index, char ch) {
  s_.insert(static_cast<size_t>(clampIndex(index, s_.size())), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  if (text) s_.insert(static_cast<size_t>(clampIndex(index, s_.size())), text);
  return GetLength();
}

CString& CString::MakeUpper() {
  mapLetters(s_,
             [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  return *this;
}

CString& CString::MakeLower() {
  mapLetters(s_,
             [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(s_.begin(), s_.end());
  return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft() {
  // With nothing but blanks the search gives npos, which min turns into the length, so the whole
  // string goes.
  s_.erase(0, std::min(s_.find_first_not_of(kBlanks), s_.size()));
  return *this;
}

CString& CString::TrimRight() {
  size_t last = s_.find_last_not_of(kBlanks);
  s_.resize(last == std::string::npos ? 0 : last + 1);
  return *this;
}

CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }

CString& CString::TrimLeft(char ch) {
  s_.erase(0, std::min(s_.find_first_not_of(ch), s_.size()));
  return *this;
}

CString& CString::TrimRight(char ch) {
  size_t last = s_.find_last_not_of(ch);
  s_.resize(last == std::string::npos ? 0 : last + 1);
  return *this;
}

void CString::Format(const char* format, ...) {
  // Built apart from s_, so an argument may point into this very string, as in s.Format("%s!",
  // s.GetString()).
  std::string out;
  va_list args;
  va_start(args, format);
  vformatInto(out, format, args);
  va_end(args);
  s_ = std::move(out);
}

void CString::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Writes straight into s_, whose buffer may move as it grows, so unlike with Format, no argument
  // may point into this string.
  vformatInto(s_, format, args);
  va_end(args);
}

int CString::Compare(const char* other) const {
  // Stops at the first NUL, and so does == against a plain text, while == between two CStrings
  // compares all the bytes.
  return std::strcmp(s_.c_str(), other ? other : "");
}

int CString::CompareNoCase(const char* other) const {
  return strcasecmp(s_.c_str(), other ? other : "");
}

BOOL CString::LoadString(UINT id) {
  // Loaded into a local first, so a failed load keeps the old text.
  std::string text;
  if (!qvwin::loadResourceString(AfxGetResourceHandle(), id, text)) return FALSE;
  s_ = std::move(text);
  return TRUE;
}
