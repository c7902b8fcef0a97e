/*
 * Writes an axis-aligned box as SAT text, the ACIS text form that keeps a solid as numbered
 * records pointing at each other. Corners and face loops come first; walking the loops finds the
 * twelve edges and pairs the two coedges on each; then the records are written kind by kind. A
 * pointer is a record's position in the list, so the order of the pushes has to match the fixed
 * start numbers such as kFace and kCoedge. The header is made last because it carries the record
 * count.
 */
#include "ModelerTestBodies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace modelertest {

namespace {

// Seventeen significant digits are enough for a double to come back unchanged when the text is
// read.
std::string num(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}
std::string ptr(int i) { return "$" + std::to_string(i); }

}  // namespace

std::string boxSat(double x0, double y0, double z0, double x1, double y1, double z1) {
  std::array<std::array<double, 3>, 8> p;
  // Bit 0 of the corner number picks x, bit 1 picks y and bit 2 picks z, so corner 5 is (x1, y0,
  // z1).
  for (int i = 0; i < 8; ++i) p[i] = {i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0};
  // Corners of each face, counter-clockwise seen from outside, and its normal.
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  const double normals[6][3] = {{0, 0, -1}, {0, 0, 1},  {0, -1, 0},
                                {0, 1, 0},  {-1, 0, 0}, {1, 0, 0}};
  // Body, lump and shell take records 0 to 2, and each start number is the one before it plus the
  // count of that kind: 21 + 24 coedges = 45 for the edges. One record more of a kind moves all
  // the numbers after it.
  const int kFace = 3, kLoop = 9, kSurf = 15, kCoedge = 21, kEdge = 45, kCurve = 57, kVertex = 69,
            kPoint = 77;
  std::map<std::pair<int, int>, int> edgeOf;
  std::vector<std::pair<int, int>> edges;
  std::vector<int> coedgeEdge(24), firstCoedge, partner(24, -1);
  for (int f = 0; f < 6; ++f)
    for (int k = 0; k < 4; ++k) {
      int a = faces[f][k], b = faces[f][(k + 1) % 4];
      auto key = std::minmax(a, b);
      auto it = edgeOf.find(key);
      int c = f * 4 + k;
      if (it == edgeOf.end()) {
        edgeOf[key] = static_cast<int>(edges.size());
        edges.push_back(key);
        firstCoedge.push_back(c);
      } else {
        // The second face to reach an edge closes the pair in both directions. Corners 0 and 2 are
        // met first by coedge 0 and again by coedge 19, so each becomes the other's partner.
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
    r.push_back("face $-1 -1 $-1 " + ptr(f < 5 ? kFace + f + 1 : -1) + " " + ptr(kLoop + f) +
                " $2 $-1 " + ptr(kSurf + f) + " forward single #");
  for (int f = 0; f < 6; ++f)
    r.push_back("loop $-1 -1 $-1 $-1 " + ptr(kCoedge + 4 * f) + " " + ptr(kFace + f) + " #");
  for (int f = 0; f < 6; ++f) {
    const auto& o = p[static_cast<std::size_t>(faces[f][0])];
    const double* n = normals[f];
    double u[3] = {std::fabs(n[0]) > 0.5 ? 0.0 : 1.0, std::fabs(n[0]) > 0.5 ? 1.0 : 0.0, 0};
    r.push_back("plane-surface $-1 -1 $-1 " + num(o[0]) + " " + num(o[1]) + " " + num(o[2]) + " " +
                num(n[0]) + " " + num(n[1]) + " " + num(n[2]) + " " + num(u[0]) + " " + num(u[1]) +
                " " + num(u[2]) + " forward_v I I I I #");
  }
  for (int c = 0; c < 24; ++c) {
    int f = c / 4, k = c % 4;
    int a = faces[f][k];
    int e = coedgeEdge[static_cast<std::size_t>(c)];
    // An edge runs from its lower corner number to its higher one; a coedge that leaves from the
    // higher corner is therefore reversed.
    bool forward = edges[static_cast<std::size_t>(e)].first == a;
    r.push_back("coedge $-1 -1 $-1 " + ptr(kCoedge + f * 4 + (k + 1) % 4) + " " +
                ptr(kCoedge + f * 4 + (k + 3) % 4) + " " +
                ptr(kCoedge + partner[static_cast<std::size_t>(c)]) + " " + ptr(kEdge + e) + " " +
                (forward ? "forward " : "reversed ") + ptr(kLoop + f) + " $-1 #");
  }
  for (std::size_t e = 0; e < edges.size(); ++e) {
    auto [a, b] = edges[e];
    double len = std::hypot(p[b][0] - p[a][0], p[b][1] - p[a][1], p[b][2] - p[a][2]);
    r.push_back("edge $-1 -1 $-1 " + ptr(kVertex + a) + " 0 " + ptr(kVertex + b) + " " + num(len) +
                " " + ptr(kCoedge + firstCoedge[e]) + " " + ptr(kCurve + static_cast<int>(e)) +
                " forward @7 unknown #");
  }
  for (auto [a, b] : edges) {
    double d[3];
    double len = std::hypot(p[b][0] - p[a][0], p[b][1] - p[a][1], p[b][2] - p[a][2]);
    for (int k = 0; k < 3; ++k) d[k] = (p[b][k] - p[a][k]) / len;
    r.push_back("straight-curve $-1 -1 $-1 " + num(p[a][0]) + " " + num(p[a][1]) + " " +
                num(p[a][2]) + " " + num(d[0]) + " " + num(d[1]) + " " + num(d[2]) + " I I #");
  }
  for (int v = 0; v < 8; ++v) {
    int e = 0;
    for (std::size_t k = 0; k < edges.size(); ++k)
      if (edges[k].first == v || edges[k].second == v) e = static_cast<int>(k);
    r.push_back("vertex $-1 -1 $-1 " + ptr(kEdge + e) + " " + ptr(kPoint + v) + " #");
  }
  for (int v = 0; v < 8; ++v)
    r.push_back("point $-1 -1 $-1 " + num(p[v][0]) + " " + num(p[v][1]) + " " + num(p[v][2]) +
                " #");
  std::string s = satHeader(static_cast<int>(r.size()));
  for (const std::string& line : r) s += line + "\n";
  return s + "End-of-ACIS-data\n";
}

}  // namespace modelertest
