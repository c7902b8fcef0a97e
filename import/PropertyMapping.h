#pragma once

// Host colour, level, line style and width of a drawing entity (GetEntityProps in
// import/EntityProps.h) and the mappings it is made of.

#include <cstdint>

class OdCmColor;
class OdDbEntity;

// Host colour of the entity's colour (by layer through its layer); -1 when none (by
// block, or a colour method without an index or RGB). Errors are caught: -1.
short MapEntityColor(OdDbEntity* entity);
// Host colour of an index (ACI) or true colour; -1 for every other method.
short MapCmColor(const OdCmColor& color);
// Host line style of the entity's linetype (by layer through its layer); -1 for by
// block, or when the layer has no linetype. Errors are caught: -1.
short MapLinetype(OdDbEntity* entity);
// Host line width 1.0 to 5.0 of a lineweight in 1/100 mm (negative values give 1.0).
double MapLineWeight(std::int32_t lineWeight);

// Names from the drawing are matched in buffers of this many bytes with the NUL.
constexpr int kPropertyNameBuffer = 2000;
