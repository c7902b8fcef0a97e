// From 2013 a file keeps the modeler bodies of solids, regions, bodies and
// surfaces apart from their entities, keyed by handle (the DWG data store,
// the DXF ACDSDATA section). Both readers hand such data over here.
#pragma once
#include <string>

class OdDbObject;

// Gives the data to the object as its body when the object is a modeler
// entity without a body of its own and the data is a modeler body (SAB or
// SAT). True when the body was set; other data (previews, data of other
// objects) is left alone.
bool oddbAttachStoredBody(OdDbObject* object, const std::string& data);
