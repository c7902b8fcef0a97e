// Entities whose files give points in the object coordinates of their normal
// while the database keeps them in world coordinates: the classes whose
// description names such points (OdDbClassFacts::objectPoints). Both drawing
// readers place what they read through this, both writers the inverse.
#pragma once

class OdDbEntity;

// Moves the entity's object-coordinate points into world coordinates; does
// nothing for other entities or when the normal is the world z axis.
void oddbPlaceInWorld(OdDbEntity* entity);
// The inverse, for writers: world points into the object coordinates files give.
void oddbPlaceInObject(OdDbEntity* entity);
// Whether the entity has such points off the world plane (so that placing changes them).
bool oddbHasObjectPoints(const OdDbEntity* entity);
