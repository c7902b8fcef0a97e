#include "host/NoteText.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/Globals.h"
#include "win/CodePage.h"

namespace {

struct SymbolByte {
  unsigned char byte;
  const char* utf8;
};

// The glyph bytes the note conversion writes for each font kind.
constexpr SymbolByte kStrokeSymbols[] = {
    {0xF8, "\xC2\xB0"}, {0xF1, "\xC2\xB1"}, {0xED, "\xE2\x8C\x80"}};
constexpr SymbolByte kTrueTypeSymbols[] = {
    {0xB0, "\xC2\xB0"}, {0xB1, "\xC2\xB1"}, {0xD8, "\xC3\x98"}};

// The symbol a glyph byte of either font kind stands for, or null.
const char* symbol_of(unsigned char b) {
  for (const auto* table : {kStrokeSymbols, kTrueTypeSymbols})
    for (int i = 0; i < 3; ++i)
      if (table[i].byte == b) return table[i].utf8;
  return nullptr;
}

bool decodesWhole(std::string_view bytes) {
  return qvwin::ansiToUtf8(bytes).find("\xEF\xBF\xBD") == std::string::npos;
}

}  // namespace

std::string host_note_to_utf8(const char* text, int font) {
  if (!text) return {};
  const std::string_view s(text);
  const bool stroke = font < TRUETYPE_FONT;
  const auto& symbols = stroke ? kStrokeSymbols : kTrueTypeSymbols;
  std::string out;
  size_t run = 0;  // start of the bytes not converted yet
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    // Walk by characters as the converter does, so that a trail byte is never taken
    // for a symbol.
    if (i + 1 < s.size() && decodesWhole(s.substr(i, 2))) {
      i += 2;
      continue;
    }
    const char* symbol = nullptr;
    for (const SymbolByte& sb : symbols)
      if (sb.byte == b) symbol = sb.utf8;
    if (symbol) {
      out += qvwin::ansiToUtf8(s.substr(run, i - run));
      out += symbol;
      run = i + 1;
    }
    ++i;
  }
  out += qvwin::ansiToUtf8(s.substr(run));
  return out;
}

std::string host_marked_text_to_utf8(std::string_view bytes, size_t base,
                                     const std::vector<uint32_t>& marks) {
  std::string out;
  size_t run = 0; // start of the bytes not converted yet
  auto mark = std::lower_bound(marks.begin(), marks.end(), base);
  for (; mark != marks.end() && *mark < base + bytes.size(); ++mark) {
    const size_t at = *mark - base;
    const char* symbol = symbol_of(static_cast<unsigned char>(bytes[at]));
    if (!symbol) continue; // the text was changed since: the byte is no glyph any more
    out += qvwin::ansiToUtf8(bytes.substr(run, at - run));
    out += symbol;
    run = at + 1;
  }
  out += qvwin::ansiToUtf8(bytes.substr(run));
  return out;
}
