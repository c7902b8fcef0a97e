// Loading modules (shared libraries) the Windows way, with the MFC start-up and
// shut-down of a regular DLL: LoadLibraryA runs the module's InitInstance (a false
// result unloads it again and fails the load); the last FreeLibrary runs ExitInstance
// and unloads, which destroys the module's globals in reverse order.
#pragma once

#include "win/WinTypes.h"

HMODULE LoadLibraryA(LPCSTR fileName);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// Null: the host program's own module. Otherwise a module that is already loaded.
HMODULE GetModuleHandleA(LPCSTR moduleName);

inline HMODULE LoadLibrary(LPCSTR fileName) { return LoadLibraryA(fileName); }
inline HMODULE GetModuleHandle(LPCSTR moduleName) { return GetModuleHandleA(moduleName); }
inline HINSTANCE AfxLoadLibrary(LPCSTR fileName) { return LoadLibraryA(fileName); }
inline BOOL AfxFreeLibrary(HINSTANCE module) { return FreeLibrary(module); }

namespace qvwin {
// The loader's message for the last failed LoadLibraryA on this thread.
const char* lastLoadError();
}  // namespace qvwin
