#pragma once
// The header variables of a database as a DWG file of a release holds them:
// the typed variables and the others the database keeps by name, the FLAGS
// word with the variables it packs, $HANDSEED, and the handles of the table
// controls, dictionaries, spaces and standard linetypes under their hv:: names.
// The values a file holds that the database does not keep (unit ratios and the
// like) are left out: the header writer gives them their defaults.

#include "sdk/dwg/DwgFile.h"

class OdDbDatabase;

namespace dwg {

DwgHeaderVars dwgHeaderVarsFromDatabase(OdDbDatabase* db, DwgVersion version);

}  // namespace dwg
