/*
 * Chooses the folder for temporary files and handles path names, extensions, bit masks and the
 * program's own folder for the host. The temporary folder is settled once, at the first request or
 * by an explicit setting, and kept in file-level state that later requests read. A named folder is
 * used only if it passes the ownership and permission checks; otherwise a private one is made and
 * removed at exit. The path functions build their results in strings and check the length before
 * copying into the caller's fixed buffers.
 */
#include "host/Files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string tempDir;        // the folder in use, with its '/'
std::string namedTempDir;   // the folder the host setting names
bool tempResolved = false;
std::string privateDir;     // a folder we made ourselves and remove at exit
std::string mainDir;

bool is_sep(char c) { return c == '/' || c == '\\'; }

std::string with_slash(std::string d) {
  if (!d.empty() && !is_sep(d.back())) d += '/';
  return d;
}

// A directory of ours that nobody else may write: safe for fixed file names.
bool private_enough(const std::string& dir) {
  // lstat does not follow links, so a symbolic link to a folder is refused even when its target
  // would pass.
  struct stat st{};
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Deletes only the entries directly inside the folder. Subfolders are skipped, along with "." and
// "..", and if one is left, rmdir fails and the folder stays.
void remove_private_dir() {
  if (privateDir.empty()) return;
  if (DIR* d = opendir(privateDir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string p = privateDir + "/" + e->d_name;
      struct stat st{};
      if (lstat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) unlink(p.c_str());
    }
    closedir(d);
  }
  rmdir(privateDir.c_str());
  privateDir.clear();
}

// Leaves room for the fixed file names the plug-ins append.
constexpr size_t kTempDirMax = HOST_PATH_MAX - 40;

// Tries TMPDIR, if it is an absolute path, and then /tmp. Once a folder is made, later calls
// return the same one; an empty string means neither base worked.
std::string make_private_dir() {
  if (!privateDir.empty()) return with_slash(privateDir);
  std::string bases[2];
  const char* env = std::getenv("TMPDIR");
  if (env && env[0] == '/') bases[0] = env;
  bases[1] = "/tmp";
  for (const std::string& b : bases) {
    if (b.empty()) continue;
    std::string tmpl = with_slash(b) + "qvhost-XXXXXX";
    if (tmpl.size() + 1 > kTempDirMax) continue;
    std::string buf = tmpl;
    if (mkdtemp(buf.data())) { // mkdtemp makes the folder with mode 0700
      privateDir = buf;
      static bool registered = false;
      if (!registered) {
        std::atexit(remove_private_dir);
        registered = true;
      }
      return with_slash(buf);
    }
  }
  std::fprintf(stderr, "qvhost: no private temporary folder can be made\n");
  return {};
}

bool use_named_dir(const std::string& dir) {
  if (dir.empty() || with_slash(dir).size() + 1 > kTempDirMax) return false;
  // The result is ignored because the folder may already exist; the check below decides either
  // way.
  mkdir(dir.c_str(), 0700);
  return private_enough(dir);
}

void resolve_temp_dir() {
  if (tempResolved) return;
  // Set before the work, so a failed attempt is not repeated on the next request.
  tempResolved = true;
  std::string named = namedTempDir;
  if (named.empty())
    if (const char* env = std::getenv("QVHOST_TEMPDIR")) named = env;
  if (!named.empty()) {
    if (use_named_dir(named)) {
      tempDir = with_slash(named);
      return;
    }
    std::fprintf(stderr,
                 "qvhost: temporary folder %s refused (not a folder of this user that only "
                 "it may write); using a private one\n",
                 named.c_str());
  }
  tempDir = make_private_dir();
}

// Copies the terminator too and skips a null dst; callers must check the length first.
char* copy_out(char* dst, const std::string& s) {
  if (dst) std::memcpy(dst, s.c_str(), s.size() + 1);
  return dst;
}

} // namespace

const char* GetTempDirectory() {
  resolve_temp_dir();
  return tempDir.c_str();
}

// Null or an empty name selects the private folder and returns 1. A refused name returns 0, yet
// the private folder is still put in use. The environment variable is not consulted afterwards.
char host_set_temp_directory(const char* dir) {
  namedTempDir = dir ? dir : "";
  tempResolved = true;
  if (!namedTempDir.empty() && use_named_dir(namedTempDir)) {
    tempDir = with_slash(namedTempDir);
    return 1;
  }
  tempDir = make_private_dir();
  return namedTempDir.empty() ? 1 : 0;
}

