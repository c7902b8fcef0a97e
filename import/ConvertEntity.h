#pragma once

class OdDbEntity;

// Converts one drawing entity into host entities. nested is 0 for a top-level entity of
// a layout and non-zero for an entity inside a block or a dimension's block. Every error
// of the entity is caught here: a failed entity is simply missing.
void ConvertEntity(OdDbEntity* entity, int nested);
