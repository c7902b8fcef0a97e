/*
 * Imports ellipses and splines and compares the stored NURBS curves with the Ge library's own
 * evaluation of the same drawing curves. importCase builds the reference ellipse and
 * expectOnEllipse samples a stored piece against it; sampleSpline and importCurve do the same job
 * for splines. Curves are compared by evaluating them, since the stored form of an ellipse, its
 * pieces and its direction may differ from the drawing's. Block transforms come from the global
 * stack, so a test's matrix must describe what it has pushed.
 */
#include "HostFixture.h"
#include "import/host/NurbsBuilders.h"
#include "sdk/ge/OdGeEllipArc3d.h"
#include "sdk/ge/OdGeMatrix3d.h"
#include "sdk/ge/OdGeNurbCurve3d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

void toHost(const OdGePoint3d& p, double out[3]) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// The sum of the absolute coordinates, which is never less than the distance from the origin.
double size3(const double p[3]) { return std::fabs(p[0]) + std::fabs(p[1]) + std::fabs(p[2]); }

// Samples of a stored curve must lie on the drawing's ellipse, inside its arc, and its
// ends must be the arc's ends; all to 1e-9 relative to the ellipse's size.
void expectOnEllipse(const ent& e, const OdGeEllipArc3d& arc, bool checkStart, bool checkEnd) {
  const nb_type& nb = e.geom.nurbs;
  // Rounding grows with the distance from the origin as well as with the ellipse, so the centre
  // counts too. size3 reads y and z through the address of x, so they must follow it in memory.
  const double size = arc.majorRadius() + size3(&arc.center().x);
  const double eps = 1e-9 * size;
  for (int i = 0; i <= 64; ++i) {
    const double t = nb.t1 + (nb.t2 - nb.t1) * i / 64.0;
    double p[3];
    ASSERT_TRUE(eval_curve(&e, 0, t, p, nullptr));
    const OdGePoint3d gp(p[0], p[1], p[2]);
    double on[3];
    // paramOf turns the sample into an angle and evalPoint gives the ellipse's own point at that
    // angle, so a sample that is off the ellipse shows up as a gap between the two.
    toHost(arc.evalPoint(arc.paramOf(gp)), on);
    EXPECT_PT_NEAR(p, on, eps);
  }
  double p[3], want[3];
  if (checkStart) {
    eval_curve(&e, 0, nb.t1, p, nullptr);
    toHost(arc.startPoint(), want);
    EXPECT_PT_NEAR(p, want, eps);
  }
  if (checkEnd) {
    eval_curve(&e, 0, nb.t2, p, nullptr);
    toHost(arc.endPoint(), want);
    EXPECT_PT_NEAR(p, want, eps);
  }
  // And the middle of the used range lies inside the drawing's arc.
  eval_curve(&e, 0, (nb.t1 + nb.t2) / 2, p, nullptr);
  // Full turns are added until the angle reaches the start, which leaves the upper end to check.
  // For an arc from 300 to 420 degrees, a middle found near 30 becomes 390.
  double param = arc.paramOf(OdGePoint3d(p[0], p[1], p[2]));
  while (param < arc.startAng()) param += 2 * kPi;
  EXPECT_LE(param, arc.endAng() + 1e-9);
}

// major runs from the centre to the end of the major axis, and ratio is the minor radius over the
// major. The angles are ellipse parameters in degrees. pieces is the number of curves expected in
// the database.
struct EllipseCase {
  double centre[3];
  double major[3];
  double normal[3];
  double ratio;
  double startDeg, endDeg;
  size_t pieces;
};

