/*
 * Converts twice: the system's result replaces the SDK's unless it fails, and null counts as
 * empty.
 */
#include "plugin/StringConversion.h"

#include "win/CodePage.h"

OdString AnsiToOdString(const char* text) {
  if (!text) text = "";
  OdString result(text, CP_ANSI);
  WCHAR wide[260];
  int n = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, wide, 260);
  if (n > 0) result = OdString(wide, n - 1);
  return result;
}
