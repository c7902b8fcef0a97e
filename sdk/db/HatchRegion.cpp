/*
 * Turns the loops of a hatch into closed chains of lines and conic arcs and finds which parts of a
 * straight line lie inside them. The constructor converts each loop to directed steps, joins these
 * end to end, and counts how many other loops surround it, so that the hatch style can drop inner
 * loops. The kept loops serve both queries, the bounding box and the inside stretches. Both the
 * nesting test and the stretches rest on the same crossing count, which needs every loop to be
 * closed.
 */
#include "sdk/db/HatchRegion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sdk/db/OdDbHatch.h"
#include "sdk/ge/NurbsMath.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// In radians: roots this close to an arc's ends are ignored, because the sides of the end points
// already settle a crossing there.
constexpr double kParamTol = 1e-10;
// Chords per control point of a spline edge, and their bounds.
constexpr int kChordsPerControlPoint = 16;
constexpr int kMaxChordsPerSpline = 4000;

using Piece = HatchRegion::Piece;

// A piece as the loop runs through it: from `to` to `from` when reversed.
struct Step {
  Piece piece;
  bool reversed = false;
  OdGePoint2d start() const { return reversed ? piece.to : piece.from; }
  OdGePoint2d end() const { return reversed ? piece.from : piece.to; }
  // Only the stored end point moves; an arc keeps its centre and angles, so arcPoint at that end
  // can differ from it by a rounding error.
  void setStart(const OdGePoint2d& p) { (reversed ? piece.to : piece.from) = p; }
  void setEnd(const OdGePoint2d& p) { (reversed ? piece.from : piece.to) = p; }
};

OdGePoint2d arcPoint(const Piece& p, double t) {
  return {p.c.x + p.ax * std::cos(t) + p.bx * std::sin(t), p.c.y + p.ay * std::cos(t) + p.by * std::sin(t)};
}

bool finite(const OdGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Step lineStep(const OdGePoint2d& a, const OdGePoint2d& b) {
  Step s;
  s.piece.from = a;
  s.piece.to = b;
  return s;
}

// An arc of the conic c + a cos t + b sin t from t = start, counter-clockwise by sweep;
// a clockwise arc of a file runs the other way round.
Step arcStep(const OdGePoint2d& c, double ax, double ay, double bx, double by, double start, double sweep,
             bool reversed) {
  Step s;
  s.reversed = reversed;
  Piece& p = s.piece;
  p.arc = true;
  p.c = c;
  p.ax = ax;
  p.ay = ay;
  p.bx = bx;
  p.by = by;
  p.t0 = start;
  p.t1 = start + sweep;
  p.from = arcPoint(p, p.t0);
  p.to = arcPoint(p, p.t1);
  return s;
}

// Sweep from a to b counter-clockwise, in (0, 2 pi]; a full turn when they meet.
double ccwSweep(double a, double b) {
  // Tested before fmod, which would reduce a full turn to a remainder near zero. Otherwise the
  // turn is added when needed: from 350 to 10 degrees the remainder is -340, which becomes 20.
  if (std::fabs(b - a) >= kTwoPi - 1e-12) return kTwoPi;
  double sweep = std::fmod(b - a, kTwoPi);
  if (sweep <= 0) sweep += kTwoPi;
  return sweep;
}

// A circular or elliptic edge; stored angles of a clockwise edge are those of its mirror
// image, so it covers -end .. -start counter-clockwise.
Step conicEdge(const OdDbHatchEdge& e, double ax, double ay, double bx, double by) {
  if (e.ccw) return arcStep(e.center, ax, ay, bx, by, e.startAngle, ccwSweep(e.startAngle, e.endAngle), false);
  // A clockwise edge stored as 0 to 90 degrees becomes the arc from -90 to 0, marked reversed so
  // that the loop enters it at 0 and leaves at -90.
  return arcStep(e.center, ax, ay, bx, by, -e.endAngle, ccwSweep(-e.endAngle, -e.startAngle), true);
}

// A bulged polyline segment from a to b: an arc whose included angle is 4 atan(bulge),
// counter-clockwise for a positive bulge.
Step bulgeStep(const OdGePoint2d& a, const OdGePoint2d& b, double bulge) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  // The centre lies off the chord's midpoint by k times the chord, to the left when k is positive.
  // From (0,0) to (2,0) with bulge 0.5, k is 0.375, the centre (1,0.75) and the radius 1.25. The
  // bulge must not be 0, which the caller checks.
  const double k = (1.0 - bulge * bulge) / (4.0 * bulge);
  const OdGePoint2d c((a.x + b.x) / 2 - dy * k, (a.y + b.y) / 2 + dx * k);
  const double r = std::hypot(a.x - c.x, a.y - c.y);
  const double sweep = std::fabs(4.0 * std::atan(bulge));
  const bool ccw = bulge > 0;
  const OdGePoint2d& first = ccw ? a : b;
  Step s = arcStep(c, r, 0, 0, r, std::atan2(first.y - c.y, first.x - c.x), sweep, !ccw);
  // Ends computed with cosine and sine are replaced by the exact vertices, so that neighbouring
  // segments share the same point.
  s.setStart(a);
  s.setEnd(b);
  return s;
}

