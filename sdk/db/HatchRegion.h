// The area a hatch fills, in the hatch's own plane: its boundary loops as line pieces
// and exact circular and elliptic arcs (splines as fine chords), the loops' nesting,
// and where a straight line runs inside the area for the hatch style.
#pragma once
#include <vector>

#include "sdk/ge/OdGePoint2d.h"

class OdDbHatch;

class HatchRegion {
 public:
  // A boundary piece. Lines run from `from` to `to`. Arcs are c + a cos t + b sin t for t
  // in [t0, t1] (t1 > t0, a and b at right angles); `from` and `to` are their end points
  // at t0 and t1, taken from the neighbouring pieces so that a loop closes exactly.
  struct Piece {
    bool arc = false;
    OdGePoint2d from, to;
    OdGePoint2d c;
    double ax = 0, ay = 0, bx = 0, by = 0;
    double t0 = 0, t1 = 0;
  };
  struct Loop {
    std::vector<Piece> pieces;
    int depth = 0;  // loops around it
  };

  // With `byStyle`, the loops the hatch style fills: normal every loop, outer the
  // outermost loops and their first islands, ignore the outermost loops only; else every
  // loop. Loops without pieces are left out.
  explicit HatchRegion(const OdDbHatch& hatch, bool byStyle = true);

  bool isEmpty() const { return m_loops.empty(); }
  // Box of the loops in the hatch plane; false when there is no loop.
  bool extents(OdGePoint2d& low, OdGePoint2d& high) const;
  // Stretches of the line of points p with p.n = m (n a unit vector) that lie inside the
  // area, as positions s = p.u along the line's unit direction u: sorted, two per
  // stretch (start, end). Odd parity over the loops, so islands alternate.
  std::vector<double> insideStretches(double nx, double ny, double m, double ux, double uy) const;
  const std::vector<Loop>& loops() const { return m_loops; }

 private:
  std::vector<Loop> m_loops;
};
