/*
 * Rebuilds a drawing dimension as a host dimension in the shared entBuffer. build_host_dimension
 * saves the drafting globals, transforms the points, loads the style, settles the flip and the
 * digit counts, and calls one builder by type. The builder has the host calculate the dimension,
 * and store_dimension stores it and leaves its handle in builtDimension. Through that handle the
 * stored entity is read back, given the drawing's text where needed and rewritten. The flip rules
 * and the ordinate builder read dimCollectors, so the drawn lines, arcs and arrowheads must be
 * collected beforehand.
 */
#include "import/host/DimBuilders.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/Curves.h"
#include "host/DimCalculators.h"
#include "host/Drafting.h"
#include "host/EntityDb.h"
#include "host/Globals.h"
#include "host/Views.h"
#include "import/host/DimCollectors.h"
#include "import/host/DimRecord.h"
#include "import/host/EntityFrame.h"
#include "import/host/InsertXformStack.h"
#include "import/host/Vec3.h"
#include "plugin/ImportState.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179585;

// The handle of the dimension the last builder stored (null when it stored none).
db_list_ent_type* builtDimension = nullptr;
// Good for one dimension: set_linear_dim_angle leaves it here, and build_host_dimension takes it
// and sets it back to 0 so that the next dimension does not inherit it.
double linearDimAngle = 0.0;

double distance(const double a[3], const double b[3]) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return vec3::length(d);
}

void midpoint(const double a[3], const double b[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = (a[i] + b[i]) / 2.0;
}

// The entity's header, taken before a calculator works on entBuffer, so that the store uses these
// values whatever the calculation leaves there.
struct HeaderKeep {
  uint16_t flags;
  uint8_t color;
  int32_t level;
};

HeaderKeep take_header() { return {entBuffer.flags, entBuffer.color, entBuffer.level}; }

// The end of every builder: the clip test, then the store. The handle the store gives
// is the one the text step reads back and rewrites.
bool store_dimension(char calculated, const HeaderKeep& h) {
  DfHvpAngle = 0.0;
  // Cleared before the tests, so a dimension rejected here cannot leave its predecessor's handle
  // behind.
  builtDimension = nullptr;
  if (clipWindow.on && !ent_in_clip_window(&entBuffer)) return false;
  if (!calculated) return false;
  db_list_ent_type* eptr = nullptr;
  char ok = 0;
  store_ent(&entBuffer, &eptr, static_cast<short>(h.flags), h.color, h.level, entBuffer.attribs,
            &ok);
  if (!ok || !eptr) return false;
  builtDimension = eptr;
  return true;
}

// The two lines of an angular dimension as the host reads them, and the point that
// picks the sector it measures (view coordinates).
struct AngularLines {
  aPoint points[4];
  dim_ang_lines lines{};
  dim_ang_aux aux{};
  double angles[2] = {0.0, 0.0};
  short auxCodes[4] = {};
  double reference[3] = {0.0, 0.0, 0.0};

  // Needs the angles and codes that a successful angular_lines has filled in.
  int quadrant(const double viewPoint[3]) {
    double scratch[4] = {};
    return determine_ang_quad(angles, viewPoint, &aux, auxCodes, scratch);
  }
};

// Three points: the lines run from the first extension-line point to the vertex and
// from the vertex to the second; the reference is the middle of the two points. Two
// lines: points p2, p1, p3, p4; the reference is the arc point.
bool angular_lines(int is3Point, const double p1[3], const double p2[3], const double p3[3],
                   const double p4[3], const double p5[3], AngularLines& a) {
  const double* order[4] = {p2, p1, p3, p4};
  // p4 is the vertex, so it appears twice: as the end of the first line and the start of the
  // second.
  if (is3Point) order[0] = p2, order[1] = p4, order[2] = p4, order[3] = p3;
  for (int i = 0; i < 4; ++i) aPointInitWorld(&a.points[i], order[i], 75);
  char ok = 0;
  set_ep_angles(a.points, dimView, &a.lines, a.angles, &a.aux, a.auxCodes, &ok);
  if (!ok) return false;
  double reference[3];
  if (is3Point)
    midpoint(p2, p3, reference);
  else
    vec3::copy(p5, reference);
  world_to_view(reference, dimView, a.reference);
  return true;
}

// Depth is dropped so that distances between such points are measured in the plane of the view.
void to_view_flat(const double p[3], double out[3]) {
  world_to_view(p, dimView, out);
  out[2] = 0.0;
}

// Fills the host arc record of a circle about centre (world) through the dimension's
// view.
void circle_record(const double centre[3], double radius, a_3d& arc) {
  arc = a_3d{};
  world_to_view(centre, dimView, arc.centre);
  arc.radius = radius;
  arc.startAngle = 0.0;
  arc.sweep = kTwoPi;
  arc.view = dimView;
  // Comes last because the end points are worked out from the fields set above.
  arc_ep_3d(&arc, arc.startPoint, arc.endPoint);
}

// Reads a leading number, so "12.5 mm" gives 12.5, while text that starts with a letter gives
// false and leaves value alone. The copy is terminated by hand because strncpy adds no NUL when it
// fills its limit.
bool reads_as_number(const char* text, double* value) {
  char copy[50];
  std::strncpy(copy, text, sizeof copy - 1);
  copy[sizeof copy - 1] = '\0';
  return std::sscanf(copy, "%lf", value) == 1;
}

}  // namespace

