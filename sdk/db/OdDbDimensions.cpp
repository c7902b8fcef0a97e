/*
 * Gives dimensions their class by DXF type, their type flags, their measured value and some of the
 * variables in effect. getMeasurement prefers the stored value; otherwise it calls the class's
 * measure(), which works from the definition points, and scales lengths by dimlfac(). That factor
 * comes through dimVarDouble, which asks getDimVarOverride before the style and the database. The
 * angular and arc-length classes share helpers that turn points into plane angles, and the arc
 * point decides which of the possible sectors is meant.
 */
#include "sdk/db/OdDbDimensions.h"

#include <cmath>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbDimStyleTable.h"

QV_RX_DEFINE_MEMBERS(OdDbDimension, OdDbEntity, "DIMENSION", kAbstract)
QV_RX_DEFINE_MEMBERS(OdDbRotatedDimension, OdDbDimension, "DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbAlignedDimension, OdDbDimension, "DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbRadialDimension, OdDbDimension, "DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbDiametricDimension, OdDbDimension, "DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbOrdinateDimension, OdDbDimension, "DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDb3PointAngularDimension, OdDbDimension, "DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDb2LineAngularDimension, OdDbDimension, "DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbArcDimension, OdDbDimension, "ARC_DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbRadialDimensionLarge, OdDbDimension, "LARGE_RADIAL_DIMENSION", kConcrete)

OdRxClass* oddbDimensionClassForType(int dxfType) {
  // The mask drops the flag bits: 161 (128 + 32 + 1) gives 1, aligned. An arc dimension also
  // carries type 5, so its class cannot be found from this number.
  switch (dxfType & 7) {
    case 1: return OdDbAlignedDimension::desc();
    case 2: return OdDb2LineAngularDimension::desc();
    case 3: return OdDbDiametricDimension::desc();
    case 4: return OdDbRadialDimension::desc();
    case 5: return OdDb3PointAngularDimension::desc();
    case 6: return OdDbOrdinateDimension::desc();
    default: return OdDbRotatedDimension::desc();
  }
}

OdInt16 OdDbDimension::dimensionTypeFlags() const {
  return static_cast<OdInt16>(m_typeBits | 32 | (m_userTextPosition ? 128 : 0));
}
// Only the text flag is taken in. The type bits are set by each class's constructor, so flags read
// from a file cannot change what the object is.
void OdDbDimension::setDimensionTypeFlags(OdInt16 flags) { m_userTextPosition = (flags & 128) != 0; }

// With the X datum and default text position this gives 6 + 32 + 64 = 102.
OdInt16 OdDbOrdinateDimension::dimensionTypeFlags() const {
  return static_cast<OdInt16>(OdDbDimension::dimensionTypeFlags() | (m_usingXAxis ? 64 : 0));
}
void OdDbOrdinateDimension::setDimensionTypeFlags(OdInt16 flags) {
  OdDbDimension::setDimensionTypeFlags(flags);
  m_usingXAxis = (flags & 64) != 0;
}

double OdDbDimension::getMeasurement() const {
  // The initial -1 means nothing is stored, and NaN also fails the comparison. A stored 0 counts
  // as valid. Stored lengths already include the factor, so they must not be scaled again.
  if (m_measurement >= 0.0 && std::isfinite(m_measurement)) return m_measurement;
  const double measured = measure();
  // Files store lengths with DIMLFAC applied; one worked out here is given the same way.
  if (measured < 0.0 || isAngular()) return measured;
  // A measured 5 with a factor of 25.4 gives 127. The negative "cannot tell" result has already
  // left above, so scaling never disguises it.
  const double factor = dimlfac();
  return factor > 0.0 && std::isfinite(factor) ? measured * factor : measured;
}

bool OdDbDimension::getDimVarOverride(int styleGroupCode, OdDbFieldValue& value) const {
  // ACAD extended data: 1000 "DSTYLE", 1002 "{", pairs of 1070 code and value, 1002 "}".
  OdResBufPtr rb = xData("ACAD");
  bool inStyle = false;
  for (; !rb.isNull(); rb = rb->next()) {
    if (rb->restype() == 1000 && rb->getString().iCompare("DSTYLE") == 0) {
      inStyle = true;
      continue;
    }
    if (!inStyle) continue;
    // The closing brace ends the search, so data after the style section is not mistaken for an
    // override.
    if (rb->restype() == 1002 && rb->getString() == "}") return false;
    if (rb->restype() == 1070 && rb->getInt16() == styleGroupCode) {
      // The value is the node right after its code. The output argument is written only when the
      // result is true.
      OdResBufPtr v = rb->next();
      if (v.isNull()) return false;
      value = v->value();
      return true;
    }
  }
  return false;
}

