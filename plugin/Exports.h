// The five functions the host calls, exported under their plain C names.
#pragma once

#include "win/CString.h"
#include "win/WinTypes.h"

#define QV_EXPORT extern "C" __attribute__((visibility("default")))

// Imports the drawing at path into the host. Always 1.
QV_EXPORT char DoImport(CString& path);
// Writes the host's entities to the DWG or DXF file at path. 1 when the whole file was
// written; 0 otherwise (an existing file is then left as it was).
QV_EXPORT char DoExport(CString& path);
// Import options and entity-type mask; 1 when the user confirmed. path may be null.
QV_EXPORT char DoImportOptionsDialog(CString* path);
// Export release for a .DWG or .DXF path; 1 when confirmed or not needed. path may be null.
QV_EXPORT char DoExportOptionsDialog(CString* path);
// The thumbnail of a DWG as a bitmap the caller owns; 1 when one was made, else 0 and
// *bitmap null.
QV_EXPORT char DoBitmapPreview(CString* path, HBITMAP* bitmap);
