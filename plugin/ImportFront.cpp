#include "plugin/ImportFront.h"

#include <cstring>

#include "host/HostApi.h"
#include "import/host/InsertXformStack.h"
#include "import/host/LevelTable.h"
#include "plugin/DrawingType.h"
#include "plugin/ImportRun.h"
#include "plugin/ImportState.h"
#include "win/CString.h"

namespace {

void copyPath(char (&dst)[256], const char* src) {
  const size_t n = std::strlen(src);
  const size_t kept = n < sizeof dst - 1 ? n : sizeof dst - 1;
  std::memmove(dst, src, kept);
  dst[kept] = '\0';
}

// Status text and hourglass for the length of an import, put back on every way out.
class WaitState {
 public:
  WaitState() {
    CString text;
    text.LoadString(5);
    UpdateStatusBarText(text);
    hourglass_cursor();
  }
  ~WaitState() {
    UpdateStatusBarText(" ");
    restore_cursor();
  }
};

}  // namespace

char ImportDrawingFile(char scan, char* report, dwgRdStruct* rec) {
  importColor = main_color;
  importLevel = main_level;
  const int type = GetDrawingType(rec->file);
  if (type == kDrawingOther) return 0;

  // The report is named after the drawing, before a sibling conversion replaces the path.
  if (scan && report) {
    char dir[256] = {};
    char ext[20] = {};
    reduce_filename(rec->file, dir, report, ext);
    build_filename(report, GetTempDirectory(), ".doc");
  }

  WaitState wait;
  char ok = 1;
  char tempName[256] = {};
  if (type == kDrawingIdw) {
    ok = ConvertInventorFile(rec->file, tempName);
    copyPath(rec->file, tempName);
  } else if (type == kDrawingSlddrw) {
    ok = ConvertSolidWorksDrawing(rec->file, tempName);
    copyPath(rec->file, tempName);
  }

  if (ok) {
    if (type == kDrawingDwg || type == kDrawingDxf) {
      RunImport(rec->file, static_cast<std::uint8_t>(scan),
                static_cast<std::uint8_t>(rec->blankPS & 0xFF),
                static_cast<std::uint8_t>(rec->breakDF & 0xFF), rec->mask, report);
    } else {
      // DWF, Inventor and SolidWorks drawings take every entity type, show paper space
      // and break dimensions into geometry; the user's mask is put back afterwards.
      force_all_ent_types();
      RunImport(rec->file, static_cast<std::uint8_t>(scan), 0, 1, dwg_ent_mask, report);
      restore_ent_types();
    }
    clear_insert_xform_stack();
    free_level_table();
  }
  return 1;
}
