// Boundary-model walk over the records of a modeler file: body, lumps,
// shells, faces, loops, coedges, edges, vertices and their curves and
// surfaces; the exact box and the edge polylines.
#include "sdk/modeler/SatBody.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <span>

#include "sdk/ge/NurbsMath.h"

namespace sat {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

Vec3 operator+(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec3 operator-(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 operator*(double s, const Vec3& a) { return {s * a[0], s * a[1], s * a[2]}; }
double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const Vec3& a) { return std::sqrt(dot(a, a)); }
// A zero or NaN length fails the test and the vector comes back unchanged, so callers that need a
// true direction must test the result, as surfaceOf does.
Vec3 unit(const Vec3& a) {
  double l = norm(a);
  return l > 0 ? (1.0 / l) * a : a;
}
bool finite(const Vec3& a) {
  return std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(a[2]);
}

// Carries a message from deep inside the record walk to describeBodies and transformBody, which
// turn it into a false answer and an error text.
class Failure {
 public:
  explicit Failure(std::string w) : what(std::move(w)) {}
  std::string what;
};

// A B-spline curve or surface from a subtype's spline data.
struct Spline {
  bool valid = false;
  bool rational = false;
  int degree[2] = {0, 0};
  std::vector<double> knots[2];  // full knot vectors (points + degree + 1)
  int count[2] = {0, 0};
  std::vector<Vec3> points;  // u-major for surfaces
  std::vector<double> weights;
};

enum class CurveKind { None, Straight, Ellipse, Spline };
struct Curve {
  CurveKind kind = CurveKind::None;
  Vec3 root{}, dir{};               // straight
  Vec3 centre{}, major{}, minor{};  // ellipse: C + A cos t + B sin t
  Spline spline;
};

enum class SurfaceKind { Other, Sphere, Torus, Spline };
struct Surface {
  SurfaceKind kind = SurfaceKind::Other;
  Vec3 centre{}, axis{}, udir{};
  double radius = 0, minor = 0;  // sphere radius; torus major and minor radii
  double normalSign = 1;         // surface normal against the chart's normal
  Spline spline;
};

// t0, t1 and closed are filled for ellipses only; other curve kinds leave them at their defaults.
struct EdgeInfo {
  std::size_t start = 0, end = 0;  // vertex records
  Vec3 p0{}, p1{};
  Curve curve;
  bool reversed = false;
  double t0 = 0, t1 = 0;  // ellipse: increasing range along the curve
  bool closed = false;
};

// Keeps a reference to the file and an index of token positions built at construction. The file
// must outlive the walker, and its records must not change while lookups go on; transformBody
// edits after its last call here.
class Walker {
 public:
  explicit Walker(const File& f) : f_(f), version_(f.header.version) { indexSubtypes(); }

  BodyGeometry body(std::size_t bodyIndex);
  Affine bodyTransform(std::size_t bodyIndex);

 private:
  // Accepts an exact type or a type that ends with the name, so a straight-curve passes as a
  // curve. A negative pointer throws, so callers for which null is allowed test for it before they
  // come here.
  const Record& rec(std::int64_t p, const char* type) const {
    if (p < 0 || static_cast<std::uint64_t>(p) >= f_.records.size())
      throw Failure(std::string("pointer to a missing ") + type + " record");
    const Record& r = f_.records[static_cast<std::size_t>(p)];
    if (type[0] && !typeIs(r, type) && !endsWith(r.type, type))
      throw Failure("record " + std::to_string(p) + " is " + r.type + ", not " + type);
    return r;
  }
  static bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }
  // The number of tokens before a record's own fields. Example: field 1 of a face is token 2
  // before version 700 and token 4 from 700 on.
  std::size_t prefix(const Record& r) const {
    if (version_ < 700) return 1;
    return endsWith(r.type, "attrib") || typeIs(r, "transform") ? 2 : 3;
  }
  // Field i of a record (after its common start).
  const Token& field(const Record& r, std::size_t i) const {
    std::size_t k = prefix(r) + i;
    if (k >= r.tokens.size()) throw Failure(r.type + " record too short");
    return r.tokens[k];
  }
  // A null pointer is a valid answer and comes back negative; only a token of another kind throws.
  std::int64_t ptr(const Record& r, std::size_t i) const {
    const Token& t = field(r, i);
    if (t.kind != Token::Kind::Pointer) throw Failure(r.type + " record: pointer expected");
    return t.integer;
  }
  double num(const Record& r, std::size_t i) const {
    const Token& t = field(r, i);
    if (!t.isNumber()) throw Failure(r.type + " record: number expected");
    return t.number();
  }
  Vec3 vec(const Record& r, std::size_t i) const {
    return {num(r, i), num(r, i + 1), num(r, i + 2)};
  }
  // Logicals: words from 200 on, 0/1 in the oldest files.
  static bool isYes(const Token& t, const char* yes) {
    return t.kind == Token::Kind::Word ? t.text == yes : t.isNumber() && t.number() != 0;
  }

  void indexSubtypes();
  Spline readSpline(std::size_t recordIndex, std::size_t tokenIndex, bool surface,
                    int depthLimit = 8) const;
  Spline splineOf(const Record& r, std::size_t recordIndex, bool surface) const;
  Curve curveOf(std::int64_t p) const;
  Surface surfaceOf(std::int64_t p) const;
  Vec3 vertexPoint(std::int64_t p) const;
  EdgeInfo edge(std::int64_t p) const;

  const File& f_;
  int version_;
  std::vector<std::pair<std::size_t, std::size_t>> subtypes_;  // '{' positions in file order
};

Affine Walker::bodyTransform(std::size_t bodyIndex) {
  const Record& b = rec(static_cast<std::int64_t>(bodyIndex), "body");
  Affine a;
  // A body without a transform pointer value of 0 or more gets the default Affine.
  std::int64_t tp = ptr(b, 2);
  if (tp < 0) return a;
  const Record& t = rec(tp, "transform");
  // The last sixteen values: a 3x3 matrix by rows, the translation, the
  // scale and three logicals; points map as rows: p' = scale (p M) + t.
  if (t.tokens.size() < 16) throw Failure("transform record too short");
  // Counting from the end makes the length of the record's start irrelevant. The sixteen are 9 + 3
  // + 1 + 3, and the first thirteen are read here.
  std::size_t k = t.tokens.size() - 16;
  double v[13];
  for (int i = 0; i < 13; ++i) {
    const Token& tok = t.tokens[k + static_cast<std::size_t>(i)];
    if (!tok.isNumber()) throw Failure("transform record: number expected");
    v[i] = tok.number();
  }
  double s = v[12];
  // The file multiplies a row by the matrix while Affine multiplies a column, so the matrix is
  // transposed. Example: first row 0 1 0 with scale 2 gives m[1][0] = 2, and the x axis maps to
  // (0, 2, 0). The translation is not scaled.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a.m[j][i] = s * v[3 * i + j];
  for (int j = 0; j < 3; ++j) a.t[j] = v[9 + j];
  return a;
}

// Every opening brace gets the next number from 0, nested ones and references too, because a ref
// counts them in that way. Skipping one would shift all later references.
void Walker::indexSubtypes() {
  for (std::size_t r = 0; r < f_.records.size(); ++r)
    for (std::size_t k = 0; k < f_.records[r].tokens.size(); ++k)
      if (f_.records[r].tokens[k].kind == Token::Kind::Open) subtypes_.emplace_back(r, k);
}

// The spline data of the subtype opened at (record, token): a "ref n" is
// followed to the n-th subtype of the file.
Spline Walker::readSpline(std::size_t ri, std::size_t ti, bool surface, int depthLimit) const {
  Spline s;
  const std::vector<Token>& t = f_.records[ri].tokens;
  std::size_t k = ti + 1;
  if (k < t.size() && t[k].kind == Token::Kind::Word && t[k].text == "ref" && k + 1 < t.size() &&
      t[k + 1].kind == Token::Kind::Integer) {
    std::int64_t n = t[k + 1].integer;
    // The limit ends chains of references that run in a circle; such a chain gives an invalid
    // spline, not an error.
    if (depthLimit <= 0 || n < 0 || static_cast<std::uint64_t>(n) >= subtypes_.size()) return s;
    auto [r2, t2] = subtypes_[static_cast<std::size_t>(n)];
    if (r2 == ri && t2 == ti) return s;
    return readSpline(r2, t2, surface, depthLimit - 1);
  }
  // The first spline kind word inside the subtype.
  int depth = 0;
  for (; k < t.size(); ++k) {
    if (t[k].kind == Token::Kind::Open) ++depth;
    // The old depth is compared before it drops: a close met at depth 0 ends the subtype itself,
    // so no spline word lies in it. Nested subtypes are searched on the way.
    if (t[k].kind == Token::Kind::Close && depth-- == 0) return s;
    if (t[k].kind == Token::Kind::Word && (t[k].text == "nubs" || t[k].text == "nurbs")) break;
  }
  if (k >= t.size()) return s;
  s.rational = t[k].text == "nurbs";
  ++k;
  auto integer = [&](std::int64_t& v) {
    if (k >= t.size() || t[k].kind != Token::Kind::Integer) return false;
    v = t[k++].integer;
    return true;
  };
  auto number = [&](double& v) {
    if (k >= t.size() || !t[k].isNumber()) return false;
    v = t[k++].number();
    return std::isfinite(v);
  };
  const int dims = surface ? 2 : 1;
  std::int64_t deg[2] = {0, 0}, nk[2] = {0, 0};
  for (int d = 0; d < dims; ++d)
    if (!integer(deg[d]) || deg[d] < 1 || deg[d] > 30) return s;
  // These words are stepped over without being looked at. k may now lie past the end, which
  // integer and number both check.
  k += static_cast<std::size_t>(surface ? 4 : 1);  // closure (and singularity) words
  for (int d = 0; d < dims; ++d)
    if (!integer(nk[d]) || nk[d] < 2 || nk[d] > 100000) return s;
  for (int d = 0; d < dims; ++d) {
    std::vector<double> knots;
    for (std::int64_t i = 0; i < nk[d]; ++i) {
      double value = 0;
      std::int64_t mult = 0;
      // A multiplicity above degree + 1 is refused, which also bounds how far the knot vector can
      // grow.
      if (!number(value) || !integer(mult) || mult < 1 || mult > deg[d] + 1) return s;
      for (std::int64_t m = 0; m < mult; ++m) knots.push_back(value);
    }
    // The files leave out the first and last knot of the clamped vector.
    knots.insert(knots.begin(), knots.front());
    knots.push_back(knots.back());
    s.degree[d] = static_cast<int>(deg[d]);
    s.count[d] = static_cast<int>(knots.size()) - s.degree[d] - 1;
    if (s.count[d] < s.degree[d] + 1) return s;
    s.knots[d] = std::move(knots);
  }
  std::size_t n =
      static_cast<std::size_t>(s.count[0]) * static_cast<std::size_t>(surface ? s.count[1] : 1);
  // A point takes at least three tokens, so a count that cannot fit in the rest of the record is
  // refused before the loop. The min keeps the subtraction from wrapping when k is past the end.
  if (n > (t.size() - std::min(k, t.size())) / 3) return s;
  for (std::size_t i = 0; i < n; ++i) {
    Vec3 p;
    for (double& c : p)
      if (!number(c)) return s;
    double w = 1;
    if (s.rational && (!number(w) || !(w > 0))) return s;
    s.points.push_back(p);
    s.weights.push_back(w);
  }
  if (!s.rational) s.weights.clear();
  s.valid = true;
  return s;
}

Spline Walker::splineOf(const Record& r, std::size_t ri, bool surface) const {
  // Only the first subtype of the record is tried; with none, the default spline comes back with
  // valid false.
  for (std::size_t k = 0; k < r.tokens.size(); ++k)
    if (r.tokens[k].kind == Token::Kind::Open) return readSpline(ri, k, surface);
  return {};
}

Vec3 evalCurve(const Spline& s, double u) {
  std::vector<OdGePoint3d> pts;
  for (const Vec3& p : s.points) pts.emplace_back(p[0], p[1], p[2]);
  OdGePoint3d out;
  OdGeNurbsMath::evaluate(s.degree[0], s.knots[0], pts, s.weights, u, 0, out, nullptr);
  return {out.x, out.y, out.z};
}

// Sums the control points that act on the span, weighted by the products of the two basis rows.
// The spline must be valid, since the knots and points are indexed directly.
Vec3 evalSurface(const Spline& s, double u, double v) {
  std::vector<std::vector<double>> bu, bv;
  int su = OdGeNurbsMath::findSpan(s.degree[0], s.knots[0], s.count[0], u);
  int sv = OdGeNurbsMath::findSpan(s.degree[1], s.knots[1], s.count[1], v);
  OdGeNurbsMath::basisDerivatives(s.degree[0], s.knots[0], su, u, 0, bu);
  OdGeNurbsMath::basisDerivatives(s.degree[1], s.knots[1], sv, v, 0, bv);
  Vec3 acc{0, 0, 0};
  double wsum = 0;
  for (int i = 0; i <= s.degree[0]; ++i)
    for (int j = 0; j <= s.degree[1]; ++j) {
      int iu = su - s.degree[0] + i, iv = sv - s.degree[1] + j;
      if (iu < 0 || iv < 0 || iu >= s.count[0] || iv >= s.count[1]) continue;
      // The second direction runs fastest. Example: with 4 points in v, iu = 2 and iv = 1 lie at
      // index 9.
      std::size_t idx = static_cast<std::size_t>(iu) * static_cast<std::size_t>(s.count[1]) +
                        static_cast<std::size_t>(iv);
      double w = (s.rational ? s.weights[idx] : 1.0) * bu[0][static_cast<std::size_t>(i)] *
                 bv[0][static_cast<std::size_t>(j)];
      acc = acc + w * s.points[idx];
      wsum += w;
    }
  // The division is what makes a rational surface correct; for a non-rational one the basis
  // products add up to 1, so it changes nothing beyond rounding.
  return wsum != 0 ? (1.0 / wsum) * acc : acc;
}

Curve Walker::curveOf(std::int64_t p) const {
  Curve c;
  if (p < 0) return c;  // an edge without a curve (a cone's apex)
  const Record& r = rec(p, "curve");
  if (typeIs(r, "straight-curve")) {
    c.kind = CurveKind::Straight;
    c.root = vec(r, 0);
    c.dir = vec(r, 3);
  } else if (typeIs(r, "ellipse-curve")) {
    c.kind = CurveKind::Ellipse;
    c.centre = vec(r, 0);
    Vec3 n = unit(vec(r, 3));
    c.major = vec(r, 6);
    double ratio = num(r, 9);
    // Example: normal z, major (2, 0, 0) and ratio 0.5 give minor (0, 1, 0). The order in the
    // cross product fixes the sense in which the parameter grows.
    c.minor = ratio * cross(n, c.major);
  } else {
    c.spline = splineOf(r, static_cast<std::size_t>(p), false);
    // A curve that yields no spline stays None. Its edge still adds its vertices to the box but
    // gets no polyline.
    if (c.spline.valid) c.kind = CurveKind::Spline;
  }
  return c;
}

Surface Walker::surfaceOf(std::int64_t p) const {
  Surface s;
  const Record& r = rec(p, "surface");
  if (typeIs(r, "sphere-surface")) {
    s.kind = SurfaceKind::Sphere;
    s.centre = vec(r, 0);
    s.radius = num(r, 3);
    s.udir = unit(vec(r, 4));
    s.axis = unit(vec(r, 7));  // the pole
    // A negative radius turns the normal inward. The sign is kept before the radius is made
    // positive, because insideFace needs it to tell the two sides of a loop apart.
    s.normalSign = s.radius < 0 ? -1 : 1;
    s.radius = std::fabs(s.radius);
  } else if (typeIs(r, "torus-surface")) {
    s.kind = SurfaceKind::Torus;
    s.centre = vec(r, 0);
    s.axis = unit(vec(r, 3));
    s.radius = num(r, 6);
    s.minor = num(r, 7);
    s.udir = unit(vec(r, 8));
    // For a torus the sign comes from the tube's radius; the sign of the major radius is dropped.
    s.normalSign = s.minor < 0 ? -1 : 1;
    s.radius = std::fabs(s.radius);
    s.minor = std::fabs(s.minor);
  } else if (typeIs(r, "spline-surface")) {
    s.spline = splineOf(r, static_cast<std::size_t>(p), true);
    if (s.spline.valid) s.kind = SurfaceKind::Spline;
  }
  // Directions that do not make a frame leave nothing to test inside.
  if ((s.kind == SurfaceKind::Sphere || s.kind == SurfaceKind::Torus) &&
      (!(norm(s.axis) > 0.5) || !(norm(cross(s.axis, s.udir)) > 1e-9)))
    s.kind = SurfaceKind::Other;
  return s;
}

Vec3 Walker::vertexPoint(std::int64_t p) const {
  const Record& v = rec(p, "vertex");
  // The point is the vertex's last pointer (newer files put an integer before it).
  std::int64_t pp = -1;
  for (std::size_t k = prefix(v); k < v.tokens.size(); ++k)
    if (v.tokens[k].kind == Token::Kind::Pointer) pp = v.tokens[k].integer;
  const Record& pt = rec(pp, "point");
  return vec(pt, 0);
}

// The axes are perpendicular, so dividing each projection by the squared length gives cosine and
// sine. Example: major (2, 0, 0), minor (0, 1, 0) and the point (0, 1, 0) from the centre give
// atan2(1, 0), a quarter turn. A collapsed axis gives 0.
double ellipseParameter(const Curve& c, const Vec3& p) {
  Vec3 d = p - c.centre;
  double a2 = dot(c.major, c.major), b2 = dot(c.minor, c.minor);
  if (!(a2 > 0) || !(b2 > 0)) return 0;
  return std::atan2(dot(d, c.minor) / b2, dot(d, c.major) / a2);
}

EdgeInfo Walker::edge(std::int64_t p) const {
  const Record& e = rec(p, "edge");
  EdgeInfo info;
  // From 500 on each vertex is followed by its parameter.
  bool params = field(e, 1).kind != Token::Kind::Pointer;
  std::size_t curveField = params ? 5 : 3;
  info.start = static_cast<std::size_t>(ptr(e, 0));
  info.end = static_cast<std::size_t>(ptr(e, params ? 2 : 1));
  info.p0 = vertexPoint(ptr(e, 0));
  info.p1 = vertexPoint(ptr(e, params ? 2 : 1));
  info.curve = curveOf(ptr(e, curveField));
  info.reversed = isYes(field(e, curveField + 1), "reversed");
  if (info.curve.kind == CurveKind::Ellipse) {
    double a = ellipseParameter(info.curve, info.p0), b = ellipseParameter(info.curve, info.p1);
    // A reversed edge runs against its curve, so its ends are swapped to give a range that grows
    // along the curve. Example: a quarter turn to minus a quarter turn becomes a quarter to three
    // quarters, a sweep of half a turn.
    if (info.reversed) std::swap(a, b);
    info.closed = info.start == info.end;
    while (b <= a) b += kTwoPi;
    // One shared vertex record means the full ellipse; the range is set to exactly one turn.
    if (info.closed) b = a + kTwoPi;
    info.t0 = a;
    info.t1 = b;
  }
  return info;
}

Vec3 ellipsePoint(const Curve& c, double t) {
  return c.centre + std::cos(t) * c.major + std::sin(t) * c.minor;
}

// Points along the edge from its start to its end, in body coordinates.
std::vector<Vec3> edgePoints(const EdgeInfo& e, double stepRadians) {
  std::vector<Vec3> pts;
  switch (e.curve.kind) {
    case CurveKind::Ellipse: {
      // Parameters from a damaged body may be NaN: one step then, never a cast of NaN.
      const double steps = std::ceil((e.t1 - e.t0) / stepRadians);
      const int n = std::isfinite(steps) ? static_cast<int>(std::clamp(steps, 1.0, 2048.0)) : 1;
      for (int i = 0; i <= n; ++i)
        pts.push_back(ellipsePoint(e.curve, e.t0 + (e.t1 - e.t0) * i / n));
      // The samples follow the curve, so a reversed edge needs them turned round to run from start
      // to end.
      if (e.reversed) std::reverse(pts.begin(), pts.end());
      break;
    }
    case CurveKind::Spline: {
      const Spline& s = e.curve.spline;
      // The curve is defined between knot[degree] and knot[count]. Example: degree 3 with 4 points
      // and 8 knots runs from index 3 to index 4.
      double a = s.knots[0][static_cast<std::size_t>(s.degree[0])];
      double b = s.knots[0][static_cast<std::size_t>(s.count[0])];
      // Sixteen steps for each possible span: a cubic with 10 points gets 16 * 7 = 112.
      int n = std::clamp(16 * (s.count[0] - s.degree[0]), 16, 2048);
      for (int i = 0; i <= n; ++i) pts.push_back(evalCurve(s, a + (b - a) * i / n));
      // The sampled curve runs between the vertices in one direction or the other.
      if (norm(pts.front() - e.p0) > norm(pts.back() - e.p0)) std::reverse(pts.begin(), pts.end());
      break;
    }
    default:
      // Straight edges, and those without a readable curve, become the segment between their
      // vertices.
      pts = {e.p0, e.p1};
  }
  return pts;
}

// A face's surface mapped to a plane: (angle about the axis, angle from the
// equator or around the tube).
std::array<double, 2> chart(const Surface& s, const Vec3& x) {
  // The third axis comes from the other two, so axis and udir must be unit vectors and not
  // parallel; surfaceOf gives up the kind when they fail this.
  Vec3 d = x - s.centre, v = cross(s.axis, s.udir);
  double a = dot(d, s.udir), b = dot(d, v), h = dot(d, s.axis);
  double rho = std::sqrt(a * a + b * b);
  double u = std::atan2(b, a);
  // For the torus the distance is taken from the tube's core. Example: radius 5, tube 1, a point
  // in the centre plane at distance 4 gives atan2(0, -1), half a turn, the inner side.
  double w = s.kind == SurfaceKind::Sphere ? std::atan2(h, rho) : std::atan2(h, rho - s.radius);
  return {u, w};
}

// The result lies above minus half a turn and up to half a turn: three quarters of a turn becomes
// minus a quarter.
double wrapAngle(double a) {
  a = std::fmod(a, kTwoPi);
  if (a > kPi) a -= kTwoPi;
  if (a <= -kPi) a += kTwoPi;
  return a;
}

struct ChartLoop {
  std::vector<std::array<double, 2>> pts;  // unwrapped in both angles
  double windingU = 0, windingV = 0;       // in turns
};

// Whether a point of the surface lies in the face bounded by the loops (an
// even-odd test in the chart, rays going up in the second angle). Loops that
// go once around the axis split the surface into a lower and an upper part;
// the loop's direction (face on its left, seen against the outward normal)
// tells which part is the face's. Configurations this cannot decide answer
// true: the box may then be larger, never smaller, than the face.
bool insideFace(const Surface& s, bool faceReversed, const std::vector<ChartLoop>& loops,
                const Vec3& x) {
  // A face without loops covers the whole closed surface.
  if (loops.empty()) return true;
  for (const ChartLoop& l : loops)
    if (std::fabs(l.windingV) > 0.5) return true;
  auto c = chart(s, x);
  // Bring the candidate's second angle near the loops'.
  double vRef = loops[0].pts[0][1];
  double vc = vRef + wrapAngle(c[1] - vRef);
  int crossings = 0;
  double winding = 0;
  for (const ChartLoop& l : loops) {
    winding += l.windingU;
    std::size_t n = l.pts.size();
    for (std::size_t i = 0; i < n; ++i) {
      auto a = l.pts[i], b = l.pts[(i + 1) % n];
      // The first point lies windingU turns away from where the loop ends. Example: a loop going
      // once round from 0 to 358 degrees closes with a step to 360, not back across the whole
      // range.
      if (i + 1 == n) b[0] += l.windingU * kTwoPi;  // the closing step stays unwrapped
      double lo = std::min(a[0], b[0]), hi = std::max(a[0], b[0]);
      if (hi - lo <= 0) continue;
      // Tries the candidate's angle in each turn that the segment covers. The range includes lo
      // and leaves out hi, so a corner shared by two segments going the same way is counted once.
      for (double m = std::ceil((lo - c[0]) / kTwoPi); c[0] + m * kTwoPi < hi; m += 1) {
        double uc = c[0] + m * kTwoPi;
        if (uc < lo) continue;
        double v = a[1] + (b[1] - a[1]) * (uc - a[0]) / (b[0] - a[0]);
        if (v > vc) ++crossings;
      }
    }
  }
  bool upperIsFace = false;
  if (std::fabs(winding) > 0.5) {
    // The chart's own normal points away from the axis (sphere) or the tube's
    // core (torus); the face's outward normal may point the other way.
    double orientation = s.normalSign * (faceReversed ? -1 : 1);
    // Example: winding 1 with orientation 1 makes the upper part the face. A point above the loop
    // has 0 crossings and is inside; one below has 1 and is outside. Two loops of opposite winding
    // cancel out, and the plain even-odd rule finds the band between them.
    upperIsFace = winding * orientation > 0;
  }
  return ((crossings % 2) == 1) != upperIsFace;
}

// Extreme points of the surface in direction d (maximum and minimum).
std::vector<Vec3> surfaceExtremes(const Surface& s, const Vec3& d) {
  std::vector<Vec3> out;
  Vec3 dn = unit(d);
  if (s.kind == SurfaceKind::Sphere) {
    out.push_back(s.centre + s.radius * dn);
    out.push_back(s.centre - s.radius * dn);
  } else if (s.kind == SurfaceKind::Torus) {
    // The tube around the spine circle: the spine point farthest along d,
    // then the tube's radius along d.
    for (double sign : {1.0, -1.0}) {
      Vec3 dd = sign * dn;
      // The part of the direction that lies in the plane of the spine circle. Example: radius 5,
      // tube 1, axis z and direction x give the spine point (5, 0, 0) and the extreme (6, 0, 0).
      // Along the axis this part vanishes, and udir supplies a spine point.
      Vec3 perp = dd - dot(dd, s.axis) * s.axis;
      Vec3 spine =
          norm(perp) > 1e-12 ? s.centre + s.radius * unit(perp) : s.centre + s.radius * s.udir;
      out.push_back(spine + s.minor * dd);
    }
  }
  return out;
}

}  // namespace

