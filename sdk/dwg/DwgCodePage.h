#pragma once
// Text of pre-2007 drawings is stored in the drawing's code page (the number in
// the file header). This converts it to UTF-16.

#include <string>
#include <string_view>

namespace dwg {

// Drawing code page number of ANSI 1252, the usual value.
constexpr int kDwgCodePageAnsi1252 = 30;

// Name of the code page as a DXF file writes it in $DWGCODEPAGE ("ANSI_1252").
// Empty for numbers outside the known table.
std::string_view dwgCodePageName(int dwgCodePage);

// Converts bytes in the given drawing code page to UTF-16. Bytes that do not
// convert become U+FFFD; an unknown code page is read as ANSI 1252.
std::u16string dwgDecodeText(std::string_view bytes, int dwgCodePage);

} // namespace dwg
