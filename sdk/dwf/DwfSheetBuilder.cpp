/*
 * Places a sheet's graphics in a drawing and turns them into database entities. placeSheet works
 * out the matrix from logical to drawing coordinates and the millimetres per logical unit, the two
 * things buildSheetEntities needs to run a Builder. The Builder converts the primitives in stream
 * order, and each entity it makes ends in add, which sets layer, colour, linetype and line weight
 * before appending it to the block. Layers and named linetypes are found or created on first use
 * and then remembered by number for the rest of the sheet.
 */
#include "sdk/dwf/DwfSheetBuilder.h"

#include <cmath>
#include <map>

#include "sdk/db/OdDbAll.h"
#include "sdk/dwf/W2dLinePatterns.h"

namespace dwf {
namespace {

constexpr double kPi = 3.14159265358979323846;
// A stream's font height is the whole character cell; a drawing text height is about
// the height of the capitals, some 0.7 of the cell for the usual sans-serif fonts.
constexpr double kCapitalsOfCell = 0.7;

// A determinant near zero would flatten the sheet to a line or a point and could not be inverted,
// so such a matrix counts as unusable.
bool finiteAffine(const Affine2& a) {
  return std::isfinite(a.xx) && std::isfinite(a.xy) && std::isfinite(a.yx) && std::isfinite(a.yy) &&
         std::isfinite(a.tx) && std::isfinite(a.ty) && std::fabs(a.det()) > 1e-300;
}

// The square root of the area factor, one number for lengths without a direction. A matrix that
// scales x by 2 and y by 8 gives 4.
double linearScale(const Affine2& a) { return std::sqrt(std::fabs(a.det())); }

class Builder {
 public:
  Builder(OdDbDatabase* db, OdDbBlockTableRecord* block, const W2dGraphics& g, const SheetPlacement& placement,
          bool preserve)
      : m_db(db), m_block(block), m_g(g), m_a(placement.toDrawing), m_mmPerLogical(placement.millimetresPerLogical),
        m_preserve(preserve) {
    m_scale = linearScale(m_a);
    // The direction in the drawing of the logical x axis, which the matrix sends to (xx, xy).
    m_rotation = std::atan2(m_a.xy, m_a.xx);
    // A negative determinant reverses the sense of turning, which angle and addArc must allow for.
    m_mirrored = m_a.det() < 0;
  }

  void build() {
    for (const W2dPrimitive& p : m_g.primitives) buildOne(p);
  }

 private:
  OdGePoint3d point(const LogicalPoint& p) const {
    // Points are row vectors, so xy carries logical x into drawing y and yx carries logical y into
    // drawing x. Swapping the two would turn the sheet the wrong way.
    return OdGePoint3d(m_a.xx * p.x + m_a.yx * p.y + m_a.tx, m_a.xy * p.x + m_a.yy * p.y + m_a.ty, 0.0);
  }
  OdGePoint2d point2d(const LogicalPoint& p) const {
    const OdGePoint3d q = point(p);
    return OdGePoint2d(q.x, q.y);
  }
  // Directions and axes take the matrix without its translation.
  OdGeVector3d vector(double x, double y) const {
    return OdGeVector3d(m_a.xx * x + m_a.yx * y, m_a.xy * x + m_a.yy * y, 0.0);
  }
  // An angle of the logical plane in drawing coordinates.
  double angle(double a) const { return m_mirrored ? m_rotation - a : m_rotation + a; }

  void buildOne(const W2dPrimitive& p) {
    switch (p.kind) {
      case W2dKind::kPolyline:
        if (p.points.size() == 1) {
          addPoint(p, p.points[0]);
        } else if (p.points.size() == 2) {
          OdDbLinePtr line = OdDbLine::createObject();
          line->setStartPoint(point(p.points[0]));
          line->setEndPoint(point(p.points[1]));
          add(line.get(), p);
        } else {
          addPolyline(p, p.points, false);
        }
        break;
      case W2dKind::kPolygon:
        // A polygon is treated as a contour set whose single contour holds all the points.
        addFill(p, {static_cast<int>(p.points.size())});
        break;
      case W2dKind::kContourSet:
        addFill(p, p.contourSizes);
        break;
      case W2dKind::kTriangleStrip:
        addTriangles(p);
        break;
      case W2dKind::kArc:
        addArc(p);
        break;
      case W2dKind::kEllipse:
        addEllipse(p);
        break;
      case W2dKind::kText:
        addText(p);
        break;
      case W2dKind::kImage: {
        // An image is drawn only as its frame, from two opposite corners that must both be
        // present. The other two corners are made in logical coordinates, so the frame turns with
        // the sheet.
        const LogicalPoint& a = p.points[0];
        const LogicalPoint& b = p.points[1];
        addPolyline(p, {a, {b.x, a.y}, b, {a.x, b.y}}, true);
        break;
      }
      case W2dKind::kDots:
        for (const LogicalPoint& q : p.points) addPoint(p, q);
        break;
    }
  }

