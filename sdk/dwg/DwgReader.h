#pragma once
// The DWG read entry: a DWG file of release R13 to 2018 into a database.

#include <cstddef>
#include <cstdint>
#include <vector>

class OdDbDatabase;
class OdDbAuditInfo;
class OdStreamBuf;

namespace dwg {

// Whether the bytes start like a DWG file of any release ("AC10xx", "AC1.40",
// "AC2.10", "MC0.0").
bool looksLikeDwg(const std::uint8_t* data, std::size_t size);

// Reads the whole file into `db`, an empty database (oddbCreateDatabase(false)).
// Without an audit record the read is strict: a damaged file throws
// OdError(eBadFileData) naming the damage, an unknown or older release
// OdError(eUnsupportedVersion), a password-protected one OdError(eDecryptionError).
// With an audit record the file is recovered: damage is reported and counted
// there, objects that do not decode are left out, a broken object map is
// rebuilt from the object data; it throws only when nothing can be read.
void readDwgDatabase(const std::uint8_t* data, std::size_t size, OdDbDatabase& db,
                     OdDbAuditInfo* recoverAudit);
void readDwgDatabase(const std::vector<std::uint8_t>& bytes, OdDbDatabase& db,
                     OdDbAuditInfo* recoverAudit);
void readDwgDatabase(OdStreamBuf* stream, OdDbDatabase& db, OdDbAuditInfo* recoverAudit);

// Reads all of a stream from its start. Throws OdError(eFileReadError) when it
// cannot.
std::vector<std::uint8_t> readDwgStreamBytes(OdStreamBuf* stream);

}  // namespace dwg
