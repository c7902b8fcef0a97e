#pragma once
// The file header (section addresses, table descriptors) and the header variables
// of the releases R2.0 to R12.

#include "sdk/dwg/preR13/PreR13Context.h"

namespace dwg::preR13 {

// Reads the addresses and the ten table descriptors into r.layout and checks them
// against the file (and, for AC1009, the header CRC and sentinel). Throws or
// reports through r.damage; false when nothing can be read.
bool readFileLayout(Reading& r);

// Writes the header variables as the HEADER section of r.header; needs the tables,
// since variables name table entries by index.
void writeHeaderVariables(Reading& r);

}  // namespace dwg::preR13
