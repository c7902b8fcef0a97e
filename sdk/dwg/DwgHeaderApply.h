#pragma once
// Puts the header values of a DWG file into a database: the typed header and
// dimension variables through their setters, the others by name with the DXF
// group codes a DXF file gives them, and the handles of tables, dictionaries
// and spaces. Run after the objects are in the database, so that handles
// resolve to them. Internal to the DWG reader.

#include "sdk/dwg/DwgFile.h"

class OdDbDatabase;
class OdDbAuditInfo;

namespace dwg {

void applyDwgHeader(const DwgFile& file, OdDbDatabase& db, OdDbAuditInfo* audit);

// The DXF group code of a header variable of this kind and name.
int dwgHeaderDxfCode(const DwgHeaderValue& v);

}  // namespace dwg
