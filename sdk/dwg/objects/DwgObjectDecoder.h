#pragma once
// Turns the objects of a DWG file into database objects.
//
// Every object of the object map is decoded at its offset (frame, type, common
// data, extended data, the type's fields, handles, and from 2007 its strings)
// and added to the database under its own handle, as the class that the DXF
// reader would create for it; classes without a stand-in become proxies that
// keep their class names. Then tables, block records with their entities in
// drawing order, polylines with their vertices, inserts with their attributes,
// layouts, dictionaries and groups are linked.
//
// An object that cannot be decoded is skipped; with an audit record it is
// counted there (one error, fixed by leaving the object out), as are broken
// links that were worked around and objects whose CRC does not match.

class OdDbDatabase;
class OdDbAuditInfo;

namespace dwg {

struct DwgFile;

// parseThreads: the threads of the read, the calling one included: it makes the
// objects in map order while the others parse records ahead of it, so the result
// does not depend on the number. 1 (what the reader uses) reads on the calling
// thread alone; 0 takes the machine's processors, at most 8. Measured on this
// project's machines the helpers cost more than the parsing they take over (the
// README's benchmark section), so the reader does not start them.
void decodeDwgObjects(const DwgFile& file, OdDbDatabase& db, OdDbAuditInfo* auditOrNull,
                      unsigned parseThreads = 1);

} // namespace dwg
