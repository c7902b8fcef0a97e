#pragma once

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbLayout.h"

// The number of non-empty layouts of a DWF. When there is at least one, *names receives
// their names in the dictionary's sorted order joined by "~" (malloc-ed; the caller frees
// it); otherwise *names is left as it was. A path that is not a DWF gives 0 at once.
int ListDwfLayouts(const char* path, char** names);

// Whether the layout's block record holds no entity (erased ones not counted).
bool IsLayoutEmpty(const OdDbLayoutPtr& layout);

// Imports a DWF into db through the drawing SDK's DWF importer; false only when the
// importer cannot be created (what the import itself does is logged, not reported).
bool ImportDwf(OdDbDatabasePtr db, const OdString& path, int layoutNumber);

// Why the last ImportDwf's importer refused the file (nothing of it was imported); empty
// when it imported the file, or as much of it as could be read.
const OdString& DwfImportRefusal();

// The layout of a DWF that the user picks when it has several non-empty layouts; -1 when
// none was chosen.
int ChooseDwfLayout(const char* file);
