#pragma once

// Fonts of drawing text styles and the codes of the host's notes for MText layout.

#include <cstddef>
#include <cstdint>

class OdDbObjectId;
class OdString;

// Font of a text style: a TrueType style (font file *.TTF or *.ttf) gives its typeface,
// or the file name when it names none; any other style gives "". fontName receives at
// most fontNameSize bytes with the NUL. flags: 1 upside down, 2 backwards. Throws
// OdError when the id is not an openable text style.
void GetTextStyleFont(const OdDbObjectId& styleId, char* fontName, size_t fontNameSize,
                      double* oblique, std::uint8_t* vertical, std::int32_t* flags,
                      std::uint8_t* bold, std::uint8_t* italic);

// MText attachment 1..9 to host horizontal (0 left, 1 centre, 2 right) and vertical
// (0 top, 2 middle, 4 bottom) justification and the bottom-attachment flag; any other
// attachment gives (0, 3, 0).
void MapMTextAttachment(std::int32_t attachment, std::int32_t* horizontal, std::int32_t* vertical,
                        std::int32_t* bottom);
// MText flow direction to host text direction (3 vertical).
std::int32_t MapFlowDirection(std::int32_t flowDirection);
// The lines ("\P"-separated) of a vertical text in reverse order, joined by CR "\P".
// Line feeds and carriage returns are dropped.
void ReverseLineOrder(OdString& text);