class Ellipses : public HostFixture {
 protected:
  // Imports the drawing ellipse, returns the stored pieces and the drawing's arc in
  // the coordinates after the given matrix.
  std::vector<ent> importCase(const EllipseCase& c, const OdGeMatrix3d& m, OdGeEllipArc3d& arc) {
    OdGeVector3d major(c.major[0], c.major[1], c.major[2]);
    OdGeVector3d normal(c.normal[0], c.normal[1], c.normal[2]);
    normal.normalize();
    const double a = major.length();
    // Normal cross major sets the sense in which the angles grow. The opposite sign would replace
    // the arc by its mirror image across the major axis.
    OdGeVector3d minor = normal.crossProduct(major).normal();
    OdGeEllipArc3d drawing(OdGePoint3d(c.centre[0], c.centre[1], c.centre[2]), major.normal(),
                           minor, a, a * c.ratio, c.startDeg * kDeg, c.endDeg * kDeg);
    // The ends are passed in drawing coordinates, ahead of any block transform. The importer
    // applies the stack itself, and m has to match that stack.
    double s[3], e[3];
    toHost(drawing.startPoint(), s);
    toHost(drawing.endPoint(), e);
    import_ellipse(c.centre, c.major, c.ratio, c.normal, c.startDeg, c.endDeg, s, e);
    // The image of the arc: a similarity keeps it an ellipse with the images of its axes.
    OdGePoint3d centre = drawing.center();
    centre.transformBy(m);
    // Both axes are mapped rather than the normal, so the angles stay valid through a mirror: the
    // point at angle t is centre + cos t * major + sin t * minor before and after.
    OdGeVector3d mj = major, mn = minor * (a * c.ratio);
    mj.transformBy(m);
    mn.transformBy(m);
    arc.set(centre, mj, mn, mj.length(), mn.length(), c.startDeg * kDeg, c.endDeg * kDeg);
    return stored(ENT_NURBS);
  }
};

TEST_F(Ellipses, FullEllipseIsOneClosedCurve) {
  const double c[3] = {1, 2, 3}, major[3] = {4, 0, 0}, n[3] = {0, 0, 1};
  import_ellipse(c, major, 0.5, n, 0, 360, nullptr, nullptr);
  const auto curves = stored(ENT_NURBS);
  ASSERT_EQ(curves.size(), 1u);
  const nb_type& nb = curves[0].geom.nurbs;
  // Nine points of degree 2 need 9 + 2 + 1 = 12 knots. The parameter runs one unit for each
  // quarter turn, so the full ellipse covers 0 to 4.
  EXPECT_EQ(nb.pointCount, 9);
  EXPECT_EQ(nb.knotCount, 12);
  EXPECT_EQ(nb.degree, 2);
  EXPECT_EQ(nb.t1, 0.0);
  EXPECT_EQ(nb.t2, 4.0);
  EXPECT_NE(nb.nbFlags & NB_CLOSED, 0);
  EXPECT_EQ(nb.nbFlags & NB_NON_RATIONAL, 0);
}

