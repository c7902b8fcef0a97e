// Dimension calculators: from a dimension's points and its record (InitDIM, then the
// caller's style fields) each works out the dimension's picture in the record, the way
// the host's drafting draws it, and the measured value.
//
// The picture, in the coordinates of the record's view (dim_geom::view):
// - witLdr[0], witLdr[1]: the two extension lines (ordinate: the leader, in two pieces);
// - witLdr[2], witLdr[3]: the two halves of the dimension line or arc, each with its
//   arrowhead at its first point (an arc record: at its start angle); for a diameter
//   witLdr[2] is the half towards the text. witLdr[2] holds the arrow size on entry
//   (arrowLength, arrowWidth);
// - witLdr[4]: the part between the arrowheads when they stand outside (flip 1), or the
//   line out to a text beyond the circle (radius and diameter).
// A record with `active` 0 is not drawn. Bit 1 of extLineShow shows the first extension
// line, bit 2 the second; dimLineShow does the same for witLdr[2] and witLdr[3].
// flip 1 puts the arrowheads outside, pointing in.
// When textOverride is 0 the calculator writes `text` (and empty tolerance texts) from the
// measured value times measureFactor, in the record's units, with num_digits (angles:
// num_digits_ang) decimals.
#pragma once

#include <cstddef>

#include "host/Entity.h"

// Lines of an angular dimension as set_ep_angles works them out (view coordinates).
struct dim_ang_lines {
  double vertex[3];
  double farEnd[2][3];    // end of each line farther from the vertex
  double nearEnd[2][3];   // the other end
  double angles[2];       // direction of the ray from the vertex to each far end
};

// What determine_ang_quad needs besides the angles.
struct dim_ang_aux {
  double vertex[3];
};

// Arrow size and text settings of the drafting globals from a dimension record.
void DraftGlobalsFromDim(const ent* e);

// Linear dimension between two points; sub 0 horizontal, 1 vertical, 2 along DfHvpAngle
// when it is not 0, else along the two points. The dimension line passes through textPt.
void calc_linear_dimension(ent* e, const aPoint* a1, const aPoint* a2, const double textPt[3],
                           short view, const short* sub, int reserved, ent* scratch, char* ok);

// Two lines: points[0] to points[2], and points[3] to points[1] (world). ok 0 when they
// are parallel or degenerate.
void set_ep_angles(const aPoint points[4], short view, dim_ang_lines* lines, double angles[2],
                   dim_ang_aux* aux, short* auxCodes, char* ok);
// Which of the four sectors the two lines make holds viewPt (view coordinates): 0 runs
// counter-clockwise from the first line's ray, then 1, 2, 3.
int determine_ang_quad(const double angles[2], const double viewPt[3], const dim_ang_aux* aux,
                       const short* auxCodes, double* scratch);
// Angular dimension over sector quad, its arc through textPt; large: the rest of the
// full turn instead.
void calc_ang_dimension(ent* e, const dim_ang_lines* lines, int quad, const double textPt[3],
                        short view, const aPoint points[4], char large, int reserved, char* ok);
// Ends the construction lines of an angular dimension (none are kept here).
void df_ang_vlines_off();

// Radius (diameter 0) or diameter (1) dimension of a circle, the line towards textPt.
void calc_circular_dimension(ent* e, const a_3d* arc, int reserved, const short* segments,
                             int diameter, const double textPt[3], short view, char* ok);

// Ordinate dimension of definingPoint from origin; the leader runs from the point to
// textPt in the direction of q - textCopy (code 0 along the view's Y axis: the X value is
// measured; 1 along X: the Y value; 2 any direction). mode 1: the point is the origin.
void calc_ordinate_dimension(ent* e, const aPoint* definingPoint, const double textPt[3],
                             const double origin[3], const double q[3], const double textCopy[3],
                             short view, double zv, short mode, short* code, int reserved,
                             ent* scratch, char* ok);

// The text the host shows for a value of this dimension record (radians for angular
// ones), in its units, separator and zero rules; cut to size - 1 bytes.
void dim_value_text(const dim_geom& d, double value, char* out, size_t size);
