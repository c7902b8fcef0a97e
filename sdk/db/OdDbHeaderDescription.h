// The header variables a database keeps with accessors of its own, described
// once for the readers and writers: DXF name, group code, value kind and the
// accessor pair. Variables not in this list go to the database's generic
// store (OdDbDatabase::setHeaderVar) so they survive a save.
#pragma once
#include <vector>

#include "sdk/db/OdDbClassDescription.h"

class OdDbDatabase;

struct OdDbHeaderVarSpec {
  const char* name;  // with the "$": "$CLAYER"
  int dxfCode;
  OdDbFieldKind kind;  // kSymbolName variables are written as the record's name
  OdDbFieldValue (*get)(const OdDbDatabase* db);
  void (*set)(OdDbDatabase* db, const OdDbFieldValue& value);
  OdDbSymbolTableKind table = OdDbSymbolTableKind::kNone;
  OdDbReleaseRange releases = {};  // the releases whose files have the variable
};

// Null when the variable has no accessor of its own. Case-insensitive.
const OdDbHeaderVarSpec* oddbHeaderVarSpec(const OdString& name);
// In the order writers give them: version and code page first, then the
// header list of OdDbDatabase.h, then the dimension variables.
const std::vector<OdDbHeaderVarSpec>& oddbHeaderVarSpecs();