// The extension keeps its dot and starts at the last one in the file name: "a.b/part.prt.12" is
// cut into "a.b/", "part.prt" and ".12". If a part is too long, all outputs become empty.
char reduce_filename(const char* path, char* dir, char* name, char* ext) {
  std::string p = path ? path : ""; // copied first: path may be an output
  size_t cut = 0;
  for (size_t i = 0; i < p.size(); ++i)
    if (is_sep(p[i])) cut = i + 1;
  std::string d = p.substr(0, cut), file = p.substr(cut), e;
  size_t dot = file.rfind('.');
  if (dot != std::string::npos) {
    e = file.substr(dot);
    file.resize(dot);
  }
  if (d.size() >= size_t(HOST_PATH_MAX) || file.size() >= size_t(HOST_PATH_MAX) ||
      e.size() >= size_t(HOST_EXT_MAX)) {
    copy_out(dir, "");
    copy_out(name, "");
    copy_out(ext, "");
    return 0;
  }
  copy_out(dir, d);
  copy_out(name, file);
  copy_out(ext, e);
  return 1;
}

// name is both the input and the output, so its buffer must hold HOST_PATH_MAX bytes.
char build_filename(char* name, const char* dir, const char* ext) {
  if (!name) return 0;
  std::string n = strnlen(name, HOST_PATH_MAX) < size_t(HOST_PATH_MAX)
                      ? std::string(name)
                      : std::string(name, HOST_PATH_MAX); // unterminated: cannot fit
  std::string r = std::string(dir ? dir : "") + n + (ext ? ext : "");
  if (r.size() >= size_t(HOST_PATH_MAX)) {
    name[0] = '\0';
    return 0;
  }
  copy_out(name, r);
  return 1;
}

char file_exists(const char* name, int) {
  struct stat st{};
  return name && stat(name, &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

// "part.prt.12" gives ".prt", while "part.12" gives ".12". The result lives in a static string
// that the next call overwrites.
const char* PathFindExtensionIgnoreNumbers(const char* path) {
  static std::string result;
  result.clear();
  if (!path) return result.c_str();
  std::string p = path;
  size_t cut = 0;
  for (size_t i = 0; i < p.size(); ++i)
    if (is_sep(p[i])) cut = i + 1;
  std::string file = p.substr(cut);
  size_t dot = file.rfind('.');
  if (dot == std::string::npos) return result.c_str();
  result = file.substr(dot);
  bool digits =
      result.size() > 1 && result.find_first_not_of("0123456789", 1) == std::string::npos;
  if (digits) {
    // A version number: the extension before it counts, when there is one.
    file.resize(dot);
    size_t prev = file.rfind('.');
    if (prev != std::string::npos) result = file.substr(prev);
  }
  return result.c_str();
}

void init_bit_mask(int count, int value, uint8_t* mask) {
  if (!mask || count <= 0) return;
  std::memset(mask, value & 0xFF, size_t(count));
}

// With 7 bits per byte, bit 10 is bit 3 of byte 1. The mask's length is not passed, so the caller
// must keep bit within it.
void set_bit_mask(int on, int bitsPerByte, int bit, uint8_t* mask) {
  if (!mask || bit < 0 || bitsPerByte <= 0 || bitsPerByte > 8) return;
  uint8_t b = uint8_t(1u << (bit % bitsPerByte));
  if (on)
    mask[bit / bitsPerByte] |= b;
  else
    mask[bit / bitsPerByte] &= uint8_t(~b);
}

void get_main_dir(char* buf) {
  if (!buf) return;
  std::string d = mainDir;
  if (d.empty()) {
    char self[4096];
    // readlink writes no terminator, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
      self[n] = '\0';
      std::string s = self;
      d = s.substr(0, s.rfind('/') + 1);
    }
  }
  if (d.size() >= size_t(HOST_PATH_MAX)) d.clear();
  copy_out(buf, d);
}

void host_set_main_dir(const char* dir) { mainDir = with_slash(dir ? dir : ""); }
