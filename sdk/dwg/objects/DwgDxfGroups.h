#pragma once
// Objects the database keeps as their DXF groups (oddbKeptAsDxfGroups) travel through
// DWG by their type's recipe: the groups a recipe files from a record are the
// groups such an object holds, and back. DXF gives points as one group per
// coordinate, angles in degrees and handles as hex text; a record keeps a
// point in one group, angles in radians and handles as numbers.
//
// Recipes of such types file every group the DXF record holds, in DXF order,
// subclass markers (100) included (putText when reading); DXF codes 50 to 58
// are angles (angle(code)); a point DXF gives with two coordinates is read
// with rd2/bd2.

#include "sdk/db/OdDbFieldValue.h"
#include "sdk/db/OdDbObjects.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <cstdint>
#include <functional>
#include <vector>

class OdDbObject;

namespace dwg {

// The groups an object kept as its DXF groups (oddbKeptAsDxfGroups) holds
// (empty for any other object).
const OdDbTypedValueArray& dwgKeptGroupsOf(const OdDbObject* object);
// Entities of a class without a stand-in whose type has a recipe are kept,
// by both readers, as proxies naming their class that hold the groups of
// their own fields (and no data bits); true for such a proxy.
bool dwgProxyKeptAsGroups(const OdDbObject* object);

// A record's filed groups as the DXF reader keeps them; handles become what
// `idOf` makes of them (an object id), or handles when it is empty.
using DwgIdMaker = std::function<OdDbFieldValue(std::uint64_t)>;
OdDbTypedValueArray dwgDxfGroupsOf(const std::vector<DwgGroup>& fields, const DwgIdMaker& idOf = {});

// DXF groups as the fields of a record its recipe writes from; every handle
// (hex text, handle or id) goes through `written`, which answers the value
// the file stores (0 for a link to an object the file leaves out).
using DwgHandleMap = std::function<std::uint64_t(std::uint64_t)>;
std::vector<DwgGroup> dwgGroupsFromDxf(const OdDbTypedValueArray& groups, const DwgHandleMap& written);

// The values a record keeps by name (DwgRecord::kept, which no DXF group
// carries) as a generic object holds them, and back: handles become what
// `idOf` makes of them, and go back through `written`.
OdDbDwgOnlyValues dwgOnlyValuesOf(const std::vector<DwgNamedValue>& kept, const DwgIdMaker& idOf);
std::vector<DwgNamedValue> dwgNamedValuesOf(const OdDbDwgOnlyValues& values, const DwgHandleMap& written);

// What a DXF group code holds.
enum class DwgDxfValue { Text, Real, Angle, Int, Bool, Handle, Binary };
DwgDxfValue dwgDxfValueOf(int code);
// For the first coordinate code of a point (10, 110, 210, 1010, ...), true;
// its y and z codes are code + 10 and code + 20.
bool dwgDxfIsPointCode(int code);

} // namespace dwg
