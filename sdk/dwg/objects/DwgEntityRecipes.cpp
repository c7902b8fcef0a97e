// Field order of every entity type's own data, after the common entity data.
// Each recipe reads the data stream in order and the handle stream in order;
// the two are independent, so a recipe reads a handle where it is convenient as
// long as handles are taken in their own order.

#include "sdk/dwg/objects/DwgRecipes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace dwg {
namespace {

using V = DwgVersion;

// Handles of owned sub-entities (vertices, attributes): a first/last pair before
// 2004, an owned list from 2004; then the SEQEND.
void ownedChildren(DwgFieldReader& f, bool present, std::int64_t ownedCount) {
  DwgLinks& l = f.record().links;
  if (!present)
    return;
  if (f.before(V::R2004)) {
    l.first = f.h();
    l.last = f.h();
  } else {
    for (std::int64_t i = 0; i < ownedCount && f.handlesLeft(); ++i)
      l.owned.push_back(f.h());
  }
  l.seqend = f.h();
}

std::int64_t ownedCountSince2004(DwgFieldReader& f) {
  return f.since(V::R2004) ? f.bl() : 0;
}

// ---- text group ----------------------------------------------------------

// TEXT fields, shared by ATTRIB and ATTDEF (which carry the vertical alignment
// under 74 because 73 is their field length).
void textBody(DwgFieldReader& f, int verticalCode) {
  f.h(7);
  if (f.before(V::R2000)) {
    double elevation = f.bd();
    DwgPoint3d insertion = f.rd2(0);
    DwgPoint3d alignment = f.rd2(0);
    insertion.z = alignment.z = elevation;
    f.putPoint(10, insertion);
    f.putPoint(11, alignment);
    f.bd3(210);
    f.bd(39);
    f.angle(51);
    f.angle(50);
    f.bd(40);
    f.bd(41);
    f.t(1);
    f.bs(71);
    f.bs(72);
    f.bs(verticalCode);
    return;
  }
  int flags = f.rc();
  double elevation = (flags & 0x01) ? 0.0 : f.rd();
  DwgPoint3d insertion = f.rd2(0, elevation);
  f.putPoint(10, insertion);
  if (!(flags & 0x02)) {
    DwgPoint3d alignment;
    alignment.x = f.dd(insertion.x);
    alignment.y = f.dd(insertion.y);
    alignment.z = elevation;
    f.putPoint(11, alignment);
  }
  f.be(210);
  f.bt(39);
  if (!(flags & 0x04))
    f.putAngle(51, f.rd());
  if (!(flags & 0x08))
    f.putAngle(50, f.rd());
  f.rd(40);
  if (!(flags & 0x10))
    f.rd(41);
  f.t(1);
  if (!(flags & 0x20))
    f.bs(71);
  if (!(flags & 0x40))
    f.bs(72);
  if (!(flags & 0x80))
    f.bs(verticalCode);
}

// MTEXT data; `embedded` is the copy inside a 2018 multi-line attribute, which
// carries neither the style handle nor the annotation block.
void mtextBody(DwgFieldReader& f, bool embedded) {
  if (!embedded)
    f.h(7);
  f.bd3(10);
  f.bd3(210);
  f.bd3(11);
  f.bd(41);
  if (f.since(V::R2007))
    f.bd(46);
  f.bd(40);
  f.bs(71);
  f.bs(72);
  f.bd(43);
  f.bd(42);
  f.t(1);
  if (f.since(V::R2000)) {
    f.bs(73);
    f.bd(44);
    f.b();
  }
  if (f.since(V::R2004)) {
    std::int32_t background = f.bl(90);
    if ((background & 0x01) || (f.since(V::R2018) && (background & 0x10))) {
      f.bd(45);
      f.cmc(63);
      f.bl(441);
    }
  }
  if (embedded || f.before(V::R2018))
    return;
  if (!f.b()) // annotative: no embedded copy of the geometry
    return;
  f.bs();
  f.b();
  f.h();
  f.bl();
  f.bd3();
  f.bd3();
  f.bd();
  f.bd();
  f.bd();
  f.bd();
  int columnType = f.bs();
  if (columnType != 0) {
    std::int32_t columns = f.bl();
    f.bd();
    f.bd();
    bool autoHeight = f.b();
    f.b();
    if (columnType == 2 && !autoHeight)
      for (std::size_t i = 0, n = f.count(columns, 2); i < n; ++i)
        f.bd();
  }
}

void text(DwgFieldReader& f) { textBody(f, 73); }

void attributeTail(DwgFieldReader& f) {
  if (f.since(V::R2010))
    f.rc();
  if (f.since(V::R2018)) {
    int kind = f.rc();
    if (kind > 1) {
      // The multi-line value is an MTEXT inside the attribute; its fields
      // duplicate the attribute's, so only the text contents are kept.
      DwgRecord scratch;
      scratch.handle = f.record().handle;
      DwgFieldReader inner(f.data(), f.handleStream(), scratch);
      mtextBody(inner, true);
      std::int16_t annotationSize = static_cast<std::int16_t>(f.bs());
      if (annotationSize > 0) {
        f.bytes(static_cast<std::size_t>(annotationSize));
        f.h();
        f.bs();
      }
      for (const DwgGroup& g : scratch.fields)
        if (g.code == 1)
          f.putText(1, g.s);
    }
  }
  f.t(2);
  f.bs(73);
  f.rc(70);
  if (f.since(V::R2007))
    f.b(280); // lock position
}

void attrib(DwgFieldReader& f) {
  textBody(f, 74);
  attributeTail(f);
}

void attdef(DwgFieldReader& f) {
  textBody(f, 74);
  attributeTail(f);
  if (f.since(V::R2010))
    f.rc();
  f.t(3);
}

void mtext(DwgFieldReader& f) { mtextBody(f, false); }

// ---- block structure -----------------------------------------------------

void block(DwgFieldReader& f) { f.t(2); }
void noFields(DwgFieldReader&) {}

void insertBody(DwgFieldReader& f, bool minsert) {
  DwgLinks& l = f.record().links;
  l.blockRecord = f.h(2);
  f.bd3(10);
  if (f.before(V::R2000)) {
    DwgPoint3d s = f.bd3();
    f.putReal(41, s.x);
    f.putReal(42, s.y);
    f.putReal(43, s.z);
  } else {
    double x = 1.0, y = 1.0, z = 1.0;
    switch (f.bb()) {
    case 0:
      x = f.rd();
      y = f.dd(x);
      z = f.dd(x);
      break;
    case 1:
      y = f.dd(1.0);
      z = f.dd(1.0);
      break;
    case 2:
      x = y = z = f.rd();
      break;
    default:
      break;
    }
    f.putReal(41, x);
    f.putReal(42, y);
    f.putReal(43, z);
  }
  f.angle(50);
  f.bd3(210);
  bool hasAttributes = f.b(66);
  std::int64_t owned = (hasAttributes && f.since(V::R2004)) ? f.bl() : 0;
  if (minsert) {
    f.bs(70);
    f.bs(71);
    f.bd(44);
    f.bd(45);
  }
  ownedChildren(f, hasAttributes, owned);
}

void insert(DwgFieldReader& f) { insertBody(f, false); }

// A table is drawn by its anonymous block, placed like an insert; its cells
// are not read. Before 2010 the table flags and style follow the insert part.
void acadTable(DwgFieldReader& f) {
  insertBody(f, false);
  if (f.before(V::R2010)) {
    f.bs(90);
    f.h(342);
  }
}
void minsert(DwgFieldReader& f) { insertBody(f, true); }

// ---- old-style polylines -------------------------------------------------

void vertex2d(DwgFieldReader& f) {
  f.rc(70);
  f.bd3(10);
  double startWidth = f.bd();
  double endWidth = startWidth;
  if (startWidth < 0)
    startWidth = endWidth = -startWidth;
  else
    endWidth = f.bd();
  f.putReal(40, startWidth);
  f.putReal(41, endWidth);
  f.bd(42);
  if (f.since(V::R2010))
    f.bl(91);
  f.angle(50);
}

void vertexPoint(DwgFieldReader& f) {
  f.rc(70);
  f.bd3(10);
}

void faceRecord(DwgFieldReader& f) {
  f.putInt(70, 128);
  f.bs(71);
  f.bs(72);
  f.bs(73);
  f.bs(74);
}

void polyline2d(DwgFieldReader& f) {
  f.bs(70);
  f.bs(75);
  f.bd(40);
  f.bd(41);
  f.bt(39);
  f.putPoint(10, DwgPoint3d{0.0, 0.0, f.bd()});
  f.be(210);
  ownedChildren(f, true, ownedCountSince2004(f));
}

void polyline3d(DwgFieldReader& f) {
  int curve = f.rc();
  int closed = f.rc();
  int flags = 8 | (closed & 1);
  if (curve == 1 || curve == 2)
    flags |= 4;
  f.putInt(70, flags);
  f.putInt(75, curve == 1 ? 5 : curve == 2 ? 6 : 0);
  ownedChildren(f, true, ownedCountSince2004(f));
}

void polyfaceMesh(DwgFieldReader& f) {
  f.putInt(70, 64);
  f.bs(71);
  f.bs(72);
  ownedChildren(f, true, ownedCountSince2004(f));
}

void polygonMesh(DwgFieldReader& f) {
  f.putInt(70, f.bs() | 16);
  f.bs(75);
  f.bs(71);
  f.bs(72);
  f.bs(73);
  f.bs(74);
  ownedChildren(f, true, ownedCountSince2004(f));
}

// ---- curves and points ---------------------------------------------------

void arc(DwgFieldReader& f) {
  f.bd3(10);
  f.bd(40);
  f.bt(39);
  f.be(210);
  f.angle(50);
  f.angle(51);
}

void circle(DwgFieldReader& f) {
  f.bd3(10);
  f.bd(40);
  f.bt(39);
  f.be(210);
}

void line(DwgFieldReader& f) {
  if (f.before(V::R2000)) {
    f.bd3(10);
    f.bd3(11);
  } else {
    bool zIsZero = f.b();
    DwgPoint3d start, end;
    start.x = f.rd();
    end.x = f.dd(start.x);
    start.y = f.rd();
    end.y = f.dd(start.y);
    if (!zIsZero) {
      start.z = f.rd();
      end.z = f.dd(start.z);
    }
    f.putPoint(10, start);
    f.putPoint(11, end);
  }
  f.bt(39);
  f.be(210);
}

void point(DwgFieldReader& f) {
  DwgPoint3d p;
  p.x = f.bd();
  p.y = f.bd();
  p.z = f.bd();
  f.putPoint(10, p);
  f.bt(39);
  f.be(210);
  f.angle(50);
}

void ellipse(DwgFieldReader& f) {
  f.bd3(10);
  f.bd3(11);
  f.bd3(210);
  f.bd(40);
  f.bd(41);
  f.bd(42);
}

void rayOrXline(DwgFieldReader& f) {
  f.bd3(10);
  f.bd3(11);
}

// ---- planar shapes -------------------------------------------------------

void face3d(DwgFieldReader& f) {
  if (f.before(V::R2000)) {
    f.bd3(10);
    f.bd3(11);
    f.bd3(12);
    f.bd3(13);
    f.bs(70);
    return;
  }
  bool noFlags = f.b();
  bool zIsZero = f.b();
  DwgPoint3d c1;
  c1.x = f.rd();
  c1.y = f.rd();
  if (!zIsZero)
    c1.z = f.rd();
  DwgPoint3d c2 = f.data().read3DD(c1);
  DwgPoint3d c3 = f.data().read3DD(c2);
  DwgPoint3d c4 = f.data().read3DD(c3);
  f.putPoint(10, c1);
  f.putPoint(11, c2);
  f.putPoint(12, c3);
  f.putPoint(13, c4);
  if (!noFlags)
    f.bs(70);
}

void solidOrTrace(DwgFieldReader& f) {
  f.bt(39);
  double elevation = f.bd();
  f.rd2(10, elevation);
  f.rd2(11, elevation);
  f.rd2(12, elevation);
  f.rd2(13, elevation);
  f.be(210);
}

void shape(DwgFieldReader& f) {
  f.h(7);
  f.bd3(10);
  f.bd(40);
  f.angle(50);
  f.bd(41);
  f.angle(51);
  f.bd(39);
  f.putInt(2, f.bs());
  f.bd3(210);
}

// ---- dimensions ----------------------------------------------------------

// Common dimension data; returns the elevation and the first flags byte.
struct DimCommon {
  double elevation = 0;
  int flags = 0;
};

// The per-type fields of a dimension, under the DXF subclass that holds them:
// their codes mean other things in the common part (70, 71, ...).
void dimensionPart(DwgFieldReader& f, const char16_t* marker) { f.putText(100, marker); }

DimCommon dimensionCommon(DwgFieldReader& f) {
  DimCommon d;
  f.putText(100, u"AcDbDimension");
  f.h(3);
  f.record().links.blockRecord = f.h(2);
  if (f.since(V::R2010))
    f.rc();
  f.bd3(210);
  DwgPoint3d textMiddle = f.rd2(0);
  d.elevation = f.bd();
  textMiddle.z = d.elevation;
  f.putPoint(11, textMiddle);
  d.flags = f.rc();
  f.t(1);
  f.angle(53);
  f.angle(51);
  f.bd3(); // block insertion scale
  f.angle(54);
  if (f.since(V::R2000)) {
    f.bs(71);
    f.bs(72);
    f.bd(41);
    f.bd(42);
  }
  if (f.since(V::R2007)) {
    f.b(73);
    f.b(74);
    f.b(75);
  }
  f.rd2(12, d.elevation);
  return d;
}

void putDimensionType(DwgFieldReader& f, int type, const DimCommon& d, int extra = 0) {
  f.putText(100, u"AcDbDimension");
  int v = type | extra;
  if (d.flags & 0x02)
    v |= 32;
  if (!(d.flags & 0x01))
    v |= 128;
  f.putInt(70, v);
}

void dimOrdinate(DwgFieldReader& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDbOrdinateDimension");
  f.bd3(10);
  f.bd3(13);
  f.bd3(14);
  int flags2 = f.rc();
  putDimensionType(f, 6, d, (flags2 & 1) ? 64 : 0);
}

void dimLinear(DwgFieldReader& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDbAlignedDimension");
  f.bd3(13);
  f.bd3(14);
  f.bd3(10);
  f.angle(52);
  f.angle(50);
  putDimensionType(f, 0, d);
}

void dimAligned(DwgFieldReader& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDbAlignedDimension");
  f.bd3(13);
  f.bd3(14);
  f.bd3(10);
  f.angle(52);
  putDimensionType(f, 1, d);
}

void dimAngular3pt(DwgFieldReader& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDb3PointAngularDimension");
  f.bd3(10);
  f.bd3(13);
  f.bd3(14);
  f.bd3(15);
  putDimensionType(f, 5, d);
}

void dimAngular2ln(DwgFieldReader& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDb2LineAngularDimension");
  f.rd2(16, d.elevation);
  f.bd3(13);
  f.bd3(14);
  f.bd3(15);
  f.bd3(10);
  putDimensionType(f, 2, d);
}

void dimRadius(DwgFieldReader& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDbRadialDimension");
  f.bd3(10);
  f.bd3(15);
  f.bd(40);
  putDimensionType(f, 4, d);
}

void dimDiameter(DwgFieldReader& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDbDiametricDimension");
  f.bd3(15);
  f.bd3(10);
  f.bd(40);
  putDimensionType(f, 3, d);
}

void dimArc(DwgFieldReader& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDbArcDimension");
  f.bd3(10);
  f.bd3(13);
  f.bd3(14);
  f.bd3(15);
  f.b(70); // partial
  f.bd(40);
  f.bd(41);
  f.b(71); // has leader
  f.bd3(16);
  f.bd3(17);
  putDimensionType(f, 5, d);
}

void dimLargeRadial(DwgFieldReader& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDbRadialDimensionLarge");
  f.bd3(10);
  f.bd3(15);
  f.bd(40);
  f.bd3(14);
  f.bd3(13);
  putDimensionType(f, 9, d);
}

// ---- viewport ------------------------------------------------------------

void viewport(DwgFieldReader& f) {
  f.bd3(10);
  f.bd(40);
  f.bd(41);
  if (f.before(V::R2000)) {
    f.h(); // viewport entity header
    return;
  }
  f.bd3(17);
  f.bd3(16);
  f.angle(51);
  f.bd(45);
  f.bd(42);
  f.bd(43);
  f.bd(44);
  f.angle(50);
  f.rd2(12);
  f.rd2(13);
  f.rd2(14);
  f.rd2(15);
  f.bs(72);
  if (f.since(V::R2007))
    f.bs(61);
  std::int32_t frozenLayers = f.bl();
  f.bl(90);
  f.t(1);
  f.rc(281);
  f.b(74);
  f.b(71);
  f.bd3(110);
  f.bd3(111);
  f.bd3(112);
  f.bd(146);
  f.bs(79);
  if (f.since(V::R2004))
    f.bs(170);
  if (f.since(V::R2007)) {
    f.b(292);
    f.rc(282);
    f.bd(141);
    f.bd(142);
    f.cmc(63);
  }
  for (std::int32_t i = 0; i < frozenLayers && f.handlesLeft(); ++i)
    f.h(341);
  f.h(340);
  if (f.version() == V::R2000)
    f.h();
  f.h(345);
  f.h(346);
  if (f.since(V::R2007)) {
    f.h(332);
    f.h(348);
    f.h(333);
    f.h(361);
  }
}

// ---- splines -------------------------------------------------------------

void splineBody(DwgFieldReader& f) {
  std::int32_t scenario = f.bl();
  bool fitForm = scenario == 2;
  if (f.since(V::R2013)) {
    std::int32_t flags1 = f.bl();
    std::int32_t knotParameter = f.bl();
    fitForm = (flags1 & 1) && knotParameter != 15;
  }
  f.bl(71);
  if (fitForm) {
    f.putInt(70, 1024);
    f.bd(44);
    f.bd3(12);
    f.bd3(13);
    std::size_t n = f.count(f.bl(74), 6);
    for (std::size_t i = 0; i < n; ++i)
      f.bd3(11);
    return;
  }
  bool rational = f.b();
  bool closed = f.b();
  bool periodic = f.b();
  f.putInt(70, (closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0));
  f.bd(42);
  f.bd(43);
  std::int32_t knots = f.bl(72);
  std::int32_t controls = f.bl(73);
  bool weighted = f.b();
  for (std::size_t i = 0, n = f.count(knots, 2); i < n; ++i)
    f.bd(40);
  for (std::size_t i = 0, n = f.count(controls, 6); i < n; ++i) {
    f.bd3(10);
    if (weighted)
      f.bd(41);
  }
}

void spline(DwgFieldReader& f) { splineBody(f); }

void helix(DwgFieldReader& f) {
  splineBody(f);
  f.putText(100, u"AcDbHelix"); // its codes mean other things in the spline part
  f.bl(90);
  f.bl(91);
  f.bd3(10);
  f.bd3(11);
  f.bd3(12);
  f.bd(40);
  f.bd(41);
  f.bd(42);
  f.b(290);
  f.rc(280);
}

// ---- modeler bodies ------------------------------------------------------

// Version-1 modeler text is stored with each printable byte mirrored.
std::string unmaskSat(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::uint8_t b : bytes)
    out.push_back(static_cast<char>(b >= 0x21 && b <= 0x9E ? 0x9F - b : b));
  return out;
}