// Replaces the spline with chords at even parameter steps. Fit points are used only when there are
// no control points. An unusable definition adds no steps, and closedLoop later bridges the gap
// with a line.
void splineSteps(const OdDbHatchEdge& e, std::vector<Step>& out) {
  std::vector<OdGePoint3d> points;
  std::vector<double> knots(e.knots.begin(), e.knots.end());
  std::vector<double> weights;
  int degree = e.degree;
  for (const OdGePoint2d& p : e.controlPoints) points.emplace_back(p.x, p.y, 0.0);
  if (e.rational && e.weights.size() == e.controlPoints.size()) weights.assign(e.weights.begin(), e.weights.end());
  if (points.empty() && e.fitPoints.size() >= 2) {
    std::vector<OdGePoint3d> fit;
    for (const OdGePoint2d& p : e.fitPoints) fit.emplace_back(p.x, p.y, 0.0);
    const OdGeVector3d t0(e.startTangent.x, e.startTangent.y, 0), t1(e.endTangent.x, e.endTangent.y, 0);
    if (!OdGeNurbsMath::interpolateCubic(fit, t0.isZeroLength() ? nullptr : &t0, t1.isZeroLength() ? nullptr : &t1,
                                         1e-10, knots, points))
      return;
    degree = 3;
    weights.clear();
  }
  if (!OdGeNurbsMath::validNurbsDefinition(degree, knots, points, weights)) return;
  // The curve is defined only between these two knots: a cubic with 4 control points has 8 knots
  // and runs from knot 3 to knot 4.
  const double u0 = knots[static_cast<std::size_t>(degree)], u1 = knots[points.size()];
  const int chords = std::clamp(static_cast<int>(points.size()) * kChordsPerControlPoint, 16, kMaxChordsPerSpline);
  OdGePoint2d previous;
  for (int i = 0; i <= chords; ++i) {
    OdGePoint3d q;
    OdGeNurbsMath::evaluate(degree, knots, points, weights, u0 + (u1 - u0) * i / chords, 0, q, nullptr);
    const OdGePoint2d p(q.x, q.y);
    if (i > 0) out.push_back(lineStep(previous, p));
    previous = p;
  }
}

std::vector<Step> loopSteps(const OdDbHatchLoop& loop) {
  std::vector<Step> steps;
  if (loop.isPolyline()) {
    const std::size_t n = loop.vertices.size();
    for (std::size_t i = 0; i < n && n >= 2; ++i) {
      // The modulo makes the last vertex run back to the first, using the last vertex's bulge.
      const OdGePoint2d& a = loop.vertices[static_cast<unsigned>(i)];
      const OdGePoint2d& b = loop.vertices[static_cast<unsigned>((i + 1) % n)];
      const double bulge = i < loop.bulges.size() ? loop.bulges[static_cast<unsigned>(i)] : 0.0;
      // Coinciding ends would give an arc of radius 0 and a tiny bulge an enormous one, so both
      // become lines.
      if (std::fabs(bulge) > 1e-12 && std::isfinite(bulge) && (a.x != b.x || a.y != b.y))
        steps.push_back(bulgeStep(a, b, bulge));
      else
        steps.push_back(lineStep(a, b));
    }
    return steps;
  }
  for (const OdDbHatchEdge& e : loop.edges) {
    switch (e.type) {
      case OdDbHatchEdge::kLine: steps.push_back(lineStep(e.start, e.end)); break;
      case OdDbHatchEdge::kCircArc:
        if (e.radius > 0) steps.push_back(conicEdge(e, e.radius, 0, 0, e.radius));
        break;
      case OdDbHatchEdge::kEllArc: {
        const double ax = e.majorAxis.x, ay = e.majorAxis.y;
        // The second axis is the major axis turned 90 degrees to the left and scaled: (4,0) with
        // ratio 0.5 gives (0,2).
        if (ax != 0 || ay != 0) steps.push_back(conicEdge(e, ax, ay, -ay * e.minorToMajor, ax * e.minorToMajor));
        break;
      }
      case OdDbHatchEdge::kSpline: splineSteps(e, steps); break;
    }
  }
  return steps;
}