Vec3 Affine::point(const Vec3& p) const {
  Vec3 r = vector(p);
  return {r[0] + t[0], r[1] + t[1], r[2] + t[2]};
}

// Leaves out the translation, as directions need; point adds it.
Vec3 Affine::vector(const Vec3& v) const {
  Vec3 r;
  for (int i = 0; i < 3; ++i)
    r[static_cast<std::size_t>(i)] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return r;
}

// The result applies first and then this map. The translation of first goes through the whole of
// this map: scale 2 with shift 1 after a shift of 3 along x gives 7.
Affine Affine::after(const Affine& first) const {
  Affine r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r.m[i][j] = 0;
      for (int k = 0; k < 3; ++k) r.m[i][j] += m[i][k] * first.m[k][j];
    }
  Vec3 t0{first.t[0], first.t[1], first.t[2]};
  Vec3 tt = point(t0);
  for (int i = 0; i < 3; ++i) r.t[i] = tt[static_cast<std::size_t>(i)];
  return r;
}

void Box::add(const Vec3& p) {
  // A NaN or infinite coordinate would spoil the comparisons, so the whole point is dropped.
  if (!finite(p)) return;
  if (empty) {
    min = max = p;
    empty = false;
    return;
  }
  for (std::size_t k = 0; k < 3; ++k) {
    min[k] = std::min(min[k], p[k]);
    max[k] = std::max(max[k], p[k]);
  }
}