bool endsWith(const std::vector<std::uint8_t>& v, std::string_view tail) {
  return v.size() >= tail.size() &&
         std::equal(tail.begin(), tail.end(), v.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

// Answers false when the record holds no modeler data of its own.
bool modelerBody(DwgFieldReader& f) {
  if (f.b()) // no modeler data here
    return false;
  f.b();
  int format = f.bs();
  if (format == 1) {
    std::vector<std::uint8_t> all;
    for (;;) {
      std::int32_t blockSize = f.bl();
      if (blockSize <= 0 || !f.ok())
        break;
      std::vector<std::uint8_t> part = f.bytes(static_cast<std::size_t>(blockSize));
      all.insert(all.end(), part.begin(), part.end());
      if (!f.ok())
        break;
    }
    std::string sat = unmaskSat(all);
    // One group per line, as a DXF file carries the modeler text.
    std::size_t start = 0;
    while (start < sat.size()) {
      std::size_t end = sat.find('\n', start);
      if (end == std::string::npos)
        end = sat.size();
      std::string lineText = sat.substr(start, end - start);
      if (!lineText.empty() && lineText.back() == '\r')
        lineText.pop_back();
      if (!lineText.empty())
        f.putText(1, std::u16string(lineText.begin(), lineText.end()));
      start = end + 1;
    }
  } else if (format == 2) {
    // Unframed: the modeler file runs up to its own end marker.
    std::vector<std::uint8_t> all;
    static constexpr std::string_view kTextEnds[] = {"End-of-ACIS-data", "End-of-ASM-data"};
    static const std::string kBinaryEnds[] = {std::string("\x0E\x03" "End" "\x0E\x02" "of" "\x0E\x04" "ACIS" "\x0D\x04" "data"),
                                              std::string("\x0E\x03" "End" "\x0E\x02" "of" "\x0E\x03" "ASM" "\x0D\x04" "data")};
    bool done = false;
    while (!done && f.data().remainingBits() >= 8) {
      all.push_back(static_cast<std::uint8_t>(f.data().readRC()));
      for (std::string_view e : kTextEnds)
        done = done || endsWith(all, e);
      for (const std::string& e : kBinaryEnds)
        done = done || endsWith(all, e);
    }
    f.putBinary(310, std::move(all));
  }
  return true;
}

// The wireframe that follows the modeler data: read to reach the end of the
// record, nothing of it is kept.
void modelerWire(DwgFieldReader& f) {
  f.rc();
  f.bl();
  f.bs();
  f.bl();
  std::size_t points = f.count(f.bl(), 6);
  for (std::size_t i = 0; i < points; ++i)
    f.bd3();
  if (f.b()) {
    for (int i = 0; i < 4; ++i)
      f.bd3();
    f.bd();
    f.b();
    f.b();
    f.b();
  }
}

// Answers the wireframe's last bit, which tells whether a surface's isoline
// counts follow the modeler data.
bool modelerWireframe(DwgFieldReader& f) {
  if (!f.b())
    return false;
  if (f.b())
    f.bd3();
  f.bl();
  if (f.b()) {
    std::size_t wires = f.count(f.bl(), 40);
    for (std::size_t i = 0; i < wires && f.ok(); ++i)
      modelerWire(f);
    std::size_t silhouettes = f.count(f.bl(), 40);
    for (std::size_t i = 0; i < silhouettes && f.ok(); ++i) {
      f.bl();
      f.bd3();
      f.bd3();
      f.bd3();
      f.b();
      if (f.b()) {
        std::size_t n = f.count(f.bl(), 40);
        for (std::size_t w = 0; w < n && f.ok(); ++w)
          modelerWire(f);
      }
    }
  }
  return f.b();
}

// 2013+: the revision GUID (DXF 290 and 2), then a zero BL.
void modelerRevision(DwgFieldReader& f) {
  f.b(290);
  std::uint32_t a = static_cast<std::uint32_t>(f.bl());
  int b = f.bs(), c = f.bs();
  std::vector<std::uint8_t> tail = f.bytes(8);
  f.bl();
  if (!f.ok() || tail.size() != 8)
    return;
  char text[40];
  std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", a, b & 0xFFFF, c & 0xFFFF,
                tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
  f.putText(2, std::u16string(text, text + std::strlen(text)));
}

// Answers the wireframe's last bit (see modelerWireframe).
bool modelerEntity(DwgFieldReader& f) {
  // From 2013 an entity whose body lives in the data-store section has no
  // modeler data of its own: the record starts with the wireframe.
  bool inStore = f.since(V::R2013) && f.record().ent.hasDataStoreData;
  if (!inStore)
    modelerBody(f);
  bool isolines = modelerWireframe(f);
  if (f.since(V::R2007))
    f.bl();
  if (f.since(V::R2013))
    modelerRevision(f);
  return isolines;
}

void modelerRecord(DwgFieldReader& f) { modelerEntity(f); }

// Surfaces start like regions; where the wireframe says so, the isoline
// counts follow (PLANESURFACE, REVOLVEDSURFACE and SWEPTSURFACE of 2004 do;
// what follows in the other kinds is not read).
void surface(DwgFieldReader& f) {
  if (modelerEntity(f) && f.before(V::R2013)) {
    f.bs(71);
    f.bs(72);
  }
}

void solid3d(DwgFieldReader& f) {
  modelerEntity(f);
  if (f.since(V::R2007) && f.handlesLeft())
    f.h(350);
}

// ---- lights and underlays -----------------------------------------------

void light(DwgFieldReader& f) {
  f.bl(90);
  f.t(1);
  f.bl(70);
  f.b(290);
  f.cmc(63);
  f.b(291);
  f.bd(40);
  f.bd3(10);
  f.bd3(11);
  f.bl(72);
  f.b(292);
  f.bd(41);
  f.bd(42);
  f.angle(50);
  f.angle(51);
  f.b(293);
  f.bl(73);
  f.bs(91);
  f.rc(280);
}

void underlay(DwgFieldReader& f) {
  f.bd3(210);
  f.bd3(10);
  f.angle(50);
  DwgPoint3d scale = f.bd3();
  f.putReal(41, scale.x);
  f.putReal(42, scale.y);
  f.putReal(43, scale.z);
  f.h(340);
  f.rc(280);
  f.rc(281);
  f.rc(282);
  std::size_t n = f.count(f.bl(), 128);
  for (std::size_t i = 0; i < n; ++i)
    f.rd2(11);
}

// ---- annotations ---------------------------------------------------------

void leader(DwgFieldReader& f) {
  f.h(340);
  f.h(3);
  f.b();
  f.bs(73);
  f.bs(72);
  std::size_t n = f.count(f.bl(76), 6);
  for (std::size_t i = 0; i < n; ++i)
    f.bd3(10);
  f.bd3(); // origin: a copy of the first vertex
  f.bd3(210);
  f.bd3(211);
  f.bd3(212);
  if (f.since(V::R14))
    f.bd3(213);
  if (f.before(V::R2000))
    f.bd();
  if (f.before(V::R2010)) {
    f.bd(40);
    f.bd(41);
  }
  f.b(74);
  f.b(71);
  f.bs();
  if (f.before(V::R2000)) {
    f.bd();
    f.b();
    f.b();
    f.bs();
    f.bs(77);
    f.b();
    f.b();
  } else {
    f.b();
    f.b();
  }
}

void tolerance(DwgFieldReader& f) {
  f.h(3);
  if (f.before(V::R2000)) {
    f.bs();
    f.bd();
    f.bd();
  }
  f.bd3(10);
  f.bd3(11);
  f.bd3(210);
  f.t(1);
}

void mline(DwgFieldReader& f) {
  f.h(340);
  f.bd(40);
  f.rc(70);
  f.bd3(10);
  f.bd3(210);
  f.bs(71);
  int lines = f.rc(73);
  std::size_t vertices = f.count(f.bs(72), 18);
  for (std::size_t v = 0; v < vertices && f.ok(); ++v) {
    f.bd3(11);
    f.bd3(12);
    f.bd3(13);
    for (int l = 0; l < lines && f.ok(); ++l) {
      std::size_t segs = f.count(f.bs(74), 2);
      for (std::size_t i = 0; i < segs; ++i)
        f.bd(41);
      std::size_t fills = f.count(f.bs(75), 2);
      for (std::size_t i = 0; i < fills; ++i)
        f.bd(42);
    }
  }
}

// ---- lightweight polyline ------------------------------------------------

void lwpolyline(DwgFieldReader& f) {
  int flags = f.bs();
  f.putInt(70, ((flags & 512) ? 1 : 0) | ((flags & 256) ? 128 : 0));
  if (flags & 4)
    f.bd(43);
  if (flags & 8)
    f.bd(38);
  if (flags & 2)
    f.bd(39);
  if (flags & 1)
    f.bd3(210);
  std::size_t points = f.count(f.bl(90), 2);
  std::size_t bulges = (flags & 16) ? f.count(f.bl(), 2) : 0;
  std::size_t ids = (f.since(V::R2010) && (flags & 1024)) ? f.count(f.bl(), 2) : 0;
  std::size_t widths = (flags & 32) ? f.count(f.bl(), 4) : 0;
  std::vector<DwgPoint3d> pts(points);
  for (std::size_t i = 0; i < points; ++i) {
    if (i == 0 || f.before(V::R2000)) {
      pts[i] = f.rd2();
    } else {
      pts[i].x = f.dd(pts[i - 1].x);
      pts[i].y = f.dd(pts[i - 1].y);
    }
  }
  std::vector<double> bulge(bulges), startW(widths), endW(widths);
  for (std::size_t i = 0; i < bulges; ++i)
    bulge[i] = f.bd();
  for (std::size_t i = 0; i < ids; ++i)
    f.bl();
  for (std::size_t i = 0; i < widths; ++i) {
    startW[i] = f.bd();
    endW[i] = f.bd();
  }
  // Per vertex, the way DXF lists them.
  for (std::size_t i = 0; i < points; ++i) {
    f.putPoint(10, pts[i]);
    if (i < widths) {
      f.putReal(40, startW[i]);
      f.putReal(41, endW[i]);
    }
    if (i < bulges)
      f.putReal(42, bulge[i]);
  }
}

// ---- hatch ---------------------------------------------------------------

void hatch(DwgFieldReader& f) {
  if (f.since(V::R2004)) {
    f.bl(450);
    f.bl(451);
    f.bd(460);
    f.bd(461);
    f.bl(452);
    f.bd(462);
    std::size_t colors = f.count(f.bl(453), 4);
    for (std::size_t i = 0; i < colors; ++i) {
      f.bd(463);
      f.cmc(63);
    }
    f.t(470);
  }
  f.putPoint(10, DwgPoint3d{0.0, 0.0, f.bd()});
  f.bd3(210);
  f.t(2);
  bool solid = f.b(70);
  f.b(71);
  std::size_t paths = f.count(f.bl(91), 4);
  std::vector<std::size_t> boundaryCounts;
  bool anyDerived = false;
  for (std::size_t p = 0; p < paths && f.ok(); ++p) {
    std::int32_t flags = f.bl(92);
    if (flags & 4)
      anyDerived = true;
    if (!(flags & 2)) {
      std::size_t edges = f.count(f.bl(93), 8);
      for (std::size_t e = 0; e < edges && f.ok(); ++e) {
        int type = f.rc(72);
        switch (type) {
        case 1:
          f.rd2(10);
          f.rd2(11);
          break;
        case 2:
          f.rd2(10);
          f.bd(40);
          f.angle(50);
          f.angle(51);
          f.b(73);
          break;
        case 3:
          f.rd2(10);
          f.rd2(11);
          f.bd(40);
          f.angle(50);
          f.angle(51);
          f.b(73);
          break;
        case 4: {
          f.bl(94);
          bool rational = f.b(73);
          f.b(74);
          std::int32_t knots = f.bl(95);
          std::int32_t controls = f.bl(96);
          for (std::size_t i = 0, n = f.count(knots, 2); i < n; ++i)
            f.bd(40);
          for (std::size_t i = 0, n = f.count(controls, 128); i < n; ++i) {
            f.rd2(10);
            if (rational)
              f.bd(42);
          }
          if (f.since(V::R2010)) {
            std::size_t fits = f.count(f.bl(97), 128);
            for (std::size_t i = 0; i < fits; ++i)
              f.rd2(11);
            if (fits > 0) {
              f.rd2(12);
              f.rd2(13);
            }
          }
          break;
        }
        default:
          f.data().markMalformed();
          break;
        }
      }
    } else {
      bool bulges = f.b(72);
      f.b(73);
      std::size_t vertices = f.count(f.bl(93), 128);
      for (std::size_t i = 0; i < vertices; ++i) {
        f.rd2(10);
        if (bulges)
          f.bd(42);
      }
    }
    std::size_t boundary = f.count(f.bl(97), 0);
    boundaryCounts.push_back(boundary);
    for (std::size_t i = 0; i < boundary && f.handlesLeft(); ++i)
      f.h(330);
  }
  f.bs(75);
  f.bs(76);
  if (!solid) {
    f.angle(52);
    f.bd(41);
    f.b(77);
    std::size_t lines = f.count(f.bs(78), 10);
    for (std::size_t l = 0; l < lines && f.ok(); ++l) {
      f.angle(53);
      DwgPoint3d base = f.bd2();
      f.putReal(43, base.x);
      f.putReal(44, base.y);
      DwgPoint3d offset = f.bd2();
      f.putReal(45, offset.x);
      f.putReal(46, offset.y);
      std::size_t dashes = f.count(f.bs(79), 2);
      for (std::size_t i = 0; i < dashes; ++i)
        f.bd(49);
    }
  }
  if (anyDerived)
    f.bd(47);
  std::size_t seeds = f.count(f.bl(98), 128);
  for (std::size_t i = 0; i < seeds; ++i)
    f.rd2(10);
}

// ---- images and OLE ------------------------------------------------------

void image(DwgFieldReader& f) {
  f.h(340);
  f.h(360);
  f.bl(90);
  f.bd3(10);
  f.bd3(11);
  f.bd3(12);
  f.rd2(13);
  f.bs(70);
  f.b(280);
  f.rc(281);
  f.rc(282);
  f.rc(283);
  if (f.since(V::R2010))
    f.b(290);
  int boundary = f.bs(71);
  if (boundary == 1) {
    f.rd2(14);
    f.rd2(14);
  } else {
    std::size_t n = f.count(f.bl(91), 128);
    for (std::size_t i = 0; i < n; ++i)
      f.rd2(14);
  }
}

void ole2frame(DwgFieldReader& f) {
  f.bs(71);
  if (f.since(V::R2000))
    f.bs(72);
  std::int32_t size = f.bl(90);
  f.bytes(static_cast<std::size_t>(size < 0 ? 0 : size), 310);
  if (f.since(V::R2000))
    f.rc(73);
}

} // namespace

// A proxy keeps its class id and the object ids it references.
void dwgProxyRecipe(DwgFieldReader& f) {
  f.bl(91);
  if (f.since(V::R2000)) {
    if (f.since(V::R2018)) {
      f.bl(71);
      f.bl(97);
    } else {
      f.bl(95);
    }
    f.b(70);
  }
  while (f.handlesLeft())
    f.record().links.extra.push_back(f.h());
}

namespace {

constexpr DwgNamedRecipe kEntityRecipes[] = {
    {"TEXT", text},
    {"ATTRIB", attrib},
    {"ATTDEF", attdef},
    {"BLOCK", block},
    {"ENDBLK", noFields},
    {"SEQEND", noFields},
    {"INSERT", insert},
    {"MINSERT", minsert},
    {"VERTEX_2D", vertex2d},
    {"VERTEX_3D", vertexPoint},
    {"VERTEX_MESH", vertexPoint},
    {"VERTEX_PFACE", vertexPoint},
    {"VERTEX_PFACE_FACE", faceRecord},
    {"POLYLINE_2D", polyline2d},
    {"POLYLINE_3D", polyline3d},
    {"POLYLINE_PFACE", polyfaceMesh},
    {"POLYLINE_MESH", polygonMesh},
    {"ARC", arc},
    {"CIRCLE", circle},
    {"LINE", line},
    {"DIMENSION_ORDINATE", dimOrdinate},
    {"DIMENSION_LINEAR", dimLinear},
    {"DIMENSION_ALIGNED", dimAligned},
    {"DIMENSION_ANG3PT", dimAngular3pt},
    {"DIMENSION_ANG2LN", dimAngular2ln},
    {"DIMENSION_RADIUS", dimRadius},
    {"DIMENSION_DIAMETER", dimDiameter},
    {"ARC_DIMENSION", dimArc},
    {"LARGE_RADIAL_DIMENSION", dimLargeRadial},
    {"POINT", point},
    {"3DFACE", face3d},
    {"SOLID", solidOrTrace},
    {"TRACE", solidOrTrace},
    {"SHAPE", shape},
    {"VIEWPORT", viewport},
    {"ELLIPSE", ellipse},
    {"SPLINE", spline},
    {"HELIX", helix},
    {"REGION", modelerRecord},
    {"SURFACE", surface},
    {"3DSOLID", solid3d},
    {"BODY", modelerRecord},
    {"RAY", rayOrXline},
    {"XLINE", rayOrXline},
    {"MTEXT", mtext},
    {"LEADER", leader},
    {"TOLERANCE", tolerance},
    {"MLINE", mline},
    {"OLE2FRAME", ole2frame},
    {"LWPOLYLINE", lwpolyline},
    {"HATCH", hatch},
    {"IMAGE", image},
    {"WIPEOUT", image},
    {"ACAD_PROXY_ENTITY", dwgProxyRecipe},
    {"ACAD_TABLE", acadTable},
    {"LIGHT", light},
    {"PDFUNDERLAY", underlay},
    {"DWFUNDERLAY", underlay},
    {"DGNUNDERLAY", underlay},
};

} // namespace

const DwgNamedRecipe* dwgEntityRecipeList(std::size_t& count) {
  count = std::size(kEntityRecipes);
  return kEntityRecipes;
}

} // namespace dwg
