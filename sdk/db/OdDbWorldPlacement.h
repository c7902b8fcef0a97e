// Entities whose files give points in the object coordinates of their normal
// (circle and arc centres, text points) while the database keeps them in world
// coordinates. Both drawing readers place what they read through this.
#pragma once

class OdDbEntity;

// Moves the entity's object-coordinate points into world coordinates; does
// nothing for other entities or when the normal is the world z axis.
void oddbPlaceInWorld(OdDbEntity* entity);
// The inverse, for writers: world points into the object coordinates files give.
void oddbPlaceInObject(OdDbEntity* entity);
bool oddbHasObjectPoints(const OdDbEntity* entity);