void set_linear_dim_angle(double angle) { linearDimAngle = std::isfinite(angle) ? angle : 0.0; }

// Tells which ends of two lines meet, 0 for none. Modes 1 and 2 test just the start or the end of
// a and return the matching end of b, 1 or 2. Other modes try all pairs and return two digits, the
// end of a and then that of b: 21 means that the end of a meets the start of b. The first match
// wins.
int line_join_code(int mode, const double a[2][3], const double b[2][3]) {
  if (mode == 1 || mode == 2) {
    const double* end = mode == 1 ? a[0] : a[1];
    if (pt_equal(end, b[0])) return 1;
    if (pt_equal(end, b[1])) return 2;
    return 0;
  }
  if (pt_equal(a[0], b[0])) return 11;
  if (pt_equal(a[0], b[1])) return 12;
  if (pt_equal(a[1], b[0])) return 21;
  if (pt_equal(a[1], b[1])) return 22;
  return 0;
}

// Compares the sector of the reference point with the sector holding the chord middle of the first
// collected arc. The flip is set when exactly one of two things holds: the angle exceeds pi, or
// the sectors differ. With different sectors, an angle of 1.0 gives 1 and an angle of 4.0 gives 0.
// Without an arc the flip keeps its value.
void angular_flip(int is3Point, const double p1[3], const double p2[3], const double p3[3],
                  const double p4[3], const double p5[3], double measurement) {
  if (dimCollectors.arcCount < 1) return;
  const bool large = measurement > kPi;
  AngularLines a;
  if (!angular_lines(is3Point, p1, p2, p3, p4, p5, a)) return;
  const a_3d& arc = dimCollectors.arcs[0];
  double chordMiddle[3], chordView[3];
  midpoint(arc.startPoint, arc.endPoint, chordMiddle);
  world_to_view(chordMiddle, dimView, chordView);
  const int q1 = a.quadrant(a.reference);
  const int q2 = a.quadrant(chordView);
  entBuffer.geom.dim.flip = (large != (q1 != q2)) ? 1 : 0;
}

