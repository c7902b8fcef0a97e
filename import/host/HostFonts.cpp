/*
 * Answers font questions straight from the host's globals and keeps no state of its own, so the
 * results follow the host's current list. truetype_font_info finds its record through
 * truetype_font_index, which both checks the number and maps it to a position.
 */
#include "import/host/HostFonts.h"

#include <cstdio>

#include "host/Globals.h"

int host_is_metric() { return IsMetric(); }

int first_truetype_font() { return TRUETYPE_FONT; }

int font_number_end() { return num_fnts + ttfontlist_count; }

void stroke_font_name(int font, char* out, size_t size) {
  static const char* const kNames[] = {"Roman",       "European", "Swiss",   "Hartford",
                                       "Old English", "Palatino", "Dayville"};
  const char* name = font >= 1 && font <= 7 ? kNames[font - 1] : "Stick";
  if (out && size > 0) std::snprintf(out, size, "%s", name);
}

int truetype_font_index(short font) {
  if (!ttfontlist) return -1;
  const int i = font - TRUETYPE_FONT;
  return i >= 0 && i < ttfontlist_count ? i : -1;
}

bool truetype_font_info(int font, char* face, uint8_t* bold, uint8_t* italic, int* charset,
                        uint8_t* vertical, size_t faceSize) {
  // The range is tested on the int, before the cast to short: 65636 would otherwise wrap to 100
  // and be looked up as that font.
  if (font < TRUETYPE_FONT || font > 0x7FFF) return false;
  const int i = truetype_font_index(static_cast<short>(font));
  if (i < 0) return false;
  const ttfont& f = ttfontlist[i];
  if (face && faceSize > 0) std::snprintf(face, faceSize, "%s", f.faceName ? f.faceName : "");
  if (bold) *bold = f.weight >= 700;
  if (italic) *italic = f.isItalic != 0;
  if (charset) *charset = f.charSet;
  if (vertical) *vertical = f.isVertical != 0;
  return true;
}
