#include "host/qvhost/PluginLink.h"

#include "host/Files.h"
#include "win/CString.h"
#include "win/Module.h"

namespace qvhost {

PluginLink::~PluginLink() { unload(); }

bool PluginLink::load(const std::string& path, std::string& error) {
  if (module_) return true;
  module_ = LoadLibraryA(path.c_str());
  if (!module_) {
    const char* why = qvwin::lastLoadError();
    error = "cannot load the plug-in " + path + (why && *why ? std::string(": ") + why : "");
    return false;
  }
  path_ = path;
  return true;
}

bool PluginLink::callWithPath(const char* name, const std::string& path, char& result, std::string& error) {
  using PathFn = char (*)(CString&);
  auto fn = reinterpret_cast<PathFn>(GetProcAddress(module_, name));
  if (!fn) {
    error = "the plug-in " + path_ + " has no " + name;
    return false;
  }
  CString p(path.c_str());
  result = fn(p);
  return true;
}

bool PluginLink::doImport(const std::string& path, char& result, std::string& error) {
  return callWithPath("DoImport", path, result, error);
}

bool PluginLink::doExport(const std::string& path, char& result, std::string& error) {
  return callWithPath("DoExport", path, result, error);
}

void PluginLink::unload() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
}

std::string default_plugin_path() {
  char dir[HOST_PATH_MAX];
  get_main_dir(dir);
  return std::string(dir) + "libqvdwgin.so";
}

} // namespace qvhost
