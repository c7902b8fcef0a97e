#pragma once
// Small value conversions shared by the recipes and the database side.

namespace dwg {

// The widths of the 5-bit lineweight codes 0 to 23.
inline constexpr int kDwgLineweights[] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                          53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// DXF lineweight (hundredths of a millimetre, -1 ByLayer, -2 ByBlock, -3
// default) of the 5-bit code DWG stores.
inline int dwgLineweightOfCode(int code) {
  if (code >= 0 && code < 24)
    return kDwgLineweights[code];
  if (code == 30)
    return -2;
  if (code == 31)
    return -3;
  return -1;
}

// The 5-bit code of a DXF lineweight: the inverse of dwgLineweightOfCode; a
// width the codes do not have is ByLayer (29).
inline int dwgCodeOfLineweight(int lineweight) {
  if (lineweight == -2)
    return 30;
  if (lineweight == -3)
    return 31;
  for (int code = 0; code < 24; ++code)
    if (kDwgLineweights[code] == lineweight)
      return code;
  return 29;
}

} // namespace dwg
