// A drawing written as DWG of a release in memory and read back into a new database, as the
// write tests check what a release keeps.
#pragma once

#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/rx/OdStreamBuf.h"
#include "sdk/services/OdDbAuditInfo.h"

inline OdDbDatabasePtr dwgWrittenAndReadBack(OdDbDatabase& db, OdDb::DwgVersion version,
                                             OdDbAuditInfo* audit = nullptr) {
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db.writeFile(out.get(), OdDb::kDwg, version);
  OdDbDatabasePtr back = oddbCreateDatabase(false);
  dwg::readDwgDatabase(out->data(), *back, audit);
  return back;
}
