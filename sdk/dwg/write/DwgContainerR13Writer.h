#pragma once
// The R13, R14 and 2000 file: a plain file header with section locators, the
// sections at absolute offsets, objects found through the map by file offset.

#include <cstdint>
#include <vector>

#include "sdk/dwg/write/DwgWriteContent.h"

namespace dwg {

std::vector<std::uint8_t> writeDwgContainerR13(const DwgWriteContent& content);

}  // namespace dwg
