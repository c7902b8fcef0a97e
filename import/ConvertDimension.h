#pragma once

// A drawing dimension rebuilt as a host dimension: the entities of its block are
// converted in collection mode, its style is read into the dimension-style arrays, and
// the host builds the dimension from them; a dimension the host cannot build is
// exploded into plain entities.

#include "sdk/db/OdDbDimensions.h"

// type 1 linear, 2 angular from two lines, 3 radius, 4 diameter, 5 ordinate, 6 angular
// from three points; the points are host points of the drawing (their z is replaced
// by the dimension's elevation).
void ConvertDimension(OdDbDimension* dimension, short type, short sub, double p1[3], double p2[3],
                      double p3[3], double p4[3], double p5[3]);
