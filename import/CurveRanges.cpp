/*
 * Corrects parameter ranges that wrap past zero, using the enclosed area for arcs and a cut at 0
 * degrees for ellipses.
 */
#include "import/CurveRanges.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

double ArcSweep(double startParam, double endParam, double radius, double area) {
  double end = endParam;
  // An end at 0 is read as a full turn: from 3 pi/2 the sweep is pi/2, not -3 pi/2.
  if (std::fabs(end) < 1e-6 && startParam > 1e-6) end = kTwoPi;
  double sweep = end - startParam;
  // Area of the half disc; a sweep beyond pi must enclose more than this.
  const double half = radius * 1.5707963267948966 * radius;
  if ((half > area && std::fabs(sweep) > kPi) || (half < area && std::fabs(sweep) < kPi)) {
    // The other arc between the same end points: it still starts at the start angle.
    sweep = sweep < 0.0 ? sweep + kTwoPi : sweep - kTwoPi;
  }
  return sweep;
}

int SplitEllipseRange(double startParam, double endParam, EllipsePiece pieces[2]) {
  double sd = 180.0 * startParam / kPi;
  double ed = 180.0 * endParam / kPi;
  if (std::fabs(sd) < 1e-10 || std::fabs(sd - 360.0) < 1e-10) sd = 0.0;
  if (std::fabs(ed - 360.0) < 1e-10) ed = 360.0;
  if (sd < 0.0 && ed < 0.0) {
    sd += 360.0;
    ed += 360.0;
  }
  if (std::fabs(ed - sd) < 1e-6)
    ed = sd + 360.0;  // the whole ellipse
  else if (sd > ed)
    ed += 360.0;

  if (sd >= 0.0 && ed > 0.0) {
    pieces[0] = {sd, ed, true, true};
    return 1;
  }
  // -30 to 45 gives 330 to 360 and 0 to 45; slivers at the cut are dropped.
  if (sd < 0.0) {
    int count = 0;
    sd += 360.0;
    if (sd < 359.999999) pieces[count++] = {sd, 360.0, true, false};
    if (ed > 1e-6) pieces[count++] = {0.0, ed, false, true};
    return count;
  }
  return 0;
}
