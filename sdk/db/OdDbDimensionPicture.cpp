// The picture of a dimension that has no block, built from its points and the style in
// effect (the style record with the dimension's own overrides): extension lines, the
// dimension line or arc, closed filled arrowheads as 2-D solids, and the text as MText at
// the text position. Lengths of the style are multiplied by DIMSCALE.
#include <cmath>
#include <cstdio>

#include "sdk/db/OdDbBasicCurves.h"
#include "sdk/db/OdDbDimStyleTable.h"
#include "sdk/db/OdDbDimensions.h"
#include "sdk/db/OdDbFieldValue.h"
#include "sdk/db/OdDbPlanarEntities.h"
#include "sdk/db/OdDbTextEntities.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

class Picture {
 public:
  Picture(const OdDbDimension* dimension, OdRxObjectPtrArray& out)
      : m_dim(dimension), m_out(out), m_style(dimension->effectiveDimStyle()) {
    m_normal = dimension->normal();
    if (m_normal.isZeroLength()) m_normal = OdGeVector3d::kZAxis;
    m_normal.normalize();
    const double scale = m_style->dimscale() > 0.0 ? m_style->dimscale() : 1.0;
    m_arrow = std::max(m_style->dimasz(), 0.0) * scale;
    m_exo = std::max(m_style->dimexo(), 0.0) * scale;
    m_exe = std::max(m_style->dimexe(), 0.0) * scale;
    m_height = (m_style->dimtxt() > 0.0 ? m_style->dimtxt() : 0.18) * scale;
    m_gap = std::max(m_style->dimgap(), 0.0) * scale;
  }

  const OdDbDimStyleTableRecord& style() const { return *m_style; }
  const OdGeVector3d& normal() const { return m_normal; }
  double arrow() const { return m_arrow; }

  // A direction in the dimension's plane from a plane angle.
  OdGeVector3d inPlane(double angle) const {
    OdGeVector3d v(std::cos(angle), std::sin(angle), 0.0);
    return v.transformBy(OdGeMatrix3d::planeToWorld(m_normal));
  }
  double planeAngle(const OdGeVector3d& v) const {
    OdGeVector3d p = v;
    p.transformBy(OdGeMatrix3d::worldToPlane(m_normal));
    return std::atan2(p.y, p.x);
  }
  // A point moved along the normal into the dimension's plane (at its elevation).
  OdGePoint3d onPlane(const OdGePoint3d& p) const {
    const double off = p.asVector().dotProduct(m_normal) - m_dim->elevation();
    return p - m_normal * off;
  }
  // A vector with its component along the normal taken out.
  OdGeVector3d flat(const OdGeVector3d& v) const { return v - m_normal * v.dotProduct(m_normal); }

  void line(const OdGePoint3d& from, const OdGePoint3d& to, bool dimensionLine) {
    const OdGePoint3d a = onPlane(from), b = onPlane(to);
    if (a.distanceTo(b) <= 1e-12) return;
    OdDbLinePtr l = OdDbLine::createObject();
    dress(l.get(), dimensionLine ? m_style->dimclrd() : m_style->dimclre());
    l->setStartPoint(a);
    l->setEndPoint(b);
    l->setNormal(m_normal);
    m_out.push_back(OdRxObjectPtr(l.get()));
  }

  // Extension line from a measured point to the dimension line, gap DIMEXO at the
  // point and running DIMEXE beyond.
  void extension(const OdGePoint3d& from, const OdGePoint3d& to) {
    OdGeVector3d dir = to - from;
    const double length = dir.length();
    if (length <= m_exo) return;
    dir /= length;
    line(from + dir * m_exo, to + dir * m_exe, false);
  }

  // Closed filled arrowhead with its tip at tip, pointing along dir (unit).
  void arrowhead(const OdGePoint3d& at, const OdGeVector3d& dir) {
    if (m_arrow <= 0.0) return;
    const OdGePoint3d tip = onPlane(at);
    const OdGeVector3d side = m_normal.crossProduct(dir) * (m_arrow / 6.0);
    const OdGePoint3d base = tip - dir * m_arrow;
    OdDbSolidPtr s = OdDbSolid::createObject();
    dress(s.get(), m_style->dimclrd());
    s->setPointAt(0, base + side);
    s->setPointAt(1, base - side);
    s->setPointAt(2, tip);
    s->setPointAt(3, tip);
    m_out.push_back(OdRxObjectPtr(s.get()));
  }