  void addPoint(const W2dPrimitive& p, const LogicalPoint& at) {
    OdDbPointPtr dot = OdDbPoint::createObject();
    dot->setPosition(point(at));
    add(dot.get(), p);
  }

  void addPolyline(const W2dPrimitive& p, const std::vector<LogicalPoint>& pts, bool closed) {
    OdDbPolylinePtr pl = OdDbPolyline::createObject();
    for (unsigned i = 0; i < pts.size(); ++i) pl->addVertexAt(i, point2d(pts[i]));
    pl->setClosed(closed);
    add(pl.get(), p);
  }

  // A filled area: a solid hatch with one boundary loop per contour.
  void addFill(const W2dPrimitive& p, const std::vector<int>& sizes) {
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    hatch->setPattern(OdDbHatch::kPreDefined, OdString("SOLID"));
    hatch->setSolidFill(true);
    // Contours lie one after another in p.points: with sizes 4 and 3 the first loop takes points 0
    // to 3 and the second 4 to 6. The sizes must not add up to more than the points there are.
    std::size_t at = 0;
    for (int n : sizes) {
      OdDbHatchLoop loop;
      loop.type = 1 | 2;  // external, polyline
      for (int i = 0; i < n; ++i) loop.vertices.append(point2d(p.points[at + static_cast<std::size_t>(i)]));
      loop.closed = true;
      hatch->appendLoop(loop);
      at += static_cast<std::size_t>(n);
    }
    add(hatch.get(), p);
  }

  // A strip p0 p1 p2 p3 ... : each pair of triangles is one 2-D solid, whose corners
  // 1 2 3 4 are drawn 1-2-4-3, which is the strip's own order; an odd last triangle
  // repeats its third corner.
  void addTriangles(const W2dPrimitive& p) {
    const std::size_t n = p.points.size();
    // Each step moves on two points and shares an edge with the solid before it. Five points give
    // 0 1 2 3 and then 2 3 4 4; fewer than three give nothing.
    for (std::size_t i = 0; i + 2 < n; i += 2) {
      OdDbSolidPtr solid = OdDbSolid::createObject();
      const std::size_t last = i + 3 < n ? i + 3 : i + 2;
      solid->setPointAt(0, point(p.points[i]));
      solid->setPointAt(1, point(p.points[i + 1]));
      solid->setPointAt(2, point(p.points[i + 2]));
      solid->setPointAt(3, point(p.points[last]));
      add(solid.get(), p);
    }
  }

  void addArc(const W2dPrimitive& p) {
    const double radius = p.major * m_scale;
    if (p.full) {
      OdDbCirclePtr circle = OdDbCircle::createObject();
      circle->setCenter(point(p.points[0]));
      circle->setRadius(radius);
      add(circle.get(), p);
      return;
    }
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setCenter(point(p.points[0]));
    arc->setRadius(radius);
    double start = angle(p.startAngle);
    double end = angle(p.endAngle);
    // Arcs in the database run counterclockwise, and a mirror turns the sweep round, so the ends
    // change places. With y mirrored, an arc from 0 to 90 degrees becomes 0 to -90, and after the
    // swap and the wrap below it runs from 270 to 0.
    if (m_mirrored) std::swap(start, end);
    // fmod keeps the sign of its argument, so two full turns are added first to bring angles down
    // to -720 degrees into the range from 0 to 360.
    arc->setStartAngle(std::fmod(start + 4 * kPi, 2 * kPi));
    arc->setEndAngle(std::fmod(end + 4 * kPi, 2 * kPi));
    add(arc.get(), p);
  }

