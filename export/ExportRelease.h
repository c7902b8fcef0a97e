// The export's releases: the positions of the release list that the export release dialog
// shows and stores in convDWGOutputVersion, and the drawing SDK's release code for each.
#pragma once

#include "sdk/db/OdDbTypes.h"

// Number of releases in the list.
constexpr int kExportReleaseCount = 6;

// The position the export reads from convDWGOutputVersion: its low 16 bits as a signed number.
short OutputVersionIndex(int convDWGOutputVersion);

// The release written for a position: 0 "2007-2009" (27), 1 "2004-2006" (25), 2 "2000-2002"
// (23), 3 "R14" (21), 4 "R13" (19), 5 "R12" (16); any other position gives 2004 (25).
OdDb::DwgVersion ExportReleaseCode(short outputVersionIndex);

// The list's label of a position ("2007-2009" ...), or null outside 0..5.
const char* ExportReleaseLabel(short outputVersionIndex);

// The position whose label (or short name: "2007", "2004", "2000", "R14", "R13", "R12") is
// given, compared without regard to case; -1 when none.
short ExportReleaseIndexByName(const char* name);