  // Where along a line (from `from`, along dir) the dimension text interrupts it: the
  // text centred on the line (DIMTAD 0) with DIMGAP on each side, its width taken as
  // three quarters of the height a character.
  bool textGapOnLine(const OdDbDimension* d, const OdGePoint3d& from, const OdGeVector3d& dir,
                     double& gapFrom, double& gapTo) const {
    if (m_style->dimtad() != 0) return false;
    const OdGePoint3d at = onPlane(d->textPosition());
    const OdGeVector3d rel = flat(at - onPlane(from));
    const double along = rel.dotProduct(dir);
    if ((rel - dir * along).length() > m_height / 2) return false;
    const OdString shown = d->dimensionText();
    const int chars = shown.isEmpty() || shown.find(OdString("<>")) >= 0 ? 6 + shown.getLength() : shown.getLength();
    const double half = 0.375 * m_height * chars + m_gap;
    gapFrom = along - half;
    gapTo = along + half;
    return true;
  }

  void arc(const OdGePoint3d& centre, double radius, double start, double sweep) {
    if (radius <= 0.0 || sweep <= 0.0) return;
    OdDbArcPtr a = OdDbArc::createObject();
    dress(a.get(), m_style->dimclrd());
    a->setCenter(onPlane(centre));
    a->setRadius(radius);
    a->setNormal(m_normal);
    a->setStartAngle(start);
    a->setEndAngle(start + sweep);
    m_out.push_back(OdRxObjectPtr(a.get()));
  }

  // The text at the dimension's text position, or at fallback when the dimension keeps
  // the default position and has none of its own; prefix goes before the measured value.
  void text(double value, bool angular, const OdGePoint3d& fallback, double angle,
            const OdString& prefix = OdString()) {
    OdString shown = m_dim->dimensionText();
    const OdString measured = prefix + format(value, angular);
    if (shown.isEmpty()) shown = measured;
    else if (shown == " ") return;
    else shown.replace("<>", measured);
    OdGePoint3d at = m_dim->textPosition();
    if (m_dim->isUsingDefaultTextPosition() && at.distanceTo(OdGePoint3d::kOrigin) == 0.0) at = fallback;
    OdDbMTextPtr t = OdDbMText::createObject();
    dress(t.get(), m_style->dimclrt());
    t->setLocation(onPlane(at));
    t->setTextHeight(m_height);
    t->setAttachment(5);  // middle centre
    t->setNormal(m_normal);
    if (!m_style->dimtih()) t->setRotation(readable(angle));
    if (!m_style->dimtxsty().isNull()) t->setTextStyle(m_style->dimtxsty());
    t->setContents(shown);
    m_out.push_back(OdRxObjectPtr(t.get()));
  }

 private:
  void dress(OdDbEntity* e, const OdCmColor& color) const {
    e->setPropertiesFrom(m_dim);
    if (!color.isByBlock()) e->setColor(color);
  }

  static double readable(double angle) {
    angle = std::fmod(angle, kTwoPi);
    if (angle < 0) angle += kTwoPi;
    if (angle > kPi / 2 + 1e-9 && angle <= 3 * kPi / 2 + 1e-9) angle -= kPi;
    return angle;
  }

  OdString format(double value, bool angular) const {
    const int digits = std::max(0, std::min<int>(8, angular ? m_style->dimadec() : m_style->dimdec()));
    char buf[64];
    if (angular)
      std::snprintf(buf, sizeof buf, "%.*f%%%%d", digits, value * 180.0 / kPi);
    else if (m_style->dimlunit() == 1)  // scientific
      std::snprintf(buf, sizeof buf, "%.*E", digits, value);
    else
      std::snprintf(buf, sizeof buf, "%.*f", digits, value);
    OdString s(buf);
    const OdInt16 sep = m_style->dimdsep();
    if (!angular && sep > 0 && sep < 128 && sep != '.') {
      const char separator[2] = {static_cast<char>(sep), '\0'};
      s.replace(OdString("."), OdString(separator));
    }
    const OdString post = m_style->dimpost();
    if (!angular && !post.isEmpty()) {
      OdString p = post;
      if (p.find(OdString("<>")) >= 0)
        p.replace(OdString("<>"), s);
      else
        p = s + p;
      s = p;
    }
    return s;
  }

