// Codecs of the hatch's spots: its pattern, boundary loops, pattern lines, seed points and
// gradient.
//
// In DXF the boundaries' codes (10/20, 40, 42, ...) recur in the spots after them, so the
// DXF reader hands a spot the groups of every spot that shares a code; these codecs read
// DXF from the whole record, from the spot's first group on. A DWG record's recipe files
// each spot's groups apart, with angles in radians.
#include "sdk/db/OdDbHatch.h"
#include "sdk/db/codecs/FieldCodecs.h"
#include "sdk/db/codecs/SpotCursor.h"

namespace qvcodec {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

const OdDbHatch& hatchOf(const OdDbObject* o) { return *static_cast<const OdDbHatch*>(o); }
OdDbHatch& hatchOf(OdDbObject* o) { return *static_cast<OdDbHatch*>(o); }

// 2 the pattern's name, 70 solid fill; its type (76) is the next spot's, after the hatch
// style, and set here with the name.
class HatchPattern final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    OdDbHatch& h = hatchOf(o);
    OdString name;
    for (std::size_t i = 0, n = gs.size(); i < n; ++i) {
      if (gs.code(i) == 2) name = gs.text(i);
      else if (gs.code(i) == 70) h.setSolidFill(gs.integer(i) != 0);
    }
    h.setPattern(static_cast<OdDbHatch::HatchPatternType>(patternType(gs.record())), name);
  }
  // A solid fill that names no pattern is SOLID.
  void readDwg(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    OdDbHatch& h = hatchOf(o);
    OdString name;
    bool named = false, solid = false;
    for (std::size_t i = 0, n = gs.size(); i < n; ++i) {
      if (gs.code(i) == 2) {
        name = gs.text(i);
        named = true;
      } else if (gs.code(i) == 70) {
        solid = gs.integer(i) != 0;
      }
    }
    h.setSolidFill(solid);
    if (solid && !named) name = OdString("SOLID");
    h.setPattern(static_cast<OdDbHatch::HatchPatternType>(patternType(gs.record())), name);
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbHatch& h = hatchOf(o);
    out.wrString(2, h.patternName());
    out.wrInt16(70, h.isSolidFill() ? 1 : 0);
  }
  // A DWG record marks a gradient as a solid fill.
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbHatch& h = hatchOf(o);
    out.wrString(2, h.patternName());
    out.wrInt16(70, h.isSolidFill() || h.isGradient() ? 1 : 0);
  }

 private:
  static int patternType(const OdDbSpotGroups& record) {
    const std::size_t at = firstOf(record, 76);
    return at < record.size() ? static_cast<int>(record.integer(at)) : 1;
  }
};

// 76 the pattern type, read with the pattern.
class HatchPatternType final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject*, const OdDbSpotGroups&) const override {}
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    out.wrInt16(76, static_cast<OdInt16>(hatchOf(o).patternType()));
  }
};

OdDbHatchEdge readEdge(SpotCursor& c, int type, double toRadians, bool fitData) {
  OdDbHatchEdge e;
  e.type = static_cast<OdDbHatchEdge::Type>(type);
  switch (type) {
    case OdDbHatchEdge::kLine:
      e.start = c.point(10);
      e.end = c.point(11);
      break;
    case OdDbHatchEdge::kCircArc:
      e.center = c.point(10);
      e.radius = c.real(40);
      e.startAngle = c.real(50) * toRadians;
      e.endAngle = c.real(51) * toRadians;
      e.ccw = c.integer(73, 1) != 0;
      break;
    case OdDbHatchEdge::kEllArc: {
      e.center = c.point(10);
      OdGePoint2d axis = c.point(11);
      e.majorAxis = OdGeVector2d(axis.x, axis.y);
      e.minorToMajor = c.real(40, 1.0);
      e.startAngle = c.real(50) * toRadians;
      e.endAngle = c.real(51) * toRadians;
      e.ccw = c.integer(73, 1) != 0;
      break;
    }
    case OdDbHatchEdge::kSpline: {
      e.degree = static_cast<int>(c.integer(94, 3));
      e.rational = c.integer(73) != 0;
      e.periodic = c.integer(74) != 0;
      std::size_t knots = c.bounded(c.integer(95));
      std::size_t points = c.bounded(c.integer(96));
      for (std::size_t k = 0; k < knots && c.at(40); ++k) e.knots.append(c.real(40));
      for (std::size_t k = 0; k < points && c.at(10); ++k) {
        e.controlPoints.append(c.point(10));
        if (c.at(42)) e.weights.append(c.real(42));
      }
      if (!fitData) break;
      std::size_t fits = c.bounded(c.integer(97));
      for (std::size_t k = 0; k < fits && c.at(11); ++k) e.fitPoints.append(c.point(11));
      if (c.at(12)) {
        OdGePoint2d t = c.point(12);
        e.startTangent = OdGeVector2d(t.x, t.y);
      }
      if (c.at(13)) {
        OdGePoint2d t = c.point(13);
        e.endTangent = OdGeVector2d(t.x, t.y);
      }
      break;
    }
    default:
      break;
  }
  return e;
}

