#pragma once
// A database as a DWG file of release R13, R14, 2000, 2004 or 2007: its objects as records
// of the release (each through its type's field description), encoded, laid out with the
// header variables and classes in the container of the release.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sdk/db/OdDbObjectId.h"
#include "sdk/db/OdDbTypes.h"

class OdDbDatabase;

namespace dwg {

// Objects a file was written without, by the name they are reported by.
struct DwgLeftOutClass {
  int count = 0;
  std::string reason;
};
struct DwgLeftOut {
  int objects = 0;
  std::map<std::string, DwgLeftOutClass> classes;
  std::vector<std::uint64_t> handles; // in handle order
};

// Throws OdError(eNotImplementedYet) for a release it does not write, OdError(eInvalidInput)
// for content the release cannot hold. Objects of classes that have no DWG form (yet) are
// left out, every link to them written null; so are objects whose records cannot be written
// consistently (damaged: a count past what they hold) and those of a variant their recipe
// declines to write. The database's services are warned,
// naming them, and `leftOut` (when given) tells which.
std::vector<std::uint8_t> writeDwgDatabase(OdDbDatabase* db, OdDb::DwgVersion version,
                                           DwgLeftOut* leftOut = nullptr);

// What writeDwgDatabase would leave out of a file of the release for want of a form (a
// damaged object whose record cannot be written consistently shows only in the writing).
DwgLeftOut dwgLeftOutOf(OdDbDatabase* db, OdDb::DwgVersion version);

}  // namespace dwg
