#pragma once

// Host points, lines, arcs and circles, and the outline of a 2-D solid. Inputs are in
// drawing units and block coordinates; each builder transforms through the insert-
// transform stack, tests the clip window, collects in a dimension block, drops
// degenerate pieces and stores through entBuffer. Angles are radians.

#include <cstdint>

#include "host/Entity.h"

uint16_t pdmode_to_point_style(unsigned pdmode);
// pdmode is the drawing's PDMODE; mode 1 stores this one point blanked.
void import_point(const double p[3], int pdmode);
// thickness is carried along the Z axis of view (0 or 1: world Z).
void import_line(const double p1[3], const double p2[3], double thickness, short view);
// The four corners in the drawing entity's order: outline p1-p2, p3-p4, p1-p3, p2-p4.
void import_solid(const double p1[3], const double p2[3], const double p3[3], const double p4[3]);
void import_arc(int inWorld, const double centre[3], double radius, const double normal[3],
                double start, double sweep, double thickness);
void import_circle(int inWorld, const double centre[3], double radius, const double normal[3],
                   double thickness);
// inWorld 1: centre in world (block) coordinates; 0: in the view of the normal.
void build_arc(int inWorld, const double centre[3], const double normal[3], double thickness,
               double radius, double start, double sweep);
// The joining lines of a thickness copy of stored curve e; which is -1 (both ends).
void extrude_sides(short which, const ent* e, double thickness, const double dir[3]);

// The full-circle sweep: one unit in the last place below 2 pi.
constexpr double kFullCircleSweep = 6.283185307179585;