  const OdDbDimension* m_dim;
  OdRxObjectPtrArray& m_out;
  OdSmartPtr<OdDbDimStyleTableRecord> m_style;
  OdGeVector3d m_normal;
  double m_arrow = 0, m_exo = 0, m_exe = 0, m_height = 0, m_gap = 0;
};

// Extension lines, dimension line and arrowheads between the feet of two points on the
// line through onLine along dir.
void linear(Picture& p, const OdDbDimension* d, const OdGePoint3d& x1, const OdGePoint3d& x2,
            const OdGePoint3d& onLine, OdGeVector3d dir) {
  dir = p.flat(dir);
  if (dir.isZeroLength()) return;
  dir.normalize();
  const OdGePoint3d f1 = onLine + dir * (x1 - onLine).dotProduct(dir);
  const OdGePoint3d f2 = onLine + dir * (x2 - onLine).dotProduct(dir);
  p.extension(x1, f1);
  p.extension(x2, f2);
  const double span = f1.distanceTo(f2);
  const OdGeVector3d along = span > 0 ? (f2 - f1) / span : dir;
  if (span >= 2 * p.arrow()) {
    // Closed filled arrows: the line runs between their bases, broken around a text that
    // sits on it.
    const OdGePoint3d a = f1 + along * p.arrow(), b = f2 - along * p.arrow();
    double gapFrom = 0, gapTo = 0;
    if (p.textGapOnLine(d, a, along, gapFrom, gapTo) && gapFrom > 0 && gapTo < a.distanceTo(b)) {
      p.line(a, a + along * gapFrom, true);
      p.line(a + along * gapTo, b, true);
    } else {
      p.line(a, b, true);
    }
    p.arrowhead(f1, -along);
    p.arrowhead(f2, along);
  } else {  // arrows outside, pointing in
    p.line(f1 - along * 2 * p.arrow(), f2 + along * 2 * p.arrow(), true);
    p.arrowhead(f1, along);
    p.arrowhead(f2, -along);
  }
  const OdGePoint3d middle = f1 + (f2 - f1) * 0.5;
  p.text(d->getMeasurement(), false, middle, p.planeAngle(dir));
}

// Extension lines, each along its own point's ray to the arc (the sector may start at
// either point), for points inside the arc when inwardOnly, else for any point off it.
// With betweenArrows the arc runs between the arrowheads' bases, as a closed filled
// arrowhead's own block draws it.
void angularPieces(Picture& p, const OdGePoint3d& vertex, const OdGePoint3d& e1,
                   const OdGePoint3d& e2, double start, double sweep, double radius,
                   bool inwardOnly, bool betweenArrows) {
  const OdGePoint3d a = vertex + p.inPlane(start) * radius;
  const OdGePoint3d b = vertex + p.inPlane(start + sweep) * radius;
  for (const OdGePoint3d& e : {e1, e2}) {
    const OdGeVector3d ray = p.flat(e - vertex);
    if (ray.isZeroLength() || (inwardOnly && e.distanceTo(vertex) >= radius)) continue;
    p.extension(e, vertex + ray.normal() * radius);
  }
  const double turn = radius > 0 ? p.arrow() / radius : 0.0;
  if (betweenArrows && sweep > 2 * turn)
    p.arc(vertex, radius, start + turn, sweep - 2 * turn);
  else
    p.arc(vertex, radius, start, sweep);
  p.arrowhead(a, -p.inPlane(start + kPi / 2 + turn / 2));
  p.arrowhead(b, p.inPlane(start + sweep + kPi / 2 - turn / 2));
}