void writeEdge(const OdDbHatchEdge& e, OdDbDxfFiler& out, bool dwg) {
  out.wrInt16(72, static_cast<OdInt16>(e.type));
  switch (e.type) {
    case OdDbHatchEdge::kLine:
      out.wrPoint2d(10, e.start);
      out.wrPoint2d(11, e.end);
      break;
    case OdDbHatchEdge::kCircArc:
      out.wrPoint2d(10, e.center);
      out.wrDouble(40, e.radius);
      out.wrAngle(50, e.startAngle);
      out.wrAngle(51, e.endAngle);
      out.wrInt16(73, e.ccw ? 1 : 0);
      break;
    case OdDbHatchEdge::kEllArc:
      out.wrPoint2d(10, e.center);
      out.wrPoint2d(11, OdGePoint2d(e.majorAxis.x, e.majorAxis.y));
      out.wrDouble(40, e.minorToMajor);
      out.wrAngle(50, e.startAngle);
      out.wrAngle(51, e.endAngle);
      out.wrInt16(73, e.ccw ? 1 : 0);
      break;
    case OdDbHatchEdge::kSpline: {
      out.wrInt32(94, e.degree);
      out.wrInt16(73, e.rational ? 1 : 0);
      out.wrInt16(74, e.periodic ? 1 : 0);
      out.wrInt32(95, static_cast<OdInt32>(e.knots.size()));
      out.wrInt32(96, static_cast<OdInt32>(e.controlPoints.size()));
      for (double k : e.knots) out.wrDouble(40, k);
      // A DWG record holds a weight for every control point of a rational edge; DXF
      // gives them only when the edge has them all.
      const bool weighted =
          dwg ? e.rational : e.weights.size() == e.controlPoints.size() && !e.weights.isEmpty();
      for (unsigned i = 0; i < e.controlPoints.size(); ++i) {
        out.wrPoint2d(10, e.controlPoints[i]);
        if (weighted) out.wrDouble(42, i < e.weights.size() ? e.weights[i] : 1.0);
      }
      // DXF always gives the fit data (its count keeps the loop's own 97 apart from it);
      // DWG records have it from 2010 on, with both tangents when there are fit points.
      if (dwg && out.dwgVersion() < OdDb::vAC24) break;
      out.wrInt32(97, static_cast<OdInt32>(e.fitPoints.size()));
      for (const OdGePoint2d& p : e.fitPoints) out.wrPoint2d(11, p);
      if (dwg ? !e.fitPoints.isEmpty() : !e.startTangent.isZeroLength())
        out.wrPoint2d(12, OdGePoint2d(e.startTangent.x, e.startTangent.y));
      if (dwg ? !e.fitPoints.isEmpty() : !e.endTangent.isZeroLength())
        out.wrPoint2d(13, OdGePoint2d(e.endTangent.x, e.endTangent.y));
      break;
    }
    default:
      break;  // a type the file gave that has no data of its own
  }
}

