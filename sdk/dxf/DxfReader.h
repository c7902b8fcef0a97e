// Reading DXF files (ASCII and binary, releases R12 to 2018, and the older ones that share their
// layout) into a database.
#pragma once

#include <cstddef>
#include <functional>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/services/OdDbAuditInfo.h"

class OdDbHostAppServices;

namespace dxf {

class FileImage;

struct ReadRequest {
  const char* data = nullptr;
  std::size_t size = 0;
  // When the bytes are a file image, pages already parsed are given back as reading goes on.
  FileImage* image = nullptr;
  OdDbHostAppServices* services = nullptr;
  // Null: a plain read, which throws OdError (eBadFileData, saying where and what) at the first
  // damage. Otherwise a recovering read: damage is counted here, repaired when fixErrors() is
  // on, and everything readable is kept.
  OdDbAuditInfo* audit = nullptr;
  // Called now and then with the bytes read so far and the total.
  std::function<void(std::size_t done, std::size_t total)> progress;
  // Told of every object made from a record of the file, with the byte offset of the record's
  // 0-group: for tools that set what a writer gives back beside what the file held.
  std::function<void(const OdDbObjectId& id, std::size_t recordOffset)> recordRead;
};

// True when the bytes look like a DXF file of any kind (used to tell DXF from DWG and others).
bool looksLikeDxf(const char* data, std::size_t size);

OdDbDatabasePtr readDxf(const ReadRequest& request);

// The same into `db`, an empty database (oddbCreateDatabase(false)) the caller made.
void readDxfInto(const ReadRequest& request, OdDbDatabase& db);

}  // namespace dxf
