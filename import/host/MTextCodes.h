#pragma once

// Drawing text with its "%%" codes, Unicode escapes and MText formatting codes turned
// into the host's plain note text: symbol codes become the host's glyph bytes, colour,
// overline, underline and font come out of the codes, every other code is removed.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win/CString.h"

// The working text of the note conversion; the export's note text works in it too.
extern CString scratchText;

// Room for the first GD&T font group of a text, "{\Fgdt;x}" and its NUL; a longer group
// is cut to this size.
constexpr size_t kGdtGroupSize = 64;

// Glyph bytes of the host's fonts.
constexpr char kTrueTypeDegree = '\xB0';
constexpr char kTrueTypePlusMinus = '\xB1';
constexpr char kTrueTypeDiameter = '\xD8';
constexpr char kStrokeDegree = '\xF8';
constexpr char kStrokePlusMinus = '\xF1';
constexpr char kStrokeDiameter = '\xED';

// text (in and out, never grows): the drawing text, on true the note text. color: -1 or
// the host colour of the first "\C" code. font: in the note's default host font, out
// the chosen one (-1 for none). fontName: the text style's font, may be empty.
// gdtGroup (null or kGdtGroupSize bytes) receives the first "{\Fgdt" group. False for
// a text that is empty or only blanks once converted.
bool parse_mtext(char* text, int* color, int* length, int* font, int* overline, int* underline,
                 const char* fontName, char* gdtGroup);
// Offsets in the text of the last parse_mtext where it put the host's symbol glyph bytes
// (ascending; some may lie beyond a text that was cut to its buffer).
const std::vector<uint32_t>& mtext_symbol_marks();
// Removes one MText code (its first occurrence decides the text cut, every occurrence
// of that text goes); true when the code was there.
bool remove_code(CString& text, const char* code);
// "%%nnn" at pos: every occurrence becomes the character of the number's low byte.
bool replace_percent_number(int pos, CString& text);
bool is_blank_text(const CString& text);
