// The export run: a new drawing with the system's header settings, linetypes and text
// styles, filled from the host's entities and written in the chosen release.
#pragma once

#include "sdk/db/OdDbDatabase.h"
#include "sdk/rx/OdString.h"

// One export; true when the whole file was written (the target is untouched otherwise).
bool ExportDrawing(const char* path, short outputVersionIndex);
// Writes the database to a file beside the target and puts it in the target's place only when
// it is complete; throws what the writer throws (nothing is left behind then).
void WriteDrawingFile(OdDbDatabase* db, const OdString& path, OdDb::SaveType type,
                      OdDb::DwgVersion version, bool saveThumbnail, int dxfPrecision);
bool SetAcadEnvironment();
bool GetAcadProfilePath(OdString& path);
