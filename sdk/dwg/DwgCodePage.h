#pragma once
// Text of pre-2007 drawings is stored in the drawing's code page (the number in
// the file header); this is the SDK's code page conversion under DWG numbers.

#include "sdk/rx/OdCodePage.h"

#include <string>
#include <string_view>

namespace dwg {

// Converts bytes in the given drawing code page to UTF-16. Bytes that do not
// convert become U+FFFD.
inline std::u16string dwgDecodeText(std::string_view bytes, int dwgCodePage) {
  return odDecodeCodePage(bytes.data(), bytes.size(), odCodePageFromDwgNumber(dwgCodePage));
}

} // namespace dwg
