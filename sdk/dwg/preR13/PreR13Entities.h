#pragma once
// Entity records of the releases R2.0 to R12 and the two sections that hold them:
// the entities section (model and paper space, with jumps into the extras section)
// and the blocks section (block definitions, found by the BLOCK table's addresses).

#include "sdk/dwg/preR13/PreR13Context.h"

namespace dwg::preR13 {

// Writes the ENTITIES section into r.entities. A damaged record is left out; a record
// whose length cannot be trusted ends the walk with what was read.
void readEntitiesSection(Reading& r);

// Writes the BLOCKS section into r.blocks.
void readBlocksSection(Reading& r);

}  // namespace dwg::preR13
