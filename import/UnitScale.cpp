/*
 * Defines the import's shared scale factor and switch, initially off.
 */
#include "import/UnitScale.h"

double unitScale = 1.0;
int unitScaleOn = 0;
