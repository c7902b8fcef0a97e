#pragma once

// The host entity record in which the import builds every host entity, its header, the
// clip window test and the coordinate-range test shared by the builders.

#include "host/Entity.h"

// Lives as long as the library; never cleared. Each builder sets type and geometry.
extern ent entBuffer;

// Once per top-level entity; a negative colour, level or line style selects the default
// (importColor, importLevel, importLineStyle). width is kept only strictly inside (1, 6).
void set_import_attributes(short color, int level, short lineStyle, double width, int blanked);
// 1 when the blanked bit (0x100) of entBuffer's flags is set.
int is_import_blanked();
void set_import_blanked(int on);

// Clip window of the viewport being converted (paper-space world coordinates). Every
// test passes while the window is off; the edges (within 1e-8) are inside, z is ignored.
bool pt_in_clip_window(const double p[3]);
// count points, each the first three doubles of stride doubles.
bool pts_in_clip_window(int stride, int count, const double* pts);
bool ent_in_clip_window(const ent* e);
// Each coordinate strictly inside (-1e38, 1e38); a NaN fails.
bool coords_in_range(const double p[3]);
