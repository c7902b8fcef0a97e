#include "sdk/dwg/write/DwgCustomGroups.h"

#include "sdk/rx/OdStreamBuf.h" // before the modeler classes, which use it

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdResBuf.h"
#include "sdk/db/codecs/FieldCodecs.h"
#include "sdk/dwg/write/DwgGroupFiler.h"

#include <cstring>

namespace dwg {

namespace {

bool named(const OdDbFieldSpec& f, const char* name) { return std::strcmp(f.name, name) == 0; }

void hatchEdge(const OdDbHatchEdge& e, DwgGroupFiler& out) {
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
  case OdDbHatchEdge::kSpline:
    out.wrInt32(94, e.degree);
    out.wrInt16(73, e.rational ? 1 : 0);
    out.wrInt16(74, e.periodic ? 1 : 0);
    out.wrInt32(95, static_cast<OdInt32>(e.knots.size()));
    out.wrInt32(96, static_cast<OdInt32>(e.controlPoints.size()));
    for (double k : e.knots)
      out.wrDouble(40, k);
    for (unsigned i = 0; i < e.controlPoints.size(); ++i) {
      out.wrPoint2d(10, e.controlPoints[i]);
      if (e.rational)
        out.wrDouble(42, i < e.weights.size() ? e.weights[i] : 1.0);
    }
    if (out.version() >= DwgVersion::R2010) {
      out.wrInt32(97, static_cast<OdInt32>(e.fitPoints.size()));
      for (const OdGePoint2d& p : e.fitPoints)
        out.wrPoint2d(11, p);
      if (!e.fitPoints.isEmpty()) {
        out.wrPoint2d(12, OdGePoint2d(e.startTangent.x, e.startTangent.y));
        out.wrPoint2d(13, OdGePoint2d(e.endTangent.x, e.endTangent.y));
      }
    }
    break;
  }
}

void hatchLoops(const OdDbHatch& h, DwgGroupFiler& out) {
  out.wrInt32(91, h.numLoops());
  for (int i = 0; i < h.numLoops(); ++i) {
    const OdDbHatchLoop& loop = h.loopAt(i);
    out.wrInt32(92, loop.type);
    if (loop.isPolyline()) {
      const bool bulges = !loop.bulges.isEmpty();
      out.wrInt16(72, bulges ? 1 : 0);
      out.wrInt16(73, loop.closed ? 1 : 0);
      out.wrInt32(93, static_cast<OdInt32>(loop.vertices.size()));
      for (unsigned v = 0; v < loop.vertices.size(); ++v) {
        out.wrPoint2d(10, loop.vertices[v]);
        if (bulges)
          out.wrDouble(42, v < loop.bulges.size() ? loop.bulges[v] : 0.0);
      }
    } else {
      out.wrInt32(93, static_cast<OdInt32>(loop.edges.size()));
      for (const OdDbHatchEdge& e : loop.edges)
        hatchEdge(e, out);
    }
    out.wrInt32(97, static_cast<OdInt32>(loop.sourceIds.size()));
    for (const OdDbObjectId& id : loop.sourceIds)
      out.wrObjectId(330, id);
  }
}

void hatch(const OdDbHatch& h, const OdDbFieldSpec& f, DwgGroupFiler& out) {
  if (named(f, "pattern")) {
    out.wrString(2, h.patternName());
    out.wrInt16(70, h.isSolidFill() || h.isGradient() ? 1 : 0);
    out.wrInt16(76, static_cast<OdInt16>(h.patternType()));
  } else if (named(f, "loops")) {
    hatchLoops(h, out);
  } else if (named(f, "patternLines")) {
    if (h.isSolidFill())
      return;
    out.wrInt16(78, static_cast<OdInt16>(h.numPatternDefinitions()));
    for (int i = 0; i < h.numPatternDefinitions(); ++i) {
      const OdDbHatchPatternLine& line = h.patternDefinitionAt(i);
      out.wrAngle(53, line.angle);
      out.wrDouble(43, line.basePoint.x);
      out.wrDouble(44, line.basePoint.y);
      out.wrDouble(45, line.offset.x);
      out.wrDouble(46, line.offset.y);
      out.wrInt16(79, static_cast<OdInt16>(line.dashes.size()));
      for (double d : line.dashes)
        out.wrDouble(49, d);
    }
  } else if (named(f, "seedPoints")) {
    out.wrInt32(98, static_cast<OdInt32>(h.seedPoints().size()));
    for (const OdGePoint2d& p : h.seedPoints())
      out.wrPoint2d(10, p);
  } else if (named(f, "gradient")) {
    out.wrInt32(450, h.isGradient() ? 1 : 0);
    out.wrInt32(451, 0);
    out.wrDouble(460, h.gradientAngle());
    out.wrDouble(461, h.gradientShift());
    out.wrInt32(452, h.gradientOneColorMode() ? 1 : 0);
    out.wrDouble(462, h.shadeTintValue());
    const OdArray<OdCmColor>& colors = h.gradientColors();
    out.wrInt32(453, static_cast<OdInt32>(colors.size()));
    for (unsigned i = 0; i < colors.size(); ++i) {
      out.wrDouble(463, static_cast<double>(i));
      out.wrColor(63, colors[i]);
    }
    out.wrString(470, h.gradientName());
  }
}

// Per vertex: point, direction, miter, then per line its parameter and fill
// counts with their values (kept in one list, counts included, as read).
// The modeler text, one group per line, or the binary form whole.
void modelerData(const OdDbModelerData& m, DwgGroupFiler& out) {
  const std::string& sat = m.satData();
  if (m.isBinary()) {
    OdBinaryData bytes;
    for (char c : sat)
      bytes.append(static_cast<OdUInt8>(c));
    out.wrBinaryChunk(310, bytes);
    return;
  }
  std::size_t start = 0;
  while (start < sat.size()) {
    std::size_t end = sat.find('\n', start);
    if (end == std::string::npos)
      end = sat.size();
    std::u16string line;
    for (std::size_t i = start; i < end; ++i)
      if (sat[i] != '\r')
        line.push_back(static_cast<unsigned char>(sat[i]));
    if (!line.empty())
      out.wrText(1, line);
    start = end + 1;
  }
}

} // namespace

void dwgWriteResBuf(const OdResBuf& rb, DwgGroupFiler& out) { qvcodec::writeResBufValue(rb, out); }

void dwgWriteCustomGroups(const OdDbObject* object, const OdDbFieldSpec& f, DwgGroupFiler& out) {
  if (auto* mt = dynamic_cast<const OdDbMText*>(object)) {
    if (named(f, "contents"))
      out.wrString(1, mt->contents());
  } else if (auto* h = dynamic_cast<const OdDbHatch*>(object)) {
    hatch(*h, f, out);
  } else if (auto* underlay = dynamic_cast<const OdDbUnderlayReference*>(object)) {
    if (named(f, "clipBoundary"))
      for (const OdGePoint2d& p : underlay->clipBoundary())
        out.wrPoint2d(11, p);
  } else if (dynamic_cast<const OdDbBlockBegin*>(object)) {
    if (named(f, "blockName")) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object->ownerId().openObject().get());
      if (!block.isNull())
        out.wrString(2, block->getName());
    }
  }
  if (auto* body = dynamic_cast<const OdDbModelerData*>(object))
    if (named(f, "satData"))
      modelerData(*body, out);
}

} // namespace dwg
