/*
 * Reads the font and layout properties of a drawing text style and translates MText layout codes
 * and line order into the host's form. GetTextStyleFont lets errors reach its caller, whereas
 * ReverseLineOrder logs them and leaves its text alone. The two code mappings are pure arithmetic
 * and tables, with a fallback for values outside their range.
 */
#include "import/TextStyleMapping.h"

#include <cstring>
#include <string>
#include <vector>

#include "plugin/ErrorTrace.h"
#include "sdk/db/OdDbTextStyleTable.h"
#include "sdk/rx/OdError.h"

namespace {

// Cuts the text to size - 1 bytes and terminates it: "Arial" into 4 bytes gives "Ari". A null or
// zero-sized buffer is left untouched.
void copyBounded(const std::string& text, char* out, size_t size) {
  if (!out || size == 0) return;
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// A TrueType font file ends in ".TTF" or ".ttf" (the first ".TTF" is the one tested;
// mixed case does not count). A name without either, whatever its length, is not one.
bool isTrueTypeFile(const OdString& fileName) {
  int at = fileName.find(OdString(".TTF"));
  if (at < 0) at = fileName.find(OdString(".ttf"));
  // For "ARIAL.TTF" the match is at 5 and the length is 9, so 5 == 9 - 4 holds. Without at >= 0, a
  // three-letter name with no match would pass, as -1 == 3 - 4.
  return at >= 0 && at == fileName.getLength() - 4;
}

}  // namespace

void GetTextStyleFont(const OdDbObjectId& styleId, char* fontName, size_t fontNameSize,
                      double* oblique, std::uint8_t* vertical, std::int32_t* flags,
                      std::uint8_t* bold, std::uint8_t* italic) {
  // The outputs get their defaults before the style is opened, so they are defined even if that
  // throws.
  copyBounded(std::string(), fontName, fontNameSize);
  *oblique = 0.0;
  *vertical = 0;
  *flags = 0;
  *bold = 0;
  *italic = 0;

  OdDbTextStyleTableRecordPtr style = styleId.safeOpenObject(OdDb::kForRead);
  const OdString fileName = style->fileName();
  if (style->isUpsideDown()) *flags += 1;
  if (style->isBackwards()) *flags += 2;
  if (style->isVertical()) *vertical = 1;
  *oblique = style->obliquingAngle();
  if (!isTrueTypeFile(fileName)) return;

  // The file name goes in first and stays if the style names no typeface.
  copyBounded(fileName.toAnsi(), fontName, fontNameSize);
  OdString typeface;
  bool isBold = false;
  bool isItalic = false;
  int charset = 0;
  int pitchAndFamily = 0;
  style->font(typeface, isBold, isItalic, charset, pitchAndFamily);
  const std::string narrowFace = typeface.toAnsi();
  if (!narrowFace.empty()) {
    copyBounded(narrowFace, fontName, fontNameSize);
    *bold = isBold ? 1 : 0;
    *italic = isItalic ? 1 : 0;
  }
}

void MapMTextAttachment(std::int32_t attachment, std::int32_t* horizontal, std::int32_t* vertical,
                        std::int32_t* bottom) {
  if (attachment < 1 || attachment > 9) {
    *horizontal = 0;
    *vertical = 3;
    *bottom = 0;
    return;
  }
  // Attachment 8 gives row 2 and column 1: horizontal 1, vertical 4, bottom 1.
  const int row = (attachment - 1) / 3;  // 0 top, 1 middle, 2 bottom
  *horizontal = (attachment - 1) % 3;
  *vertical = row * 2;
  *bottom = row == 2 ? 1 : 0;
}

std::int32_t MapFlowDirection(std::int32_t flowDirection) {
  switch (flowDirection) {
    case 2:
      return 1;
    case 4:
      return 2;
    case 3:
      return 3;
    default:
      return 0;
  }
}

void ReverseLineOrder(OdString& text) {
  try {
    OdString work = text;
    // Existing line breaks go first, so the CR put before each joining separator is the only kind
    // left in the result.
    work.remove(u'\n');
    work.remove(u'\r');
    const OdString separator("\\P");
    std::vector<OdString> lines;
    int from = 0;
    for (int at = work.find(separator, from); at >= 0; at = work.find(separator, from)) {
      lines.push_back(work.mid(from, at - from));
      from = at + separator.getLength();
    }
    // A separator at the very end closes the last line; it does not open another.
    if (from < work.getLength() || lines.empty()) lines.push_back(work.mid(from));
    OdString result;
    // The test comes before the decrement, so the unsigned index stops at 0. "A\PB\PC" becomes C,
    // B, A with CR "\P" between them.
    for (size_t i = lines.size(); i-- > 0;) {
      result += lines[i];
      if (i > 0) result += OdString("\r\\P");
    }
    text = result;
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
}