// Joins the pieces end to end: an end close to the next start is made that start, a gap
// is bridged by a line, and the loop is closed.
std::vector<Piece> closedLoop(std::vector<Step> steps) {
  std::vector<Piece> pieces;
  // Non-finite steps go first, since one infinite coordinate would make the tolerance infinite and
  // close every gap.
  steps.erase(std::remove_if(steps.begin(), steps.end(),
                             [](const Step& s) {
                               const Piece& p = s.piece;
                               return !finite(p.from) || !finite(p.to) || !std::isfinite(p.t0) ||
                                      !std::isfinite(p.t1) || !std::isfinite(p.ax + p.ay + p.bx + p.by);
                             }),
              steps.end());
  if (steps.empty()) return pieces;
  double size = 0;
  for (const Step& s : steps)
    size = std::max({size, std::fabs(s.piece.from.x), std::fabs(s.piece.from.y), std::fabs(s.piece.to.x),
                     std::fabs(s.piece.to.y)});
  // The tolerance grows with the coordinates: at a million units it is about 0.001.
  const double tol = 1e-9 * (1.0 + size);
  std::vector<Step> joined;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Step s = steps[i];
    if (!joined.empty()) {
      const OdGePoint2d end = joined.back().end();
      if (std::hypot(end.x - s.start().x, end.y - s.start().y) <= tol)
        s.setStart(end);
      else
        joined.push_back(lineStep(end, s.start()));
    }
    joined.push_back(s);
  }
  // A single full circle closes on itself here, while a lone line gets a second line back and
  // encloses nothing.
  const OdGePoint2d first = joined.front().start(), last = joined.back().end();
  if (std::hypot(last.x - first.x, last.y - first.y) <= tol)
    joined.back().setEnd(first);
  else
    joined.push_back(lineStep(last, first));
  // The direction is dropped, since crossings depend only on changes of side.
  for (const Step& s : joined) pieces.push_back(s.piece);
  return pieces;
}

// Where the loop crosses the line p.n = m, as positions along u. Each piece compares the
// side of the line (on it counts as above) at its ends and between its roots, so a
// crossing at a shared end point is counted by exactly one of the two pieces.
void crossings(const std::vector<Piece>& pieces, double nx, double ny, double m, double ux, double uy,
               std::vector<double>& out) {
  auto side = [&](const OdGePoint2d& p) { return p.x * nx + p.y * ny - m; };
  auto along = [&](const OdGePoint2d& p) { return p.x * ux + p.y * uy; };
  for (const Piece& p : pieces) {
    const double dFrom = side(p.from), dTo = side(p.to);
    if (!p.arc) {
      if ((dFrom >= 0) != (dTo >= 0)) {
        // The sides differ, so the divisor cannot be 0; distances 3 and -1 put the crossing at
        // 0.75 of the segment.
        const double f = dFrom / (dFrom - dTo);
        out.push_back(along(p.from) + f * (along(p.to) - along(p.from)));
      }
      continue;
    }
    // Along the arc the distance to the line is gamma + alpha cos t + beta sin t, or gamma + r
    // cos(t - phi). It is zero at phi plus or minus acos(-gamma / r), and nowhere when gamma
    // exceeds r in size.
    const double gamma = p.c.x * nx + p.c.y * ny - m;
    const double alpha = p.ax * nx + p.ay * ny, beta = p.bx * nx + p.by * ny;
    double roots[2];
    int count = 0;
    const double r = std::hypot(alpha, beta);
    if (r > 0 && std::fabs(gamma) <= r) {
      const double phi = std::atan2(beta, alpha), delta = std::acos(std::clamp(-gamma / r, -1.0, 1.0));
      for (double t : {phi - delta, phi + delta}) {
        // Shifts the root by whole turns into the turn that starts at t0, so it can be compared
        // with the arc's range.
        double k = std::fmod(t - p.t0, kTwoPi);
        if (k < 0) k += kTwoPi;
        const double root = p.t0 + k;
        if (root > p.t0 + kParamTol && root < p.t1 - kParamTol) roots[count++] = root;
      }
      if (count == 2 && roots[0] > roots[1]) std::swap(roots[0], roots[1]);
    }
    // Starts from the side of the stored end point, which the neighbouring piece shares. If
    // rounding puts the arc just after it on the other side, the crossing is recorded at that end
    // point, which keeps the loop's total even.
    bool before = dFrom >= 0;
    double lower = p.t0;
    for (int i = 0; i <= count; ++i) {
      const double upper = i < count ? roots[i] : p.t1;
      // The side cannot change between roots, so the middle decides it. A line that only touches
      // the arc has the same side before and after, and gives no crossing.
      const bool inside = side(arcPoint(p, 0.5 * (lower + upper))) >= 0;
      if (inside != before) out.push_back(along(i == 0 ? p.from : arcPoint(p, lower)));
      before = inside;
      lower = upper;
    }
    if ((dTo >= 0) != before) out.push_back(along(p.to));
  }
}