// 91 loop count; per loop 92 type, then a polyline (72 has bulges, 73 closed, 93 count,
// 10/20 [42] vertices) or edges (93 count, edges by 72 type), then 97 and its 330 sources.
class HatchLoops final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    // From the first 91 after the associativity (71): the hatch's own 10 comes before.
    const OdDbSpotGroups& record = gs.record();
    std::size_t from = firstOf(record, 71);
    read(hatchOf(o), record, firstOf(record, 91, from < record.size() ? from : 0), kDegToRad, true);
  }
  // Spline edges of DWG records before 2010 have no fit data: the 97 after their control
  // points is the loop's count of source objects.
  void readDwg(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    if (gs.size() > 0) read(hatchOf(o), gs, 0, 1.0, gs.version() >= OdDb::vAC24);
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override { write(hatchOf(o), out, false); }
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override { write(hatchOf(o), out, true); }
  // The loops' vertices, and of their edges the start, centre, end and radius.
  void compare(const OdDbObject& a, const OdDbObject& b, OdDbSpotComparer& cmp) const override {
    const OdDbHatch &h = hatchOf(&a), &k = hatchOf(&b);
    if (h.numLoops() != k.numLoops()) {
      cmp.reals("loops", OdGeDoubleArray{static_cast<double>(h.numLoops())},
                OdGeDoubleArray{static_cast<double>(k.numLoops())});
      return;
    }
    auto points = [](const OdDbHatchLoop& loop) {
      OdGePoint3dArray out;
      for (const OdGePoint2d& v : loop.vertices) out.append(OdGePoint3d(v.x, v.y, 0));
      for (const OdDbHatchEdge& e : loop.edges)
        out.append(OdGePoint3d(e.start.x + e.center.x, e.start.y + e.center.y, e.end.x + e.radius));
      return out;
    };
    for (int i = 0; i < h.numLoops(); ++i) cmp.points("loop", points(h.loopAt(i)), points(k.loopAt(i)));
  }

 private:
  static void read(OdDbHatch& hatch, const OdDbSpotGroups& gs, std::size_t from, double toRadians,
                   bool fitData) {
    SpotCursor c(gs, from);
    std::size_t loops = c.bounded(c.integer(91));
    for (std::size_t l = 0; l < loops && c.at(92); ++l) {
      OdDbHatchLoop loop;
      loop.type = static_cast<OdInt32>(c.integer(92));
      if (loop.isPolyline()) {
        bool bulges = c.integer(72) != 0;
        loop.closed = c.integer(73, 1) != 0;
        std::size_t n = c.bounded(c.integer(93));
        for (std::size_t k = 0; k < n && c.at(10); ++k) {
          loop.vertices.append(c.point(10));
          if (bulges) loop.bulges.append(c.real(42));
        }
      } else {
        std::size_t n = c.bounded(c.integer(93));
        for (std::size_t k = 0; k < n && c.at(72); ++k) {
          int type = static_cast<int>(c.integer(72));
          loop.edges.push_back(readEdge(c, type, toRadians, fitData));
        }
      }
      std::size_t sources = c.bounded(c.integer(97));
      for (std::size_t k = 0; k < sources && c.at(330); ++k) loop.sourceIds.append(c.objectId(330));
      hatch.appendLoop(loop);
    }
  }
  // DXF leaves out sources that are not in the file; a DWG record names them all.
  static void write(const OdDbHatch& hatch, OdDbDxfFiler& out, bool dwg) {
    out.wrInt32(91, hatch.numLoops());
    for (int l = 0; l < hatch.numLoops(); ++l) {
      const OdDbHatchLoop& loop = hatch.loopAt(l);
      out.wrInt32(92, loop.type);
      if (loop.isPolyline()) {
        const bool bulges = !loop.bulges.isEmpty();
        out.wrInt16(72, bulges ? 1 : 0);
        out.wrInt16(73, loop.closed ? 1 : 0);
        out.wrInt32(93, static_cast<OdInt32>(loop.vertices.size()));
        for (unsigned i = 0; i < loop.vertices.size(); ++i) {
          out.wrPoint2d(10, loop.vertices[i]);
          if (bulges) out.wrDouble(42, i < loop.bulges.size() ? loop.bulges[i] : 0.0);
        }
      } else {
        out.wrInt32(93, static_cast<OdInt32>(loop.edges.size()));
        for (const OdDbHatchEdge& e : loop.edges) writeEdge(e, out, dwg);
      }
      OdDbObjectIdArray sources;
      for (const OdDbObjectId& id : loop.sourceIds)
        if (dwg || out.refersToWritten(id)) sources.append(id);
      out.wrInt32(97, static_cast<OdInt32>(sources.size()));
      for (const OdDbObjectId& id : sources) out.wrObjectId(330, id);
    }
  }
};

