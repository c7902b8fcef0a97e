#pragma once
// The conversions between a DWG header value and the database's form, each
// written once for both directions: the reader applies one side, the writer
// the other. Internal to the DWG reader and writer.

#include <string>

#include "sdk/db/OdCmColor.h"
#include "sdk/db/OdDbFieldValue.h"
#include "sdk/db/OdDbObjectId.h"
#include "sdk/dwg/DwgFile.h"

class OdDbDatabase;
struct OdDbHeaderVarSpec;

namespace dwg {

// A header colour: the colour value decides where the file has one (2004 on),
// else the index (0 ByBlock, 256 ByLayer).
OdCmColor dwgHeaderColorToDatabase(const DwgColor& c);
// The colour as files keep it: the index, and from 2004 the colour value
// (method byte and the index or RGB below it), beside which a true colour's
// index word is 0.
DwgColor dwgHeaderColorFromDatabase(const OdCmColor& c, DwgVersion version);

// A colour variable the database keeps by name: its index (62), and 420 for a
// true colour.
void dwgHeaderColorToGroups(const DwgColor& c, OdDbTypedValueArray& groups);
OdCmColor dwgHeaderColorFromGroups(const OdDbTypedValueArray& groups);

// R13/R14 name the dimension arrow blocks that later releases refer to by
// handle: the block of that name (null when there is none), and the name of
// a record (empty for none).
OdDbObjectId dwgHeaderBlockNamed(OdDbDatabase& db, const std::u16string& name);
std::u16string dwgHeaderRecordName(const OdDbObjectId& id);

// A variable the header description gives accessors, between the file's
// value and the database: the reader sets it (`id` is what the value's handle,
// or an R13/R14 arrow block's name, refers to; OdDbFieldOutOfRange for a value
// the variable's type cannot hold), the writer takes it in the kind `v` says
// the file stores.
void dwgHeaderValueToDatabase(const OdDbHeaderVarSpec& spec, const DwgHeaderValue& v,
                              const OdDbObjectId& id, OdDbDatabase& db);
void dwgHeaderValueFromDatabase(const OdDbHeaderVarSpec& spec, const OdDbDatabase& db,
                                DwgVersion version, DwgHeaderValue& v);

}  // namespace dwg