TEST_F(Ellipses, PiecesLieOnTheDrawingsEllipse) {
  const double s2 = std::sqrt(0.5);
  // None of these arcs crosses 0 degrees, where the stored curve begins and ends, so each is
  // expected as a single piece.
  const EllipseCase cases[] = {
      {{0, 0, 0}, {5, 0, 0}, {0, 0, 1}, 0.4, 0, 360, 1},
      {{1, -2, 0}, {3, 3, 0}, {0, 0, 1}, 0.5, 90, 270, 1},
      {{10, 20, 5}, {0, 4, 0}, {0, 0, 1}, 0.25, 45, 135, 1},
      {{0, 0, 0}, {2, 0, 0}, {0, 0, 1}, 0.7, 10, 350, 1},
      {{3, 3, 3}, {0, 0, 6}, {1, 0, 0}, 0.3, 20, 200, 1},
      {{-5, 2, 1}, {2, -2, 1}, {s2, s2, 0}, 0.6, 30, 300, 1},
      {{100, 100, 0}, {1000, 0, 0}, {0, 0, -1}, 0.1, 12.5, 77.5, 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    db_clear();
    OdGeEllipArc3d arc;
    const auto curves = importCase(cases[i], OdGeMatrix3d(), arc);
    ASSERT_EQ(curves.size(), cases[i].pieces);
    expectOnEllipse(curves[0], arc, true, true);
  }
}

TEST_F(Ellipses, QuarterEndsNeedNoInversion) {
  const double c[3] = {0, 0, 0}, major[3] = {2, 0, 0}, n[3] = {0, 0, 1};
  import_ellipse(c, major, 0.5, n, 90, 270, nullptr, nullptr);
  const auto curves = stored(ENT_NURBS);
  ASSERT_EQ(curves.size(), 1u);
  // Quarter angles give whole parameters, 90 / 90 = 1 and 270 / 90 = 3, so the comparison can be
  // exact and the end points can be null.
  EXPECT_EQ(curves[0].geom.nurbs.t1, 1.0);
  EXPECT_EQ(curves[0].geom.nurbs.t2, 3.0);
}

TEST_F(Ellipses, ArcAcrossTheMajorAxisGivesTwoOpenPieces) {
  // 300 to 420 degrees crosses the seam at 360, so the arc is cut into 300 to 360 and 0 to 60.
  const EllipseCase across = {{0, 0, 0}, {3, 0, 0}, {0, 0, 1}, 0.5, 300, 420, 2};
  OdGeEllipArc3d arc;
  const auto curves = importCase(across, OdGeMatrix3d(), arc);
  ASSERT_EQ(curves.size(), 2u);
  for (const ent& e : curves) EXPECT_EQ(e.geom.nurbs.nbFlags & NB_CLOSED, 0);
  // Each piece has one end of the drawing's arc. Its other end is the cut at the seam, which the
  // drawing's arc does not have as an end.
  expectOnEllipse(curves[0], arc, true, false);
  expectOnEllipse(curves[1], arc, false, true);
}

TEST_F(Ellipses, ClockwisePieceIsReversed) {
  const double c[3] = {0, 0, 0}, major[3] = {2, 0, 0}, n[3] = {0, 0, 1};
  const double a = 2, b = 1;
  // The angles are parameters, so cosine and sine are scaled by a and b separately. Seen from the
  // centre, the point for 30 does not lie at 30 degrees.
  const double p120[3] = {a * std::cos(120 * kDeg), b * std::sin(120 * kDeg), 0};
  const double p30[3] = {a * std::cos(30 * kDeg), b * std::sin(30 * kDeg), 0};
  ASSERT_TRUE(ellipse_to_nurbs(120, 30, p120, p30, n, c, major, a, b));
  const auto curves = stored(ENT_NURBS);
  ASSERT_EQ(curves.size(), 1u);
  const nb_type& nb = curves[0].geom.nurbs;
  // Negating the knots and reversing their order turns the range 0 to 4 into -4 to 0, which still
  // ascends, so t1 can lie at the 120 degree end and t2 at the 30 degree end.
  EXPECT_EQ(nb.knots[0], -4.0);
  EXPECT_EQ(nb.knots[11], 0.0);
  double p[3];
  eval_curve(&curves[0], 0, nb.t1, p, nullptr);
  EXPECT_PT_NEAR(p, p120, 2e-9);
  eval_curve(&curves[0], 0, nb.t2, p, nullptr);
  EXPECT_PT_NEAR(p, p30, 2e-9);
}

TEST_F(Ellipses, InsideMirroredAndRotatedBlocks) {
  const double base[3] = {1, 0, 0}, z[3] = {0, 0, 1}, at[3] = {5, -3, 0};
  // Scales of -2, 2 and 2 mirror the ellipse but keep its shape, which importCase needs in order
  // to map the axes.
  ASSERT_EQ(push_insert_xform(base, z, at, -2, 2, 2, 0.6, 0), 1);
  const double base2[3] = {0, 0, 0}, at2[3] = {1, 1, 0};
  ASSERT_EQ(push_insert_xform(base2, z, at2, 1, -1, 1, -0.2, 0), 1);
  // The factors run from the outer reference inwards. The outer base (1, 0, 0) gives the shift by
  // -1; the inner base is zero and needs no factor.
  const OdGeMatrix3d m = OdGeMatrix3d::translation(OdGeVector3d(5, -3, 0)) *
                         OdGeMatrix3d::rotation(0.6, OdGeVector3d::kZAxis) *
                         OdGeMatrix3d::scaling(OdGeScale3d(-2, 2, 2)) *
                         OdGeMatrix3d::translation(OdGeVector3d(-1, 0, 0)) *
                         OdGeMatrix3d::translation(OdGeVector3d(1, 1, 0)) *
                         OdGeMatrix3d::rotation(-0.2, OdGeVector3d::kZAxis) *
                         OdGeMatrix3d::scaling(OdGeScale3d(1, -1, 1));
  const EllipseCase c = {{2, 1, 0}, {3, 1, 0}, {0, 0, 1}, 0.5, 40, 160, 1};
  OdGeEllipArc3d arc;
  const auto curves = importCase(c, m, arc);
  ASSERT_EQ(curves.size(), 1u);
  // The image arc runs the other way round its own normal; its ends are the images of
  // the drawing's ends.
  const nb_type& nb = curves[0].geom.nurbs;
  double p[3], want[3];
  eval_curve(&curves[0], 0, nb.t1, p, nullptr);
  toHost(arc.startPoint(), want);
  EXPECT_PT_NEAR(p, want, 1e-9 * 20);
  eval_curve(&curves[0], 0, nb.t2, p, nullptr);
  toHost(arc.endPoint(), want);
  EXPECT_PT_NEAR(p, want, 1e-9 * 20);
}

TEST_F(Ellipses, ClippedByTheirOwnEnds) {
  const double window[4] = {-10, 10, 0, 10};
  set_clip_window(window);
  const double n[3] = {0, 0, 1};
  // The lower half lies outside, though the ellipse's point at 0 degrees is inside.
  const double c[3] = {0, 0, 0}, major[3] = {5, 0, 0};
  // The ends have y = 2.5 * sin 200 and 2.5 * sin 340 degrees, both about -0.86, under the
  // window's lower edge at 0.
  import_ellipse(c, major, 0.5, n, 200, 340, nullptr, nullptr);
  EXPECT_TRUE(stored().empty());
  // Ends inside (the quarter points), the point at 0 degrees, (-7, -5), outside.
  const double left[3] = {-7, 0, 0}, down[3] = {0, -5, 0};
  // The minor axis, z cross down, points along +X with length 2.5, so the ends are (-4.5, 0) and
  // (-9.5, 0). They lie on the lower edge, which counts as inside.
  import_ellipse(left, down, 0.5, n, 90, 270, nullptr, nullptr);
  EXPECT_EQ(stored(ENT_NURBS).size(), 1u);
}

class Splines : public HostFixture {};

// Degree 3 with 6 points needs 6 + 3 + 1 = 10 knots. Four equal knots at each end make the curve
// start and stop at its outer control points, and the uneven inner knots would expose a builder
// that spaces them evenly.
OdGeNurbCurve3d sampleSpline(bool rational) {
  const double k[] = {0, 0, 0, 0, 0.25, 0.6, 1, 1, 1, 1};
  OdGePoint3dArray pts;
  const double cp[6][3] = {{0, 0, 0}, {1, 2, 0.5}, {3, 3, -1}, {5, 1, 2}, {6, -2, 0}, {8, 0, 1}};
  for (const auto& p : cp) pts.append(OdGePoint3d(p[0], p[1], p[2]));
  OdGeDoubleArray w;
  if (rational)
    for (double v : {1.0, 0.5, 2.0, 1.5, 0.8, 1.0}) w.append(v);
  return rational ? OdGeNurbCurve3d(3, OdGeKnotVector(10, k), pts, w)
                  : OdGeNurbCurve3d(3, OdGeKnotVector(10, k), pts);
}

void importCurve(const OdGeNurbCurve3d& c, double t0, double t1) {
  std::vector<double> knots, weights;
  std::vector<std::array<double, 3>> pts;
  for (int i = 0; i < c.numKnots(); ++i) knots.push_back(c.knotAt(i));
  for (int i = 0; i < c.numControlPoints(); ++i) {
    const OdGePoint3d p = c.controlPointAt(i);
    pts.push_back({p.x, p.y, p.z});
    weights.push_back(c.weightAt(i));
  }
  // The weights are passed in both cases; the 1 or 0 before them says whether the curve is
  // rational. t0 and t1 bound the part of the curve in use.
  import_nurbs(short(pts.size()), reinterpret_cast<double(*)[3]>(pts.data()), short(knots.size()),
               knots.data(), 0, 0, uint16_t(c.degree()), c.isRational() ? 1 : 0, weights.data(), t0,
               t1);
}

TEST_F(Splines, StoredCurveEvaluatesAsTheDrawingsCurve) {
  for (bool rational : {false, true}) {
    SCOPED_TRACE(rational);
    db_clear();
    const OdGeNurbCurve3d curve = sampleSpline(rational);
    importCurve(curve, 0.0, 1.0);
    const auto curves = stored(ENT_NURBS);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].flags & ENT_FLAG_BLANKED, 0);
    for (int i = 0; i <= 50; ++i) {
      const double t = i / 50.0;
      double p[3], want[3];
      // Both curves are evaluated at the same t, so the stored one must keep the drawing's
      // parameter and not just its shape.
      ASSERT_TRUE(eval_curve(&curves[0], 0, t, p, nullptr));
      toHost(curve.evalPoint(t), want);
      EXPECT_PT_NEAR(p, want, 1e-9 * 10);
    }
  }
}

