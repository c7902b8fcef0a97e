// Turns the drawables of one DWF sheet into entities of a layout's block record, in
// drawing units: the stream's (Units ...) when it has them, else the paper through the
// sheet's transform or the stream's plot information, else the logical units as they are.
#pragma once
#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwf/DwfDocument.h"
#include "sdk/dwf/W2dGraphics.h"

namespace dwf {

// Logical -> drawing coordinates: X = xx x + yx y + tx, Y = xy x + yy y + ty.
struct Affine2 {
  double xx = 1.0, xy = 0.0, yx = 0.0, yy = 1.0, tx = 0.0, ty = 0.0;
  double det() const { return xx * yy - xy * yx; }
};

enum class SheetUnits { kDrawing, kPaper, kLogical };

struct SheetPlacement {
  Affine2 toDrawing;
  SheetUnits units = SheetUnits::kLogical;
  double millimetresPerLogical = 0.0;  // 0: the paper size is not known
};

SheetPlacement placeSheet(const W2dGraphics& graphics, const DwfSheet& sheet);

// Appends one or more entities per drawable to `block` (which must be in `db`).
// With preserveColorIndices a colour chosen by index stays a colour index where the
// index means the same colour in the drawing palette.
void buildSheetEntities(OdDbDatabase* db, OdDbBlockTableRecord* block, const W2dGraphics& graphics,
                        const SheetPlacement& placement, bool preserveColorIndices);

}  // namespace dwf
