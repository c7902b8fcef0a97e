#pragma once
// A dictionary's entries and a group's entities: a DWG record keeps them with
// its links (names and handles), not among its groups. Once every record is
// read they are handed to the spot's codec as the groups DXF gives them
// (its readDxf).

#include "sdk/db/OdDbObject.h"
#include "sdk/dwg/objects/DwgFieldApplier.h"
#include "sdk/dwg/objects/DwgRecord.h"

namespace dwg {

// 3 each name, then 360 the item the dictionary holds hard, 350 one it holds
// soft (an entry without a name or a handle is no entry).
void dwgReadDictionaryEntries(OdDbObject* dictionary, const DwgLinks& links, OdDb::DwgVersion version,
                              const DwgIdOf& idOf);
// 340 each entity (a null handle is none).
void dwgReadGroupEntities(OdDbObject* group, const DwgLinks& links, OdDb::DwgVersion version, const DwgIdOf& idOf);

} // namespace dwg
