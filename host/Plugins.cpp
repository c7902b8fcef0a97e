#include "host/Plugins.h"

#include <sys/stat.h>

#include <cctype>
#include <string>

#include "host/Files.h"
#include "win/Module.h"

namespace {

std::string pluginDir;

bool is_file(const std::string& p) {
  struct stat st{};
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

void host_set_plugin_dir(const char* dir) {
  pluginDir = dir ? dir : "";
  if (!pluginDir.empty() && pluginDir.back() != '/') pluginDir += '/';
}

const char* host_plugin_dir() {
  if (pluginDir.empty()) {
    char main[HOST_PATH_MAX];
    get_main_dir(main);
    static std::string fallback;
    fallback = main;
    return fallback.c_str();
  }
  return pluginDir.c_str();
}

HINSTANCE loadQVImportExport(const char* dllName) {
  if (!dllName || !*dllName) return nullptr;
  std::string name = dllName;
  // Only a plain file name: a plug-in must not reach outside the plug-in folder.
  if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
    return nullptr;
  std::string stem = name.substr(0, name.rfind('.'));
  for (char& c : stem) c = char(std::tolower(static_cast<unsigned char>(c)));
  std::string dir = host_plugin_dir();
  for (const std::string& candidate : {name, "lib" + stem + ".so", stem + ".so"}) {
    std::string path = dir + candidate;
    if (is_file(path))
      if (HINSTANCE h = LoadLibraryA(path.c_str())) return h;
  }
  return nullptr;
}
