// The registry, kept in a settings file of the host program. Keys live under
// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE; values are strings (REG_SZ).
//
// The file is UTF-8 text in the registry-export style:
//   [HKEY_CURRENT_USER\Software\Vendor\Product]
//   "Name"="value with \\ and \" escaped"
//   @="the key's default value"
// Key and value names are compared without regard to ASCII case. The A functions take
// and give text in the ANSI code page.
#pragma once

#include <string>

#include "win/WinTypes.h"

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<UINT_PTR>(0x80000000u));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<UINT_PTR>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<UINT_PTR>(0x80000002u));

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                     REGSAM access, void* security, PHKEY result, LPDWORD disposition);
// data null: *dataSize receives the size needed. Too small: ERROR_MORE_DATA and the size needed.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize);
// Only string values; the change is written to the settings file at once.
LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize);
LONG RegCloseKey(HKEY key);

namespace qvwin {

// The settings file. By default $QVHOST_SETTINGS, else $XDG_CONFIG_HOME/qvhost/registry.ini,
// else ~/.config/qvhost/registry.ini. Setting it drops what was read and reads the new file
// on next use; an empty path keeps the registry in memory only.
void setRegistryFile(const std::string& path);
std::string registryFile();

}  // namespace qvwin