BodyGeometry Walker::body(std::size_t bi) {
  BodyGeometry g;
  g.bodyRecord = bi;
  const Affine place = bodyTransform(bi);
  const Record& b = rec(static_cast<std::int64_t>(bi), "body");
  // Directions whose extremes give the world box: the rows of the map.
  Vec3 dirs[3];
  // World coordinate k of a point is row k times the point plus t[k]. The extreme along row k,
  // found in body coordinates, is therefore the world extreme, even when the map shears or scales
  // unevenly.
  for (int k = 0; k < 3; ++k) dirs[k] = {place.m[k][0], place.m[k][1], place.m[k][2]};
  Vec3 lo{}, hi{};
  bool any = false;
  // Takes points in body coordinates and maps them itself; passing points that are already placed
  // would apply the transform twice.
  auto consider = [&](const Vec3& p) {
    if (!finite(p)) return;
    for (std::size_t k = 0; k < 3; ++k) {
      double v = dot(dirs[k], p) + place.t[k];
      if (!any || v < lo[k]) lo[k] = v;
      if (!any || v > hi[k]) hi[k] = v;
    }
    any = true;
  };
  std::set<std::int64_t> edges, vertices;
  bool allSingle = true;
  const std::size_t limit = f_.records.size() + 1;  // no chain is longer than the file
  std::size_t steps = 0;
  auto step = [&] {
    // The count runs over the whole body, up to 32 times limit, so a circle in the lump, shell,
    // face or loop chain ends in an error instead of running on.
    if (++steps > 4 * limit * 8) throw Failure("pointer chains loop");
  };
  // Lumps, shells, faces and loops are linked lists: field 0 names the next one and a negative
  // pointer ends the list. Their children hang from another field.
  for (std::int64_t lp = ptr(b, 0); lp >= 0; lp = ptr(rec(lp, "lump"), 0)) {
    step();
    const Record& lump = rec(lp, "lump");
    for (std::int64_t sp = ptr(lump, 1); sp >= 0; sp = ptr(rec(sp, "shell"), 0)) {
      step();
      const Record& shell = rec(sp, "shell");
      for (std::int64_t fp = ptr(shell, 2); fp >= 0; fp = ptr(rec(fp, "face"), 0)) {
        step();
        const Record& face = rec(fp, "face");
        ++g.faces;
        bool reversed = isYes(field(face, 5), "reversed");
        if (isYes(field(face, 6), "double")) allSingle = false;
        Surface surf = surfaceOf(ptr(face, 4));
        std::vector<ChartLoop> loops;
        for (std::int64_t loopP = ptr(face, 1); loopP >= 0; loopP = ptr(rec(loopP, "loop"), 0)) {
          step();
          ChartLoop cl;
          std::int64_t first = ptr(rec(loopP, "loop"), 1);
          std::size_t count = 0;
          for (std::int64_t cp = first; cp >= 0;) {
            step();
            // A ring normally ends when it comes back to its first coedge. This catches one that
            // turns back into its middle and would miss the first for ever.
            if (++count > limit) throw Failure("coedge ring does not close");
            const Record& co = rec(cp, "coedge");
            std::int64_t ep = ptr(co, 3);
            EdgeInfo e = edge(ep);
            // An edge is met once for each coedge that uses it; insert answers true the first
            // time, so its polyline and extremes are taken once.
            if (edges.insert(ep).second) {
              std::vector<Vec3> pts = edgePoints(e, kPi / 180);
              std::vector<Vec3> world;
              for (const Vec3& p : pts) world.push_back(place.point(p));
              if (e.curve.kind != CurveKind::None) g.edgePolylines.push_back(std::move(world));
              consider(e.p0);
              consider(e.p1);
              if (e.curve.kind == CurveKind::Ellipse) {
                for (const Vec3& d : dirs) {
                  // Along d the ellipse gives a cos t + bb sin t, which is greatest at atan2(bb,
                  // a) and least half a turn later.
                  double a = dot(d, e.curve.major), bb = dot(d, e.curve.minor);
                  double tmax = std::atan2(bb, a);
                  for (double t : {tmax, tmax + kPi}) {
                    // Moves t to within one turn from t0, so it can be compared with t1. The
                    // second fmod is for negative differences: minus a quarter turn becomes three
                    // quarters.
                    double tt = e.t0 + std::fmod(std::fmod(t - e.t0, kTwoPi) + kTwoPi, kTwoPi);
                    if (tt <= e.t1) consider(ellipsePoint(e.curve, tt));
                  }
                }
              } else if (e.curve.kind == CurveKind::Spline) {
                // Spline edges have no closed form here, so their samples stand in for the
                // extremes.
                for (const Vec3& p : pts) consider(p);
              }
            }
            vertices.insert(static_cast<std::int64_t>(e.start));
            vertices.insert(static_cast<std::int64_t>(e.end));
            if (surf.kind == SurfaceKind::Sphere || surf.kind == SurfaceKind::Torus) {
              std::vector<Vec3> pts = edgePoints(e, kPi / 90);
              bool coReversed = isYes(field(co, 4), "reversed");
              // The points must follow the loop's direction and not the edge's, because the sign
              // of the winding decides the face's side.
              if (coReversed) std::reverse(pts.begin(), pts.end());
              // The last point is left out: the next coedge begins with it.
              for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                cl.pts.push_back(chart(surf, pts[i]));
            }
            cp = ptr(co, 0);
            if (cp == first) break;
          }
          if (!cl.pts.empty()) {
            // Unwrap both angles along the loop; the winding is what the
            // closing step adds.
            for (std::size_t i = 1; i < cl.pts.size(); ++i)
              for (int k = 0; k < 2; ++k)
                cl.pts[i][static_cast<std::size_t>(k)] =
                    cl.pts[i - 1][static_cast<std::size_t>(k)] +
                    wrapAngle(cl.pts[i][static_cast<std::size_t>(k)] -
                              cl.pts[i - 1][static_cast<std::size_t>(k)]);
            for (int k = 0; k < 2; ++k) {
              std::size_t kk = static_cast<std::size_t>(k);
              double last = cl.pts.back()[kk], firstV = cl.pts.front()[kk];
              // Example: points at 0, 90, 180 and 270 degrees close with a step of 90 to 360,
              // which is one turn. A loop that does not go round the axis comes back to its start
              // and gives 0.
              double closing = last + wrapAngle(firstV - last);
              (k == 0 ? cl.windingU : cl.windingV) = std::round((closing - firstV) / kTwoPi);
            }
            loops.push_back(std::move(cl));
          }
        }
        // Planes and cones add nothing here, since a straight-line measure on them reaches its
        // extremes on the boundary, which the edges have given. Spheres and tori can bulge beyond
        // it, so their extreme points count when they lie inside the face.
        if (surf.kind == SurfaceKind::Sphere || surf.kind == SurfaceKind::Torus) {
          for (const Vec3& d : dirs)
            for (const Vec3& x : surfaceExtremes(surf, d))
              if (insideFace(surf, reversed, loops, x)) consider(x);
        } else if (surf.kind == SurfaceKind::Spline) {
          const Spline& s = surf.spline;
          double u0 = s.knots[0][static_cast<std::size_t>(s.degree[0])],
                 u1 = s.knots[0][static_cast<std::size_t>(s.count[0])];
          double v0 = s.knots[1][static_cast<std::size_t>(s.degree[1])],
                 v1 = s.knots[1][static_cast<std::size_t>(s.count[1])];
          // A grid of 25 by 25 points over the whole patch, taken without the insideFace test.
          const int n = 24;
          for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j)
              consider(evalSurface(s, u0 + (u1 - u0) * i / n, v0 + (v1 - v0) * j / n));
        }
      }
    }
  }
  for (std::int64_t vp : vertices) consider(vertexPoint(vp));
  g.edges = static_cast<int>(edges.size());
  g.vertices = static_cast<int>(vertices.size());
  // One double-sided face is enough to make the body not solid, and so is having no faces.
  g.solid = g.faces > 0 && allSingle;
  // Without a finite point lo and hi mean nothing, so the box stays empty.
  if (any) {
    g.box.add(lo);
    g.box.add(hi);
  }
  return g;
}

