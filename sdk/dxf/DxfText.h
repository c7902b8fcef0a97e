// Text values of a DXF file: bytes in the drawing's code page (UTF-8 from 2007 on) with the
// escapes \U+XXXX (one UTF-16 unit) and \M+nXXXX (a double-byte character of an East Asian code
// page n) turned into UTF-16.
#pragma once

#include <string>
#include <string_view>

#include "sdk/rx/OdCodePage.h"

namespace dxf {

// Appends the UTF-16 form of a DXF text value in the given code page (CP_UTF8 for files of
// release 2007 and later) to out.
void decodeText(std::string_view raw, OdCodePageId codePage, std::u16string& out);

// The bytes of a text in a code page: what the code page lacks becomes \U+XXXX (one per UTF-16
// unit), which decodeText turns back. CP_UTF8 gives plain UTF-8.
std::string encodeText(std::u16string_view text, OdCodePageId codePage);

// Control characters written in caret form: "^J" is a line feed (the letter less 0x40), and
// with caretSpace "^ " a caret itself. A caret before anything else stays as it is.
std::u16string decodeCaretControls(std::u16string_view text, bool caretSpace = true);

}  // namespace dxf
