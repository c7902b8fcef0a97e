#pragma once
// The spots of a class that have codecs (OdDbFieldCodec.h), read from a DWG
// record: each codec takes the groups the record's recipe filed for its spot.

#include "sdk/db/OdDbClassDescription.h"
#include "sdk/dwg/objects/DwgFieldApplier.h"

namespace dwg {

// Calls readDwg of every codec spot of `spec` that files of `version` have, in
// the description's order, with the spot's groups from `custom` (none when the
// record filed none); `record` is every group of the record.
void dwgReadCodecSpots(OdDbObject* object, const OdDbClassSpec* spec, OdDb::DwgVersion version,
                       const DwgCustomGroups& custom, const std::vector<DwgGroup>& record, const DwgIdOf& idOf);

} // namespace dwg
