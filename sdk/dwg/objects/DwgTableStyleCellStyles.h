#pragma once
// The cell styles of a table style of 2010 on, for files of older releases:
// their table style stores only the row styles of old, and the cell styles
// go into a cell style map under the style's extension dictionary (the key
// below), as the files of 2010 on that programs save in older releases have
// them.

#include "sdk/dwg/objects/DwgCellStyleSteps.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <vector>

namespace dwg {

inline constexpr const char16_t* kTableStyleCellStyleMapKey = u"ACAD_ROUNDTRIP_2008_TABLESTYLE_CELLSTYLEMAP";

// The cell styles (title, header, data and any others, in the order stored;
// not the table's own) a record of a table style of 2010 on keeps by name;
// none for a record without them, or one whose kept values do not hold up.
std::vector<DwgCellStyleValues> dwgKeptCellStylesOf(const DwgRecord& tableStyle);

// The groups of a cell style map holding the styles, as its recipe files them.
std::vector<DwgGroup> dwgCellStyleMapGroups(const std::vector<DwgCellStyleValues>& styles);

} // namespace dwg
