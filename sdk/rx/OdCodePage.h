// Code pages of drawings and the conversions between their bytes and UTF-16.
// The numbering is the one stored in DWG files (header code page); the names are
// those of the DXF $DWGCODEPAGE header variable.
#pragma once
#include <cstddef>
#include <string>

#include "sdk/rx/OdTypes.h"

enum OdCodePageId : int {
  CP_UNDEFINED = 0,
  CP_ASCII = 1,
  CP_8859_1 = 2,
  CP_8859_2 = 3,
  CP_8859_3 = 4,
  CP_8859_4 = 5,
  CP_8859_5 = 6,
  CP_8859_6 = 7,
  CP_8859_7 = 8,
  CP_8859_8 = 9,
  CP_8859_9 = 10,
  CP_DOS437 = 11,
  CP_DOS850 = 12,
  CP_DOS852 = 13,
  CP_DOS855 = 14,
  CP_DOS857 = 15,
  CP_DOS860 = 16,
  CP_DOS861 = 17,
  CP_DOS863 = 18,
  CP_DOS864 = 19,
  CP_DOS865 = 20,
  CP_DOS869 = 21,
  CP_DOS932 = 22,
  CP_MACINTOSH = 23,
  CP_BIG5 = 24,
  CP_KSC5601 = 25,
  CP_JOHAB = 26,
  CP_DOS866 = 27,
  CP_ANSI_1250 = 28,
  CP_ANSI_1251 = 29,
  CP_ANSI_1252 = 30,
  CP_GB2312 = 31,
  CP_ANSI_1253 = 32,
  CP_ANSI_1254 = 33,
  CP_ANSI_1255 = 34,
  CP_ANSI_1256 = 35,
  CP_ANSI_1257 = 36,
  CP_ANSI_874 = 37,
  CP_ANSI_932 = 38,
  CP_ANSI_936 = 39,
  CP_ANSI_949 = 40,
  CP_ANSI_950 = 41,
  CP_ANSI_1361 = 42,
  CP_ANSI_1200 = 43,  // UTF-16
  CP_ANSI_1258 = 44,
  CP_ANSI = 45,  // the system's ANSI code page (odAnsiCodePage())
  CP_UTF8 = 46,  // not a drawing code page: plain UTF-8 bytes
  CP_CNT
};

// The DXF name ("ANSI_1252"); "" for ids without one.
const char* odCodePageName(OdCodePageId id);
// The id for a DXF name, case-insensitive; CP_UNDEFINED when unknown.
OdCodePageId odCodePageFromName(const char* name);
// The id for a DWG code page number; CP_UNDEFINED when out of range.
OdCodePageId odCodePageFromDwgNumber(int number);
// The Windows code page number (1252, 936, ...); 0 when none.
int odWindowsCodePage(OdCodePageId id);

// The code page that CP_ANSI and CP_UNDEFINED stand for. Defaults to CP_ANSI_936.
OdCodePageId odAnsiCodePage();
void odSetAnsiCodePage(OdCodePageId id);

// Bytes in a code page to UTF-16. Bytes that do not convert become U+FFFD;
// never fails. CP_UNDEFINED and CP_ANSI use the ANSI code page.
std::u16string odDecodeCodePage(const char* bytes, std::size_t length, OdCodePageId id);
// UTF-16 to bytes in a code page; characters the code page lacks become '?'.
std::string odEncodeCodePage(const std::u16string& text, OdCodePageId id);

// UTF-8 <-> UTF-16. Malformed input becomes U+FFFD.
std::u16string odUtf8ToUtf16(const char* bytes, std::size_t length);
std::string odUtf16ToUtf8(const std::u16string& text);
