#pragma once
// Text of pre-2007 drawings is stored in the drawing's code page (the number in
// the file header), with the same \U+XXXX and \M+nXXXX escapes for characters
// outside it as DXF text; these convert it the way the DXF reader and writer do.

#include <string>
#include <string_view>

#include "sdk/dxf/DxfText.h"
#include "sdk/rx/OdCodePage.h"

namespace dwg {

// Converts bytes in the given drawing code page to UTF-16. Bytes that do not
// convert become U+FFFD.
inline std::u16string dwgDecodeText(std::string_view bytes, int dwgCodePage) {
  std::u16string out;
  dxf::decodeText(bytes, odCodePageFromDwgNumber(dwgCodePage), out);
  return out;
}

// UTF-16 to bytes in the drawing code page, escaping what it lacks as the reader expects.
inline std::string dwgEncodeText(std::u16string_view text, int dwgCodePage) {
  return dxf::encodeText(text, odCodePageFromDwgNumber(dwgCodePage));
}

}  // namespace dwg