  void addEllipse(const W2dPrimitive& p) {
    const double c = std::cos(p.tilt);
    const double s = std::sin(p.tilt);
    // Both axes are built in logical coordinates, the minor a quarter turn ahead of the major, and
    // then mapped, so tilt, scale and mirroring are all in the resulting vectors.
    OdGeVector3d majorAxis = vector(p.major * c, p.major * s);
    OdGeVector3d minorAxis = vector(-p.minor * s, p.minor * c);
    double start = p.full ? 0.0 : p.startAngle;
    double end = p.full ? 2 * kPi : p.endAngle;
    // The radius ratio set below is minor over major and must not exceed 1. The lengths are
    // compared after mapping, because the matrix may change which axis is longer.
    if (minorAxis.length() > majorAxis.length()) {
      // The longer axis leads; parameters then start a quarter turn later.
      std::swap(majorAxis, minorAxis);
      // What was parameter 90 degrees, the tip of the old minor axis, is now parameter 0 at the
      // tip of the new major axis.
      start -= kPi / 2;
      end -= kPi / 2;
    }
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->setCenter(point(p.points[0]));
    ellipse->setMajorAxis(majorAxis);
    ellipse->setRadiusRatio(minorAxis.length() / majorAxis.length());
    ellipse->setStartParam(start);
    ellipse->setEndParam(end);
    add(ellipse.get(), p);
  }

  void addText(const W2dPrimitive& p) {
    OdDbTextPtr text = OdDbText::createObject();
    text->setPosition(point(p.points[0]));
    text->setTextString(p.text);
    // Text without a positive height is given a cell of one logical unit, so the entity's height
    // does not become zero. A cell of 100 at scale 0.1 gives a text height of 100 * 0.7 * 0.1 = 7.
    const double cell = p.height > 0 ? p.height : 1.0;
    text->setHeight(cell * kCapitalsOfCell * m_scale);
    text->setRotation(angle(p.rotation));
    text->setWidthFactor(p.widthScale);
    text->setOblique(p.oblique);
    text->setTextStyle(m_db->getTextStyleStandardId());
    add(text.get(), p);
  }

  void add(OdDbEntity* e, const W2dPrimitive& p) {
    // The defaults come first because they would overwrite the properties set after them.
    e->setDatabaseDefaults(m_db);
    e->setLayer(layer(p.rendition.layer));
    e->setColor(color(p.rendition));
    e->setLinetype(linetype(p.rendition.linePattern));
    e->setLineWeight(lineWeight(p.rendition.lineWeight));
    m_block->appendOdDbEntity(e);
  }

  OdCmColor color(const W2dRendition& r) const {
    OdCmColor c;
    const std::uint32_t rgb = r.argb & 0xFFFFFF;
    // An index is kept only on request. If the stream's colour map is the drawing palette, its
    // index from 1 to 255 is used as it stands; otherwise the lowest index with exactly the same
    // RGB value is taken. Colours that match none are stored as true colour, without their alpha.
    if (m_preserve && r.colorIndex >= 0) {
      if (r.mapIsDrawingPalette && r.colorIndex >= 1 && r.colorIndex <= 255) {
        c.setColorIndex(static_cast<OdInt16>(r.colorIndex));
        return c;
      }
      for (int aci = 1; aci <= 255; ++aci)
        if (OdCmColor::aciToRgb(aci) == rgb) {
          c.setColorIndex(static_cast<OdInt16>(aci));
          return c;
        }
    }
    // The casts keep the low eight bits: 0x112233 shifted right by 8 is 0x1122, which leaves 0x22
    // for green.
    c.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
    return c;
  }

  OdDbObjectId layer(int number) {
    auto known = m_layers.find(number);
    if (known != m_layers.end()) return known->second;
    OdString name;
    auto named = m_g.layerNames.find(number);
    if (named != m_g.layerNames.end() && !named->second.isEmpty()) {
      name = named->second;
    } else if (number == 0) {
      name = OdString("0");
    } else {
      name = OdString(("Layer " + std::to_string(number)).c_str());
    }
    // Cleaned before the lookup, so the name searched for is also the name added. Two stream
    // layers whose names become equal, such as "a/b" and "a:b", share one record.
    name = validName(name);
    OdDbLayerTablePtr table = m_db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectId id = table->getAt(name);
    // A layer already in the drawing is used as it is. Colour 7 and the continuous linetype go
    // only to new ones, and entities carry their own properties anyway.
    if (id.isNull()) {
      OdDbLayerTableRecordPtr rec = OdDbLayerTableRecord::createObject();
      rec->setName(name);
      rec->setColorIndex(7);
      rec->setLinetypeObjectId(m_db->getLinetypeContinuousId());
      id = table->add(rec.get());
    }
    m_layers[number] = id;
    return id;
  }

