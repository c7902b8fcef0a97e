#pragma once

// While a dimension's block is converted (dimCollectMode 1 or more), the builders of
// points, lines, solids and arcs hand their transformed geometry to these collectors
// instead of storing it; the dimension builders read them. A full collector drops what
// comes after.

#include "host/Entity.h"

constexpr int kDimCollectPoints = 16;
constexpr int kDimCollectLines = 16;
constexpr int kDimCollectArrowheads = 8;
constexpr int kDimCollectArcs = 8;
constexpr int kDimCollectNotes = 10;

struct dimCollectorsStruct {
  double points[kDimCollectPoints][3];
  int pointCount;
  double lines[kDimCollectLines][2][3];
  int lineCount;
  double arrowheads[kDimCollectArrowheads][4][3];
  int arrowheadCount;
  a_3d arcs[kDimCollectArcs];  // centre in the coordinates of the arc's own view
  int arcCount;
  note_geom notes[kDimCollectNotes];  // each owns its text item until released
  int noteCount;
};

extern int dimCollectMode;
extern dimCollectorsStruct dimCollectors;
// Host view of the dimension being converted (1 when the library loads).
extern short dimView;

// Each returns false (nothing kept) when that collector is full.
bool collect_dim_point(const double p[3]);
bool collect_dim_line(const double a[3], const double b[3]);
bool collect_dim_arrowhead(const double p1[3], const double p2[3], const double p3[3],
                           const double p4[3]);
bool collect_dim_arc(const a_3d& arc);
bool collect_dim_note(const note_geom& note);
// Empties every collector; the text items of notes still collected are released.
void clear_dim_collectors();

// dimCollectMode = mode; from 1 up it also empties the collectors and sets dimView to 1.
void set_dim_collect_mode(int mode);
// dimView = the host view of the normal.
void set_dim_view(const double normal[3]);
// In place: world to the coordinates of dimView.
void to_dim_view(double p[3]);