// Arc about the vertex from ray angle `start` over sweep, with extension lines from the
// points on the rays and arrowheads at both ends.
void angular(Picture& p, const OdDbDimension* d, const OdGePoint3d& vertex, const OdGePoint3d& e1,
             const OdGePoint3d& e2, double start, double sweep, double radius) {
  angularPieces(p, vertex, e1, e2, start, sweep, radius, true, false);
  const OdGePoint3d middle = vertex + p.inPlane(start + sweep / 2) * radius;
  p.text(d->getMeasurement(), true, middle, start + sweep / 2 - kPi / 2);
}

double turnOf(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// The ray angles of the measured sector: from a to b counter-clockwise, the sweep of the
// measurement.
void sectorOf(Picture& p, const OdGePoint3d& vertex, const OdGePoint3d& e1, const OdGePoint3d& e2,
              const OdGePoint3d& arcPoint, double measured, double& start, double& sweep) {
  const double a = p.planeAngle(e1 - vertex), b = p.planeAngle(e2 - vertex);
  const double arc = p.planeAngle(arcPoint - vertex);
  const double ab = turnOf(b - a);
  const bool arcInAb = turnOf(arc - a) <= ab;
  start = arcInAb ? a : b;
  sweep = arcInAb ? ab : kTwoPi - ab;
  if (measured > 0 && std::fabs(sweep - measured) > 1e-6 && std::fabs(kTwoPi - sweep - measured) < 1e-6) {
    start = arcInAb ? b : a;
    sweep = kTwoPi - sweep;
  }
}

// Arc length: radial extension lines from the measured arc to the dimension arc (about
// the same centre, through the arc point), the arc with its arrowheads, an optional leader
// from the text to the measured arc, and the length as the text.
void arcLength(Picture& p, const OdDbArcDimension* d) {
  const OdGePoint3d c = p.onPlane(d->centerPoint());
  const OdGePoint3d x1 = p.onPlane(d->xLine1Point()), x2 = p.onPlane(d->xLine2Point());
  const OdGePoint3d arcPoint = p.onPlane(d->arcPoint());
  if (x1.distanceTo(c) <= 0.0 || x2.distanceTo(c) <= 0.0) return;
  double start = 0, sweep = 0;
  if (arcPoint.distanceTo(c) > 0.0) {
    sectorOf(p, c, x1, x2, arcPoint, 0.0, start, sweep);
  } else {  // no side from the arc point: the stored parameters give it
    start = p.planeAngle(x1 - c);
    sweep = turnOf(d->arcEndParam() - d->arcStartParam());
  }
  const double radius = arcPoint.distanceTo(c) > 0.0 ? arcPoint.distanceTo(c) : x1.distanceTo(c);
  angularPieces(p, c, x1, x2, start, sweep, radius, false, true);
  if (d->hasLeader()) p.line(d->leader1Point(), d->leader2Point(), true);
  // DIMARCSYM (override code 90): 0 the symbol before the text, 1 above it, 2 none. Only
  // the symbol before is part of the text line itself.
  OdDbFieldValue symbol;
  const bool before = !d->getDimVarOverride(90, symbol) || odFieldAsDouble(symbol) == 0.0;
  const OdChar arcSign[2] = {0x2322, 0};
  const OdGePoint3d middle = c + p.inPlane(start + sweep / 2) * radius;
  p.text(d->getMeasurement(), false, middle, start + sweep / 2 - kPi / 2,
         before ? OdString(arcSign) : OdString());
}

}  // namespace