  OdDbObjectId linetype(int pattern) {
    // Solid lines and patterns without a name share the continuous linetype and need no record.
    // Past this line linePatternName is known to give a name.
    if (pattern == kSolidLinePattern || !linePatternName(pattern)) return m_db->getLinetypeContinuousId();
    auto known = m_linetypes.find(pattern);
    if (known != m_linetypes.end()) return known->second;
    const OdString name(linePatternName(pattern));
    OdDbLinetypeTablePtr table = m_db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectId id = table->getAt(name);
    if (id.isNull()) {
      // Viewers draw these patterns in screen space, so the file keeps no lengths; these
      // are lengths of a like look on paper.
      const std::string n = linePatternName(pattern);
      // A positive length is a dash, a negative one a gap and zero a dot.
      std::vector<double> dashes;
      // Names with "Dot" alone are tested first, then those that also hold "Dash"; any other name
      // gets the plain dashes.
      if (n.find("Dot") != std::string::npos && n.find("Dash") == std::string::npos)
        dashes = {0.0, -0.1};
      else if (n.find("Dot") != std::string::npos)
        dashes = {0.5, -0.1, 0.0, -0.1};
      else
        dashes = {0.5, -0.25};
      OdDbLinetypeTableRecordPtr rec = OdDbLinetypeTableRecord::createObject();
      rec->setName(name);
      rec->setComments(OdString("DWF line pattern"));
      rec->setNumDashes(static_cast<int>(dashes.size()));
      double length = 0.0;
      for (std::size_t i = 0; i < dashes.size(); ++i) {
        rec->setDashLengthAt(static_cast<int>(i), dashes[i]);
        length += std::fabs(dashes[i]);
      }
      // The length of one repeat counts gaps as well as dashes: 0.5, -0.1, 0.0, -0.1 gives 0.7.
      rec->setPatternLength(length);
      id = table->add(rec.get());
    }
    m_linetypes[pattern] = id;
    return id;
  }

  OdDb::LineWeight lineWeight(std::int32_t logical) const {
    static const OdDb::LineWeight kWeights[] = {
        OdDb::kLnWt000, OdDb::kLnWt005, OdDb::kLnWt009, OdDb::kLnWt013, OdDb::kLnWt015, OdDb::kLnWt018,
        OdDb::kLnWt020, OdDb::kLnWt025, OdDb::kLnWt030, OdDb::kLnWt035, OdDb::kLnWt040, OdDb::kLnWt050,
        OdDb::kLnWt053, OdDb::kLnWt060, OdDb::kLnWt070, OdDb::kLnWt080, OdDb::kLnWt090, OdDb::kLnWt100,
        OdDb::kLnWt106, OdDb::kLnWt120, OdDb::kLnWt140, OdDb::kLnWt158, OdDb::kLnWt200, OdDb::kLnWt211};
    // Without a positive width or a known paper scale no real width can be worked out, so the
    // thinnest weight is used.
    if (logical <= 0 || m_mmPerLogical <= 0) return OdDb::kLnWt000;
    // The enumerators' values are hundredths of a millimetre. A width of 10 at 0.025 mm per unit
    // gives 25, hence kLnWt025.
    const double hundredths = logical * m_mmPerLogical * 100.0;
    OdDb::LineWeight best = OdDb::kLnWt000;
    // The nearest weight wins, and widths above the last entry get that entry. The strict
    // comparison and the rising order of the table leave a tie with the thinner one: 2.5 stays at
    // 0 rather than 5.
    for (OdDb::LineWeight w : kWeights)
      if (std::fabs(static_cast<int>(w) - hundredths) < std::fabs(static_cast<int>(best) - hundredths)) best = w;
    return best;
  }

