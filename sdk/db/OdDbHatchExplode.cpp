// Exploding a pattern hatch: every line family of its pattern laid across the area its
// loops and style fill, clipped exactly to the loops, with the family's dashes.

#include <cmath>

#include "sdk/db/HatchRegion.h"
#include "sdk/db/OdDbBasicCurves.h"
#include "sdk/db/OdDbHatch.h"
#include "sdk/db/OdDbPlanarEntities.h"

namespace {

// A pattern whose lines could not be counted on the hatch's size, or that would give
// more than this, is refused instead of filling memory.
constexpr double kMaxPatternLines = 100000;
constexpr double kMaxPatternPieces = 400000;

struct Family {
  double ux, uy, nx, ny;  // direction and unit normal of the lines
  double spacing;         // between neighbouring lines, along the normal
  double baseAlong, baseAcross;
  double offsetAlong;     // how far each next line's dashes are shifted
  const OdGeDoubleArray* dashes;
  double period;          // dash pattern length; 0 for a continuous line
  long first, last;       // line numbers that meet the area
};

class PatternLayer {
 public:
  PatternLayer(const OdDbHatch& hatch, OdRxObjectPtrArray& out)
      : m_hatch(hatch), m_out(out), m_toWorld(OdGeMatrix3d::planeToWorld(hatch.normal())) {}

  void segment(const Family& f, double across, double s0, double s1) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setPropertiesFrom(&m_hatch);
    line->setStartPoint(world(f, across, s0));
    line->setEndPoint(world(f, across, s1));
    m_out.append(OdRxObjectPtr(line.get()));
  }
  void dot(const Family& f, double across, double s) {
    OdDbPointPtr point = OdDbPoint::createObject();
    point->setPropertiesFrom(&m_hatch);
    point->setPosition(world(f, across, s));
    m_out.append(OdRxObjectPtr(point.get()));
  }

 private:
  OdGePoint3d world(const Family& f, double across, double along) const {
    OdGePoint3d p(f.nx * across + f.ux * along, f.ny * across + f.uy * along, m_hatch.elevation());
    return p.transformBy(m_toWorld);
  }
  const OdDbHatch& m_hatch;
  OdRxObjectPtrArray& m_out;
  OdGeMatrix3d m_toWorld;
};

// Dashes are anchored at the line's own base point; positive lengths draw, negative
// ones leave a gap, 0 is a dot.
void layDashes(PatternLayer& layer, const Family& f, double across, double anchor, double s0, double s1) {
  if (f.period <= 0) {
    layer.segment(f, across, s0, s1);
    return;
  }
  double pos = anchor + std::floor((s0 - anchor) / f.period) * f.period;
  while (pos < s1) {
    for (unsigned i = 0; i < f.dashes->size() && pos < s1; ++i) {
      const double d = (*f.dashes)[i];
      const double len = std::fabs(d);
      if (d > 0) {
        const double a = std::max(pos, s0), b = std::min(pos + len, s1);
        if (b > a) layer.segment(f, across, a, b);
      } else if (d == 0 && pos >= s0 && pos <= s1) {
        layer.dot(f, across, pos);
      }
      pos += len;
    }
  }
}

}  // namespace

OdResult OdDbHatch::explode(OdRxObjectPtrArray& entitySet) const {
  if (isSolidFill()) return eNotApplicable;
  const HatchRegion region(*this);
  OdGePoint2d low, high;
  if (!region.extents(low, high)) return eInvalidExtents;
  const double corners[4][2] = {{low.x, low.y}, {low.x, high.y}, {high.x, low.y}, {high.x, high.y}};
  const double size = std::hypot(high.x - low.x, high.y - low.y);
  if (!std::isfinite(size)) return eInvalidExtents;

  std::vector<Family> families;
  double lines = 0;
  for (const OdDbHatchPatternLine& def : m_patternLines) {
    Family f{};
    f.ux = std::cos(def.angle);
    f.uy = std::sin(def.angle);
    f.nx = -f.uy;
    f.ny = f.ux;
    f.spacing = def.offset.x * f.nx + def.offset.y * f.ny;
    f.offsetAlong = def.offset.x * f.ux + def.offset.y * f.uy;
    f.baseAlong = def.basePoint.x * f.ux + def.basePoint.y * f.uy;
    f.baseAcross = def.basePoint.x * f.nx + def.basePoint.y * f.ny;
    f.dashes = &def.dashes;
    for (unsigned i = 0; i < def.dashes.size(); ++i) f.period += std::fabs(def.dashes[i]);
    if (f.spacing < 0) {  // number the lines along the normal
      f.spacing = -f.spacing;
      f.offsetAlong = -f.offsetAlong;
    }
    // Lines on top of each other (no spacing) or too dense for the hatch's size.
    if (!(f.spacing > 0) || !std::isfinite(f.spacing + f.offsetAlong + f.baseAlong + f.baseAcross + f.period))
      return eInvalidInput;
    double lowAcross = INFINITY, highAcross = -INFINITY;
    for (const auto& c : corners) {
      const double a = c[0] * f.nx + c[1] * f.ny;
      lowAcross = std::min(lowAcross, a);
      highAcross = std::max(highAcross, a);
    }
    const double firstLine = std::ceil((lowAcross - f.baseAcross) / f.spacing);
    const double lastLine = std::floor((highAcross - f.baseAcross) / f.spacing);
    lines += std::max(0.0, lastLine - firstLine + 1);
    if (!(lines <= kMaxPatternLines)) return eInvalidInput;
    f.first = static_cast<long>(firstLine);
    f.last = static_cast<long>(lastLine);
    // A dash pattern much shorter than the hatch would give a flood of dashes.
    if (f.period > 0 && (lastLine - firstLine + 1) * (size / f.period + 1) * def.dashes.size() > kMaxPatternPieces)
      return eInvalidInput;
    families.push_back(f);
  }

  OdRxObjectPtrArray pieces;
  PatternLayer layer(*this, pieces);
  for (const Family& f : families)
    for (long k = f.first; k <= f.last; ++k) {
      const double across = f.baseAcross + k * f.spacing;
      const double anchor = f.baseAlong + k * f.offsetAlong;
      const std::vector<double> s = region.insideStretches(f.nx, f.ny, across, f.ux, f.uy);
      for (std::size_t i = 0; i + 1 < s.size(); i += 2)
        if (s[i + 1] > s[i]) layDashes(layer, f, across, anchor, s[i], s[i + 1]);
      if (pieces.size() > kMaxPatternPieces) return eInvalidInput;
    }
  for (unsigned i = 0; i < pieces.size(); ++i) entitySet.append(pieces[i]);
  return eOk;
}
