#pragma once
// Objects kept as their DXF groups: the generic object (a class the SDK has no
// description for) and stand-ins whose description holds nothing of their own
// but placeholders. Their own fields are their unhandled DXF groups, which
// the writers write and the DWG recipes of their types fill.

class OdRxClass;

bool oddbKeptAsDxfGroups(const OdRxClass* cls);
