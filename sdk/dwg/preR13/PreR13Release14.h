#pragma once
// R1.4 (AC1.40) drawings: a short fixed header, layers by number with their colours
// in the header, and one stream of entities without lengths in which blocks are
// defined inline.

#include "sdk/dwg/preR13/PreR13Context.h"

namespace dwg::preR13 {

// Writes all four DXF sections of the drawing into r.
void readRelease14(Reading& r);

}  // namespace dwg::preR13