// 78 line count; per line 53 angle, 43/44 base, 45/46 offset, 79 dash count and 49 dashes.
// A solid fill has none (a DWG record then leaves the spot out).
class HatchPatternLines final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    const OdDbSpotGroups& record = gs.record();
    read(hatchOf(o), record, firstOf(record, 78), kDegToRad);
  }
  // The lines as the record has them, not as the pattern's settings would make them.
  void readDwg(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    OdDbHatch& h = hatchOf(o);
    if (!h.isSolidFill()) read(h, gs, 0, 1.0);
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbHatch& h = hatchOf(o);
    if (!h.isSolidFill() || h.numPatternDefinitions() > 0) write(h, out);
  }
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbHatch& h = hatchOf(o);
    if (!h.isSolidFill()) write(h, out);
  }

 private:
  static void read(OdDbHatch& h, const OdDbSpotGroups& gs, std::size_t from, double toRadians) {
    SpotCursor c(gs, from);
    std::size_t lines = c.bounded(c.integer(78));
    h.clearPatternDefinitions();
    for (std::size_t l = 0; l < lines && c.at(53); ++l) {
      OdDbHatchPatternLine line;
      line.angle = c.real(53) * toRadians;
      line.basePoint.x = c.real(43);
      line.basePoint.y = c.real(44);
      line.offset.x = c.real(45);
      line.offset.y = c.real(46);
      std::size_t dashes = c.bounded(c.integer(79));
      for (std::size_t k = 0; k < dashes && c.at(49); ++k) line.dashes.append(c.real(49));
      h.appendPatternDefinition(line);
    }
  }
  static void write(const OdDbHatch& h, OdDbDxfFiler& out) {
    out.wrInt16(78, static_cast<OdInt16>(h.numPatternDefinitions()));
    for (int l = 0; l < h.numPatternDefinitions(); ++l) {
      const OdDbHatchPatternLine& line = h.patternDefinitionAt(l);
      out.wrAngle(53, line.angle);
      out.wrDouble(43, line.basePoint.x);
      out.wrDouble(44, line.basePoint.y);
      out.wrDouble(45, line.offset.x);
      out.wrDouble(46, line.offset.y);
      out.wrInt16(79, static_cast<OdInt16>(line.dashes.size()));
      for (double d : line.dashes) out.wrDouble(49, d);
    }
  }
};

// 98 the count, then the seed points in 10/20.
class HatchSeedPoints final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    const OdDbSpotGroups& record = gs.record();
    read(hatchOf(o), record, firstOf(record, 98));
  }
  void readDwg(OdDbObject* o, const OdDbSpotGroups& gs) const override { read(hatchOf(o), gs, 0); }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbHatch& h = hatchOf(o);
    out.wrInt32(98, static_cast<OdInt32>(h.seedPoints().size()));
    for (const OdGePoint2d& p : h.seedPoints()) out.wrPoint2d(10, p);
  }

 private:
  static void read(OdDbHatch& h, const OdDbSpotGroups& gs, std::size_t from) {
    SpotCursor c(gs, from);
    std::size_t seeds = c.bounded(c.integer(98));
    for (std::size_t k = 0; k < seeds && c.at(10); ++k) h.appendSeedPoint(c.point(10));
  }
};

