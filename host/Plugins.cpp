/*
 * Finds and loads sibling plug-ins, and keeps a table of which one handles a file extension in
 * each direction. loadQVImportExport builds its paths from host_plugin_dir, which falls back to
 * the host program's folder until another is set. GetForeignAppName only looks names up and loads
 * nothing.
 */
#include "host/Plugins.h"

#include <sys/stat.h>

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <vector>
#include <string>

#include "host/Entity.h"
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
  // Paths are made by plain joining, so the separator must be there; an empty name stays empty to
  // select the fallback.
  if (!pluginDir.empty() && pluginDir.back() != '/') pluginDir += '/';
}

const char* host_plugin_dir() {
  if (pluginDir.empty()) {
    char main[HOST_PATH_MAX];
    get_main_dir(main);
    // Static so that the returned pointer outlives the call; the next fallback call rewrites it.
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
  // Without a dot, rfind gives npos and the whole name is the stem. "QVINVENTOR.DLL" is tried as
  // given, then as libqvinventor.so and qvinventor.so; when a file is there but fails to load, the
  // next name is still tried.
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

namespace {

struct ForeignApp {
  std::string ext, direction, name, folder;
};
// The host's own SAT exporter is installed beside the host program.
std::vector<ForeignApp>& foreignApps() {
  static std::vector<ForeignApp> apps{{".SAT", "Export", "QVSATEXPORT.DLL", ""}};
  return apps;
}

void copyOut(char* out, const std::string& s) {
  if (!out) return;
  std::snprintf(out, HOST_PATH_MAX, "%s", s.c_str());
}

} // namespace

bool GetForeignAppName(const char* ext, const char* direction, char* appName, char* appFolder, void*) {
  // Cleared first so that each failing return leaves empty outputs.
  copyOut(appName, "");
  copyOut(appFolder, "");
  if (!ext || !direction) return false;
  for (const ForeignApp& a : foreignApps())
    if (strcasecmp(a.ext.c_str(), ext) == 0 && strcasecmp(a.direction.c_str(), direction) == 0) {
      copyOut(appName, a.name);
      copyOut(appFolder, a.folder);
      return true;
    }
  return false;
}

void host_register_foreign_app(const char* ext, const char* direction, const char* appName, const char* appFolder) {
  if (!ext || !direction) return;
  auto& apps = foreignApps();
  // Old entries for the pair go first, so registering again replaces them, and a null or empty
  // name just removes them.
  for (auto it = apps.begin(); it != apps.end();)
    it = strcasecmp(it->ext.c_str(), ext) == 0 && strcasecmp(it->direction.c_str(), direction) == 0 ? apps.erase(it)
                                                                                                       : std::next(it);
  if (appName && *appName) apps.push_back({ext, direction, appName, appFolder ? appFolder : ""});
}

int ps_surf_to_ps_sheet(const ent* e, int) {
  // Null, other entity types and non-positive bodies all give 0.
  return e && e->type == ENT_SURFACE && e->geom.surface.surfaceBody > 0 ? e->geom.surface.surfaceBody : 0;
}
