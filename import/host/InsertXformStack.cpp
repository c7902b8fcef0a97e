/*
 * Carries points, directions, lengths and angles out of nested blocks by running them through a
 * stack of insert transforms, from the last pushed to the first. A push reduces the extrusion
 * normal to a view number, which the point and vector functions use to turn block axes into world
 * axes. Viewport mode adds one last step after the stack. Both are shared globals, so each push
 * needs its pop, and a viewport stays in force until it is cleared.
 */
#include "import/host/InsertXformStack.h"

#include <cmath>

#include "host/Views.h"
#include "import/host/Vec3.h"
#include "import/host/ViewMatrices.h"
#include "plugin/ErrorTrace.h"

insertXformStackType insertXformStack = {};
viewportXformStruct viewportXform = {};

namespace {

int viewportMode = 0;

constexpr double kNormalMatch = 1e-6;
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPiBelow = 6.283185307179585;

void rotateXY(double v[3], double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double x = v[0] * c - v[1] * s;
  const double y = v[0] * s + v[1] * c;
  v[0] = x;
  v[1] = y;
}

}  // namespace

int push_insert_xform(const double base[3], const double normal[3], const double insert[3],
                      double sx, double sy, double sz, double rotation, int) {
  if (insertXformStack.depth >= kMaxInsertXforms) {
    ++insertXformStack.pending;
    TraceLine(
        "block references nested deeper than 50 levels (a block that contains itself?): "
        "the contents of the deeper block are not converted");
    return 0;
  }
  insertXformStruct& e = insertXformStack.entries[insertXformStack.depth];
  for (int i = 0; i < 3; ++i) {
    e.insert[i] = insert[i];
    e.base[i] = base[i];
  }
  e.sx = sx;
  e.sy = sy;
  e.sz = sz;
  e.rotation = rotation;
  e.view = normal_to_view(normal);
  ++insertXformStack.depth;
  return 1;
}

void pop_insert_xform() {
  // Refused pushes are the innermost ones, so they are undone first: 52 pushes leave depth 50 and
  // pending 2, and the next two pops touch only pending.
  if (insertXformStack.pending > 0)
    --insertXformStack.pending;
  else if (insertXformStack.depth > 0)
    --insertXformStack.depth;
}

int insert_xform_overflow() { return insertXformStack.pending > 0 ? 1 : 0; }

void clear_insert_xform_stack() {
  insertXformStack.depth = 0;
  insertXformStack.pending = 0;
}

void arbitrary_axis_frame(const double n[3], double m[3][3]) {
  static const double kWorldY[3] = {0, 1, 0};
  static const double kWorldZ[3] = {0, 0, 1};
  double x[3];
  // Near the Z axis, world Z crossed with n would be close to zero and give no dependable X
  // direction, so world Y takes its place. For n = (0, 0, 1) this yields X = (1, 0, 0) and Y = (0,
  // 1, 0).
  if (std::fabs(n[0]) < kArbitraryAxisLimit && std::fabs(n[1]) < kArbitraryAxisLimit)
    vec3::cross(kWorldY, n, x);
  else
    vec3::cross(kWorldZ, n, x);
  vec3::normalise(x);
  double z[3] = {n[0], n[1], n[2]};
  vec3::normalise(z);
  double y[3];
  vec3::cross(z, x, y);
  vec3::normalise(y);
  for (int i = 0; i < 3; ++i) {
    m[0][i] = x[i];
    m[1][i] = y[i];
    m[2][i] = z[i];
  }
}