// The code and both getters must name the same variable; nothing here checks that they match.
// Unlike effectiveDimStyle, a missing style leads to the database's own variables, not to its
// standard style. Without a database, a freshly constructed record supplies the value.
double OdDbDimension::dimVarDouble(int code, double (OdDbDimStyleTableRecord::*styleGet)() const,
                                   double (OdDbDatabase::*dbGet)() const) const {
  OdDbFieldValue v;
  if (getDimVarOverride(code, v)) return odFieldAsDouble(v);
  OdSmartPtr<OdDbDimStyleTableRecord> style = OdDbDimStyleTableRecord::cast(m_style.openObject().get());
  if (!style.isNull()) return (style.get()->*styleGet)();
  if (database()) return (database()->*dbGet)();
  OdDbDimStyleTableRecord defaults;
  return (defaults.*styleGet)();
}

double OdDbDimension::dimlfac() const {
  return dimVarDouble(144, &OdDbDimStyleTableRecord::dimlfac, &OdDbDatabase::dimlfac);
}
double OdDbDimension::dimasz() const {
  return dimVarDouble(41, &OdDbDimStyleTableRecord::dimasz, &OdDbDatabase::dimasz);
}
double OdDbDimension::dimtxt() const {
  return dimVarDouble(140, &OdDbDimStyleTableRecord::dimtxt, &OdDbDatabase::dimtxt);
}
double OdDbDimension::dimscale() const {
  return dimVarDouble(40, &OdDbDimStyleTableRecord::dimscale, &OdDbDatabase::dimscale);
}

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// A point in the dimension's plane coordinates (x, y).
OdGePoint3d inPlane(const OdGePoint3d& p, const OdGeVector3d& normal) {
  OdGePoint3d q = p;
  q.transformBy(OdGeMatrix3d::worldToPlane(normal));
  return q;
}

double planeAngle(const OdGePoint3d& from, const OdGePoint3d& to) {
  return std::atan2(to.y - from.y, to.x - from.x);
}

double turn(double a) {
  // fmod keeps the sign of its argument, so negative angles are lifted by a full turn: -90 degrees
  // becomes 270.
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// The angle at vertex from ray a to ray b (plane angles) on the side that holds the arc
// point; the smaller one when the arc point is at the vertex.
double sweepHolding(double a, double b, double arc, bool arcKnown) {
  // With rays at 0 and 90 degrees, an arc point at 45 gives 90, while one at 180 lies outside that
  // sweep and gives 270.
  const double ab = turn(b - a);
  if (!arcKnown) return std::min(ab, kTwoPi - ab);
  return turn(arc - a) <= ab ? ab : kTwoPi - ab;
}

// Where two lines of the plane meet; false for parallel lines.
bool meet(const OdGePoint3d& a0, const OdGePoint3d& a1, const OdGePoint3d& b0,
          const OdGePoint3d& b1, OdGePoint3d& at) {
  const double dax = a1.x - a0.x, day = a1.y - a0.y, dbx = b1.x - b0.x, dby = b1.y - b0.y;
  const double den = dax * dby - day * dbx;
  // The limit grows with both line lengths, so the test depends on the angle between the lines and
  // not on drawing scale. A line of zero length also fails here.
  if (std::fabs(den) <= 1e-12 * std::hypot(dax, day) * std::hypot(dbx, dby) || den == 0.0)
    return false;
  // t is the position along the first line, 0 at a0 and 1 at a1, and may fall outside that range
  // because the lines are extended. For (0,0)-(2,0) and (5,1)-(5,3), den is 4 and t is 2.5, so
  // they meet at (5,0).
  const double t = ((b0.x - a0.x) * dby - (b0.y - a0.y) * dbx) / den;
  at = OdGePoint3d(a0.x + t * dax, a0.y + t * day, a0.z);
  return true;
}

// The end of a line farther from a point.
const OdGePoint3d& farther(const OdGePoint3d& from, const OdGePoint3d& p, const OdGePoint3d& q) {
  // Returns a reference to one of the arguments, so these must outlive its use. The farther end
  // gives a usable ray direction even when the other end lies on the vertex.
  return from.distanceTo(p) >= from.distanceTo(q) ? p : q;
}
}  // namespace

// Arc length dimensions are left out on purpose of units: their result is a length, so
// getMeasurement applies the factor to it.
bool OdDbDimension::isAngular() const {
  return isKindOf(OdDb2LineAngularDimension::desc()) || isKindOf(OdDb3PointAngularDimension::desc());
}

