/*
 * Splits the extension off a path and looks it up in a small table.
 */
#include "plugin/DrawingType.h"

#include <strings.h>

#include "host/Files.h"

int GetDrawingType(const char* path) {
  if (path == nullptr) return kDrawingOther;
  char dir[256] = {};
  char name[256] = {};
  char ext[20] = {};
  reduce_filename(path, dir, name, ext);

  static const struct {
    const char* ext;
    int type;
  } kTypes[] = {
      {".DXF", kDrawingDxf}, {".DWG", kDrawingDwg},     {".DWF", kDrawingDwf},
      {".IDW", kDrawingIdw}, {".SLDDRW", kDrawingSlddrw},
  };
  // The whole extension must match, dot included: ".dwg" gives 0, while ".dwgx" falls through to
  // kDrawingOther.
  for (const auto& t : kTypes)
    if (strcasecmp(ext, t.ext) == 0) return t.type;
  return kDrawingOther;
}
