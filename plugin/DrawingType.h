#pragma once

// File type of a drawing path, taken from its extension (compared without regard to case).
enum DrawingType : int {
  kDrawingOther = -1,
  kDrawingDwg = 0,
  kDrawingDxf = 1,
  kDrawingDwf = 2,
  kDrawingIdw = 3,
  kDrawingSlddrw = 4,
};

int GetDrawingType(const char* path);
