// Host leaders (and the leaders of notes and the witness records of dimensions) as drawing
// leaders, arcs and circles.
#pragma once

#include <vector>

#include "host/Entity.h"

// One record of a leader chain, in world coordinates.
struct WitLdrGeometry {
  int arrow = 0;
  int count = 0;
  double points[4][3] = {};
  int arc = 0, circle = 0;
  double centre[3] = {};  // world
  double radius = 0, start = 0, end = 0;
  bool hasOutline = false;
  double outline[4][3] = {};  // barb 1, barb 2, tip, tip
  double planePoint[3] = {}, normal[3] = {};
  int32_t next = 0;
  std::vector<aPoint> extra;  // a host leader's whole vertex list, when it keeps one
};

int wit_ldr_geometry(const ent* e, const v8_wit_ldr* r, short view, double depth,
                     WitLdrGeometry& out);
// index 0: the entity's leader record; 1..4: a dimension's records; 5: the record of item `item`.
int select_wit_ldr(const ent* e, short view, double depth, short index, int32_t item,
                   WitLdrGeometry& out);
void write_wit_ldr_circle(const double centre[3], const double normal[3], double radius,
                          const char* layer, short color, int lineStyleIndex, bool visible);
void write_wit_ldr_arc(const double centre[3], const double normal[3], double radius, double start,
                       double end, const char* layer, short color, int lineStyleIndex,
                       bool visible);
void AddLeader(int count, const double (*vertices)[3], const double planePoint[3],
               const double normal[3], bool arrowhead, const char* layer, short color,
               int lineStyleIndex, bool visible);
// Longest chain followed: a chain that comes back to itself ends there.
constexpr int kLeaderChainMax = 1000;
