// Conversion between the ANSI code page and UTF-16, as the Windows API offers it.
// The ANSI code page is a process setting (936 by default); the host may change it.
#pragma once

#include <string>
#include <string_view>

#include "win/WinTypes.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
// UTF-8 is code page 65001. Its Windows name is left out here: the drawing SDK's code
// page ids use the same name, and both headers meet in the plug-in.

constexpr DWORD MB_PRECOMPOSED = 0x01;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x08;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x400;

// Returns the current ANSI code page.
UINT GetACP();

// True when `byte` starts a two-byte character in the current ANSI code page.
BOOL IsDBCSLeadByte(BYTE byte);

// Converts `srcLen` bytes (-1: up to and including the NUL) into UTF-16 units.
// dstLen 0 asks for the needed size. Returns the units written (or needed), 0 on failure
// (GetLastError: ERROR_INSUFFICIENT_BUFFER, ERROR_NO_UNICODE_TRANSLATION, ERROR_INVALID_PARAMETER).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst, int dstLen);

// Converts UTF-16 units into the code page. Characters the code page lacks become
// `defaultChar` ("?" when null) and set *usedDefaultChar.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst, int dstLen,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);

namespace qvwin {

// Sets the process's ANSI code page; false (and nothing changed) when the system
// has no converter for it.
bool setAnsiCodePage(UINT codePage);

// Narrow text in the ANSI code page to UTF-8 and back, for terminals, files and
// resources kept in UTF-8. Undecodable bytes become U+FFFD; characters missing in
// the code page become '?'.
std::string ansiToUtf8(std::string_view ansi);
std::string utf8ToAnsi(std::string_view utf8);

}  // namespace qvwin
