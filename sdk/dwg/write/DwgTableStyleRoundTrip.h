#pragma once
// Writing a release before 2010, a table style of 2010 on keeps only the row
// styles of old; its cell styles go into a cell style map under its extension
// dictionary (DwgTableStyleCellStyles.h), added to the database with the
// next free handles, so that a file of the older release keeps them. A style
// that has such a map already is left as it is.

#include "sdk/dwg/DwgVersion.h"

class OdDbDatabase;

namespace dwg {

void dwgKeepTableStyleCellStyles(OdDbDatabase* db, DwgVersion release);

} // namespace dwg
