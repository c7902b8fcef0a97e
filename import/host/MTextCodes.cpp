#include "import/host/MTextCodes.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "host/Globals.h"
#include "import/host/HostColors.h"

CString scratchText;

namespace {

// Decimal integer at pos (optional sign, digits), stopping at the first other
// character or at `end`; saturates instead of overflowing.
long readInteger(const CString& text, int pos, int end) {
  long value = 0;
  bool negative = false;
  if (pos < end && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  for (; pos < end && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos)
    if (value < 100000000L) value = value * 10 + (text[pos] - '0');
  return negative ? -value : value;
}

void cutAll(CString& text, int from, int count) {
  if (count <= 0) return;
  const CString cut = text.Mid(from, count);
  text.Replace(cut, "");
}

// Symbols stand as marks while the codes are read: 0xFF is no byte of a code-page (936)
// character, so the glyph bytes put in at the end never mix with the bytes of a
// character that happen to share their values.
constexpr const char* kDiameterMark = "\xFF" "c";
constexpr const char* kDegreeMark = "\xFF" "d";
constexpr const char* kPlusMinusMark = "\xFF" "p";

// Where the last parse_mtext put the host's glyph bytes.
std::vector<uint32_t> symbolMarks;

bool isGlyphByte(unsigned char b, bool stroke) {
  const char* glyphs = stroke ? "\xF8\xF1\xED" : "\xB0\xB1\xD8";
  return std::memchr(glyphs, b, 3) != nullptr;
}

// The glyph bytes of the font kind in place of the marks; a lone true-type glyph byte
// (from "%%nnn") that is no part of a character becomes the stroke one as well. Every
// glyph byte that stands alone (no part of a two-byte character) is a symbol, and its
// place goes to `marks`.
void putGlyphs(CString& t, bool stroke, std::vector<uint32_t>& marks) {
  CString out;
  marks.clear();
  const int n = t.GetLength();
  auto symbol = [&](char glyph) {
    marks.push_back(static_cast<uint32_t>(out.GetLength()));
    out += glyph;
  };
  for (int i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(t[i]);
    const auto next = i + 1 < n ? static_cast<unsigned char>(t[i + 1]) : 0u;
    if (b == 0xFF && (next == 'c' || next == 'd' || next == 'p')) {
      if (next == 'c') symbol(stroke ? kStrokeDiameter : kTrueTypeDiameter);
      if (next == 'd') symbol(stroke ? kStrokeDegree : kTrueTypeDegree);
      if (next == 'p') symbol(stroke ? kStrokePlusMinus : kTrueTypePlusMinus);
      ++i;
    } else if (b >= 0x81 && b <= 0xFE && next >= 0x40 && next <= 0xFE && next != 0x7F) {
      out += t[i];  // a two-byte character, kept whole
      out += t[++i];
    } else if (stroke && b == static_cast<unsigned char>(kTrueTypeDegree)) {
      symbol(kStrokeDegree);
    } else if (stroke && b == static_cast<unsigned char>(kTrueTypePlusMinus)) {
      symbol(kStrokePlusMinus);
    } else if (stroke && b == static_cast<unsigned char>(kTrueTypeDiameter)) {
      symbol(kStrokeDiameter);
    } else if (isGlyphByte(b, stroke)) {
      symbol(t[i]);  // given as the glyph itself (a GD&T diameter, "%%248")
    } else {
      out += t[i];
    }
  }
  t = out;
}

}  // namespace

const std::vector<uint32_t>& mtext_symbol_marks() { return symbolMarks; }

namespace {

void percentCodes(CString& t, int* underline, int* overline) {
  for (int at = t.Find("%%"); at >= 0; at = t.Find("%%")) {
    const char c = at + 2 < t.GetLength() ? t[at + 2] : '\0';
    const char code[4] = {'%', '%', c, '\0'};
    switch (c) {
      case 'c': case 'C': t.Replace(code, kDiameterMark); break;
      case 'd': case 'D': t.Replace(code, kDegreeMark); break;
      case 'p': case 'P': t.Replace(code, kPlusMinusMark); break;
      case 'u': case 'U': t.Replace(code, ""); *underline = 1; break;
      // The overline code of single-line text is the twin of the underline code.
      case 'o': case 'O': t.Replace(code, ""); *overline = 1; break;
      case '%': t.Replace("%%%", "%"); break;
      default:
        if (c >= '0' && c <= '9') {
          replace_percent_number(at, t);
        } else {
          // Only this occurrence: the codes after it are still to be read.
          t.Delete(at, 2);
          t.Insert(at, ' ');
        }
    }
  }
}

void decorations(CString& t, int* overline, int* underline) {
  for (bool removed = true; removed;) {
    removed = false;
    if (t.Find("\\O") >= 0) {
      t.Replace("\\O", "");
      *overline = 1;
      removed = true;
    } else if (t.Find("\\o") >= 0) {
      t.Replace("\\o", "");
      *overline = 0;
      removed = true;
    }
    if (t.Find("\\L") >= 0) {
      t.Replace("\\L", "");
      *underline = 1;
      removed = true;
    } else if (t.Find("\\l") >= 0) {
      t.Replace("\\l", "");
      *underline = 0;
      removed = true;
    }
  }
}

struct FontCodes {
  bool useGivenFont = false;
  bool useCodeFont = false;
  bool fixedFont = false;
  std::string codeFontName;
  int bold = 0;
  int italic = 0;
};

// A lowercase font code "{\fName|b1|i0|...;": name up to the first '|', bold and italic
// from the fields after the first and second '|' (each field's letter skipped).
void readFontCode(const CString& code, FontCodes& fc) {
  const int start = code[0] == '{' ? 3 : 2;
  const int bar = code.Find('|');
  std::string name;
  if (bar > start) name = std::string(code.Mid(start, bar - start).GetString());
  if (name.size() > 99) name.resize(99);
  if (strcasecmp(name.c_str(), "Symbol") == 0) name.clear();
  fc.codeFontName = name;
  if (bar >= 0) {
    fc.bold = static_cast<int>(readInteger(code, bar + 2, code.GetLength()));
    const int bar2 = code.Find('|', bar + 1);
    if (bar2 >= 0) fc.italic = static_cast<int>(readInteger(code, bar2 + 2, code.GetLength()));
  }
  if (!fc.codeFontName.empty()) fc.useCodeFont = true;
}

void fontLoop(CString& t, FontCodes& fc, int* font, char* gdtGroup, int* lastSemicolon) {
  for (;;) {
    const int g = t.Find("{\\Fgdt");
    if (g >= 0) {
      int e = t.Find('}', g);
      if (e < 0) e = t.GetLength() - 1;  // a group left open runs to the end
      if (gdtGroup && !*gdtGroup) {
        const CString group = t.Mid(g, e - g + 1);
        std::strncpy(gdtGroup, group, kGdtGroupSize - 1);
        gdtGroup[kGdtGroupSize - 1] = '\0';
      }
      t.Delete(g, e - g + 1);
    }
    int f = t.Find("{\\f");
    if (f < 0) f = t.Find("\\f");
    int F = t.Find("{\\F");
    if (F < 0) F = t.Find("\\F");
    if (f < 0 && F < 0) return;
    if (F < 0 || (f >= 0 && f < F)) {
      const int s = t.Find(';', f);
      *lastSemicolon = s;
      if (s <= f) return;
      const CString code = t.Mid(f, s - f + 1);
      t.Delete(f, s - f + 1);
      if (!fc.fixedFont) readFontCode(code, fc);
    } else {
      const int s = t.Find(';', F);
      *lastSemicolon = s;
      if (s <= F) return;
      const CString code = t.Mid(F, s - F + 1);
      t.Replace(code, "");
      if (code.Find("romanc") >= 0 || code.Find("romand") >= 0 || code.Find("romant") >= 0) {
        fc.useGivenFont = false;
        fc.useCodeFont = false;
        fc.fixedFont = true;
        *font = 1;
      }
    }
  }
}

void stacking(CString& t, int* lastSemicolon) {
  const int p = t.Find("\\S");
  if (p < 0) return;
  const int s = t.Find(';', p);
  *lastSemicolon = s;
  const int b = t.Find('\\', p + 1);
  // The separator must lie inside this code: after it, before its ';' and before the
  // next code.
  auto inside = [&](int at) { return at > p && (s < 0 || at < s) && (b < 0 || at < b); };
  const int caret = t.Find('^');
  const int hash = t.Find('#');
  char separator = 0;
  if (caret >= 0 && inside(caret))
    separator = '^';
  else if (hash >= 0 && inside(hash))
    separator = '#';
  // How many "\S" precede the terminator: each becomes one blank, one byte shorter.
  int before = 0;
  for (int at = t.Find("\\S"); at >= 0 && (s < 0 || at < s); at = t.Find("\\S", at + 2)) ++before;
  t.Replace("\\S", " ");
  if (separator) t.Replace(separator, '/');
  // Only the code's own terminator goes; semicolons of the text stay.
  if (s >= 0 && (b < 0 || s < b)) t.Delete(s - before, 1);
}

void chooseFont(const CString& t, FontCodes& fc, const char* fontName, int* font) {
  (void)t;
  if (fc.useCodeFont) {
    const int n = get_ttfont_number(fc.codeFontName.c_str(), static_cast<char>(fc.italic),
                                    static_cast<char>(fc.bold));
    if (n >= 0) {
      *font = n;
      fc.useGivenFont = false;
    } else {
      fc.useCodeFont = false;
    }
  }
  if (fc.useGivenFont) {
    const int n = get_ttfont_number(fontName, static_cast<char>(fc.italic),
                                    static_cast<char>(fc.bold));
    if (n >= 0) {
      *font = n;
      fc.useCodeFont = false;
    } else {
      fc.useGivenFont = false;
    }
  }
}

}  // namespace

bool is_blank_text(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] != ' ') return false;
  return true;
}

