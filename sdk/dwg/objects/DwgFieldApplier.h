#pragma once
// Fills an object's described fields from the DXF-style groups a recipe filed,
// through the class's field description (the same one the DXF reader uses).
// Groups of repeated spots (kCustom fields) are collected for the class's own
// operations; groups with no field are left out (they are DWG-only values).

#include "sdk/db/OdDbClassDescription.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class OdDbObject;
class OdDbDatabase;

namespace dwg {

// Handle -> object id of the database being read (null for handle 0).
using DwgIdOf = std::function<OdDbObjectId(std::uint64_t)>;

// Converts one group to the value a field of `kind` takes.
OdDbFieldValue dwgFieldValue(const DwgGroup& g, OdDbFieldKind kind, const DwgIdOf& idOf);

// The groups of every kCustom spot of the class, by the spot's row.
using DwgCustomGroups = std::map<const OdDbFieldSpec*, std::vector<const DwgGroup*>>;

// Fields whose value is out of their range keep their default; their names are added to
// `outOfRange` for the reader's audit.
void dwgApplyDescribedFields(OdDbObject* object, const OdDbClassSpec* spec,
                             const std::vector<DwgGroup>& groups, const DwgIdOf& idOf,
                             DwgCustomGroups& custom,
                             std::vector<std::string>* outOfRange = nullptr);

} // namespace dwg
