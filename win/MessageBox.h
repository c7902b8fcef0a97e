// The message box: there is no screen, so the text goes to standard error (in UTF-8)
// and is recorded, so that tests can see what the user would have been shown.
#pragma once

#include <string>
#include <vector>

#include "win/WinTypes.h"

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

// Texts are in the ANSI code page. Returns the first button of the box's kind
// (IDOK, IDABORT, IDYES or IDRETRY), as a user pressing Enter would.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
inline int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return MessageBoxA(owner, text, caption, type);
}

namespace qvwin {

struct MessageBoxRecord {
  std::string text;     // ANSI code page, as given
  std::string caption;  // ANSI code page, as given
  UINT type = 0;
};

// Every message box shown since the last clear, oldest first.
std::vector<MessageBoxRecord> messageBoxes();
void clearMessageBoxes();
// How many message boxes were shown since the program started.
size_t messageBoxCount();

}  // namespace qvwin
