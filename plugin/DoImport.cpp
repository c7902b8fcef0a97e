/*
 * Gathers the host's conversion settings and the drawing path into one options record and runs the
 * import on it inside a call frame.
 */
#include <cstring>

#include "host/HostApi.h"
#include "plugin/CallFrame.h"
#include "plugin/DrawingPath.h"
#include "plugin/Exports.h"
#include "plugin/ImportFront.h"
#include "plugin/ImportState.h"

char DoImport(CString& path) {
  CallFrame frame;
  dwgRdStruct params{};
  // A path too long for the record is refused with a message rather than cut.
  if (!CopyDrawingPath(params.file, path)) return 1;
  params.blankPS = convDWGBlankPS;
  params.breakDF = convDWGBreakDF;
  params.getEdges = convGetEdges;
  params.getSolidsViaStitching = convGetSolidsViaStitching;
  params.repairSolids = convRepairSolids;
  params.badSurfLev = convBadSurfLev;
  params.getSolids = (convGetSolids && sld_solids_import_ok()) ? 1 : 0;
  ReadDwgMask(params.mask);

  // Decided once, before the import, so that RestoreEA stays paired with DisableEA even if
  // ea_active changes meanwhile.
  const bool bracketAssistant = ea_active && !ea_in_converters;
  if (bracketAssistant) DisableEA(1);
  ImportDrawingFile(0, nullptr, &params);
  if (bracketAssistant) RestoreEA(1);
  return 1;
}