TEST_F(Splines, TrimmedCurveIsCutToItsRangeAndShown) {
  const OdGeNurbCurve3d curve = sampleSpline(true);
  // 0.3 and 0.8 fall inside knot spans, not on the knots 0.25 and 0.6. A single stored curve below
  // means that the uncut one does not remain beside it.
  importCurve(curve, 0.3, 0.8);
  const auto curves = stored(ENT_NURBS);
  ASSERT_EQ(curves.size(), 1u);
  const nb_type& nb = curves[0].geom.nurbs;
  EXPECT_EQ(curves[0].flags & ENT_FLAG_BLANKED, 0);
  EXPECT_EQ(nb.t1, 0.3);
  EXPECT_EQ(nb.t2, 0.8);
  double want[3];
  toHost(curve.evalPoint(0.3), want);
  EXPECT_PT_NEAR(nb.firstPoint, want, 1e-9 * 10);
  toHost(curve.evalPoint(0.8), want);
  EXPECT_PT_NEAR(nb.lastPoint, want, 1e-9 * 10);

  // A blanked import stays blanked after the trim.
  db_clear();
  set_import_attributes(-1, -1, -1, 1, 1);
  importCurve(curve, 0.3, 0.8);
  ASSERT_EQ(stored(ENT_NURBS).size(), 1u);
  EXPECT_NE(stored(ENT_NURBS)[0].flags & ENT_FLAG_BLANKED, 0);
}