OdGePoint2d pointOn(const Piece& p) {
  if (p.arc) return arcPoint(p, 0.5 * (p.t0 + p.t1));
  return {0.5 * (p.from.x + p.to.x), 0.5 * (p.from.y + p.to.y)};
}

bool inside(const std::vector<Piece>& loop, const OdGePoint2d& q) {
  // Uses the horizontal line through q, where positions are x values; an odd number of crossings
  // to the right means inside.
  std::vector<double> s;
  crossings(loop, 0, 1, q.y, 1, 0, s);
  int right = 0;
  for (double x : s) right += x > q.x ? 1 : 0;
  return (right % 2) == 1;
}

}  // namespace

HatchRegion::HatchRegion(const OdDbHatch& hatch, bool byStyle) {
  std::vector<Loop> all;
  for (int i = 0; i < hatch.numLoops(); ++i) {
    Loop loop;
    loop.pieces = closedLoop(loopSteps(hatch.loopAt(i)));
    if (!loop.pieces.empty()) all.push_back(std::move(loop));
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    // One point stands for the whole loop, which holds as long as loops do not cross each other.
    const OdGePoint2d q = pointOn(all[i].pieces.front());
    for (std::size_t j = 0; j < all.size(); ++j)
      if (j != i && inside(all[j].pieces, q)) ++all[i].depth;
  }
  // With three nested loops the depths are 0, 1 and 2: the default keeps all three, kOuter the
  // first two and kIgnore only the outermost.
  int deepest = 1 << 30;
  if (byStyle && hatch.hatchStyle() == OdDbHatch::kOuter) deepest = 1;
  if (byStyle && hatch.hatchStyle() == OdDbHatch::kIgnore) deepest = 0;
  for (Loop& loop : all)
    if (loop.depth <= deepest) m_loops.push_back(std::move(loop));
}

// Returns false and leaves both corners untouched when no loop was kept.
bool HatchRegion::extents(OdGePoint2d& low, OdGePoint2d& high) const {
  bool any = false;
  auto add = [&](const OdGePoint2d& p) {
    if (!any) {
      low = high = p;
      any = true;
    }
    low.set(std::min(low.x, p.x), std::min(low.y, p.y));
    high.set(std::max(high.x, p.x), std::max(high.y, p.y));
  };
  for (const Loop& loop : m_loops)
    for (const Piece& p : loop.pieces) {
      add(p.from);
      add(p.to);
      if (!p.arc) continue;
      // Where the arc turns in x or in y.
      for (double base : {std::atan2(p.bx, p.ax), std::atan2(p.by, p.ay)}) {
        // x and y each turn at their base angle plus multiples of pi; this is the first multiple
        // not before t0. For a circle from 0, x turns at 0 and pi, y at pi/2 and 3pi/2.
        const double first = std::ceil((p.t0 - base) / std::numbers::pi);
        for (double k = first; base + k * std::numbers::pi < p.t1 && k < first + 4; k += 1)
          add(arcPoint(p, base + k * std::numbers::pi));
      }
    }
  return any;
}

std::vector<double> HatchRegion::insideStretches(double nx, double ny, double m, double ux, double uy) const {
  std::vector<double> s;
  for (const Loop& loop : m_loops) crossings(loop.pieces, nx, ny, m, ux, uy, s);
  // After sorting, consecutive pairs bound the filled stretches: an outer loop crossed at 0 and 10
  // with a hole at 4 and 6 gives 0 to 4 and 6 to 10.
  std::sort(s.begin(), s.end());
  if (s.size() % 2 != 0) s.pop_back();  // cannot happen for closed loops; stay safe
  return s;
}
