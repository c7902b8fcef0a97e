#pragma once
// Objects kept as their DXF groups: the generic object (a class the SDK has no
// description for) and stand-ins whose description holds nothing of their own
// but placeholders. Their own fields are their unhandled DXF groups, which
// the writers write and the DWG recipes of their types fill.

class OdDbObject;
class OdRxClass;

bool oddbKeptAsDxfGroups(const OdRxClass* cls);

// A proxy entity of a named class that keeps its own fields as DXF groups (as
// the readers keep an entity of a class without a stand-in when they know its
// fields) and no data bits: the writers write it as a record of its class.
bool oddbProxyKeptAsDxfGroups(const OdDbObject* object);
