// Host arcs in the object coordinates of their normal, and segment lists as world segments.
#pragma once

#include "host/Entity.h"

// Makes the sweep non-negative and, when the arc's view is not the frame of its own Z axis,
// expresses centre and angles in the host view that is.
void match_arc_view(a_3d* arc);
// Two world points (start, end) per segment, in an array the caller frees with free().
bool get_segment_pairs(const ent* e, int* count, double** pairs);
// Writes an arc record as a circle (a full turn either way) or an arc.
void export_arc(const a_3d* arc, const char* layer, short color, int lineStyleIndex, double width,
                bool visible);