void radial_flip(short type, const double p1[3]) {
  const int lines = dimCollectors.lineCount;
  if (lines < 1) return;
  const auto& L = dimCollectors.lines;
  double ah1[3], at1[3], ah2[3], at2[3];
  auto take = [](const double from[3], double to[3]) { to_view_flat(from, to); };
  auto radius_arrow = [&]() {
    // If the first two lines share an end, the arrow is taken from the second; otherwise it is
    // taken from the first.
    const int k = (lines >= 2 && line_join_code(0, L[0], L[1]) > 0) ? 1 : 0;
    take(L[k][1], ah1);
    take(L[k][0], at1);
    // Head and tail of the second arrow both become p1, so the closing test compares how far the
    // one real arrow's head and tail lie from p1.
    take(p1, ah2);
    take(p1, at2);
  };
  dim_geom& d = entBuffer.geom.dim;
  if (type == kDimTypeRadius) {
    radius_arrow();
  } else if (type == kDimTypeDiameter && dimCollectors.arrowheadCount == 1) {
    d.dimLineShow = 1;
    radius_arrow();
  } else if (type == kDimTypeDiameter && dimCollectors.arrowheadCount == 2) {
    d.dimLineShow = 3;
    // Both arrows need a line of their own: with one line the rule would read a slot
    // this dimension did not fill.
    if (lines < 2) return;
    // Brings the line count into 1 to 4, so 5 is treated as 1 and 7 as 3; the remainder decides
    // which lines and which of their ends serve as arrows.
    int k = lines;
    while (k > 4) k -= 4;
    if (k == 1 || k == 2) {
      take(L[0][0], ah1), take(L[0][1], at1), take(L[1][0], ah2), take(L[1][1], at2);
    } else if (k == 3) {
      take(L[0][1], ah1), take(L[0][0], at1), take(L[1][0], ah2), take(L[1][1], at2);
    } else {
      take(L[1][1], ah1), take(L[1][0], at1), take(L[2][0], ah2), take(L[2][1], at2);
    }
  } else {
    return;
  }
  // Heads closer together than tails mean a flip: heads at 0 and 10 with tails at -2 and 12 give
  // 10 < 14. The flag is only raised here; otherwise the value already in entBuffer stands.
  if (distance(ah1, ah2) < distance(at1, at2)) d.flip = 1;
}

bool build_linear_dim(const double p1[3], const double p2[3], double textPoint[3], short sub) {
  const HeaderKeep h = take_header();
  aPoint a1, a2;
  aPointInitWorld(&a1, p1, 75);
  aPointInitWorld(&a2, p2, 75);
  // The rotation counts for sub 2 alone; store_dimension sets the global back to 0.
  DfHvpAngle = sub == 2 ? linearDimAngle : 0.0;
  char ok = 0;
  short subType = sub;
  calc_linear_dimension(&entBuffer, &a1, &a2, textPoint, dimView, &subType, 0, nullptr, &ok);
  const bool stored = store_dimension(ok, h);
  // Put back whether or not the store succeeded, so the buffer keeps the caller's header.
  entBuffer.flags = h.flags;
  entBuffer.color = h.color;
  entBuffer.level = h.level;
  return stored;
}

bool build_angular_dim(int is3Point, const double p1[3], const double p2[3], const double p3[3],
                       const double p4[3], const double p5[3], double measurement,
                       double textPoint[3]) {
  const HeaderKeep h = take_header();
  DfHvpAngle = 0.0;
  AngularLines a;
  if (!angular_lines(is3Point, p1, p2, p3, p4, p5, a)) return false;
  const int quad = a.quadrant(a.reference);
  const char large = measurement > kPi ? 1 : 0;
  char ok = 0;
  calc_ang_dimension(&entBuffer, &a.lines, quad, textPoint, dimView, a.points, large, 0, &ok);
  df_ang_vlines_off();
  return store_dimension(ok, h);
}

// The chord point serves only to give the radius, its distance from the centre.
bool build_radius_dim(const double centre[3], const double chord[3], double textPoint[3]) {
  const HeaderKeep h = take_header();
  DfHvpAngle = 0.0;
  a_3d arc;
  circle_record(centre, distance(centre, chord), arc);
  const short two = 2;
  char ok = 0;
  calc_circular_dimension(&entBuffer, &arc, 1, &two, 0, textPoint, dimView, &ok);
  return store_dimension(ok, h);
}

