// Puts the DWG read entry into the services' reader dispatch when the library
// is loaded, so that readFile and recoverFile read DWG files.

#if __has_include("sdk/services/OdDrawingReaders.h")

#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/services/OdDrawingReaders.h"

namespace {

OdDbDatabasePtr readDwgForServices(const OdUInt8* data, std::size_t size, OdDbHostAppServices* services,
                                   OdDbAuditInfo* audit, const OdString& /*password: encrypted files are refused*/) {
  OdDbDatabasePtr db = oddbCreateDatabase(false);
  db->setAppServices(services);
  dwg::readDwgDatabase(data, size, *db, audit);
  return db;
}

const bool kRegistered = (odSetDwgReader(&readDwgForServices), true);

} // namespace

#endif
