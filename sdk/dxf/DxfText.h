// Text values of a DXF file: bytes in the drawing's code page (UTF-8 from 2007 on) with the
// escapes \U+XXXX (one UTF-16 unit) and \M+nXXXX (a double-byte character of an East Asian code
// page n) turned into UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace dxf {

// Windows code page number for a $DWGCODEPAGE name ("ANSI_1252", "DOS437", "BIG5", ...);
// 1252 for names it does not know.
int codePageFromName(std::string_view name);

// Code page number 0 stands for UTF-8.
constexpr int kUtf8 = 0;

// Converts bytes of a single-byte or double-byte code page (never UTF-8) into UTF-16 and
// appends them to out. Bytes that the code page cannot map become U+FFFD.
using CodePageDecoder = void (*)(std::string_view bytes, int codePage, std::u16string& out);

// Appends the UTF-16 form of a DXF text value to out.
void decodeText(std::string_view raw, int codePage, CodePageDecoder decoder, std::u16string& out);

// Appends UTF-8 bytes as UTF-16; malformed sequences become U+FFFD.
void appendUtf8(std::string_view bytes, std::u16string& out);

}  // namespace dxf
