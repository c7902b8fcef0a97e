#pragma once
// DWG files of the releases before R13 (AC1.40 to AC1009): the read entry.

#include <cstddef>
#include <cstdint>

class OdDbDatabase;
class OdDbAuditInfo;

namespace dwg::preR13 {

// Whether the bytes start with the magic of a release this reader reads.
bool isPreR13Dwg(const std::uint8_t* data, std::size_t size);

// Reads the drawing into `db`, an empty database. Without an audit record the read is
// strict: damage throws OdError(eBadFileData) naming the place. With one, a damaged
// table record, entity or block is left out and counted there, and the rest is kept.
void readPreR13Database(const std::uint8_t* data, std::size_t size, OdDbDatabase& db,
                        OdDbAuditInfo* recoverAudit);

}  // namespace dwg::preR13