bool build_diameter_dim(const double farChord[3], const double chord[3], double textPoint[3]) {
  const HeaderKeep h = take_header();
  DfHvpAngle = 0.0;
  double centre[3];
  // The two chord points are opposite ends of a diameter: (0,0) and (10,0) give centre (5,0) and
  // radius 5.
  midpoint(farChord, chord, centre);
  a_3d arc;
  circle_record(centre, distance(centre, farChord), arc);
  const short two = 2;
  char ok = 0;
  calc_circular_dimension(&entBuffer, &arc, 1, &two, 1, textPoint, dimView, &ok);
  return store_dimension(ok, h);
}

bool build_ordinate_dim(const double definingPoint[3], const double origin[3], double measurement,
                        double textPoint[3], short xAxis) {
  const HeaderKeep h = take_header();
  DfHvpAngle = 0.0;
  if (dimCollectors.arrowheadCount == 0) dd_global.dimArrowStyle = 3;
  // The text angle is the fallback; the direction of the first collected line replaces it. The
  // result matters only when xAxis is neither 0 nor 1.
  double a = entBuffer.geom.dim.textFont.angle;
  if (dimCollectors.lineCount > 0) {
    const auto& line = dimCollectors.lines[0];
    const double dir[3] = {line[1][0] - line[0][0], line[1][1] - line[0][1],
                           line[1][2] - line[0][2]};
    a = v_angle(dir);
    restrict_angle(0.0, kTwoPi, &a);
    // An angle a hair under a full turn, such as 6.2831852, is the same direction as 0 and is made
    // exactly 0.
    if (std::fabs(a - kTwoPi) < 1e-6) a = 0.0;
  }
  // A second point one unit from the text point, which sets the direction. For text at (3,4),
  // xAxis 1 gives (3,5) and xAxis 0 gives (4,4); other values step along the angle a.
  double q[3];
  vec3::copy(textPoint, q);
  short code = 2;
  if (xAxis == 1) {
    q[1] += 1.0;
    code = 0;
  } else if (xAxis == 0) {
    q[0] += 1.0;
    code = 1;
  } else {
    q[0] += std::cos(a);
    q[1] += std::sin(a);
  }
  aPoint apt;
  aPointInitWorld(&apt, definingPoint, 75);
  double viewPoint[3];
  world_to_view(definingPoint, dimView, viewPoint);
  entBuffer.geom.dim.ordinateValue = measurement;
  const short mode = std::fabs(measurement) < tol ? 1 : 2;
  double textCopy[3];
  vec3::copy(textPoint, textCopy);
  ent scratchEnt{};
  char ok = 0;
  calc_ordinate_dimension(&entBuffer, &apt, textPoint, origin, q, textCopy, dimView, viewPoint[2],
                          mode, &code, 0, &scratchEnt, &ok);
  return store_dimension(ok, h);
}

