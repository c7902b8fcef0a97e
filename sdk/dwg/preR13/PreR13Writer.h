#pragma once
// Writing a database as an R12 DWG file (AC1009, 205 header variables). The DXF writer
// gives the drawing in the form R12 holds (every class as an R12 DXF record); each record
// is then stored as the DWG record of the same fields, with the tables, sentinels, CRCs
// and check block of the release. Registered as the database's writer for OdDb::kDwg.

#include <string>

#include "sdk/db/OdDbDatabase.h"

namespace dwg::preR13 {

// The whole file. Throws OdError (eInvalidInput) for a value that cannot be written.
// Paper-space entities and extended data are left out (see sdk/dwg/README.md).
std::string writeR12Dwg(OdDbDatabase* db);

}  // namespace dwg::preR13
