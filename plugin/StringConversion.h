// Narrow host text (ANSI code page) to the drawing SDK's wide strings.
#pragma once

#include "sdk/rx/OdString.h"

// Through the ANSI code page into at most 260 UTF-16 units (the NUL included); a longer
// text is converted by the SDK's own ANSI conversion instead.
OdString AnsiToOdString(const char* text);