// Gradient fills (2004 on): 450 gradient, 451 reserved, 452 one-colour mode, 453 colour
// count, 460 angle (radians), 461 shift, 462 tint; per colour 463 its position and 63/421
// the colour; 470 the gradient's name.
class HatchGradient final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    OdDbHatch& h = hatchOf(o);
    OdArray<OdCmColor> colors;
    bool open = false;
    for (std::size_t i = 0, n = gs.size(); i < n; ++i) {
      switch (gs.code(i)) {
        case 450:
          h.setHatchObjectType(gs.integer(i) ? OdDbHatch::kGradientObject : OdDbHatch::kHatchObject);
          break;
        case 452:
          h.setGradientOneColorMode(gs.integer(i) != 0);
          break;
        case 460:
          h.setGradientAngle(gs.real(i));
          break;
        case 461:
          h.setGradientShift(gs.real(i));
          break;
        case 462:
          h.setShadeTintValue(gs.real(i));
          break;
        case 463:
          colors.append(OdCmColor());
          open = true;
          break;
        case 63:
          if (open) colors[colors.size() - 1].setColorIndex(static_cast<OdInt16>(gs.integer(i)));
          break;
        case 421:
          if (open) setRgb(colors[colors.size() - 1], gs.integer(i));
          break;
        case 470:
          h.setGradientName(gs.text(i));
          break;
        default:
          break;
      }
    }
    h.setGradientColors(colors);
  }
  // A DWG record gives each colour as one colour value: a true colour (421) in place of
  // its index.
  void readDwg(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    if (gs.size() == 0) return;
    OdDbHatch& h = hatchOf(o);
    SpotCursor c(gs);
    h.setHatchObjectType(c.integer(450) ? OdDbHatch::kGradientObject : OdDbHatch::kHatchObject);
    c.integer(451);
    h.setGradientAngle(c.real(460));
    h.setGradientShift(c.real(461));
    h.setGradientOneColorMode(c.integer(452) != 0);
    h.setShadeTintValue(c.real(462));
    const std::int64_t n = c.integer(453);
    OdArray<OdCmColor> colors;
    for (std::int64_t i = 0; i < n && (c.at(463) || c.at(63) || c.at(421)); ++i) {
      c.real(463);
      const std::int64_t index = c.integer(63, 256);
      OdCmColor color;
      if (c.at(421))
        setRgb(color, c.integer(421));
      else
        color.setColorIndex(static_cast<OdInt16>(index));
      colors.append(color);
    }
    h.setGradientColors(colors);
    if (c.at(470)) h.setGradientName(gs.text(firstOf(gs, 470)));
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbHatch& h = hatchOf(o);
    head(h, out);
    const OdArray<OdCmColor>& colors = h.gradientColors();
    out.wrInt32(453, static_cast<OdInt32>(colors.size()));
    for (unsigned i = 0; i < colors.size(); ++i) {
      out.wrDouble(463, colors.size() > 1 ? static_cast<double>(i) / (colors.size() - 1) : 0.0);
      out.wrInt16(63, colors[i].colorIndex());
      if (colors[i].isByColor()) out.wrInt32(421, static_cast<OdInt32>(colors[i].rgb() & 0xFFFFFF));
    }
    out.wrString(470, h.gradientName());
  }
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbHatch& h = hatchOf(o);
    head(h, out);
    const OdArray<OdCmColor>& colors = h.gradientColors();
    out.wrInt32(453, static_cast<OdInt32>(colors.size()));
    for (unsigned i = 0; i < colors.size(); ++i) {
      out.wrDouble(463, static_cast<double>(i));
      out.wrColor(63, colors[i]);
    }
    out.wrString(470, h.gradientName());
  }

 private:
  static void setRgb(OdCmColor& color, std::int64_t value) {
    const auto rgb = static_cast<std::uint32_t>(value);
    color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
  }
  static void head(const OdDbHatch& h, OdDbDxfFiler& out) {
    out.wrInt32(450, h.isGradient() ? 1 : 0);
    out.wrInt32(451, 0);
    out.wrDouble(460, h.gradientAngle());
    out.wrDouble(461, h.gradientShift());
    out.wrInt32(452, h.gradientOneColorMode() ? 1 : 0);
    out.wrDouble(462, h.shadeTintValue());
  }
};

}  // namespace

const OdDbFieldCodec* hatchPattern() { return theCodec<HatchPattern>(); }
const OdDbFieldCodec* hatchPatternType() { return theCodec<HatchPatternType>(); }
const OdDbFieldCodec* hatchLoops() { return theCodec<HatchLoops>(); }
const OdDbFieldCodec* hatchPatternLines() { return theCodec<HatchPatternLines>(); }
const OdDbFieldCodec* hatchSeedPoints() { return theCodec<HatchSeedPoints>(); }
const OdDbFieldCodec* hatchGradient() { return theCodec<HatchGradient>(); }

}  // namespace qvcodec
