/*
 * Keeps the pieces of one dimension in fixed arrays, each with its own count, which the dimension
 * code reads directly. A mode of 1 or more starts a fresh collection and puts the view back to 1,
 * so set_dim_view has to be called after set_dim_collect_mode. Mode 0 ends collecting but leaves
 * the pieces in place.
 */
#include "import/host/DimCollectors.h"

#include <cstring>

#include "host/Drafting.h"
#include "host/Views.h"
#include "import/host/InsertXformStack.h"

int dimCollectMode = 0;
dimCollectorsStruct dimCollectors = {};
short dimView = 1;

namespace {
void copy3(const double* from, double* to) { std::memcpy(to, from, 3 * sizeof(double)); }
}  // namespace

bool collect_dim_point(const double p[3]) {
  if (dimCollectors.pointCount >= kDimCollectPoints) return false;
  // The count is both the fill level and the next free index: with 15 points held this writes
  // index 15 and the count becomes 16, after which the guard above refuses more.
  copy3(p, dimCollectors.points[dimCollectors.pointCount++]);
  return true;
}

bool collect_dim_line(const double a[3], const double b[3]) {
  if (dimCollectors.lineCount >= kDimCollectLines) return false;
  double(&line)[2][3] = dimCollectors.lines[dimCollectors.lineCount++];
  copy3(a, line[0]);
  copy3(b, line[1]);
  return true;
}

bool collect_dim_arrowhead(const double p1[3], const double p2[3], const double p3[3],
                           const double p4[3]) {
  if (dimCollectors.arrowheadCount >= kDimCollectArrowheads) return false;
  double(&head)[4][3] = dimCollectors.arrowheads[dimCollectors.arrowheadCount++];
  copy3(p1, head[0]);
  copy3(p2, head[1]);
  copy3(p3, head[2]);
  copy3(p4, head[3]);
  return true;
}

bool collect_dim_arc(const a_3d& arc) {
  if (dimCollectors.arcCount >= kDimCollectArcs) return false;
  dimCollectors.arcs[dimCollectors.arcCount++] = arc;
  return true;
}

bool collect_dim_note(const note_geom& note) {
  if (dimCollectors.noteCount >= kDimCollectNotes) return false;
  dimCollectors.notes[dimCollectors.noteCount++] = note;
  return true;
}

void clear_dim_collectors() {
  // The items are released before noteCount is zeroed, since the count bounds the loop. Items
  // already set to 0 are skipped, which prevents a second delete.
  for (int i = 0; i < dimCollectors.noteCount; ++i)
    if (dimCollectors.notes[i].textItem) mTableDeleteItem(dimCollectors.notes[i].textItem);
  dimCollectors.noteCount = 0;
  dimCollectors.pointCount = 0;
  dimCollectors.lineCount = 0;
  dimCollectors.arrowheadCount = 0;
  dimCollectors.arcCount = 0;
}

void set_dim_collect_mode(int mode) {
  dimCollectMode = mode;
  if (mode >= 1) {
    clear_dim_collectors();
    dimView = 1;
  }
}

void set_dim_view(const double normal[3]) { dimView = normal_to_view(normal); }

void to_dim_view(double p[3]) { world_to_view(p, dimView, p); }
