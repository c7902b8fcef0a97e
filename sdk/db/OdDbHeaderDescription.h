// The header variables, described once for the readers and writers: DXF name,
// group code, value kind and, for those the database keeps with accessors of
// its own, the accessor pair. Variables without accessors go to the
// database's generic store (OdDbDatabase::setHeaderVar) under the group code
// their row gives, so they survive a save.
#pragma once
#include <cstdint>
#include <span>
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

// How the DWG header section (R13 on) stores a value; the DWG reader and
// writer turn each into the kind of value it holds.
enum class OdDbDwgHeaderCode : OdUInt8 {
  kB,
  kBS,
  kBL,
  kBLL,
  kBD,
  kRC,
  kT,
  kH,                // a handle: in the handle stream from 2007, inline before
  kHandSeed,         // a handle that stays in the data stream
  kPlotStyleHandle,  // kH, present only when $CEPSNTYPE is 3 (by handle)
  kCMC,
  kTime,  // TIMEBLL, kept as a Julian day number
  kP2RD,
  kP3BD,
};

// One value of the DWG header section. A variable of the list above keeps
// its name (some sit in two places, by release); values DXF has no name for
// are named in upper case without the "$" and go only back into a file of
// the release they were read from.
struct OdDbDwgHeaderSlot {
  const char* name;
  OdDbDwgHeaderCode code;
  OdDbReleaseRange releases;
  // What a writer stores when the values it is given lack this one.
  double defaultValue = 0.0;
  const char16_t* defaultText = u"";
  // Written (as its default) but never read: some writers leave it out, and a
  // reader has no way to tell its bits from the end padding.
  bool writeOnly = false;
};

// The values of the section in file order.
std::span<const OdDbDwgHeaderSlot> oddbDwgHeaderLayout();

// The variables the section's FLAGS word (2000 on) packs, in the order a
// reader gives them after it. A one-bit part is an on/off value (`inverted`
// when the bit is set for off); $CELWEIGHT is the 5-bit lineweight code.
struct OdDbDwgHeaderFlagPart {
  const char* name;
  std::int64_t mask;
  int shift;
  bool inverted;
  std::int64_t whenMissing;  // what packing assumes when the variable is absent
};
std::span<const OdDbDwgHeaderFlagPart> oddbDwgHeaderFlagParts();
