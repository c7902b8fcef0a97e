// The bodies of a modeler file as geometry: faces, edges and vertices, the
// exact bounding box (curved faces and edges included), the edges as world
// polylines for pictures, and moving a body by an affine map.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "sdk/modeler/SatFile.h"

namespace sat {

using Vec3 = std::array<double, 3>;

// x' = m x + t (column vectors).
struct Affine {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double t[3] = {0, 0, 0};
  Vec3 point(const Vec3& p) const;
  Vec3 vector(const Vec3& v) const;
  // This map applied after `first`.
  Affine after(const Affine& first) const;
};

struct Box {
  Vec3 min{0, 0, 0}, max{0, 0, 0};
  bool empty = true;
  void add(const Vec3& p);
};

struct BodyGeometry {
  std::size_t bodyRecord = 0;  // index of the body record in the file
  bool solid = false;          // closed: every face one-sided
  int faces = 0, edges = 0, vertices = 0;
  Box box;  // in world coordinates, the body's transform applied
  // Each edge as a polyline in world coordinates: straight edges by their
  // ends, circular and elliptic ones finely, others sampled.
  std::vector<std::vector<Vec3>> edgePolylines;
};

// Every body record of the file. False (with the reason) when a record the
// walk needs is missing or not what a pointer says it is.
bool describeBodies(const File& file, std::vector<BodyGeometry>& out, std::string* error = nullptr);

// Moves one body: the map is composed after the body's own transform (a
// transform record is added when the body has none).
bool transformBody(File& file, std::size_t bodyRecord, const Affine& map,
                   std::string* error = nullptr);

}  // namespace sat
