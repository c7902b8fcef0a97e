#pragma once

// Entities the conversion cannot rebuild from their own data are broken into simpler
// entities by the drawing SDK, and each piece is converted on its own.

#include "sdk/db/OdDbEntity.h"

// Explodes the entity with this id and converts each piece with nested. The pieces are
// made in memory and never added to the drawing, so a later walk of the same block (a
// viewport showing model space again) does not meet them. An exact block reference
// that gives no pieces has its block's entities converted as they stand.
void ExplodeToBlockAndConvert(const OdDbObjectId& id, int nested);
// Explodes the entity in memory and converts each piece with nested; true when at least
// one piece was produced and handed on. The entity's reference is released.
bool ExplodeAndConvert(OdDbEntityPtr entity, int nested);
