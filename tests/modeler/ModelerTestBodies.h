// Small modeler files made by hand, with boxes worked out by hand: a sphere
// face without loops, a cylinder whose two circles have one vertex each, and
// an axis-aligned box. Version 700 text.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace modelertest {

// Strings in a SAT header carry their length in front, so 8 belongs to "qv tests" and 7 to
// "qvtests"; changing a name means changing its number. The last line gives the millimetres per
// unit and the two tolerances. The record count must match the lines the caller appends, without
// the end marker.
inline std::string satHeader(int records, int bodies = 1) {
  return "700 " + std::to_string(records) + " " + std::to_string(bodies) +
         " 0 \n8 qv tests 7 qvtests 0 \n1 9.9999999999999995e-07 1e-10 \n";
}

// Centre (1, 2, 3), radius 5: box (-4, -3, -2) - (6, 7, 8). No vertex at all.
inline std::string sphereSat() {
  // Records count from 0 in the order written: the face is record 3 and points to its surface,
  // record 4. Its loop pointer is $-1, so there are no edges to measure and the box can only come
  // from the surface: the centre plus and minus 5 on each axis.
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
  // The side face owns two loops: its pointer leads to loop 6, whose next pointer leads to loop
  // 12. Every loop has a single coedge that is its own next and previous, because a full circle
  // closes on itself; for the same reason each edge starts and ends at one vertex and runs from 0
  // to 2 pi. Partners 13 and 14 share the bottom circle, 15 and 16 the top one, in opposite
  // senses. The cone surface has sine 0 and cosine 1, which makes it a cylinder.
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
namespace detail {

// Keeps 17 significant digits, so that boxes can be compared to 1e-12 after the text has been
// read; the longest such number fits the 40 bytes.
inline std::string num(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}
// A pointer is a dollar sign and a record index from 0; -1 gives "$-1", the null pointer.
inline std::string ptr(int i) { return "$" + std::to_string(i); }

}  // namespace detail

// Each first coordinate must be less than its second. The face normals are fixed, so swapped ends
// would turn them inward, and equal ends would give an edge of length 0 whose direction is 0 / 0.
inline std::string boxSat(double x0, double y0, double z0, double x1, double y1, double z1) {
  std::array<std::array<double, 3>, 8> p;
  for (int i = 0; i < 8; ++i) p[i] = {i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0};
  // Corners of each face, counter-clockwise seen from outside, and its normal.
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  const double normals[6][3] = {{0, 0, -1}, {0, 0, 1},  {0, -1, 0},
                                {0, 1, 0},  {-1, 0, 0}, {1, 0, 0}};
  // These are the record indices at which each kind starts, and the pushes below must follow the
  // same order. After body, lump and shell come 6 faces, 6 loops, 6 surfaces, 24 coedges, 12
  // edges, 12 curves, 8 vertices and 8 points, 85 records in all.
  const int kFace = 3, kLoop = 9, kSurf = 15, kCoedge = 21, kEdge = 45, kCurve = 57, kVertex = 69,
            kPoint = 77;
  std::map<std::pair<int, int>, int> edgeOf;
  std::vector<std::pair<int, int>> edges;
  std::vector<int> coedgeEdge(24), firstCoedge, partner(24, -1);
  for (int f = 0; f < 6; ++f)
    for (int k = 0; k < 4; ++k) {
      int a = faces[f][k], b = faces[f][(k + 1) % 4];
      // Ordering the two corners gives both faces at an edge the same key, whichever way they walk
      // it. The key holds references to a and b, so it is good only within this turn of the loop;
      // the containers copy the numbers.
      auto key = std::minmax(a, b);
      auto it = edgeOf.find(key);
      int c = f * 4 + k;
      if (it == edgeOf.end()) {
        edgeOf[key] = static_cast<int>(edges.size());
        edges.push_back(key);
        firstCoedge.push_back(c);
      } else {
        // Each edge lies on exactly two faces, so after the loops no partner is left at -1. Face 0
        // meets edge (0, 2) as coedge 0 and face 4 meets it again as coedge 19.
        partner[c] = firstCoedge[static_cast<std::size_t>(it->second)];
        partner[static_cast<std::size_t>(partner[c])] = c;
      }
      coedgeEdge[c] = edgeOf[key];
    }
  std::vector<std::string> r;
  r.push_back("body $-1 -1 $-1 $1 $-1 $-1 #");
  r.push_back("lump $-1 -1 $-1 $-1 $2 $0 #");
  r.push_back("shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #");
  for (int f = 0; f < 6; ++f)
    r.push_back("face $-1 -1 $-1 " + detail::ptr(f < 5 ? kFace + f + 1 : -1) + " " +
                detail::ptr(kLoop + f) + " $2 $-1 " + detail::ptr(kSurf + f) + " forward single #");
  for (int f = 0; f < 6; ++f)
    r.push_back("loop $-1 -1 $-1 $-1 " + detail::ptr(kCoedge + 4 * f) + " " +
                detail::ptr(kFace + f) + " #");
  for (int f = 0; f < 6; ++f) {
    const auto& o = p[static_cast<std::size_t>(faces[f][0])];
    const double* n = normals[f];
    // The plane's u direction has to be perpendicular to its normal: Y for the two faces that look
    // along X, and X for the other four.
    double u[3] = {std::fabs(n[0]) > 0.5 ? 0.0 : 1.0, std::fabs(n[0]) > 0.5 ? 1.0 : 0.0, 0};
    r.push_back("plane-surface $-1 -1 $-1 " + detail::num(o[0]) + " " + detail::num(o[1]) + " " +
                detail::num(o[2]) + " " + detail::num(n[0]) + " " + detail::num(n[1]) + " " +
                detail::num(n[2]) + " " + detail::num(u[0]) + " " + detail::num(u[1]) + " " +
                detail::num(u[2]) + " forward_v I I I I #");
  }
  for (int c = 0; c < 24; ++c) {
    int f = c / 4, k = c % 4;
    int a = faces[f][k];
    int e = coedgeEdge[static_cast<std::size_t>(c)];
    // Corners 0 and 1 make edge 3: face 0 walks it from 1 to 0 and is reversed, face 2 walks it
    // from 0 to 1 and is forward. Partners always differ this way because all the faces are
    // counter-clockwise from outside.
    bool forward = edges[static_cast<std::size_t>(e)].first == a;
    r.push_back("coedge $-1 -1 $-1 " + detail::ptr(kCoedge + f * 4 + (k + 1) % 4) + " " +
                detail::ptr(kCoedge + f * 4 + (k + 3) % 4) + " " +
                detail::ptr(kCoedge + partner[static_cast<std::size_t>(c)]) + " " +
                detail::ptr(kEdge + e) + " " + (forward ? "forward " : "reversed ") +
                detail::ptr(kLoop + f) + " $-1 #");
  }
  for (std::size_t e = 0; e < edges.size(); ++e) {
    auto [a, b] = edges[e];
    // The edge's parameters run from 0 to its length. That matches its curve only because the
    // curve starts at corner a and has a unit direction, so the parameter is the distance from a.
    double len = std::hypot(p[b][0] - p[a][0], p[b][1] - p[a][1], p[b][2] - p[a][2]);
    r.push_back("edge $-1 -1 $-1 " + detail::ptr(kVertex + a) + " 0 " + detail::ptr(kVertex + b) +
                " " + detail::num(len) + " " + detail::ptr(kCoedge + firstCoedge[e]) + " " +
                detail::ptr(kCurve + static_cast<int>(e)) + " forward @7 unknown #");
  }
  for (auto [a, b] : edges) {
    double d[3];
    double len = std::hypot(p[b][0] - p[a][0], p[b][1] - p[a][1], p[b][2] - p[a][2]);
    for (int k = 0; k < 3; ++k) d[k] = (p[b][k] - p[a][k]) / len;
    r.push_back("straight-curve $-1 -1 $-1 " + detail::num(p[a][0]) + " " + detail::num(p[a][1]) +
                " " + detail::num(p[a][2]) + " " + detail::num(d[0]) + " " + detail::num(d[1]) +
                " " + detail::num(d[2]) + " I I #");
  }
  for (int v = 0; v < 8; ++v) {
    // A vertex names one of the three edges that meet in it, and any of them will do; the loop
    // keeps the last. Corner 0 lies on edges 0, 3 and 9 and so points to record 45 + 9 = 54.
    int e = 0;
    for (std::size_t k = 0; k < edges.size(); ++k)
      if (edges[k].first == v || edges[k].second == v) e = static_cast<int>(k);
    r.push_back("vertex $-1 -1 $-1 " + detail::ptr(kEdge + e) + " " + detail::ptr(kPoint + v) +
                " #");
  }
  for (int v = 0; v < 8; ++v)
    r.push_back("point $-1 -1 $-1 " + detail::num(p[v][0]) + " " + detail::num(p[v][1]) + " " +
                detail::num(p[v][2]) + " #");
  // The header comes after the records because it states how many there are.
  std::string s = satHeader(static_cast<int>(r.size()));
  for (const std::string& line : r) s += line + "\n";
  return s + "End-of-ACIS-data\n";
}

}  // namespace modelertest
