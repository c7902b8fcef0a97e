// Resources of a module: the string table and the dialog templates, compiled
// into the module from resource scripts by the CMake function qv_add_resources.
//
// Resource scripts are UTF-8 text in the usual script syntax:
//   STRINGTABLE
//   BEGIN
//       5   "text with \n escapes"
//   END
//   500 DIALOGEX 0, 0, 208, 79
//   CAPTION "title"
//   BEGIN
//       AUTOCHECKBOX "text", 1004, 7, 7, 100, 10, WS_TABSTOP
//   END
// (win/README.md lists the statements). "#define NAME number" names ids; IDOK, IDCANCEL,
// IDHELP and IDC_STATIC are known. Texts are kept in UTF-8 and handed out in the ANSI
// code page current when loaded.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "win/DialogTemplate.h"
#include "win/WinTypes.h"

// Copies string-table text `id` of `module` into `buffer` (truncated to size - 1 bytes,
// NUL-terminated). Returns the bytes copied, 0 when the module has no such text.
int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int bufferSize);
inline int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int bufferSize) {
  return LoadStringA(module, id, buffer, bufferSize);
}

namespace qvwin {

struct ResourceScript {
  std::map<UINT, std::string> strings;  // UTF-8
  std::map<UINT, DialogTemplate> dialogs;
};

// Parses a resource script. On failure returns false and sets `error` to "line N: why".
bool parseResourceScript(std::string_view text, ResourceScript& out, std::string& error);

// Adds a compiled-in resource script to the module whose code or data holds `anchor`.
// Called by the code that qv_add_resources generates; reports errors on stderr.
bool registerResourceScript(const void* anchor, const char* scriptName, const unsigned char* data,
                            size_t size);

// Adds or replaces one string-table text (UTF-8) of a module.
void registerString(HINSTANCE module, UINT id, std::string_view utf8);

// Text `id` of `module` in the ANSI code page; false when there is none.
bool loadResourceString(HINSTANCE module, UINT id, std::string& ansiOut);

}  // namespace qvwin
