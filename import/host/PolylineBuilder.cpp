/*
 * Gathers the vertices of one polyline in the global polyBuffer and turns each pair of neighbours
 * into a host line or arc. A segment whose bulge exceeds tol in size goes through bulge_arc to
 * build_arc, and the rest go to import_line. Since there is a single buffer and begin_poly empties
 * it, one polyline must be built before the next is begun.
 */
#include "import/host/PolylineBuilder.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/Globals.h"
#include "host/Views.h"
#include "import/host/InsertXformStack.h"
#include "import/host/PrimitiveBuilders.h"

// Starts zeroed, so the first begin_poly only frees null pointers, which free accepts.
polyBufferStruct polyBuffer = {};

namespace {
constexpr int kGrowth = 100;

// A zero vector is left alone, so two coinciding vertices cause no division by zero.
void normaliseXY(double u[2]) {
  const double len = std::hypot(u[0], u[1]);
  if (len == 0.0) return;
  u[0] /= len;
  u[1] /= len;
}

// One segment from vertex i to vertex j.
void buildSegment(int i, int j, short view) {
  const double b = polyBuffer.bulges[i];
  double a[3], c[3];
  std::memcpy(a, polyBuffer.points[i], sizeof a);
  std::memcpy(c, polyBuffer.points[j], sizeof c);
  // Arcs are built from view coordinates and lines from block points, so each branch converts only
  // the vertices of the other kind: 3-D ones for an arc, 2-D ones for a line.
  if (std::fabs(b) > tol) {
    if (!polyBuffer.is2d) {
      world_to_view(a, 1, a);
      world_to_view(c, 1, c);
    }
    bulge_arc(b, a, c, polyBuffer.normal, polyBuffer.thickness);
    return;
  }
  if (polyBuffer.is2d) {
    view_to_world(a, view, a);
    view_to_world(c, view, c);
  }
  import_line(a, c, polyBuffer.thickness, polyBuffer.is2d ? view : 1);
}
}  // namespace

void free_poly_buffer() {
  std::free(polyBuffer.points);
  std::free(polyBuffer.bulges);
  polyBuffer.points = nullptr;
  polyBuffer.bulges = nullptr;
  polyBuffer.count = 0;
  polyBuffer.capacity = 0;
}

// The elevation is set only for 2-D, because add_poly_vertex keeps each 3-D point's own z.
void begin_poly(int is2d, int closed, int, double elevation, const double normal[3],
                double thickness) {
  free_poly_buffer();
  polyBuffer.is2d = is2d;
  polyBuffer.closed = closed;
  polyBuffer.thickness = thickness;
  std::memcpy(polyBuffer.normal, normal, sizeof polyBuffer.normal);
  if (is2d) polyBuffer.elevation = elevation;
}

bool add_poly_vertex(const double p[3], double bulge) {
  if (polyBuffer.count == polyBuffer.capacity) {
    if (polyBuffer.capacity > 0x7FFFFFFF - kGrowth) return false;
    const int capacity = polyBuffer.capacity + kGrowth;
    auto* points = static_cast<double(*)[3]>(
        std::realloc(polyBuffer.points, sizeof(double[3]) * static_cast<size_t>(capacity)));
    if (!points) return false;
    // Each moved array is recorded at once and the capacity only after both have grown. If the
    // second realloc fails, the vertices kept so far remain valid and the capacity still fits both
    // arrays.
    polyBuffer.points = points;
    auto* bulges = static_cast<double*>(
        std::realloc(polyBuffer.bulges, sizeof(double) * static_cast<size_t>(capacity)));
    if (!bulges) return false;
    polyBuffer.bulges = bulges;
    polyBuffer.capacity = capacity;
  }
  double* v = polyBuffer.points[polyBuffer.count];
  v[0] = p[0];
  v[1] = p[1];
  v[2] = polyBuffer.is2d ? polyBuffer.elevation : p[2];
  polyBuffer.bulges[polyBuffer.count] = bulge;
  ++polyBuffer.count;
  return true;
}

// The closing segment goes back to vertex 0 whatever first is. Four closed vertices from 0 give
// 0-1, 1-2, 2-3 and 3-0.
void build_poly(int first) {
  const short view = polyBuffer.is2d ? normal_to_view(polyBuffer.normal) : 1;
  if (polyBuffer.count < 2 || first < 0) return;
  for (int k = first; k + 1 < polyBuffer.count; ++k) buildSegment(k, k + 1, view);
  // The closing segment takes the same bulge test as the others: a bulge of almost 0
  // would otherwise give an arc of enormous radius, or none at all.
  if (polyBuffer.closed) buildSegment(polyBuffer.count - 1, 0, view);
}

// The bulge is the tangent of a quarter of the arc's angle and must not be 0, or the radius
// divides by zero; buildSegment sees to that. For bulge 0.5 from (0,0) to (2,0), theta is about
// 1.855, the radius 1 / 0.8 = 1.25, h 0.75 and the centre (1, 0.75).
void bulge_arc(double bulge, const double p1[3], const double p2[3], const double normal[3],
               double thickness) {
  const double theta = 4.0 * std::atan(std::fabs(bulge));
  const double d[2] = {p2[0] - p1[0], p2[1] - p1[1]};
  const double chord = std::hypot(d[0], d[1]);
  const double radius = (chord / 2.0) / std::sin(theta / 2.0);
  // Near a half circle, rounding can push the difference just below 0, which would make the root
  // NaN.
  const double h = std::sqrt(std::fmax(0.0, radius * radius - chord * chord / 4.0));
  double u[2] = {-d[1], d[0]};
  normaliseXY(u);
  const double turn = d[0] * u[1] - d[1] * u[0];
  if ((bulge < 0) != (turn < 0) && turn != 0.0) {
    u[0] = -u[0];
    u[1] = -u[1];
  }
  // Past a half circle the centre lies across the chord: bulge 2 on the same two points gives the
  // centre (1, -0.75).
  if (std::fabs(bulge) > 1.0) {
    u[0] = -u[0];
    u[1] = -u[1];
  }
  const double centre[3] = {(p1[0] + p2[0]) / 2.0 + h * u[0], (p1[1] + p2[1]) / 2.0 + h * u[1],
                            p1[2]};
  // theta is positive for either sign of bulge, so a clockwise segment is stored as the
  // counter-clockwise arc that starts at p2.
  const double* from = bulge > 0 ? p1 : p2;
  const double v[3] = {from[0] - centre[0], from[1] - centre[1], 0.0};
  // The centre is in the polyline's own view; build_arc maps it from there before the
  // block transforms, and keeps the transformed normal's view for the stored arc.
  build_arc(0, centre, normal, thickness, radius, v_angle(v), theta);
}