// Returns 1 when a dimension was stored, otherwise 0. The six points are transformed in place, so
// the caller's arrays change once the opening checks pass.
int build_host_dimension(short type, double p1[3], double textPos[3], double p2[3], double p3[3],
                         double p4[3], double p5[3], const std::uint8_t* bytes,
                         const double* doubles, const short* shorts, short sub) {
  const int is3Point = type == kDimTypeAngular3Point ? 1 : 0;
  if (is3Point) type = kDimTypeAngular;
  // Taken and cleared ahead of the checks, so a call that is turned down also uses up the angle.
  const double linearAngle = linearDimAngle;
  linearDimAngle = 0.0;
  if (type < kDimTypeLinear || type > kDimTypeOrdinate || dimCollectMode <= 0) return 0;
  if (!bytes || !doubles || !shorts) return 0;
  if (dimCollectors.noteCount == 0) useCollectedText = 0;
  // From here on the way out must pass DraftGlobalsRestore and the reset of useCollectedText at
  // the end, so no early return belongs in between.
  DraftGlobalsSave();
  double* points[6] = {p1, textPos, p2, p3, p4, p5};
  for (double* p : points) xform_point(p);

  dimStyleStruct style{};
  dim_style_from_arrays(&style, bytes, doubles, shorts);
  set_dim_fields(&style, type);
  dim_geom& d = entBuffer.geom.dim;
  // The text and its override flag are kept now because the builder recalculates the same buffer.
  const bool hadOverride = d.textOverride != 0;
  char savedText[sizeof d.text];
  std::memcpy(savedText, d.text, sizeof savedText);
  savedText[sizeof savedText - 1] = '\0';

  if (type == kDimTypeAngular) {
    angular_flip(is3Point, p1, p2, p3, p4, p5, doubles[18]);
  } else if (type == kDimTypeLinear) {
    const double dxy = std::hypot(p2[0] - p3[0], p2[1] - p3[1]);
    // Flips when two arrowheads do not fit between the points as measured in x and y: size 0.18
    // over a distance of 0.3 gives 0.36 > 0.3.
    d.flip = 2.0 * style.DIMASZ > dxy ? 1 : 0;
  } else {
    // Ordinate dimensions also come this way, and radial_flip returns for them without a change.
    radial_flip(type, p1);
  }

  const int32_t level = entBuffer.level;
  const uint8_t color = entBuffer.color;
  // DraftGlobalsFromDim sees the main level and colour in place of the entity's; these return
  // right after it, before a builder takes its header.
  entBuffer.level = main_level;
  entBuffer.color = main_color;
  DraftGlobalsFromDim(&entBuffer);
  entBuffer.level = level;
  entBuffer.color = color;

  // The finer of the two precisions wins: DIMDEC 2 with DIMTDEC 4 gives 4 digits. Angular
  // dimensions compare DIMADEC instead.
  num_digits_ang = style.DIMADEC;
  num_digits = style.DIMDEC;
  if (type == kDimTypeAngular) {
    if (style.DIMTDEC > num_digits_ang) num_digits_ang = style.DIMTDEC;
  } else if (style.DIMTDEC > num_digits) {
    num_digits = style.DIMTDEC;
  }
  d.dimAux3 = 0;

  double textPoint[3];
  vec3::copy(noteCollected ? collectedTextPoint : textPos, textPoint);
  bool built = false;
  switch (type) {
    case kDimTypeLinear:
      linearDimAngle = linearAngle;
      built = build_linear_dim(p2, p3, textPoint, sub);
      linearDimAngle = 0.0;
      break;
    case kDimTypeAngular:
      built = build_angular_dim(is3Point, p1, p2, p3, p4, p5, doubles[18], textPoint);
      break;
    case kDimTypeRadius:
      built = build_radius_dim(p1, p4, textPoint);
      break;
    case kDimTypeDiameter:
      built = build_diameter_dim(p1, p4, textPoint);
      break;
    default:
      // Here p2 is the defining point and p1 the origin, and sub chooses the axis, whereas for a
      // linear dimension it chooses the kind of alignment.
      built = build_ordinate_dim(p2, p1, doubles[18], textPoint, sub);
      break;
  }

  db_list_ent_type* const eptr = builtDimension;
  // built is tested too, because an angular builder that gives up before the store leaves
  // builtDimension as the previous dimension set it.
  if (built && eptr && get_ent_from_eptr(eptr, &entBuffer) == 0) {
    // Draws over the stored form in the background colour before the text changes; the rewritten
    // form is drawn afterwards in its own colour.
    draw_ent(&entBuffer, gr_back_color);
    double number = 0.0;
    // An override from the drawing is always kept. Other text is kept only if it reads as a number
    // that differs from the host's value by more than tol: "25.4" against 10 times factor 1
    // differs by 15.4.
    if (hadOverride) {
      d.textOverride = 1;
      std::memcpy(d.text, savedText, sizeof d.text);
    } else if (d.textOverride == 0 && reads_as_number(savedText, &number) &&
               std::fabs(number - d.measured * d.measureFactor) > tol) {
      d.textOverride = 1;
      std::memcpy(d.text, savedText, sizeof d.text);
    }
    write_ent(&entBuffer, eptr, 0);
    draw_ent(&entBuffer, entBuffer.color);
  }
  DraftGlobalsRestore();
  useCollectedText = 1;
  return built ? 1 : 0;
}
