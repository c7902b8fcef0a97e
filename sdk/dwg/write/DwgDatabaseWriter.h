#pragma once
// A database as a DWG file of release R13, R14, 2000, 2004 or 2007: its objects as records
// of the release (each through its type's field description), encoded, laid out with the
// header variables and classes in the container of the release.

#include <cstdint>
#include <vector>

#include "sdk/db/OdDbTypes.h"

class OdDbDatabase;

namespace dwg {

// Throws OdError(eNotImplementedYet) for a release it does not write, OdError(eInvalidInput)
// for content the release cannot hold.
std::vector<std::uint8_t> writeDwgDatabase(OdDbDatabase* db, OdDb::DwgVersion version);

// Whether writeDwgDatabase writes the release.
bool dwgWriterMakes(OdDb::DwgVersion version);

}  // namespace dwg
