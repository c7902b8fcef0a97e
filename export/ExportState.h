// The state of one export run, shared by the export's parts: the drawing being written, the
// block that receives entities, the linetypes by line-style index and the text styles.
#pragma once

#include <vector>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbObjectId.h"
#include "win/CString.h"

// The drawing being written; null outside a run.
extern OdDbDatabasePtr exportDatabase;
// The block table record that receives appended entities (model space, or a group's block).
extern OdDbObjectId exportBlockId;

// Names of the export's linetypes by line-style index: 0 "Continuous2", 1 "DASHED",
// 2 "CENTER", 3 "PHANTOM". The four slots always exist during a run.
constexpr int kExportLinetypeCount = 4;
extern std::vector<OdString> exportLinetypeNames;

// One text style per host TrueType font, by font number less first_truetype_font().
extern std::vector<OdDbObjectId> fontTextStyleIds;

// A text style made for a host stroke font, its width factor and slant.
struct textStyleStruct {
  OdDbObjectId styleId;
  double xScale;
  double obliquingAngle;
  CString fontName;
};
extern std::vector<textStyleStruct> textStyleCache;
