#pragma once

// Solids, bodies, regions, surfaces and part proxies: the drawing SDK turns the entity
// into modeler bodies, each body goes to the host as a SAT file.

#include "sdk/modeler/OdModelerGeometry.h"

class OdDbEntity;

// False when the entity has no modeler data the import can take (not a modeler entity,
// or a proxy of another class than a part); true otherwise, also when nothing was taken
// because the SDK has no modeler. Errors are traced and end the extraction.
bool GetModelerBodies(OdDbEntity* entity, OdArray<OdModelerGeometryPtr>& bodies);
// Writes the body as "Temp.SAT" (ASCII, version 700) in the host's temporary directory
// and has the host read it; nothing during a viewport walk of model space, and nothing
// when the file could not be written completely.
void ImportBodyViaSat(OdDbEntity* entity, OdModelerGeometryPtr body);
// Whether a proxy stands for a part ("AcAdPart", compared exactly).
bool IsPartProxy(const OdDbEntity* entity);
