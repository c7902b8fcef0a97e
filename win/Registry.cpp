/*
 * Emulates the registry's string values on top of one text file. The calls that need the stored
 * state take a single lock, turn a handle and optional subkey into a full path, and look that path
 * up in a map held in memory. The file is read on first use, and each change rewrites it whole
 * before the call reports success. Handles carry a path and access rights rather than a pointer to
 * a key, so they do not depend on the map's contents.
 */
#include "win/Registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "win/CodePage.h"

// Because it names its key by path, a handle outlives a switch to another file: it then resolves
// against the new contents.
struct HKEY__ {
  std::string path;  // full path, root name first, UTF-8
  REGSAM access = 0;
};

namespace {

struct Value {
  std::string name;  // as written; empty for the default value
  std::string data;  // UTF-8
};

// The map index is the folded path, while this keeps the spelling that saveFile writes out.
struct Key {
  std::string path;
  std::map<std::string, Value> values;  // by folded name
};

// An empty path is a valid choice (memory only), so pathChosen records the choice separately.
// Clearing loaded alone makes the next use read the file again.
struct Registry {
  bool loaded = false;
  bool pathChosen = false;
  std::string path;
  std::map<std::string, Key> keys;  // by folded path
  // Handles open now. A value is looked up here before it is dereferenced, so a closed or foreign
  // handle yields ERROR_INVALID_HANDLE.
  std::set<HKEY> handles;
};

// Allocated once and not destroyed, so calls made from static destructors at process exit still
// find a usable lock. The registry below is held the same way.
std::mutex& registryLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

Registry& registry() {
  static auto* r = new Registry;
  return *r;
}

// Touches ASCII letters only, whatever the locale. Bytes of multi-byte UTF-8 characters are 0x80
// or above and pass unchanged.
std::string fold(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// "a\\\b\" -> "a\b": no empty parts, no leading or trailing separator.
std::string normalizePath(std::string_view path) {
  std::string out, part;
  auto flush = [&] {
    // Skipping empty parts is what removes leading, trailing and doubled separators.
    if (part.empty()) return;
    if (!out.empty()) out += '\\';
    out += part;
    part.clear();
  };
  for (char c : path) {
    if (c == '\\')
      flush();
    else
      part += c;
  }
  flush();
  return out;
}

// The predefined roots are fixed numbers, not pointers to an HKEY__, so they must be recognised
// before anything dereferences the handle. Null means it is not a root.
const char* rootName(HKEY key) {
  if (key == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (key == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (key == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  return nullptr;
}

bool knownRoot(const std::string& path) {
  std::string root = fold(path.substr(0, path.find('\\')));
  return root == "HKEY_CURRENT_USER" || root == "HKEY_LOCAL_MACHINE" || root == "HKEY_CLASSES_ROOT";
}

// A variable that is set but empty counts as unset. With none usable the path is empty, and the
// registry stays in memory.
std::string defaultRegistryPath() {
  if (const char* explicitPath = std::getenv("QVHOST_SETTINGS"); explicitPath && *explicitPath)
    return explicitPath;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::string(config) + "/qvhost/registry.ini";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.config/qvhost/registry.ini";
  return "";
}

// Reads a quoted text at `pos` with \\ and \" escapes.
bool readQuoted(const std::string& line, size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  out.clear();
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      // Leaves pos just past the closing quote, so the caller can go on with the rest of the line.
      ++pos;
      return true;
    }
    if (c == '\\') {
      if (++pos >= line.size()) return false;
      c = line[pos];
      if (c != '\\' && c != '"') return false;
    }
    out += c;
  }
  return false;
}

// The inverse of readQuoted: a\b becomes "a\\b", quotes included.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + '"';
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Reads leniently: a bad line is reported and skipped, and the rest still loads. Comments are not
// kept, so the next save leaves them out.
void loadFile(Registry& r) {
  r.keys.clear();
  // Set before the file is opened, so a missing file counts as an empty registry and is not tried
  // again on every call.
  r.loaded = true;
  if (r.path.empty()) return;
  std::ifstream in(r.path, std::ios::binary);
  if (!in) return;  // no settings yet
  std::string raw, line;
  Key* current = nullptr;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (lineNo == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
    line = trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    bool ok = false;
    if (line.front() == '[' && line.back() == ']') {
      std::string path = normalizePath(line.substr(1, line.size() - 2));
      // Reset before the root is checked; otherwise values below a rejected heading would land in
      // the previous key.
      current = nullptr;
      if (knownRoot(path)) {
        // Headings that differ only in ASCII case share one entry, and the last spelling is kept.
        Key& key = r.keys[fold(path)];
        key.path = path;
        current = &key;
        ok = true;
      }
    } else if (current) {
      std::string name, data;
      size_t pos = 0;
      // The name stays empty for '@', which is how the default value is stored.
      if (line[0] == '@')
        pos = 1;
      else if (!readQuoted(line, pos, name))
        pos = std::string::npos;
      if (pos != std::string::npos) {
        while (pos < line.size() && line[pos] == ' ') ++pos;
        if (pos < line.size() && line[pos] == '=') {
          ++pos;
          while (pos < line.size() && line[pos] == ' ') ++pos;
          if (readQuoted(line, pos, data) && trim(line.substr(pos)).empty()) {
            // A name repeated within a key replaces the earlier value.
            current->values[fold(name)] = Value{name, data};
            ok = true;
          }
        }
      }
    }
    if (!ok)
      std::fprintf(stderr, "qvwin: registry file %s line %d ignored\n", r.path.c_str(), lineNo);
  }
}

// Call with the lock held. Code that must not trigger a file read uses registry() instead.
Registry& loaded() {
  Registry& r = registry();
  if (!r.pathChosen) {
    r.path = defaultRegistryPath();
    r.pathChosen = true;
  }
  if (!r.loaded) loadFile(r);
  return r;
}

bool makeParentDirs(const std::string& path) {
  // Starts at 1 to step over a leading slash. For "/a/b/f.ini" it makes "/a" and "/a/b", and not
  // the file itself.
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    std::string dir = path.substr(0, at);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Writes the whole registry: to a temporary file beside it, then renamed over it.
bool saveFile(const Registry& r) {
  // Memory only: reporting success lets the callers keep their change.
  if (r.path.empty()) return true;
  if (!makeParentDirs(r.path)) return false;
  std::ostringstream text;
  text << "; Registry of the qvhost host program (UTF-8).\n";
  for (const auto& [folded, key] : r.keys) {
    text << "\n[" << key.path << "]\n";
    for (const auto& [foldedName, value] : key.values)
      text << (value.name.empty() ? std::string("@") : quoted(value.name)) << '='
           << quoted(value.data) << '\n';
  }
  // The temporary file sits in the same directory because rename replaces a file in one step only
  // within a file system. Until then the old settings stay in place.
  std::string temp = r.path + ".tmp";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::string out = text.str();
  bool ok = write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size());
  // close comes first in the expression so that it also runs after a failed write, and its own
  // error counts as a failure.
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), r.path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

// A key also exists when only a deeper one is stored: HKEY_CURRENT_USER\A\B alone makes
// HKEY_CURRENT_USER\A exist. The added separator keeps HKEY_CURRENT_USER\AB from counting as a
// child of HKEY_CURRENT_USER\A.
bool keyExists(const Registry& r, const std::string& path) {
  std::string folded = fold(path);
  if (r.keys.count(folded)) return true;
  // Paths with this prefix sort together, so checking the first candidate is enough.
  auto below = r.keys.lower_bound(folded + "\\");
  return below != r.keys.end() && below->first.compare(0, folded.size() + 1, folded + "\\") == 0;
}

// The full path of `key` followed by `subKey` (ANSI); false for an unknown handle.
bool resolve(const Registry& r, HKEY key, LPCSTR subKey, std::string& path, REGSAM& access) {
  if (const char* root = rootName(key)) {
    path = root;
    access = KEY_ALL_ACCESS;
  } else if (r.handles.count(key)) {
    path = key->path;
    access = key->access;
  } else {
    return false;
  }
  if (subKey && *subKey) {
    // A subkey made only of separators normalizes to nothing and names the key itself.
    std::string sub = normalizePath(qvwin::ansiToUtf8(subKey));
    if (!sub.empty()) path += "\\" + sub;
  }
  return true;
}

// The handle lives until RegCloseKey removes and deletes it.
HKEY newHandle(Registry& r, const std::string& path, REGSAM access) {
  HKEY handle = new HKEY__{path, access};
  r.handles.insert(handle);
  return handle;
}

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard lock(registryLock());
  Registry& r = loaded();
  std::string path;
  REGSAM parentAccess = 0;
  if (!resolve(r, key, subKey, path, parentAccess)) return ERROR_INVALID_HANDLE;
  // A path without a separator is a bare root, which opens even when nothing is stored under it.
  if (path.find('\\') != std::string::npos && !keyExists(r, path)) return ERROR_FILE_NOT_FOUND;
  *result = newHandle(r, path, access);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, void*,
                     PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard lock(registryLock());
  Registry& r = loaded();
  std::string path;
  REGSAM parentAccess = 0;
  if (!resolve(r, key, subKey, path, parentAccess)) return ERROR_INVALID_HANDLE;
  bool existed = path.find('\\') == std::string::npos || keyExists(r, path);
  if (!existed) {
    // Only the full path gets an entry; its parents exist through keyExists.
    Key& created = r.keys[fold(path)];
    created.path = path;
    if (!saveFile(r)) {
      // Takes the entry out again so that memory matches the file.
      r.keys.erase(fold(path));
      return ERROR_ACCESS_DENIED;
    }
  }
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = newHandle(r, path, access);
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(registryLock());
  Registry& r = loaded();
  std::string path;
  REGSAM access = 0;
  if (!resolve(r, key, nullptr, path, access)) return ERROR_INVALID_HANDLE;
  if (!(access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  auto k = r.keys.find(fold(path));
  // A root or an implied parent may have no entry of its own, and so has no values.
  if (k == r.keys.end()) return ERROR_FILE_NOT_FOUND;
  auto v = k->second.values.find(fold(qvwin::ansiToUtf8(valueName ? valueName : "")));
  if (v == k->second.values.end()) return ERROR_FILE_NOT_FOUND;
  std::string text = qvwin::utf8ToAnsi(v->second.data);
  // Measured after conversion to ANSI and including the NUL: "abc" needs 4, so a 3-byte buffer
  // gets ERROR_MORE_DATA and the size 4.
  DWORD needed = static_cast<DWORD>(text.size() + 1);
  // The stored value has no type, so text set as REG_EXPAND_SZ also comes back as REG_SZ.
  if (type) *type = REG_SZ;
  if (!data) {
    if (dataSize) *dataSize = needed;
    return ERROR_SUCCESS;
  }
  if (*dataSize < needed) {
    *dataSize = needed;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, text.c_str(), needed);
  *dataSize = needed;
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data,
                    DWORD dataSize) {
  if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_PARAMETER;
  if (!data && dataSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(registryLock());
  Registry& r = loaded();
  std::string path;
  REGSAM access = 0;
  if (!resolve(r, key, nullptr, path, access)) return ERROR_INVALID_HANDLE;
  if (!(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  std::string text(reinterpret_cast<const char*>(data), dataSize);
  // Cuts at the first NUL: "abc" passed with size 4 is stored as 3 characters, and data without a
  // NUL is kept whole.
  text.resize(std::strlen(text.c_str()));  // the stored size counts the NUL
  std::string name = qvwin::ansiToUtf8(valueName ? valueName : "");
  Key& k = r.keys[fold(path)];
  k.path = path;
  // Copied so that a failed save can put the old values back.
  Key before = k;
  k.values[fold(name)] = Value{name, qvwin::ansiToUtf8(text)};
  if (!saveFile(r)) {
    k = before;
    return ERROR_ACCESS_DENIED;
  }
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (rootName(key)) return ERROR_SUCCESS;
  std::lock_guard lock(registryLock());
  Registry& r = registry();
  // Erased before the delete, so closing the same handle again is refused instead of freeing it
  // twice.
  if (!r.handles.erase(key)) return ERROR_INVALID_HANDLE;
  delete key;
  return ERROR_SUCCESS;
}

namespace qvwin {

void setRegistryFile(const std::string& path) {
  std::lock_guard lock(registryLock());
  Registry& r = registry();
  r.path = path;
  r.pathChosen = true;
  r.loaded = false;
  // Open handles are left alone; only the stored keys are dropped.
  r.keys.clear();
}

std::string registryFile() {
  std::lock_guard lock(registryLock());
  // Goes through loaded() so that the default path is chosen first, which also reads the file if
  // that is still due.
  return loaded().path;
}

}  // namespace qvwin