short normal_to_view(const double n[3]) {
  static const double kTargets[6][3] = {{0, 0, 1},  {0, -1, 0}, {0, 1, 0},
                                        {0, 0, -1}, {1, 0, 0},  {-1, 0, 0}};
  for (int row = 0; row < 6; ++row) {
    // The row order fixes the view number: (0, -1, 0) is row 1 and gives view 2.
    if (std::fabs(n[0] - kTargets[row][0]) <= kNormalMatch &&
        std::fabs(n[1] - kTargets[row][1]) <= kNormalMatch &&
        std::fabs(n[2] - kTargets[row][2]) <= kNormalMatch)
      return static_cast<short>(row + 1);
  }
  double m[3][3];
  arbitrary_axis_frame(n, m);
  short view = 0;
  char ok = 0;
  find_view_m(m, &view, 1, &ok);
  return ok ? view : 0;
}

void xform_point(double p[3]) {
  for (int k = insertXformStack.depth - 1; k >= 0; --k) {
    const insertXformStruct& e = insertXformStack.entries[k];
    // With base (1, 0, 0), scales of 2, a quarter turn, a view that turns nothing and insert (10,
    // 0, 0), point (3, 0, 0) becomes (4, 0, 0), then (0, 4, 0), then (10, 4, 0).
    double q[3] = {(p[0] - e.base[0]) * e.sx, (p[1] - e.base[1]) * e.sy, (p[2] - e.base[2]) * e.sz};
    rotateXY(q, e.rotation);
    // The block's own frame is the view of its normal; the base point is taken off in
    // block coordinates before the frame turns into the world.
    view_to_world(q, e.view, q);
    for (int i = 0; i < 3; ++i) p[i] = q[i] + e.insert[i];
  }
  if (viewportMode) {
    TransformPointByView(p, viewportXform.matrixIndex);
    p[2] = 0.0;
  }
}

void xform_vector(double v[3]) {
  for (int k = insertXformStack.depth - 1; k >= 0; --k) {
    const insertXformStruct& e = insertXformStack.entries[k];
    v[0] *= e.sx;
    v[1] *= e.sy;
    v[2] *= e.sz;
    rotateXY(v, e.rotation);
    view_to_world(v, e.view, v);
  }
  if (viewportMode) TransformVectorByView(v, viewportXform.matrixIndex);
}

void xform_length(double* length) {
  for (int k = insertXformStack.depth - 1; k >= 0; --k) {
    const insertXformStruct& e = insertXformStack.entries[k];
    // An entry with uneven X and Y scales has no single factor and leaves the length alone: 10
    // becomes 20 under 2 and -2, but stays 10 under 2 and 3.
    if (std::fabs(std::fabs(e.sx) - std::fabs(e.sy)) < 1e-4) *length *= std::fabs(e.sx);
  }
  if (viewportMode) ScaleByView(length, viewportXform.matrixIndex);
}

void mirror_arc_angles(double* start, double* sweep) {
  auto mirror = [&](double sx, double sy) {
    // Each mirror reverses the sweep, so two in one entry restore it and amount to a half turn:
    // start 0.5 becomes pi - 0.5, then about pi + 0.5.
    if (sx < 0) {
      *start = kPi - *start;
      *sweep = -*sweep;
    }
    if (sy < 0) {
      *start = kTwoPiBelow - *start;
      *sweep = -*sweep;
    }
  };
  for (int k = insertXformStack.depth - 1; k >= 0; --k)
    mirror(insertXformStack.entries[k].sx, insertXformStack.entries[k].sy);
  if (viewportMode) mirror(viewportXform.sx, viewportXform.sy);
}

void xform_angle(double* angle) {
  for (int k = insertXformStack.depth - 1; k >= 0; --k)
    *angle += insertXformStack.entries[k].rotation;
  if (viewportMode) *angle += viewportXform.rotation;
}

void set_viewport_xform(int matrixIndex, double sx, double sy, double, double rotation) {
  viewportXform.matrixIndex = matrixIndex;
  viewportXform.sx = sx;
  viewportXform.sy = sy;
  viewportXform.rotation = rotation;
  viewportMode = 1;
}

// The values in viewportXform stay behind; the functions above test viewportMode before they read
// them.
void clear_viewport_xform() { viewportMode = 0; }

int in_viewport_xform() { return viewportMode; }
