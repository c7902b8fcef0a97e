/*
 * Turns DXF text bytes into UTF-16 and back. Decoding walks the raw bytes, sends the stretches
 * between escapes through the code page and puts in what each escape stands for; encoding works
 * unit by unit and falls back to an escape where the code page gives nothing. Caret controls are a
 * separate pass over text already in UTF-16.
 */
#include "sdk/dxf/DxfText.h"

#include <cctype>
#include <cstdio>

namespace dxf {

namespace {

// -1 marks a character that is no hex digit, which decodeText takes as "no escape here". With four
// digits the value stays within 0xFFFF.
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
OdCodePageId multiByteCodePage(char n) {
  switch (n) {
    case '1': return CP_ANSI_932;   // Japanese
    case '2': return CP_ANSI_950;   // Traditional Chinese
    case '3': return CP_ANSI_949;   // Korean (Wansung)
    case '4': return CP_ANSI_1361;  // Korean (Johab)
    case '5': return CP_ANSI_936;   // Simplified Chinese
    default: return CP_UNDEFINED;
  }
}

void appendBytes(std::string_view bytes, OdCodePageId codePage, std::u16string& out) {
  if (bytes.empty()) return;
  bool ascii = true;
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) out.append(bytes.begin(), bytes.end());
  else if (codePage == CP_UTF8) out += odUtf8ToUtf16(bytes.data(), bytes.size());
  else out += odDecodeCodePage(bytes.data(), bytes.size(), codePage);
}

}  // namespace

void decodeText(std::string_view raw, OdCodePageId codePage, std::u16string& out) {
  std::size_t runStart = 0, i = 0;
  while (i < raw.size()) {
    if (raw[i] != '\\') {
      ++i;
      continue;
    }
    std::string_view rest = raw.substr(i);
    int unit = -1;
    std::size_t used = 0;
    OdCodePageId mbPage = CP_UNDEFINED;
    // Seven bytes: backslash, U, plus and four digits. In A\U+00E9B the run "A" goes out at i = 1,
    // 0xE9 follows, and the next run starts at 8.
    if (rest.size() >= 7 && startsWithNoCase(rest, "\\U+")) {
      unit = hexValue(rest.substr(3, 4));
      used = 7;
    } else if (rest.size() >= 8 && startsWithNoCase(rest, "\\M+") &&
               (mbPage = multiByteCodePage(rest[3])) != CP_UNDEFINED) {
      unit = hexValue(rest.substr(4, 4));
      used = 8;
    }
    if (unit < 0) {
      // "\\\\" is the MText code of a backslash: "\\\\U+0041" is no escape.
      i += (rest.size() >= 2 && rest[1] == '\\') ? 2 : 1;
      continue;
    }
    appendBytes(raw.substr(runStart, i - runStart), codePage, out);
    if (mbPage != CP_UNDEFINED) {
      // High byte first: \M+182A0 gives 0x82 0xA0 in code page 932. A zero high byte means a
      // one-byte character.
      char pair[2] = {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
      std::string_view bytes =
          (unit >> 8) ? std::string_view(pair, 2) : std::string_view(pair + 1, 1);
      appendBytes(bytes, mbPage, out);
    } else {
      out.push_back(static_cast<char16_t>(unit));
    }
    i += used;
    runStart = i;
  }
  appendBytes(raw.substr(runStart), codePage, out);
}

std::u16string decodeCaretControls(std::u16string_view text, bool caretSpace) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'^' && i + 1 < text.size()) {
      char16_t n = text[i + 1];
      // 0x40 to 0x5F map to 0x00 to 0x1F: ^J is 0x4A - 0x40 = 0x0A.
      if (n >= u'@' && n <= u'_') {
        out.push_back(static_cast<char16_t>(n - 0x40));
        ++i;
        continue;
      }
      if (n == u' ' && caretSpace) {
        out.push_back(u'^');
        ++i;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

std::string encodeText(std::u16string_view text, OdCodePageId codePage) {
  if (codePage == CP_UTF8) return odUtf16ToUtf8(std::u16string(text));
  std::string out;
  out.reserve(text.size());
  char16_t one[2] = {0, 0};
  for (char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    one[0] = c;
    // A surrogate half means nothing alone in a code page, so each half becomes an escape: U+1F600
    // gives \U+D83D\U+DE00.
    std::string bytes = (c >= 0xD800 && c <= 0xDFFF)
                            ? std::string("?")
                            : odEncodeCodePage(std::u16string(one, 1), codePage);
    // A real question mark is ASCII and was copied above, so here it stands for a failed
    // conversion.
    if (bytes.empty() || bytes == "?") {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\U+%04X", static_cast<unsigned>(c));
      out += esc;
    } else {
      out += bytes;
    }
  }
  return out;
}

}  // namespace dxf
