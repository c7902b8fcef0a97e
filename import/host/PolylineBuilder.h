#pragma once

// A drawing polyline as a chain of host lines and arcs, one per segment. For each
// polyline: begin_poly, add_poly_vertex per vertex, build_poly(0), free_poly_buffer.
// 2-D vertices are in the coordinates of the normal's view (z is the elevation);
// 3-D vertices are block points.

struct polyBufferStruct {
  double (*points)[3];
  double* bulges;  // of the segment starting at the vertex of the same index
  int count;
  int capacity;  // grows in steps of 100
  int is2d;
  int closed;
  double thickness;
  double elevation;
  double normal[3];
};
extern polyBufferStruct polyBuffer;

// zero is not used.
void begin_poly(int is2d, int closed, int zero, double elevation, const double normal[3],
                double thickness);
// Returns false when the buffer could not grow (the vertex is not kept).
bool add_poly_vertex(const double p[3], double bulge);
void build_poly(int first);
void free_poly_buffer();
// The arc of one bulged segment, p1 and p2 in the coordinates of the normal's view.
void bulge_arc(double bulge, const double p1[3], const double p2[3], const double normal[3],
               double thickness);
