// The named line patterns of 2-D graphics streams, numbered as the line-pattern opcode
// numbers them (1 Solid ... 35 Decorated_Square_Fence).
#pragma once
#include <string>

namespace dwf {

constexpr int kSolidLinePattern = 1;
constexpr int kLastLinePattern = 35;

// The pattern's name; null outside 1..35.
const char* linePatternName(int number);
// The number of a pattern name (also the older names the format accepts); 0 when unknown.
int linePatternNumber(const std::string& name);

}  // namespace dwf