bool remove_code(CString& text, const char* code) {
  const int p = text.Find(code);
  if (p < 0) return false;
  const int s = text.Find(';', p);
  if (s < 0) {
    text.Replace(code, "");
    return true;
  }
  const int b = text.Find('\\', p + 1);
  if (b < 0 || s < b)
    cutAll(text, p, s - p + 1);  // the code runs to its ';'
  else
    cutAll(text, p, b - p);  // no ';' of its own: up to the next code
  return true;
}

bool replace_percent_number(int pos, CString& text) {
  if (pos < 0 || pos + 2 >= text.GetLength()) return false;
  if (!std::isdigit(static_cast<unsigned char>(text[pos + 2]))) return false;
  // The number's window is three characters, cut at the text's end.
  const int end = std::min(pos + 5, text.GetLength());
  const CString key = text.Mid(pos, end - pos);
  int value = 0;
  for (int i = pos + 2; i < end && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = value * 10 + (text[i] - '0');
  const char ch = static_cast<char>(value & 0xFF);
  const char replacement[2] = {ch, '\0'};
  text.Replace(key, replacement);
  return true;
}

bool parse_mtext(char* text, int* color, int* length, int* font, int* overline, int* underline,
                 const char* fontName, char* gdtGroup) {
  symbolMarks.clear();
  if (!text) return false;
  const size_t room = std::strlen(text);
  CString& t = scratchText;
  t = text;
  *color = -1;
  *overline = *underline = 0;
  if (gdtGroup) *gdtGroup = '\0';
  FontCodes fc;
  fc.useGivenFont = fontName && *fontName;
  int lastSemicolon = -1;

  percentCodes(t, underline, overline);
  t.Replace("U+205", kDiameterMark);
  t.Replace("U+2205", kDiameterMark);
  t.Replace("U+00b0", kDegreeMark);
  t.Replace("U+00B0", kDegreeMark);
  t.Replace("U+00b1", kPlusMinusMark);
  t.Replace("U+00B1", kPlusMinusMark);
  decorations(t, overline, underline);
  while (remove_code(t, "\\A")) {
  }
  const int c = t.Find("\\C");
  if (c >= 0) {
    int end = t.Find(';', c);
    if (end < 0) end = t.GetLength();
    const long n = readInteger(t, c + 2, end);
    *color = n < 0 ? -1 : aci_to_host_color(static_cast<uint32_t>(n));
    while (remove_code(t, "\\C")) {
    }
  }
  for (int h = t.Find("\\H"); h >= 0; h = t.Find("\\H")) {
    const int s = t.Find(';', h);
    lastSemicolon = s;
    remove_code(t, "\\H");
    if (s < 0) break;
  }
  for (int p = t.Find("\\p"); p >= 0; p = t.Find("\\p")) {
    const int s = t.Find(';', p + 1);
    lastSemicolon = s;
    if (s < 0) break;
    t.Delete(p, s - p + 1);
  }
  fontLoop(t, fc, font, gdtGroup, &lastSemicolon);
  t.Replace("\\P", "\n");
  for (const char* code : {"\\W", "\\T", "\\Q"})
    if (t.Find(code) >= 0) remove_code(t, code);
  stacking(t, &lastSemicolon);
  t.Replace("^M", "");
  t.Remove('{');
  t.Remove('}');
  t.Remove('\\');
  if (lastSemicolon >= 0 && lastSemicolon == t.GetLength() - 1 && t[lastSemicolon] == ';')
    t.Delete(lastSemicolon, 1);
  chooseFont(t, fc, fontName, font);
  putGlyphs(t, !fc.useCodeFont && !fc.useGivenFont && *font < TRUETYPE_FONT, symbolMarks);
  *length = t.GetLength();
  if (*length == 0 || is_blank_text(t)) return false;
  // Every step keeps or shortens the text; the bound holds it inside the caller's buffer
  // whatever happens.
  const size_t n = std::min(static_cast<size_t>(*length), room);
  std::memcpy(text, t.GetString(), n);
  text[n] = '\0';
  *length = static_cast<int>(n);
  if (*font < -1) *font = -1;
  if (*font >= 0 && *length >= 1021) *font = -1;
  return true;
}
