#include "sdk/dxf/DxfText.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace dxf {

namespace {

int hexValue(std::string_view s) {
  int v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return -1;
    v = v * 16 + d;
  }
  return v;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Code pages of the \M+n escape, by n.
int multiByteCodePage(char n) {
  switch (n) {
    case '1': return 932;   // Japanese
    case '2': return 950;   // Traditional Chinese
    case '3': return 949;   // Korean (Wansung)
    case '4': return 1361;  // Korean (Johab)
    case '5': return 936;   // Simplified Chinese
    default: return -1;
  }
}

void appendBytes(std::string_view bytes, int codePage, CodePageDecoder decoder,
                 std::u16string& out) {
  if (bytes.empty()) return;
  bool ascii = true;
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) {
    out.append(bytes.begin(), bytes.end());
  } else if (codePage == kUtf8) {
    appendUtf8(bytes, out);
  } else if (decoder) {
    decoder(bytes, codePage, out);
  } else {
    for (char c : bytes) out.push_back(static_cast<unsigned char>(c));  // Latin-1 as a last resort
  }
}

}  // namespace

int codePageFromName(std::string_view name) {
  std::string n;
  for (char c : name)
    if (c != ' ') n.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  auto number = [](std::string_view digits) {
    int v = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return ec == std::errc() && p == digits.data() + digits.size() ? v : -1;
  };
  int v = -1;
  if (n.rfind("ANSI_", 0) == 0) v = number(std::string_view(n).substr(5));
  else if (n.rfind("DOS", 0) == 0) v = number(std::string_view(n).substr(3));
  else if (n.rfind("ISO8859-", 0) == 0 || n.rfind("ISO8859_", 0) == 0) {
    int part = number(std::string_view(n).substr(8));
    if (part >= 1 && part <= 15) v = 28590 + part;
  } else if (n == "MACINTOSH") v = 10000;
  else if (n == "BIG5") v = 950;
  else if (n == "GB2312") v = 936;
  else if (n == "KSC5601") v = 949;
  else if (n == "JOHAB") v = 1361;
  else if (n == "UTF8" || n == "UTF-8") v = kUtf8;
  else if (n == "ASCII") v = 20127;
  return v < 0 ? 1252 : v;
}

void appendUtf8(std::string_view b, std::u16string& out) {
  std::size_t i = 0;
  while (i < b.size()) {
    unsigned char c = static_cast<unsigned char>(b[i]);
    std::uint32_t cp;
    std::size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else { out.push_back(u'\uFFFD'); ++i; continue; }
    if (i + len > b.size()) { out.push_back(u'\uFFFD'); ++i; continue; }
    bool ok = true;
    for (std::size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(b[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
}

void decodeText(std::string_view raw, int codePage, CodePageDecoder decoder, std::u16string& out) {
  std::size_t runStart = 0, i = 0;
  while (i < raw.size()) {
    if (raw[i] != '\\') {
      ++i;
      continue;
    }
    std::string_view rest = raw.substr(i);
    int unit = -1;
    std::size_t used = 0;
    int mbPage = -1;
    if (rest.size() >= 7 && startsWithNoCase(rest, "\\U+")) {
      unit = hexValue(rest.substr(3, 4));
      used = 7;
    } else if (rest.size() >= 8 && startsWithNoCase(rest, "\\M+") &&
               (mbPage = multiByteCodePage(rest[3])) > 0) {
      unit = hexValue(rest.substr(4, 4));
      used = 8;
    }
    if (unit < 0) {
      // "\\\\" keeps the MText code "\\" intact, so that "\\U+0041" is not read as an escape.
      i += (rest.size() >= 2 && rest[1] == '\\') ? 2 : 1;
      continue;
    }
    appendBytes(raw.substr(runStart, i - runStart), codePage, decoder, out);
    if (mbPage > 0) {
      char pair[2] = {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
      std::string_view bytes = (unit >> 8) ? std::string_view(pair, 2) : std::string_view(pair + 1, 1);
      appendBytes(bytes, mbPage, decoder, out);
    } else {
      out.push_back(static_cast<char16_t>(unit));
    }
    i += used;
    runStart = i;
  }
  appendBytes(raw.substr(runStart), codePage, decoder, out);
}

}  // namespace dxf
