// World-space outlines of host entities, for pictures: each entity as polylines and
// marker points, curves sampled finely.
#pragma once

#include <array>
#include <vector>

#include "host/Entity.h"

namespace qvhost {

using Point3 = std::array<double, 3>;

struct Shape {
  std::vector<std::vector<Point3>> polylines;
  std::vector<Point3> markers; // point entities
  std::vector<std::vector<Point3>> filled; // closed areas drawn filled (arrowheads)
};

// Outline of one entity; empty for kinds that have no outline yet.
Shape entity_shape(const ent& e);

// World vertices of a leader: its vertex list when it has one, else its record points.
std::vector<Point3> leader_vertices(const ent& e);

} // namespace qvhost