double OdDbRotatedDimension::measure() const {
  OdGeVector3d dir(std::cos(m_rotation), std::sin(m_rotation), 0.0);
  dir.transformBy(OdGeMatrix3d::planeToWorld(normal()));
  // The direction lies in the dimension's plane, so any offset along the normal drops out. With
  // the default normal, points (0,0) and (3,4) measure 3 at rotation 0 and 4 at 90 degrees,
  // whichever point comes first.
  return std::fabs((m_xLine2 - m_xLine1).dotProduct(dir));
}
// Lengths are measured in the dimension's plane: points off it count by their projection.
double OdDbAlignedDimension::measure() const {
  const OdGePoint3d a = inPlane(m_xLine1, normal()), b = inPlane(m_xLine2, normal());
  return std::hypot(b.x - a.x, b.y - a.y);
}
double OdDbRadialDimension::measure() const { return center().distanceTo(m_chord); }
double OdDbDiametricDimension::measure() const { return farChordPoint().distanceTo(m_chord); }
double OdDbOrdinateDimension::measure() const {
  OdGeVector3d d = m_defining - origin();
  return std::fabs(m_usingXAxis ? d.x : d.y);
}
double OdDb3PointAngularDimension::measure() const {
  const OdGeVector3d n = normal();
  const OdGePoint3d c = inPlane(m_center, n), p1 = inPlane(m_xLine1, n), p2 = inPlane(m_xLine2, n);
  const OdGePoint3d arc = inPlane(arcPoint(), n);
  // A point on the centre gives no ray, so the angle is reported as 0 and not as the -1 of a class
  // that cannot tell.
  if (c.distanceTo(p1) <= 0.0 || c.distanceTo(p2) <= 0.0) return 0.0;
  const bool arcKnown = std::hypot(arc.x - c.x, arc.y - c.y) > 0.0;
  return sweepHolding(planeAngle(c, p1), planeAngle(c, p2), planeAngle(c, arc), arcKnown);
}

double OdDbArcDimension::measure() const {
  const OdGeVector3d n = normal();
  const OdGePoint3d c = inPlane(m_center, n), p1 = inPlane(m_xLine1, n), p2 = inPlane(m_xLine2, n);
  const OdGePoint3d arc = inPlane(arcPoint(), n);
  // Only the first point sets the radius; the second contributes just its angle.
  const double radius = std::hypot(p1.x - c.x, p1.y - c.y);
  if (radius <= 0.0 || c.distanceTo(p2) <= 0.0) return 0.0;
  // Without an arc point off the centre the stored parameters tell the side.
  const bool arcKnown = std::hypot(arc.x - c.x, arc.y - c.y) > 0.0;
  // turn lets the parameters run past zero: from 270 to 90 degrees the sweep is 180. Equal
  // parameters give 0, not a full circle.
  const double sweep =
      arcKnown ? sweepHolding(planeAngle(c, p1), planeAngle(c, p2), planeAngle(c, arc), true)
               : turn(m_endParam - m_startParam);
  return radius * sweep;
}

// Two lines make four angles at the point where they meet; the arc point picks one.
double OdDb2LineAngularDimension::measure() const {
  const OdGeVector3d n = normal();
  const OdGePoint3d a0 = inPlane(m_xLine1Start, n), a1 = inPlane(m_xLine1End, n);
  const OdGePoint3d b0 = inPlane(m_xLine2Start, n), b1 = inPlane(xLine2End(), n);
  // The arc point is kept in the dimension's own coordinates.
  const OdGePoint3d arc(m_arcPoint.x, m_arcPoint.y, a0.z);
  OdGePoint3d v;
  if (!meet(a0, a1, b0, b1, v)) return 0.0;
  const double a = planeAngle(v, farther(v, a0, a1)), b = planeAngle(v, farther(v, b0, b1));
  const double arcAngle = planeAngle(v, arc);
  // The sector the arc point is in is bounded by one ray of each line.
  double best = 0.0;
  // Each line offers two opposite rays, and each pair is tried in both directions; sweeps over 180
  // degrees are not sectors between the lines. With rays at 0 and 60 degrees and the arc point at
  // 90, only the sector from 60 to 180 holds it, so the result is 120.
  for (double ra : {a, a + kPi})
    for (double rb : {b, b + kPi}) {
      const double ab = turn(rb - ra), ba = turn(ra - rb);
      if (ab <= kPi && turn(arcAngle - ra) <= ab) best = ab;
      if (ba <= kPi && turn(arcAngle - rb) <= ba) best = ba;
    }
  return best;
}
