// The header variables, described once for the readers and writers: DXF name,
// group code, value kind and, for those the database keeps with accessors of
// its own, the accessor pair. Variables without accessors go to the
// database's generic store (OdDbDatabase::setHeaderVar) under the group code
// their row gives, so they survive a save.
#pragma once
#include <vector>

#include "sdk/db/OdCmColor.h"
#include "sdk/db/OdDbClassDescription.h"

class OdDbDatabase;

struct OdDbHeaderVarSpec {
  const char* name;  // with the "$": "$CLAYER"
  int dxfCode;
  OdDbFieldKind kind;  // kSymbolName variables are written as the record's name
  // Null for a variable the database keeps only in its generic store.
  OdDbFieldValue (*get)(const OdDbDatabase* db);
  // May throw OdDbFieldOutOfRange for a value its type cannot hold.
  void (*set)(OdDbDatabase* db, const OdDbFieldValue& value);
  OdDbSymbolTableKind table = OdDbSymbolTableKind::kNone;
  OdDbReleaseRange releases = {};  // the releases whose files have the variable
  // Colour variables: `get` and `set` carry the index only, as DXF's group 62
  // does; these carry the whole colour (true colours, colour books) for DWG.
  OdCmColor (*getColor)(const OdDbDatabase* db) = nullptr;
  void (*setColor)(OdDbDatabase* db, const OdCmColor& color) = nullptr;
};

// Null when the variable is not described. Case-insensitive.
const OdDbHeaderVarSpec* oddbHeaderVarSpec(const OdString& name);
// In the order writers give them: version and code page first, then the
// header list of OdDbDatabase.h, then the dimension variables, then the
// variables kept in the generic store whose group code is not the one their
// kind of value suggests.
const std::vector<OdDbHeaderVarSpec>& oddbHeaderVarSpecs();