// A failure stops at the body that caused it; the bodies described before it stay in out.
bool describeBodies(const File& file, std::vector<BodyGeometry>& out, std::string* error) {
  out.clear();
  try {
    Walker w(file);
    for (std::size_t i = 0; i < file.records.size(); ++i)
      if (typeIs(file.records[i], "body")) out.push_back(w.body(i));
  } catch (const Failure& f) {
    if (error) *error = f.what;
    return false;
  }
  return true;
}

// The new map is applied after the transform the body already has. Every check that can throw a
// Failure comes before the first change to the file, so a false answer leaves the file as it was.
bool transformBody(File& file, std::size_t bodyIndex, const Affine& map, std::string* error) {
  try {
    Walker w(file);
    Affine now = map.after(w.bodyTransform(bodyIndex));
    // Rows of the written matrix are the images of the axes; a similarity is
    // written as a rotation (or reflection) and a scale.
    double det = now.m[0][0] * (now.m[1][1] * now.m[2][2] - now.m[1][2] * now.m[2][1]) -
                 now.m[0][1] * (now.m[1][0] * now.m[2][2] - now.m[1][2] * now.m[2][0]) +
                 now.m[0][2] * (now.m[1][0] * now.m[2][1] - now.m[1][1] * now.m[2][0]);
    Vec3 cols[3];
    for (int j = 0; j < 3; ++j) cols[j] = {now.m[0][j], now.m[1][j], now.m[2][j]};
    double s = norm(cols[0]);
    // The columns must have equal length and stand at right angles, with tolerances relative to
    // the scale so that very small or large bodies are judged alike. A NaN scale fails the first
    // test.
    bool similar = s > 0 && std::fabs(norm(cols[1]) - s) <= 1e-12 * s &&
                   std::fabs(norm(cols[2]) - s) <= 1e-12 * s &&
                   std::fabs(dot(cols[0], cols[1])) <= 1e-12 * s * s &&
                   std::fabs(dot(cols[0], cols[2])) <= 1e-12 * s * s &&
                   std::fabs(dot(cols[1], cols[2])) <= 1e-12 * s * s;
    // Without a single scale the matrix is written as it is, with scale 1 and the shear word.
    if (!similar) s = 1;
    bool identity = true;
    // The start must match what prefix expects of a transform: one token before version 700 and
    // two from then on.
    Record t{"transform", {Token::pointer(-1)}};
    if (file.header.version >= 700) t.tokens.push_back(Token::integerOf(-1));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // The transpose and the division undo what bodyTransform does on reading. Example: a plain
        // doubling is written as the unit matrix with scale 2, and so counts as no_rotate.
        double v = now.m[j][i] / s;
        identity = identity && std::fabs(v - (i == j ? 1 : 0)) <= 1e-15;
        t.tokens.push_back(Token::realOf(v));
      }
    for (double v : now.t) t.tokens.push_back(Token::realOf(v));
    t.tokens.push_back(Token::realOf(s));
    const bool words = file.header.version >= 200;
    auto logical = [&](bool v, const char* yes, const char* no) {
      t.tokens.push_back(words ? Token::word(v ? yes : no) : Token::integerOf(v ? 1 : 0));
    };
    logical(!identity, "rotate", "no_rotate");
    logical(det < 0, "reflect", "no_reflect");
    logical(!similar, "shear", "no_shear");
    Record& body = file.records[bodyIndex];
    // The same place that bodyTransform reads: the body's start, then field 2.
    std::size_t k = (file.header.version >= 700 ? 3 : 1) + 2;
    if (k >= body.tokens.size() || body.tokens[k].kind != Token::Kind::Pointer)
      throw Failure("body record without a transform pointer");
    std::int64_t tp = body.tokens[k].integer;
    if (tp >= 0) {
      file.records[static_cast<std::size_t>(tp)] = std::move(t);
    } else {
      // The new record's index is the size before it is added, so the pointer is set first. The
      // append may also move the records, after which the reference body must not be used.
      body.tokens[k].integer = static_cast<std::int64_t>(file.records.size());
      file.records.push_back(std::move(t));
    }
  } catch (const Failure& f) {
    if (error) *error = f.what;
    return false;
  }
  return true;
}

}  // namespace sat
