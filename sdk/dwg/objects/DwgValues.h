#pragma once
// Small value conversions shared by the recipes and the database side.

namespace dwg {

// DXF lineweight (hundredths of a millimetre, -1 ByLayer, -2 ByBlock, -3
// default) of the 5-bit code DWG stores.
inline int dwgLineweightOfCode(int code) {
  static constexpr int kWidths[] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                    53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  if (code >= 0 && code < 24)
    return kWidths[code];
  if (code == 30)
    return -2;
  if (code == 31)
    return -3;
  return -1;
}

// The 5-bit code of a DXF lineweight, the inverse of dwgLineweightOfCode; a
// width without a code of its own is stored as ByLayer.
inline int dwgLineweightCodeOf(int lineweight) {
  for (int code = 0; code < 24; ++code)
    if (dwgLineweightOfCode(code) == lineweight)
      return code;
  if (lineweight == -2)
    return 30;
  if (lineweight == -3)
    return 31;
  return 29;
}

} // namespace dwg
