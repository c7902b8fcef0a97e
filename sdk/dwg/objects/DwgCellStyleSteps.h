#pragma once
// Steps of the cell-style layout that table styles, cell style maps and
// table contents share: a cell style's format (its content format, margins
// and grid lines) and a content format on its own.

#include "sdk/dwg/objects/DwgFieldReader.h"
#include "sdk/dwg/objects/DwgFieldWriter.h"

namespace dwg {

void dwgCellStyleFormat(DwgFieldReader& f);
void dwgCellStyleFormat(DwgFieldWriter& f);
void dwgContentFormat(DwgFieldReader& f);
void dwgContentFormat(DwgFieldWriter& f);

} // namespace dwg
