/*
 * Exports a solid or surface by having a separately loaded library write it to a temporary SAT
 * file, which is then read back into the drawing. The current directory is changed for the loading
 * and restored at the end. Each failing step simply leaves the entity out.
 */
#include <unistd.h>

#include <cstdio>
#include <string>

#include "export/Creators.h"
#include "export/EntityWriters.h"
#include "host/HostApi.h"
#include "win/Module.h"

// Surfaces and solids go through a SAT file that the host's sibling SAT exporter writes.
void export_body(const ent* e, const char* layer, short color, int lineStyleIndex, bool visible) {
  if (e->type == ENT_SOLID && (e->geom.solid.solidFlags & 4)) return;
  char saved[256] = {0};
  if (!getcwd(saved, sizeof saved - 1)) saved[0] = '\0';
  char appName[HOST_PATH_MAX] = {0}, appFolder[HOST_PATH_MAX] = {0};
  HINSTANCE library = nullptr;
  using ConvertFn = int (*)(int*, int*, int*, int*, const char*);
  ConvertFn convert = nullptr;
  if (GetForeignAppName(".SAT", "Export", appName, appFolder, nullptr)) {
    if (appFolder[0]) {
      char dir[HOST_PATH_MAX] = {0};
      get_main_dir(dir);
      std::string folder = std::string(dir) + appFolder;
      if (chdir(folder.c_str()) != 0) { /* the library is looked for in the plug-in folder anyway */
      }
    }
    library = loadQVImportExport(appName);
    if (library)
      convert = reinterpret_cast<ConvertFn>(GetProcAddress(library, "convertOneSolidToSAT"));
  }
  if (library && convert) {
    std::string sat = std::string(GetTempDirectory()) + "TEMP.SAT";
    // A leftover file must go first, because the file's existence is the only sign of success
    // checked after the conversion.
    std::remove(sat.c_str());
    // A solid already has a body; other types are turned into a sheet first, and a result of 0 or
    // less skips the conversion.
    int body = e->type == ENT_SOLID ? e->geom.solid.solidBody : ps_surf_to_ps_sheet(e, 1);
    if (body > 0) {
      int eColor = e->color, eLevel = e->level, ver = 7;
      convert(&body, &eColor, &eLevel, &ver, sat.c_str());
    }
    if (file_exists(sat.c_str(), 0)) {
      if (e->type == ENT_SOLID)
        AddSolidFromSat(sat.c_str(), layer, color, lineStyleIndex, visible);
      else
        AddSurfaceFromSat(sat.c_str(), layer, color, lineStyleIndex, visible);
      std::remove(sat.c_str());
    }
  }
  // Freed only after the last use of convert, which points into the library.
  if (library) AfxFreeLibrary(library);
  if (saved[0] && chdir(saved) != 0) { /* nothing more can be done */
  }
}