TEST_F(Splines, InsideABlockAndClipped) {
  const double base[3] = {0, 0, 0}, z[3] = {0, 0, 1}, at[3] = {10, 0, 0};
  ASSERT_EQ(push_insert_xform(base, z, at, 2, 2, 2, kPi / 2, 0), 1);
  const OdGeNurbCurve3d curve = sampleSpline(false);
  importCurve(curve, 0, 1);
  const auto curves = stored(ENT_NURBS);
  ASSERT_EQ(curves.size(), 1u);
  // At t = 1 the end (8, 0, 1) is doubled to (16, 0, 2), turned to (0, 16, 2) and moved to (10,
  // 16, 2).
  const OdGeMatrix3d m = OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0)) *
                         OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis) *
                         OdGeMatrix3d::scaling(2);
  for (double t : {0.0, 0.33, 0.71, 1.0}) {
    double p[3], want[3];
    eval_curve(&curves[0], 0, t, p, nullptr);
    OdGePoint3d q = curve.evalPoint(t);
    q.transformBy(m);
    toHost(q, want);
    EXPECT_PT_NEAR(p, want, 1e-9 * 30);
  }
  clear_insert_xform_stack();
  db_clear();
  // One control point outside the window drops the curve, though its ends are inside.
  const double window[4] = {-1, 8.5, -1, 3.5};
  set_clip_window(window);
  importCurve(curve, 0, 1);
  EXPECT_TRUE(stored().empty());
}

TEST_F(Splines, CurveAfterAnEllipseKeepsNothingOfIt) {
  const double c[3] = {0, 0, 0}, major[3] = {2, 0, 0}, n[3] = {0, 0, 1};
  import_ellipse(c, major, 0.5, n, 0, 360, nullptr, nullptr);
  importCurve(sampleSpline(false), 0, 1);
  const auto curves = stored(ENT_NURBS);
  ASSERT_EQ(curves.size(), 2u);
  const nb_type& nb = curves[1].geom.nurbs;
  EXPECT_EQ(nb.nbFlags & (NB_ELLIPSE_A | NB_ELLIPSE_B | NB_CLOSED), 0);
  EXPECT_NE(nb.nbFlags & NB_NON_RATIONAL, 0);
  // The ellipse lay in a plane with the normal (0, 0, 1), so a 1 here would be left over from it.
  EXPECT_EQ(nb.planeNormal[2], 0.0);
}

TEST_F(Splines, InconsistentDataStoresNothing) {
  double pts[3][3] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  // Three points of degree 2 need 3 + 2 + 1 = 6 knots, and 5 are given.
  const double knots[] = {0, 0, 0, 1, 1};  // one short
  import_nurbs(3, pts, 5, knots, 0, 0, 2, 0, nullptr, 0, 1);
  // With no points the knot pointer is null, so the counts have to be checked before the knots are
  // read.
  import_nurbs(0, pts, 0, nullptr, 0, 0, 2, 0, nullptr, 0, 1);
  EXPECT_TRUE(stored().empty());
}

}  // namespace