OdResult dimensionPictureWithoutBlock(const OdDbDimension* dimension, OdRxObjectPtrArray& entitySet) {
  Picture p(dimension, entitySet);
  const unsigned before = entitySet.size();
  if (const auto* r = OdDbRotatedDimension::cast(dimension).get()) {
    linear(p, dimension, r->xLine1Point(), r->xLine2Point(), r->dimLinePoint(), p.inPlane(r->rotation()));
  } else if (const auto* a = OdDbAlignedDimension::cast(dimension).get()) {
    linear(p, dimension, a->xLine1Point(), a->xLine2Point(), a->dimLinePoint(),
           a->xLine2Point() - a->xLine1Point());
  } else if (const auto* rad = OdDbRadialDimension::cast(dimension).get()) {
    OdGeVector3d dir = p.flat(rad->chordPoint() - rad->center());
    if (dir.isZeroLength()) return eInvalidInput;
    dir.normalize();
    const OdGePoint3d at = dimension->textPosition();
    p.line(rad->center(), rad->chordPoint(), true);
    if ((at - rad->center()).length() > (rad->chordPoint() - rad->center()).length())
      p.line(rad->chordPoint(), at, true);
    p.arrowhead(rad->chordPoint(), dir);
    p.text(dimension->getMeasurement(), false, rad->chordPoint(), p.planeAngle(dir));
  } else if (const auto* dia = OdDbDiametricDimension::cast(dimension).get()) {
    OdGeVector3d dir = p.flat(dia->chordPoint() - dia->farChordPoint());
    if (dir.isZeroLength()) return eInvalidInput;
    dir.normalize();
    p.line(dia->farChordPoint(), dia->chordPoint(), true);
    p.arrowhead(dia->chordPoint(), dir);
    p.arrowhead(dia->farChordPoint(), -dir);
    p.text(dimension->getMeasurement(), false, dia->farChordPoint() + (dia->chordPoint() - dia->farChordPoint()) * 0.5,
           p.planeAngle(dir));
  } else if (const auto* o = OdDbOrdinateDimension::cast(dimension).get()) {
    p.extension(o->definingPoint(), o->leaderEndPoint());
    p.text(dimension->getMeasurement(), false, o->leaderEndPoint(), 0.0);
  } else if (const auto* a3 = OdDb3PointAngularDimension::cast(dimension).get()) {
    double start = 0, sweep = 0;
    sectorOf(p, a3->centerPoint(), a3->xLine1Point(), a3->xLine2Point(), a3->arcPoint(),
             dimension->getMeasurement(), start, sweep);
    angular(p, dimension, a3->centerPoint(), a3->xLine1Point(), a3->xLine2Point(), start, sweep,
            a3->arcPoint().distanceTo(a3->centerPoint()));
  } else if (const auto* a2 = OdDb2LineAngularDimension::cast(dimension).get()) {
    // The rays from where the lines meet, through the ends that bound the measured sector.
    const OdGePoint3d s1 = a2->xLine1Start(), t1 = a2->xLine1End(), s2 = a2->xLine2Start(), t2 = a2->xLine2End();
    const OdGeVector3d d1 = p.flat(t1 - s1), d2 = p.flat(t2 - s2);
    const OdGeVector3d n = p.normal();
    const double den = d1.crossProduct(d2).dotProduct(n);
    if (std::fabs(den) <= 1e-12 * d1.length() * d2.length()) return eInvalidInput;
    const double t = (s2 - s1).crossProduct(d2).dotProduct(n) / den;
    const OdGePoint3d vertex = s1 + d1 * t;
    const OdGePoint3d arcPoint(a2->arcPoint().x, a2->arcPoint().y, vertex.z);
    const double radius = p.flat(arcPoint - vertex).length();
    // The sector holding the arc point, bounded by one ray of each line.
    const double arc = p.planeAngle(arcPoint - vertex);
    const double a = p.planeAngle(d1), b = p.planeAngle(d2);
    double start = a, sweep = 0;
    for (double ra : {a, a + kPi})
      for (double rb : {b, b + kPi}) {
        const double ab = turnOf(rb - ra), ba = turnOf(ra - rb);
        if (ab <= kPi && turnOf(arc - ra) <= ab) start = ra, sweep = ab;
        if (ba <= kPi && turnOf(arc - rb) <= ba) start = rb, sweep = ba;
      }
    const OdGePoint3d e1 = vertex + p.inPlane(start) * std::max(s1.distanceTo(vertex), t1.distanceTo(vertex));
    const OdGePoint3d e2 =
        vertex + p.inPlane(start + sweep) * std::max(s2.distanceTo(vertex), t2.distanceTo(vertex));
    angular(p, dimension, vertex, e1, e2, start, sweep, radius);
  } else if (const auto* arc = OdDbArcDimension::cast(dimension).get()) {
    arcLength(p, arc);
  } else {
    return eNotApplicable;
  }
  return entitySet.size() > before ? eOk : eInvalidInput;
}
