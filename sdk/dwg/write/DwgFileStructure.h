#pragma once
// The objects a DWG file needs that a database made in code may lack: the
// BLOCK and ENDBLK entities of every block record and the SEQEND of every
// polyline, and of every insert with attributes. They are added to the
// database (with the next free handles), so that their records can be built
// and every link that names them holds.

class OdDbDatabase;

namespace dwg {

void dwgAddFileStructure(OdDbDatabase* db);

} // namespace dwg
