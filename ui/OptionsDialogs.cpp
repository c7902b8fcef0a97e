// The exported entries of the option dialogs: import options (with the entity-type mask)
// and the export release.
#include <cstring>

#include "host/Globals.h"
#include "plugin/CallFrame.h"
#include "plugin/DrawingPath.h"
#include "plugin/DrawingType.h"
#include "plugin/Exports.h"
#include "plugin/ImportState.h"
#include "ui/CDwgRdDlg.h"
#include "ui/CDwgWrDlg.h"

char DoImportOptionsDialog(CString* path) {
  CallFrame frame;
  dwgRdStruct params{};
  // A path too long for the record is refused (the user is told) rather than cut, so a
  // scan cannot read another file; the record then names no file.
  if (path && path->GetLength() > 0) CopyDrawingPath(params.file, path->GetString());
  params.blankPS = convDWGBlankPS;
  params.breakDF = convDWGBreakDF;
  params.badSurfLev = convBadSurfLev;
  params.getEdges = convGetEdges;
  params.getSolids = (convGetSolids && sld_solids_import_ok()) ? 1 : 0;
  params.getSolidsViaStitching = convGetSolidsViaStitching;
  params.repairSolids = convRepairSolids;
  ReadDwgMask(params.mask);

  CDwgRdDlg dialog;
  dialog.SetOptions(&params);
  if (dialog.DoModal() != IDOK) return 0;
  convDWGBlankPS = static_cast<char>(params.blankPS);
  convDWGBreakDF = static_cast<char>(params.breakDF);
  convBadSurfLev = params.badSurfLev;
  convGetEdges = static_cast<char>(params.getEdges);
  convGetSolids = static_cast<char>(params.getSolids);
  convGetSolidsViaStitching = static_cast<char>(params.getSolidsViaStitching);
  convRepairSolids = static_cast<char>(params.repairSolids);
  WriteDwgMask(params.mask);
  return 1;
}

char DoExportOptionsDialog(CString* path) {
  CallFrame frame;
  dwgWrStruct record{};
  const char* target = path ? path->GetString() : "";
  // The type is taken from the whole path; the record keeps at most 255 bytes of it.
  std::strncpy(record.file, target, sizeof record.file - 1);
  const int type = GetDrawingType(target);
  if (type != kDrawingDwg && type != kDrawingDxf) return 1;
  record.version = convDWGOutputVersion;

  CDwgWrDlg dialog;
  dialog.SetOptions(&record);
  if (dialog.DoModal() != IDOK) return 0;
  convDWGOutputVersion = record.version;
  return 1;
}
