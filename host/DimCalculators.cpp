/*
 * Turns the points of a linear, angular, circular or ordinate dimension into drawable records, a
 * measured value and display text, all stored in the entity. Each calc_ function checks its input,
 * converts world points to the view, works in the plane with V2 and carries the depth apart. It
 * then reads the arrow size, clears the records, fills them and calls finish, which applies the
 * show bits and writes the text. The checks come before the clearing, so a rejected call leaves
 * the entity as it was. Angular dimensions start from the vertex and rays that set_ep_angles works
 * out and from a sector number such as determine_ang_quad returns.
 */
#include "host/DimCalculators.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/Globals.h"
#include "host/Views.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// A vector in the view plane; the depth travels separately as z and is joined again by put.
struct V2 {
  double x, y;
};

V2 xy(const double p[3]) { return {p[0], p[1]}; }
double dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
// Positive when b lies counter-clockwise of a. For unit vectors it is the sine of the angle
// between them, which the test for a ray's own line in calc_ang_dimension uses.
double cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
V2 minus(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 add(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 mul(V2 a, double s) { return {a.x * s, a.y * s}; }
double len(V2 a) { return std::hypot(a.x, a.y); }
// A zero vector comes back as zero instead of dividing by zero, so a caller that needs a real
// direction must test the length itself.
V2 unit(V2 a) {
  const double l = len(a);
  return l > 0 ? V2{a.x / l, a.y / l} : V2{0, 0};
}
V2 polar(double angle) { return {std::cos(angle), std::sin(angle)}; }

bool finite3(const double p[3]) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// A world point in the view's coordinates.
void to_view(const double world[3], short view, double out[3]) { world_to_view(world, view, out); }

void put(double out[3], V2 p, double z) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = z;
}

struct ArrowSize {
  double length, width;
};

// The arrow size the caller left in the third record; the drafting default otherwise.
ArrowSize arrow_size(const dim_geom& d) {
  // Must run before clear_records, which wipes the record these values come from.
  ArrowSize a{d.witLdr[2].arrowLength, d.witLdr[2].arrowWidth};
  // Written as !(x > 0) so that NaN fails as well; infinity needs the second test.
  if (!(a.length > 0) || !std::isfinite(a.length)) a.length = dd_global.arrowLength;
  // A missing width follows the length in use, not dd_global.arrowWidth: length 0.15 gives width
  // 0.05.
  if (!(a.width > 0) || !std::isfinite(a.width)) a.width = a.length / 3.0;
  return a;
}

// Leaves each record inactive with only its arrow fields set, so whatever a calculator does not
// fill afterwards stays undrawn.
void clear_records(dim_geom& d, ArrowSize size) {
  for (v8_wit_ldr& r : d.witLdr) {
    r = v8_wit_ldr{};
    r.arrowLength = size.length;
    r.arrowWidth = size.width;
    r.arrowStyle = uint8_t(dd_global.dimArrowStyle);
  }
}

void line_record(v8_wit_ldr& r, V2 from, V2 to, double z, bool arrow) {
  r.active = 1;
  r.ldrKind = arrow ? 1 : 0;
  r.arrowOn = arrow ? 1 : 0;
  r.linesOn = 1;
  r.numPoints = 2;
  put(r.ldrPoints[0], from, z);
  put(r.ldrPoints[1], to, z);
}

// Points past the fourth are dropped, because ldrPoints has room for four.
void polyline_record(v8_wit_ldr& r, const V2* pts, int n, double z) {
  r.active = 1;
  r.ldrKind = 0;
  r.linesOn = 1;
  r.numPoints = int16_t(std::min(n, 4));
  for (int i = 0; i < r.numPoints; ++i) put(r.ldrPoints[i], pts[i], z);
}

// The sweep is signed: a negative one runs clockwise from start, which lets both halves of a
// dimension arc begin at their own arrowhead.
void arc_record(v8_wit_ldr& r, V2 centre, double z, double radius, double start, double sweep,
                bool arrow) {
  r.active = 1;
  r.ldrKind = 2;
  r.arrowOn = arrow ? 1 : 0;
  r.linesOn = 1;
  put(r.arcCentre, centre, z);
  r.arcRadius = radius;
  r.arcStart = start;
  r.arcSweep = sweep;
}

// Keeps the records the show bits ask for.
void apply_show_bits(dim_geom& d) {
  // Bits only switch records off, so this has to follow the filling. The fifth record has no bit
  // and keeps its state.
  if (!(d.extLineShow & 1)) d.witLdr[0].active = 0;
  if (!(d.extLineShow & 2)) d.witLdr[1].active = 0;
  if (!(d.dimLineShow & 1)) d.witLdr[2].active = 0;
  if (!(d.dimLineShow & 2)) d.witLdr[3].active = 0;
}

// Extension line along the unit direction dir from a point `from` to `to`, leaving the
// offset gap at the start and running on by the extension beyond the end.
void extension_record(v8_wit_ldr& r, const dim_geom& d, V2 from, V2 to, double z) {
  const V2 dir = unit(minus(to, from));
  if (len(minus(to, from)) <= tol) return;
  // Negative offsets and extensions count as 0, so the line can neither start behind its point nor
  // stop short of its end.
  const V2 a = add(from, mul(dir, std::max(d.extOffset, 0.0)));
  const V2 b = add(to, mul(dir, std::max(d.extExtension, 0.0)));
  // A gap larger than the whole line would turn it round. With distance 0.2, offset 0.5 and
  // extension 0.125, a lies at 0.5 and b at 0.325, so the record stays inactive.
  if (dot(minus(b, a), dir) <= 0) return;
  line_record(r, a, b, z, false);
}

void copy3(const double* from, double* to) { std::memcpy(to, from, 3 * sizeof(double)); }

std::string fixed(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", std::clamp(digits, 0, 10), v);
  return buf;
}

// Zero rules and separator on a plain decimal number.
std::string dress_number(std::string s, const dim_geom& d) {
  // Only a number with a decimal point may lose zeros, otherwise "100" would shrink to "1".
  // "12.500" becomes "12.5", and "3.000" loses its point too.
  if (!d.trailingZeros && s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (!d.leadingZeros) {
    // Steps over a minus sign, so "-0.5" becomes "-.5"; a plain "0" has no point after it and
    // stays.
    const size_t at = (s[0] == '-') ? 1 : 0;
    if (s.size() > at + 1 && s[at] == '0' && s[at + 1] == '.') s.erase(at, 1);
  }
  if (s.empty() || s == "-") s = "0";
  // Comes last because the zero rules above look for a point.
  if (d.commaSeparator) std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

int gcd(int a, int b) { return b == 0 ? a : gcd(b, a % b); }

// A length as a whole number and a fraction with a power-of-two denominator.
std::string fraction(double v, int digits) {
  // Here digits is a power of two, not a count of decimals: 4 gives sixteenths.
  const int denominator = 1 << std::clamp(digits, 0, 8);
  const bool negative = v < 0;
  // Rounds to whole fraction units before splitting, so a carry reaches the whole part: 1.999 in
  // sixteenths is 32 units and prints "2". 2.375 is 38 units, whole 2 and part 6, which reduces to
  // "2 3/8".
  long long units = std::llround(std::fabs(v) * denominator);
  const long long whole = units / denominator;
  int part = int(units % denominator);
  std::string s = negative ? "-" : "";
  if (part == 0) return s + std::to_string(whole);
  const int g = gcd(part, denominator);
  if (whole != 0) s += std::to_string(whole) + " ";
  return s + std::to_string(part / g) + "/" + std::to_string(denominator / g);
}

std::string linear_text(const dim_geom& d, double v) {
  const int digits = num_digits;
  switch (d.unitsCode) {
    // Exponent form skips dress_number, whose trailing zero rule would eat into the exponent:
    // "1.5E+10" would end as "1.5E+1".
    case 1: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.*E", std::clamp(digits, 0, 10), v);
      std::string s = buf;
      if (d.commaSeparator) std::replace(s.begin(), s.end(), '.', ',');
      return s;
    }
    case 2: {  // feet and decimal inches
      // Truncation toward zero leaves the sign on the feet, and the inches are printed as a
      // magnitude: -30 gives -2 feet and 6 inches.
      const double feet = std::trunc(v / 12.0);
      return fixed(feet, 0) + "'-" + dress_number(fixed(std::fabs(v - feet * 12.0), digits), d) +
             "\"";
    }
    case 3:
      return fraction(v, digits);
    case 4: {  // feet and fractional inches
      const double feet = std::trunc(v / 12.0);
      return fixed(feet, 0) + "'-" + fraction(std::fabs(v - feet * 12.0), digits) + "\"";
    }
    default:
      return dress_number(fixed(v, digits), d);
  }
}

// The degree sign in the host's code page (936).
constexpr const char* kDegree = "\xA1\xE3";

std::string angle_text(const dim_geom& d, double radians) {
  const int digits = num_digits_ang;
  switch (d.unitsCode) {
    case 1: {  // degrees, minutes, seconds
      double deg = std::fabs(radians) * 180.0 / kPi;
      // Rounding to whole seconds before the split keeps minutes and seconds below 60. 30.5
      // degrees is 109800 seconds, giving 30, 30 and 0.
      long long total = std::llround(deg * 3600.0);
      const long long dd = total / 3600, mm = (total / 60) % 60, ss = total % 60;
      std::string s = (radians < 0 ? "-" : "") + std::to_string(dd) + kDegree;
      // The digit count selects parts here: 0 shows degrees only, 1 or 2 add minutes, 3 or more
      // add seconds.
      if (digits >= 1) s += std::to_string(mm) + "'";
      if (digits >= 3) s += std::to_string(ss) + "\"";
      return s;
    }
    case 2:
      return dress_number(fixed(radians, digits), d) + "r";
    case 3:
      return dress_number(fixed(radians * 200.0 / kPi, digits), d) + "g";
    default:
      return dress_number(fixed(radians * 180.0 / kPi, digits), d) + kDegree;
  }
}

// Cuts the text to fit and terminates it; a null or zero-sized buffer is left alone.
void copy_text(const std::string& s, char* out, size_t size) {
  if (!out || size == 0) return;
  const size_t n = std::min(s.size(), size - 1);
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
}

// The record's own text when the caller gave none: the value and its tolerances.
void fill_text(dim_geom& d) {
  if (d.textOverride) return;
  // Only the text is scaled; d.measured keeps the geometric value. The tolerances are not
  // multiplied, so they count in the scaled units.
  const double value = d.measured * d.measureFactor;
  dim_value_text(d, value, d.text, sizeof d.text);
  if (d.dimType == DIM_ANGULAR) return;
  // Modes 1 and 3 print signed deviations, and mode 3 fills the first text only. A text that is
  // already there is kept.
  if (d.tolMode == 1 || d.tolMode == 3) {
    if (d.tolText1[0] == '\0')
      copy_text((d.tolPlus >= 0 ? "+" : "") + linear_text(d, d.tolPlus), d.tolText1,
                sizeof d.tolText1);
    if (d.tolText2[0] == '\0' && d.tolMode == 1)
      copy_text((d.tolMinus >= 0 ? "+" : "") + linear_text(d, d.tolMinus), d.tolText2,
                sizeof d.tolText2);
  } else if (d.tolMode == 2 && d.tolText1[0] == '\0') {
    // Mode 2 prints limits instead of deviations: value 10 with tolPlus 0.2 and tolMinus -0.1
    // gives 10.2 and 9.9. Both texts hang on the first being empty.
    copy_text(linear_text(d, value + d.tolPlus), d.tolText1, sizeof d.tolText1);
    copy_text(linear_text(d, value + d.tolMinus), d.tolText2, sizeof d.tolText2);
  }
}

// The text position is stored in view coordinates but the reference point in world ones, so the
// arguments must not be swapped.
void finish(ent* e, short view, const double textView[3], const double refWorld[3], uint8_t type,
            double measured) {
  dim_geom& d = e->geom.dim;
  e->type = ENT_DIMENSION;
  // Must be set before fill_text, which picks angular or linear formatting by it.
  d.dimType = type;
  d.view = view;
  d.measured = measured;
  copy3(textView, d.textPosition);
  copy3(refWorld, d.refPoint);
  apply_show_bits(d);
  fill_text(d);
}

// Bounds of the four sectors of two lines, as offsets from the first line's ray.
void sector_bounds(const double angles[2], double bounds[5]) {
  double delta = angles[1] - angles[0];
  restrict_angle(0.0, kTwoPi, &delta);
  bounds[0] = 0.0;
  // The second line's ray or its opposite, whichever falls in the first half turn, gives the first
  // bound. Rays 120 degrees apart give 0, 120, 180, 300, 360; rays 240 apart give 0, 60, 180, 240,
  // 360.
  if (delta < kPi) {
    bounds[1] = delta;
    bounds[2] = kPi;
    bounds[3] = delta + kPi;
  } else {
    bounds[1] = delta - kPi;
    bounds[2] = kPi;
    bounds[3] = delta;
  }
  bounds[4] = kTwoPi;
}

}  // namespace

void dim_value_text(const dim_geom& d, double value, char* out, size_t size) {
  // NaN or infinity yields an empty text rather than a printed "nan" or "inf".
  if (!std::isfinite(value)) {
    copy_text("", out, size);
    return;
  }
  copy_text(d.dimType == DIM_ANGULAR ? angle_text(d, value) : linear_text(d, value), out, size);
}

// Takes over only positive finite sizes and a nonzero font, so an incomplete record keeps the
// current defaults. InitDIM and init_attribs_note read these globals for entities set up later.
void DraftGlobalsFromDim(const ent* e) {
  if (!e || e->type != ENT_DIMENSION) return;
  const dim_geom& d = e->geom.dim;
  const v8_wit_ldr& arrow = d.witLdr[2];
  if (arrow.arrowLength > 0 && std::isfinite(arrow.arrowLength)) dd_global.arrowLength = arrow.arrowLength;
  if (arrow.arrowWidth > 0 && std::isfinite(arrow.arrowWidth)) dd_global.arrowWidth = arrow.arrowWidth;
  if (d.textFont.height > 0 && std::isfinite(d.textFont.height)) dd_global.textHeight = d.textFont.height;
  if (d.textFont.font) dd_global.textFont = d.textFont.font;
}

void calc_linear_dimension(ent* e, const aPoint* a1, const aPoint* a2, const double textPt[3],
                           short view, const short* sub, int, ent*, char* ok) {
  if (ok) *ok = 0;
  if (!e || !a1 || !a2 || !textPt || !finite3(a1->world) || !finite3(a2->world) || !finite3(textPt))
    return;
  dim_geom& d = e->geom.dim;
  double p1v[3], p2v[3], tv[3];
  to_view(a1->world, view, p1v);
  to_view(a2->world, view, p2v);
  to_view(textPt, view, tv);
  const V2 p1 = xy(p1v), p2 = xy(p2v), t = xy(tv);
  const double z = p1v[2];
  const int mode = sub ? *sub : 2;
  double angle = 0.0;
  if (mode == 1) {
    angle = kPi / 2;
  } else if (mode != 0) {
    // An angle of exactly 0 means that none is set. Only then do the points give the direction,
    // which is why coinciding points are refused here alone.
    if (DfHvpAngle != 0.0 && std::isfinite(DfHvpAngle)) {
      angle = DfHvpAngle;
    } else {
      if (len(minus(p2, p1)) <= tol) return;
      angle = std::atan2(p2.y - p1.y, p2.x - p1.x);
    }
  }
  const V2 u = polar(angle), n = {-u.y, u.x};
  // Only the part of the distance along u counts: from (0,0) to (3,4) a horizontal dimension
  // measures 3, a vertical one 4 and an aligned one 5.
  const double measured = std::fabs(dot(minus(p2, p1), u));
  // Feet of the extension lines on the dimension line through the text point.
  const V2 f1 = add(p1, mul(n, dot(minus(t, p1), n)));
  // Each foot keeps its point's position along u and takes the text's position along n. Points
  // (0,0) and (3,4) with text at (1,6), measured horizontally, give feet (0,6) and (3,6).
  const V2 f2 = add(p2, mul(n, dot(minus(t, p2), n)));
  const ArrowSize size = arrow_size(d);
  clear_records(d, size);
  extension_record(d.witLdr[0], d, p1, f1, z);
  extension_record(d.witLdr[1], d, p2, f2, z);
  // Runs from the first foot to the second, which may be against u; outside arrows would otherwise
  // point the wrong way. Coinciding feet leave no direction, so u stands in.
  const V2 along = len(minus(f2, f1)) > tol ? unit(minus(f2, f1)) : u;
  if (d.flip) {
    // Each tail runs outward from its foot for twice the arrow length, and the fifth record joins
    // the feet.
    line_record(d.witLdr[2], f1, minus(f1, mul(along, 2 * size.length)), z, true);
    line_record(d.witLdr[3], f2, add(f2, mul(along, 2 * size.length)), z, true);
    line_record(d.witLdr[4], f1, f2, z, false);
  } else {
    const V2 mid = mul(add(f1, f2), 0.5);
    line_record(d.witLdr[2], f1, mid, z, true);
    line_record(d.witLdr[3], f2, mid, z, true);
  }
  d.linearMode = uint8_t(mode == 0 || mode == 1 ? mode : 2);
  d.dimAngle = angle;
  copy3(a1->world, d.defPoints[0]);
  copy3(a2->world, d.defPoints[1]);
  copy3(textPt, d.defPoints[2]);
  // Puts the text at the first point's depth; defPoints keeps textPt as given.
  tv[2] = z;
  finish(e, view, tv, a1->world, DIM_LINEAR, measured);
  if (ok) *ok = 1;
}

void set_ep_angles(const aPoint points[4], short view, dim_ang_lines* lines, double angles[2],
                   dim_ang_aux* aux, short*, char* ok) {
  if (ok) *ok = 0;
  if (!points || !lines || !angles) return;
  for (int i = 0; i < 4; ++i)
    if (!finite3(points[i].world)) return;
  double a0[3], a1[3], b0[3], b1[3];
  to_view(points[0].world, view, a0);
  to_view(points[2].world, view, a1);
  to_view(points[3].world, view, b0);
  to_view(points[1].world, view, b1);
  // The second line runs from points[3] to points[1], so the index order here matters.
  const V2 da = minus(xy(a1), xy(a0)), db = minus(xy(b1), xy(b0));
  const double la = len(da), lb = len(db);
  if (la <= tol || lb <= tol) return;
  const double den = cross(da, db);
  // The cross product grows with both lengths, so the limit is scaled by them and really tests the
  // sine of the angle.
  if (std::fabs(den) <= 1e-12 * la * lb) return;
  // Solves for the crossing along the first line, which may lie beyond its ends. For (0,0)-(4,0)
  // and (1,-1)-(1,3) the factor is 4/16, so the vertex is (1,0).
  const V2 v = add(xy(a0), mul(da, cross(minus(xy(b0), xy(a0)), db) / den));
  const double z = a0[2];
  put(lines->vertex, v, z);
  const double* ends[2][2] = {{a0, a1}, {b0, b1}};
  for (int k = 0; k < 2; ++k) {
    // The direction is taken to the far end because the near one may sit on the vertex and give
    // none. At equal distances the line's start counts as far.
    const bool firstFar = len(minus(xy(ends[k][0]), v)) >= len(minus(xy(ends[k][1]), v));
    const double* far = firstFar ? ends[k][0] : ends[k][1];
    const double* near = firstFar ? ends[k][1] : ends[k][0];
    put(lines->farEnd[k], xy(far), z);
    put(lines->nearEnd[k], xy(near), z);
    double dir[3] = {far[0] - v.x, far[1] - v.y, 0.0};
    lines->angles[k] = angles[k] = v_angle(dir);
  }
  if (aux) put(aux->vertex, v, z);
  if (ok) *ok = 1;
}

int determine_ang_quad(const double angles[2], const double viewPt[3], const dim_ang_aux* aux,
                       const short*, double*) {
  if (!angles || !viewPt || !aux) return 0;
  double bounds[5];
  sector_bounds(angles, bounds);
  double dir[3] = {viewPt[0] - aux->vertex[0], viewPt[1] - aux->vertex[1], 0.0};
  // Measured from the first ray, as the bounds are, so both can be compared directly. A point
  // exactly on a bound belongs to the sector that starts there.
  double offset = v_angle(dir) - angles[0];
  restrict_angle(0.0, kTwoPi, &offset);
  for (int q = 0; q < 4; ++q)
    if (offset < bounds[q + 1]) return q;
  return 3;
}

void df_ang_vlines_off() {}

void calc_ang_dimension(ent* e, const dim_ang_lines* lines, int quad, const double textPt[3],
                        short view, const aPoint*, char large, int, char* ok) {
  if (ok) *ok = 0;
  if (!e || !lines || !textPt || !finite3(textPt) || quad < 0 || quad > 3) return;
  dim_geom& d = e->geom.dim;
  double bounds[5];
  sector_bounds(lines->angles, bounds);
  double start = lines->angles[0] + bounds[quad];
  double sweep = bounds[quad + 1] - bounds[quad];
  // The rest of the turn begins where the sector ends: start 0 and sweep 60 degrees become start
  // 60 and sweep 300.
  if (large) {
    start += sweep;
    sweep = kTwoPi - sweep;
  }
  restrict_angle(0.0, kTwoPi, &start);
  double tv[3];
  to_view(textPt, view, tv);
  const V2 v = xy(lines->vertex);
  const double z = lines->vertex[2];
  const double radius = len(minus(xy(tv), v));
  if (radius <= tol || sweep <= 0) return;
  const ArrowSize size = arrow_size(d);
  clear_records(d, size);
  // Extension lines along the two bounding rays, from the nearer end of the line on
  // that ray out to the arc.
  const double rays[2] = {start, start + sweep};
  for (int k = 0; k < 2; ++k) {
    const V2 r = polar(rays[k]);
    // An inverted range that shows, if it is still inverted after the loop, that neither line lies
    // on this ray.
    double lo = 1e300, hi = -1e300;
    for (int line = 0; line < 2; ++line) {
      const double* ends[2] = {lines->farEnd[line], lines->nearEnd[line]};
      // Only the line whose ray this is.
      const V2 dir = unit(minus(xy(lines->farEnd[line]), v));
      // The cross product is also near 0 for opposite directions. That is wanted, since a sector
      // may be bounded by the backward extension of a line; its ends then get negative t.
      if (std::fabs(cross(dir, r)) > 1e-9) continue;
      for (const double* p : ends) {
        const double t = dot(minus(xy(p), v), r);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
      }
    }
    if (lo > hi) continue;
    const V2 onArc = add(v, mul(r, radius));
    // Beyond the line the extension starts at its outer end, or at the vertex when the line lies
    // wholly behind it. Short of the line it runs inward from lo, and an arc that meets the line
    // itself needs none.
    if (radius > hi + tol)
      extension_record(d.witLdr[k], d, add(v, mul(r, std::max(hi, 0.0))), onArc, z);
    else if (radius < lo - tol)
      extension_record(d.witLdr[k], d, add(v, mul(r, lo)), onArc, z);
  }
  if (d.flip) {
    // Converts a tail of twice the arrow length to an angle: length 0.125 at radius 2 gives 0.125
    // radians.
    const double step = 2 * size.length / radius;
    arc_record(d.witLdr[2], v, z, radius, start, -step, true);
    arc_record(d.witLdr[3], v, z, radius, start + sweep, step, true);
    arc_record(d.witLdr[4], v, z, radius, start, sweep, false);
  } else {
    arc_record(d.witLdr[2], v, z, radius, start, sweep / 2, true);
    arc_record(d.witLdr[3], v, z, radius, start + sweep, -sweep / 2, true);
  }
  double vertexWorld[3];
  view_to_world(lines->vertex, view, vertexWorld);
  copy3(vertexWorld, d.defPoints[0]);
  view_to_world(lines->farEnd[0], view, d.defPoints[1]);
  view_to_world(lines->farEnd[1], view, d.defPoints[2]);
  copy3(textPt, d.defPoints[3]);
  tv[2] = z;
  finish(e, view, tv, vertexWorld, DIM_ANGULAR, sweep);
  if (ok) *ok = 1;
}

void calc_circular_dimension(ent* e, const a_3d* arc, int, const short*, int diameter,
                             const double textPt[3], short view, char* ok) {
  if (ok) *ok = 0;
  if (!e || !arc || !textPt || !finite3(textPt) || !finite3(arc->centre)) return;
  if (!(arc->radius > tol) || !std::isfinite(arc->radius)) return;
  dim_geom& d = e->geom.dim;
  double cw[3], cv[3], tv[3];
  // The centre is given in the arc's own view, which may differ from the dimension's, so it passes
  // through world coordinates.
  view_to_world(arc->centre, arc->view, cw);
  to_view(cw, view, cv);
  to_view(textPt, view, tv);
  const V2 c = xy(cv), t = xy(tv);
  const double z = cv[2], r = arc->radius;
  // Text on the centre gives no direction, so the line then follows the view's X axis.
  const V2 u = len(minus(t, c)) > tol ? unit(minus(t, c)) : V2{1, 0};
  const V2 q = add(c, mul(u, r));
  // Negative while the text is inside the circle, which makes the max below fall back to twice the
  // arrow length.
  const double textOut = len(minus(t, c)) - r;
  const ArrowSize size = arrow_size(d);
  clear_records(d, size);
  if (!diameter) {
    if (d.flip) {
      line_record(d.witLdr[2], q, add(q, mul(u, std::max(2 * size.length, textOut))), z, true);
    } else {
      line_record(d.witLdr[2], q, c, z, true);
      if (textOut > tol) line_record(d.witLdr[4], q, t, z, false);
    }
    // A radius has a single dimension line, so the caller's bits are overridden: the first half is
    // shown and the second hidden when finish applies them.
    d.dimLineShow |= 1;
    d.dimLineShow &= uint16_t(~2u);
  } else {
    const V2 q1 = minus(c, mul(u, r));
    // The first half is the one towards the text: the one a single arrow keeps.
    if (d.flip) {
      line_record(d.witLdr[2], q, add(q, mul(u, std::max(2 * size.length, textOut))), z, true);
      line_record(d.witLdr[3], q1, minus(q1, mul(u, 2 * size.length)), z, true);
      line_record(d.witLdr[4], q1, q, z, false);
    } else {
      line_record(d.witLdr[2], q, c, z, true);
      line_record(d.witLdr[3], q1, c, z, true);
      if (textOut > tol) line_record(d.witLdr[4], q, t, z, false);
    }
  }
  copy3(cw, d.defPoints[0]);
  double qv[3] = {q.x, q.y, z}, qw[3];
  view_to_world(qv, view, qw);
  copy3(qw, d.defPoints[1]);
  copy3(textPt, d.defPoints[2]);
  tv[2] = z;
  finish(e, view, tv, cw, diameter ? DIM_DIAMETER : DIM_RADIUS, diameter ? 2 * r : r);
  if (ok) *ok = 1;
}

void calc_ordinate_dimension(ent* e, const aPoint* definingPoint, const double textPt[3],
                             const double origin[3], const double q[3], const double textCopy[3],
                             short view, double zv, short mode, short*, int, ent*, char* ok) {
  if (ok) *ok = 0;
  if (!e || !definingPoint || !textPt || !origin || !q || !textCopy) return;
  if (!finite3(definingPoint->world) || !finite3(textPt) || !finite3(origin) || !finite3(q) ||
      !finite3(textCopy))
    return;
  dim_geom& d = e->geom.dim;
  double dv[3], ov[3], tv[3], qv[3], cv[3];
  to_view(definingPoint->world, view, dv);
  to_view(origin, view, ov);
  to_view(textPt, view, tv);
  to_view(q, view, qv);
  to_view(textCopy, view, cv);
  const V2 p = xy(dv), o = xy(ov), t = xy(tv);
  // q and textCopy serve only for their difference; coinciding points give no direction and end
  // the call.
  const V2 leader = unit(minus(xy(qv), xy(cv)));
  if (len(leader) == 0) return;
  // The leader turned a quarter clockwise. A leader along Y gives across along X, so point (5,2)
  // from origin (1,1) measures 4.
  const V2 across = {leader.y, -leader.x};
  const double measured = mode == 1 ? 0.0 : std::fabs(dot(minus(p, o), across));
  const double z = std::isfinite(zv) ? zv : dv[2];
  const ArrowSize size = arrow_size(d);
  clear_records(d, size);
  // The leader: along its direction from the point to the text's level, then across
  // to the text.
  const double reach = dot(minus(t, p), leader);
  // The given direction may point away from the text, so the gap is laid on the side where the
  // text is.
  const V2 side = reach >= 0 ? leader : mul(leader, -1.0);
  const V2 start = add(p, mul(side, std::max(d.extOffset, 0.0)));
  // reach keeps its sign here. For point (0,0), leader (0,1) and text (2,-3), reach is -3 and the
  // knee (0,-3), from which the line crosses to the text.
  const V2 knee = add(p, mul(leader, reach));
  // When the text's level is within the gap, the start would pass the knee, so no leader is drawn.
  if (std::fabs(reach) > std::max(d.extOffset, 0.0)) {
    if (len(minus(t, knee)) > tol) {
      const V2 pts[3] = {start, knee, t};
      polyline_record(d.witLdr[0], pts, 3, z);
    } else {
      line_record(d.witLdr[0], start, t, z, false);
    }
  }
  // The leader lives in the first extension record, so its bit is forced on before finish can hide
  // it.
  d.extLineShow |= 1;
  copy3(definingPoint->world, d.defPoints[0]);
  copy3(origin, d.defPoints[1]);
  copy3(textPt, d.defPoints[2]);
  tv[2] = z;
  d.dimLineShow = 0;
  finish(e, view, tv, definingPoint->world, DIM_ORDINATE, measured);
  if (ok) *ok = 1;
}
