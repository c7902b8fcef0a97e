#pragma once
// The ten tables of the releases R2.0 to R12: fixed-size records at the addresses
// their descriptors give, referred to by position.

#include "sdk/dwg/preR13/PreR13Context.h"

namespace dwg::preR13 {

// Reads every table into r.entries and writes the DXF TABLES section into r.tables.
// A damaged record is left out (its index stays taken); a table that does not fit
// the file keeps the records that do.
void readTables(Reading& r);

}  // namespace dwg::preR13