  // Layer names of a stream may hold characters a layer name cannot.
  static OdString validName(const OdString& name) {
    std::u16string s;
    for (int i = 0; i < name.getLength(); ++i) {
      const char16_t ch = name[i];
      s.push_back(std::u16string(u"<>/\\\":;?*|,=`").find(ch) != std::u16string::npos || ch < 0x20 ? u'_' : ch);
    }
    OdString out(s.data(), static_cast<int>(s.size()));
    out.trimLeft();
    out.trimRight();
    if (out.getLength() > 255) out = out.left(255);
    // Trimming can leave nothing, as with a name made of spaces; such a layer falls back to "0".
    return out.isEmpty() ? OdString("0") : out;
  }

  OdDbDatabase* m_db;
  OdDbBlockTableRecord* m_block;
  // Held by reference, so the graphics must outlive the Builder.
  const W2dGraphics& m_g;
  Affine2 m_a;
  double m_mmPerLogical;
  bool m_preserve;
  double m_scale = 1.0;
  double m_rotation = 0.0;
  bool m_mirrored = false;
  // Keyed by the stream's layer number, so the layer table is opened only once for each number.
  std::map<int, OdDbObjectId> m_layers;
  std::map<int, OdDbObjectId> m_linetypes;
};

}  // namespace

// Prefers the stream's units, which lead back to drawing coordinates, then the paper matrix; with
// neither, toDrawing and units keep their defaults. The millimetre scale comes from the paper
// matrix in both cases, so the paper is worked out first even when units exist.
SheetPlacement placeSheet(const W2dGraphics& g, const DwfSheet& sheet) {
  SheetPlacement out;
  // Logical -> paper, and how many millimetres a paper unit is.
  Affine2 paper;
  bool hasPaper = false;
  std::string paperUnits;
  if (sheet.hasPaperTransform) {
    const double* m = sheet.paperTransform;
    // Takes the plane part of the 4 by 4 matrix: the images of x and y start at 0 and 4, the
    // translation at 12.
    paper = {m[0], m[1], m[4], m[5], m[12], m[13]};
    paperUnits = sheet.paperUnits;
    hasPaper = finiteAffine(paper);
  }
  // Used only when the descriptor gives no matrix or an unusable one. This matrix has rows of
  // three, so the translation sits at 6 and 7, and the plot's left and bottom offsets are added to
  // it.
  if (!hasPaper && g.hasPlotInfo) {
    const double* m = g.plotMatrix;
    paper = {m[0], m[1], m[3], m[4], m[6] + g.plotLeft, m[7] + g.plotBottom};
    paperUnits = g.plotUnits;
    hasPaper = finiteAffine(paper);
  }
  // Any unit other than "mm" counts as inches: 0.001 inch per logical unit gives 0.0254.
  if (hasPaper) out.millimetresPerLogical = linearScale(paper) * (paperUnits == "mm" ? 1.0 : 25.4);

  if (g.hasUnits) {
    // Units map drawing -> logical: x = u00 X + u10 Y + u30, y = u01 X + u11 Y + u31.
    const double* u = g.units;
    const double det = u[0] * u[5] - u[1] * u[4];
    if (std::isfinite(det) && std::fabs(det) > 1e-300) {
      Affine2 inv;
      inv.xx = u[5] / det;
      inv.xy = -u[1] / det;
      inv.yx = -u[4] / det;
      inv.yy = u[0] / det;
      // The inverse must undo the translation after its own scaling. With a scale of 10 and an
      // offset of 100, xx is 0.1 and tx is -10, so logical 150 gives 15 - 10 = 5, and 10 * 5 + 100
      // is 150 again.
      inv.tx = -(inv.xx * u[12] + inv.yx * u[13]);
      inv.ty = -(inv.xy * u[12] + inv.yy * u[13]);
      // The inverse is tested too, since the translation has not been checked until now and the
      // divisions may overflow. If it fails, the paper matrix below is still tried.
      if (finiteAffine(inv)) {
        out.toDrawing = inv;
        out.units = SheetUnits::kDrawing;
        return out;
      }
    }
  }
  if (hasPaper) {
    out.toDrawing = paper;
    out.units = SheetUnits::kPaper;
  }
  return out;
}

void buildSheetEntities(OdDbDatabase* db, OdDbBlockTableRecord* block, const W2dGraphics& graphics,
                        const SheetPlacement& placement, bool preserveColorIndices) {
  Builder(db, block, graphics, placement, preserveColorIndices).build();
}

}  // namespace dwf
