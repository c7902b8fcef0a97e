// Small modeler files made by hand, with boxes worked out by hand: a sphere
// face without loops, a cylinder whose two circles have one vertex each, and
// an axis-aligned box. Version 700 text.
#pragma once

#include <string>

namespace modelertest {

inline std::string satHeader(int records, int bodies = 1) {
  return "700 " + std::to_string(records) + " " + std::to_string(bodies) +
         " 0 \n8 qv tests 7 qvtests 0 \n1 9.9999999999999995e-07 1e-10 \n";
}

// Centre (1, 2, 3), radius 5: box (-4, -3, -2) - (6, 7, 8). No vertex at all.
inline std::string sphereSat() {
  return satHeader(5) +
         "body $-1 -1 $-1 $1 $-1 $-1 #\n"
         "lump $-1 -1 $-1 $-1 $2 $0 #\n"
         "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\n"
         "face $-1 -1 $-1 $-1 $-1 $2 $-1 $4 forward single #\n"
         "sphere-surface $-1 -1 $-1 1 2 3 5 1 0 0 0 0 1 forward_v I I I I #\n"
         "End-of-ACIS-data\n";
}

// Radius 2 about the Z axis from z 0 to 5: box (-2, -2, 0) - (2, 2, 5), while
// the two vertices are (2, 0, 0) and (2, 0, 5).
inline std::string cylinderSat() {
  return satHeader(25) +
         "body $-1 -1 $-1 $1 $-1 $-1 #\n"                                               // 0
         "lump $-1 -1 $-1 $-1 $2 $0 #\n"                                                // 1
         "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\n"                                       // 2
         "face $-1 -1 $-1 $4 $6 $2 $-1 $9 forward single #\n"                           // 3 side
         "face $-1 -1 $-1 $5 $7 $2 $-1 $10 forward single #\n"                          // 4 bottom
         "face $-1 -1 $-1 $-1 $8 $2 $-1 $11 forward single #\n"                         // 5 top
         "loop $-1 -1 $-1 $12 $13 $3 #\n"                                               // 6
         "loop $-1 -1 $-1 $-1 $14 $4 #\n"                                               // 7
         "loop $-1 -1 $-1 $-1 $15 $5 #\n"                                               // 8
         "cone-surface $-1 -1 $-1 0 0 0 0 0 1 2 0 0 1 I I 0 1 2 forward I I I I #\n"    // 9
         "plane-surface $-1 -1 $-1 0 0 0 0 0 -1 1 0 0 forward_v I I I I #\n"            // 10
         "plane-surface $-1 -1 $-1 0 0 5 0 0 1 1 0 0 forward_v I I I I #\n"             // 11
         "loop $-1 -1 $-1 $-1 $16 $3 #\n"                                               // 12
         "coedge $-1 -1 $-1 $13 $13 $14 $17 forward $6 $-1 #\n"                         // 13
         "coedge $-1 -1 $-1 $14 $14 $13 $17 reversed $7 $-1 #\n"                        // 14
         "coedge $-1 -1 $-1 $15 $15 $16 $18 forward $8 $-1 #\n"                         // 15
         "coedge $-1 -1 $-1 $16 $16 $15 $18 reversed $12 $-1 #\n"                       // 16
         "edge $-1 -1 $-1 $19 0 $19 6.2831853071795862 $13 $21 forward @7 unknown #\n"  // 17
         "edge $-1 -1 $-1 $20 0 $20 6.2831853071795862 $15 $22 forward @7 unknown #\n"  // 18
         "vertex $-1 -1 $-1 $17 $23 #\n"                                                // 19
         "vertex $-1 -1 $-1 $18 $24 #\n"                                                // 20
         "ellipse-curve $-1 -1 $-1 0 0 0 0 0 1 2 0 0 1 I I #\n"                         // 21
         "ellipse-curve $-1 -1 $-1 0 0 5 0 0 1 2 0 0 1 I I #\n"                         // 22
         "point $-1 -1 $-1 2 0 0 #\n"                                                   // 23
         "point $-1 -1 $-1 2 0 5 #\n"                                                   // 24
         "End-of-ACIS-data\n";
}

// The box (x0, y0, z0) - (x1, y1, z1): six planes, twelve straight edges,
// eight vertices.
std::string boxSat(double x0, double y0, double z0, double x1, double y1, double z1);

}  // namespace modelertest
