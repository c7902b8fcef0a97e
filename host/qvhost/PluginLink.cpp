/*
 * Holds one plug-in module and calls its exports by name. load must succeed before any of the
 * calls; each then looks its export up afresh, so no function pointer outlives the module. The
 * bool returned tells whether the export was found, while result carries the plug-in's own answer
 * unjudged.
 */
#include "host/qvhost/PluginLink.h"

#include "host/Files.h"
#include "win/CString.h"
#include "win/Module.h"

namespace qvhost {

PluginLink::~PluginLink() { unload(); }

bool PluginLink::load(const std::string& path, std::string& error) {
  // While a module is held, a second load succeeds without looking at the path; unload first to
  // change plug-ins.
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

bool PluginLink::doImport(const std::string& path, char& result, std::string& error) {
  using DoImportFn = char (*)(CString&);
  auto fn = reinterpret_cast<DoImportFn>(GetProcAddress(module_, "DoImport"));
  if (!fn) {
    error = "the plug-in " + path_ + " has no DoImport";
    return false;
  }
  // The export takes a non-const reference, so it gets a string of its own and the caller's path
  // stays unchanged.
  CString p(path.c_str());
  result = fn(p);
  return true;
}

void* PluginLink::find(const char* name, std::string& error) {
  auto fn = reinterpret_cast<void*>(GetProcAddress(module_, name));
  if (!fn) error = "the plug-in " + path_ + " has no " + name;
  return fn;
}

bool PluginLink::doExport(const std::string& path, char& result, std::string& error) {
  auto fn = reinterpret_cast<char (*)(CString&)>(find("DoExport", error));
  if (!fn) return false;
  CString p(path.c_str());
  result = fn(p);
  return true;
}

bool PluginLink::doImportOptionsDialog(const std::string& path, char& result,
                                       std::string& error) {
  auto fn = reinterpret_cast<char (*)(CString*)>(find("DoImportOptionsDialog", error));
  if (!fn) return false;
  CString p(path.c_str());
  result = fn(path.empty() ? nullptr : &p);
  return true;
}

bool PluginLink::doExportOptionsDialog(const std::string& path, char& result,
                                       std::string& error) {
  auto fn = reinterpret_cast<char (*)(CString*)>(find("DoExportOptionsDialog", error));
  if (!fn) return false;
  CString p(path.c_str());
  result = fn(path.empty() ? nullptr : &p);
  return true;
}

bool PluginLink::doBitmapPreview(const std::string& path, HBITMAP& bitmap, char& result,
                                 std::string& error) {
  auto fn = reinterpret_cast<char (*)(CString*, HBITMAP*)>(find("DoBitmapPreview", error));
  if (!fn) return false;
  CString p(path.c_str());
  // Cleared first, so that a plug-in that sets no bitmap leaves null and not an old handle.
  bitmap = nullptr;
  result = fn(&p, &bitmap);
  return true;
}

void PluginLink::unload() {
  if (module_) FreeLibrary(module_);
  // Clearing the handle keeps the destructor from freeing the module again after an explicit
  // unload.
  module_ = nullptr;
}

std::string default_plugin_path() {
  char dir[HOST_PATH_MAX];
  get_main_dir(dir);
  // The name is appended directly, which relies on the folder ending in a separator.
  return std::string(dir) + "libqvdwgin.so";
}

} // namespace qvhost
