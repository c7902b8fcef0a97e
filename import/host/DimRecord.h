#pragma once

// The dimension part of entBuffer as the import fills it before the host computes the
// dimension: the style values, the collected text, tolerances and arrow size, and the
// units and decimals codes.

#include <cstdint>

#include "import/host/DimStyleStruct.h"

// 1 while the text, tolerances and arrow size are taken from the collectors; 0 only
// while a dimension that collected no note is built.
extern std::uint8_t useCollectedText;
// A note was collected for the dimension being built.
extern std::uint8_t noteCollected;
// World position of the first collected note.
extern double collectedTextPoint[3];

// Host dimension type codes the import hands to the builders.
constexpr short kDimTypeLinear = 1;
constexpr short kDimTypeAngular = 2;  // from two lines
constexpr short kDimTypeRadius = 3;
constexpr short kDimTypeDiameter = 4;
constexpr short kDimTypeOrdinate = 5;
constexpr short kDimTypeAngular3Point = 6;

// InitDIM on entBuffer keeping its flags, colour and level; line style 1, entMark 1.
void init_dim_buffer();
// Fills the dimension record of entBuffer from the style and the collectors (type 1 to
// 5); releases the text items of the collected notes.
void set_dim_fields(const dimStyleStruct* style, short type);
// Length and width of collected arrowhead index (0, 0 when there is none).
void arrowhead_size(int index, double* length, double* width);
// True at the first character among the first 301 that is LF, CR, '/', or (as a signed
// byte) below ',' or above '9'.
bool text_has_non_numeric(const char* text);
