/*
 * Holds the frames of the numbered views, each with three orthonormal rows that give the view's X,
 * Y and Z axes in world coordinates, and converts points between view and world with them. The six
 * axis views are built during static initialisation; find_view_m and find_view_k look a frame up
 * and can append a new one. The public n_views is shared state: lowering it drops the views above
 * it, so lookups go through views_in_use. Angle and point helpers follow.
 */
#include "host/Views.h"

#include <cmath>
#include <vector>

#include "host/Globals.h"

int n_views = 6;

namespace {

struct Frame {
  double m[3][3];
};

constexpr double kTwoPi = 6.283185307179586;

void cross(const double a[3], const double b[3], double out[3]) {
  double r[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
}

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Returns false and leaves v alone when its length is zero or not finite.
bool normalize(double v[3]) {
  double len = std::sqrt(dot(v, v));
  if (!(len > 0.0) || !std::isfinite(len)) return false;
  v[0] /= len;
  v[1] /= len;
  v[2] /= len;
  return true;
}

// Builds a full frame from a Z axis alone. The helper axis is world Y when Z is nearly vertical,
// else world Z, so the cross product stays well away from zero. For (1, 0, 0) this gives X = (0,
// 1, 0) and Y = (0, 0, 1).
bool arbitrary_axis(const double z[3], double m[3][3]) {
  double n[3] = {z[0], z[1], z[2]};
  if (!normalize(n)) return false;
  static const double wy[3] = {0, 1, 0}, wz[3] = {0, 0, 1};
  double x[3];
  if (std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64)
    cross(wy, n, x);
  else
    cross(wz, n, x);
  normalize(x);
  double y[3];
  cross(n, x, y);
  normalize(y);
  for (int i = 0; i < 3; ++i) {
    m[0][i] = x[i];
    m[1][i] = y[i];
    m[2][i] = n[i];
  }
  return true;
}

std::vector<Frame>& frames() {
  static std::vector<Frame> list;
  return list;
}

// The order of the axes fixes the view numbers: 1 looks along +Z, 5 along +X.
void make_axis_views() {
  static const double axes[6][3] = {{0, 0, 1}, {0, -1, 0}, {0, 1, 0},
                                    {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
  frames().clear();
  for (const auto& z : axes) {
    Frame f{};
    arbitrary_axis(z, f.m);
    frames().push_back(f);
  }
  n_views = 6;
}

// Frames of the views in use: n_views of them, never fewer than the six axis views.
int views_in_use() {
  int n = n_views;
  if (n < 6) n = 6;
  if (n > int(frames().size())) n = int(frames().size());
  return n;
}

// An unknown number falls back to view 1. The reference does not outlive a call that adds or
// resets views, as the vector may move its frames.
const Frame& frame_of(short view) {
  int v = view;
  if (v < 1 || v > views_in_use()) v = 1;
  return frames()[size_t(v - 1)];
}

// Also demands a right-handed frame, so a mirrored matrix is refused as a new view.
bool orthonormal(const double m[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k)
      if (!std::isfinite(m[i][k])) return false;
    if (std::fabs(dot(m[i], m[i]) - 1.0) > 1e-6) return false;
  }
  if (std::fabs(dot(m[0], m[1])) > 1e-6 || std::fabs(dot(m[0], m[2])) > 1e-6 ||
      std::fabs(dot(m[1], m[2])) > 1e-6)
    return false;
  double z[3];
  cross(m[0], m[1], z);
  return dot(z, m[2]) > 0.0;
}

// Fills the table as this unit is initialised; static initialisers elsewhere must not use views
// before that.
[[maybe_unused]] const bool viewsReady = (make_axis_views(), true);

} // namespace

void world_to_view(const double p[3], short view, double out[3]) {
  const Frame& f = frame_of(view);
  double r[3] = {dot(f.m[0], p), dot(f.m[1], p), dot(f.m[2], p)};
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
}

// Multiplies by the transposed frame, which is its inverse because the rows are orthonormal. The
// result is gathered in r first, so p and out may be the same array.
void view_to_world(const double p[3], short view, double out[3]) {
  const Frame& f = frame_of(view);
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = p[0] * f.m[0][i] + p[1] * f.m[1][i] + p[2] * f.m[2][i];
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
}

void viewz(short view, double out[3]) {
  const Frame& f = frame_of(view);
  out[0] = f.m[2][0];
  out[1] = f.m[2][1];
  out[2] = f.m[2][2];
}

void get_view_matrix(short view, double m[3][3]) {
  const Frame& f = frame_of(view);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) m[i][k] = f.m[i][k];
}

void make_view_k(const double z[3], double m[3][3], char* ok) {
  bool good = z && arbitrary_axis(z, m);
  if (ok) *ok = good ? 1 : 0;
}

// The comparison is negated so that a NaN entry counts as a mismatch.
int mx33_match(const double a[3][3], const double b[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k)
      if (!(std::fabs(a[i][k] - b[i][k]) <= 1e-6)) return 0;
  return 1;
}

void find_view_m(const double m[3][3], short* view, char create, char* ok) {
  if (ok) *ok = 0;
  if (!m || !view) return;
  int n = views_in_use();
  for (int v = 1; v <= n; ++v)
    if (mx33_match(frames()[size_t(v - 1)].m, m)) {
      *view = short(v);
      if (ok) *ok = 1;
      return;
    }
  if (!create || !orthonormal(m) || n >= VIEW_MAX) return;
  frames().resize(size_t(n)); // views above n_views were dropped by the caller
  Frame f{};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) f.m[i][k] = m[i][k];
  frames().push_back(f);
  n_views = n + 1;
  *view = short(n_views);
  if (ok) *ok = 1;
}

void find_view_k(const double z[3], short* view, char create, char* found) {
  if (found) *found = 0;
  double m[3][3];
  char ok = 0;
  make_view_k(z, m, &ok);
  if (!ok) return;
  find_view_m(m, view, create, found);
}

double v_angle(const double v[]) {
  double a = std::atan2(v[1], v[0]);
  if (!std::isfinite(a)) return 0.0;
  // A tiny negative angle can round to a full turn here; the next test turns that into 0, keeping
  // the result below 2 pi.
  if (a < 0.0) a += kTwoPi;
  if (a >= kTwoPi) a = 0.0;
  return a;
}

void restrict_angle(double lo, double hi, double* a) {
  if (!a || !(hi > lo) || !std::isfinite(*a)) return;
  double span = hi - lo;
  // Shifts by whole spans into lo up to but not including hi: -30 in 0 to 360 has floor -1 and
  // becomes 330.
  if (*a < lo || *a >= hi) *a -= span * std::floor((*a - lo) / span);
  if (*a >= hi) *a = lo; // rounding at the upper end
}

// Turns in the XY plane and leaves Z as it is; both differences are taken before p is overwritten.
void rotate_pt(double p[3], const double centre[3], double cosA, double sinA) {
  double dx = p[0] - centre[0], dy = p[1] - centre[1];
  p[0] = centre[0] + dx * cosA - dy * sinA;
  p[1] = centre[1] + dx * sinA + dy * cosA;
}

int pt_equal(const double a[3], const double b[3]) {
  double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(dot(d, d)) <= tol ? 1 : 0;
}

void views_reset() { make_axis_views(); }
