#pragma once

#include "sdk/db/OdDbDatabase.h"

// The layout of a DWF that the user picks when it has several non-empty layouts; -1 when
// none was chosen.
int ChooseDwfLayout(const char* file);

// Imports a DWF into db; false only when the DWF importer cannot be created.
bool ImportDwf(OdDbDatabasePtr db, const OdString& path, int layoutNumber);
