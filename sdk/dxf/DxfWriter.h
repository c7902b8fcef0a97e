// Writing a database as an ASCII DXF file of release R12, R13, R14, 2000, 2004 or 2007
// (OdDb::vAC12 ... vAC21). Registered as the database's writer for OdDb::kDxf, so
// OdDbDatabase::writeFile reaches it; the field descriptions drive every record.
#pragma once

#include <string>

#include "sdk/db/OdDbDatabase.h"

namespace dxf {

// True for the releases a DXF file can be written in.
bool isWritableDxfRelease(OdDb::DwgVersion version);

// The whole file. Throws OdError: eInvalidInput for a release that is not written, or a value
// that cannot be (a real that is not a number); eNotImplementedYet for binary DXF.
std::string writeDxf(OdDbDatabase* db, OdDb::DwgVersion version, int precision = 16);

// One object's record as a file of the release holds it: the 0 group, handle, reactors,
// extension dictionary and owner, then the fields (an entity the release lacks in its older
// form; without the records that follow it). For tools that set it beside the record a file
// held. Empty for what has no record of its own (symbol tables, undescribed classes).
std::string writeDxfRecord(OdDbDatabase* db, const OdDbObject* object, OdDb::DwgVersion version);

}  // namespace dxf
