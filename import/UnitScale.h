#pragma once

// The factor the conversion applies to drawing coordinates and lengths; each import run
// sets it to 1.0 (off).
extern double unitScale;
extern int unitScaleOn;
