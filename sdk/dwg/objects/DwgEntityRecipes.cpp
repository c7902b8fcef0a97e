// Field order of every entity type's own data, after the common entity data.
// Each recipe reads the data stream in order and the handle stream in order;
// the two are independent, so a recipe reads a handle where it is convenient as
// long as handles are taken in their own order.

#include "sdk/dwg/objects/DwgRecipes.h"
#include "sdk/dwg/objects/DwgTableSteps.h"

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
template <class IO>
void ownedChildren(IO& f, bool present, std::int64_t ownedCount) {
  auto& l = f.record().links;
  if (!present)
    return;
  if (f.before(V::R2004)) {
    f.h(&l.first, 4);
    f.h(&l.last, 4);
  } else if constexpr (IO::kWriting) {
    for (const std::uint64_t& child : l.owned)
      f.h(&child, 3);
  } else {
    for (std::int64_t i = 0; i < ownedCount && f.handlesLeft(); ++i)
      l.owned.push_back(f.h());
  }
  f.h(&l.seqend, 3);
}

// The owned count, stored from 2004.
template <class IO>
std::int64_t ownedCountSince2004(IO& f) {
  auto n = static_cast<std::int32_t>(f.record().links.owned.size());
  if (f.since(V::R2004))
    f.bl(&n);
  else
    n = 0;
  return n;
}

// ---- text group ----------------------------------------------------------

// A value stored as "omitted" by a flag bit when it is exactly +0.0.
bool isPlusZero(double v) { return v == 0.0 && !std::signbit(v); }

// TEXT fields, shared by ATTRIB and ATTDEF (which carry the vertical alignment
// under 74 because 73 is their field length).
template <class IO>
void textBody(IO& f, int verticalCode) {
  f.h(7);
  DwgPoint3d insertion = f.takePoint(10);
  if (f.before(V::R2000)) {
    DwgPoint3d alignment = f.takePoint(11);
    double elevation = insertion.z;
    f.bd(&elevation);
    f.rd2(&insertion);
    f.rd2(&alignment);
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
  // From 2000 a flags byte leaves out the values that have their defaults.
  bool hasAlignment = f.has(11);
  DwgPoint3d alignment = hasAlignment ? f.takePoint(11) : insertion;
  double oblique = f.takeReal(51);
  double rotation = f.takeReal(50);
  double widthFactor = f.takeReal(41, 1.0);
  int generation = static_cast<int>(f.takeInt(71));
  int horizontal = static_cast<int>(f.takeInt(72));
  int vertical = static_cast<int>(f.takeInt(verticalCode));
  int flags = (isPlusZero(insertion.z) ? 0x01 : 0) | (hasAlignment ? 0 : 0x02) | (isPlusZero(oblique) ? 0x04 : 0) |
              (isPlusZero(rotation) ? 0x08 : 0) | (widthFactor == 1.0 ? 0x10 : 0) | (generation == 0 ? 0x20 : 0) |
              (horizontal == 0 ? 0x40 : 0) | (vertical == 0 ? 0x80 : 0);
  f.rc(&flags);
  double elevation = insertion.z;
  if (!(flags & 0x01))
    f.rd(&elevation);
  f.rd2(&insertion);
  insertion.z = elevation;
  f.putPoint(10, insertion);
  if (!(flags & 0x02)) {
    f.dd(&alignment.x, insertion.x);
    f.dd(&alignment.y, insertion.y);
    alignment.z = elevation;
    f.putPoint(11, alignment);
  }
  f.be(210);
  f.bt(39);
  if (!(flags & 0x04)) {
    f.rd(&oblique);
    f.putAngle(51, oblique);
  }
  if (!(flags & 0x08)) {
    f.rd(&rotation);
    f.putAngle(50, rotation);
  }
  f.rd(40);
  if (!(flags & 0x10)) {
    f.rd(&widthFactor);
    f.putReal(41, widthFactor);
  }
  f.t(1);
  if (!(flags & 0x20)) {
    f.bs(&generation);
    f.putInt(71, generation);
  }
  if (!(flags & 0x40)) {
    f.bs(&horizontal);
    f.putInt(72, horizontal);
  }
  if (!(flags & 0x80)) {
    f.bs(&vertical);
    f.putInt(verticalCode, vertical);
  }
}

// MTEXT data; `embedded` is the copy inside a 2018 multi-line attribute, which
// carries neither the style handle nor the annotation block.
template <class IO>
void mtextBody(IO& f, bool embedded) {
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
    f.b("unknownBit");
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
  if (!f.b("hasContextData")) // annotative: no embedded copy of the geometry
    return;
  f.bs("contextVersion");
  f.b("contextDefault");
  f.h("contextApp");
  f.bl("contextAttachment");
  f.bd3("contextXDirection");
  f.bd3("contextInsertion");
  f.bd("contextWidth");
  f.bd("contextHeight");
  f.bd("contextExtentsWidth");
  f.bd("contextExtentsHeight");
  int columnType = f.bs("columnType");
  if (columnType != 0) {
    std::int32_t columns = f.bl("columnCount");
    f.bd("columnWidth");
    f.bd("columnGutter");
    bool autoHeight = f.b("columnAutoHeight");
    f.b("columnFlowReversed");
    if (columnType == 2 && !autoHeight)
      for (std::size_t i = 0, n = f.count(columns, 2); i < n; ++i)
        f.bd("columnHeight");
  }
}

template <class IO>
void text(IO& f) {
  textBody(f, 73);
}

template <class IO>
void attributeTail(IO& f) {
  if (f.since(V::R2010))
    f.rc("attributeVersion");
  if (f.since(V::R2018)) {
    int kind = f.rc("attributeKind");
    if (kind > 1) {
      if constexpr (IO::kWriting) {
        f.cannotWrite("the multi-line text of a 2018 attribute"); // its embedded MTEXT is not kept
      } else {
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
            f.putText(1, g.utf16());
      }
    }
  }
  f.t(2);
  f.bs(73);
  f.rc(70);
  if (f.since(V::R2007))
    f.b(280); // lock position
}

template <class IO>
void attrib(IO& f) {
  textBody(f, 74);
  attributeTail(f);
}

template <class IO>
void attdef(IO& f) {
  textBody(f, 74);
  attributeTail(f);
  if (f.since(V::R2010))
    f.rc("attdefVersion");
  f.t(3);
}

template <class IO>
void mtext(IO& f) {
  mtextBody(f, false);
}

// ---- block structure -----------------------------------------------------

template <class IO>
void block(IO& f) {
  f.t(2);
}
template <class IO>
void noFields(IO&) {}

template <class IO>
void insertBody(IO& f, bool minsert) {
  auto& l = f.record().links;
  f.h(&l.blockRecord);
  f.putHandle(2, l.blockRecord);
  f.bd3(10);
  DwgPoint3d scale{f.takeReal(41, 1.0), f.takeReal(42, 1.0), f.takeReal(43, 1.0)};
  if (f.before(V::R2000)) {
    f.bd3(&scale);
  } else {
    // From 2000 the scale leaves out what is 1.0 or repeats x.
    int form = scale.x == 1.0 && scale.y == 1.0 && scale.z == 1.0 ? 3
               : scale.x == 1.0                                   ? 1
               : scale.x == scale.y && scale.x == scale.z         ? 2
                                                                  : 0;
    f.bb(&form);
    switch (form) {
    case 0:
      f.rd(&scale.x);
      f.dd(&scale.y, scale.x);
      f.dd(&scale.z, scale.x);
      break;
    case 1:
      scale.x = 1.0;
      f.dd(&scale.y, 1.0);
      f.dd(&scale.z, 1.0);
      break;
    case 2:
      f.rd(&scale.x);
      scale.y = scale.z = scale.x;
      break;
    default:
      scale = {1.0, 1.0, 1.0};
      break;
    }
  }
  f.putReal(41, scale.x);
  f.putReal(42, scale.y);
  f.putReal(43, scale.z);
  f.angle(50);
  f.bd3(210);
  bool hasAttributes = f.b(66);
  std::int64_t owned = hasAttributes ? ownedCountSince2004(f) : 0;
  if (minsert) {
    f.bs(70);
    f.bs(71);
    f.bd(44);
    f.bd(45);
  }
  ownedChildren(f, hasAttributes, owned);
}

template <class IO>
void insert(IO& f) {
  insertBody(f, false);
}

// A table is drawn by its anonymous block, placed like an insert; its own
// fields follow (DwgTableRecipes.cpp).
template <class IO>
void acadTable(IO& f) {
  insertBody(f, false);
  dwgTableAfterInsert(f);
}
template <class IO>
void minsert(IO& f) {
  insertBody(f, true);
}

// ---- old-style polylines -------------------------------------------------

template <class IO>
void vertex2d(IO& f) {
  f.rc(70);
  f.bd3(10);
  // Equal widths are stored once, negated.
  double startWidth = f.takeReal(40), endWidth = f.takeReal(41);
  double stored = (startWidth == endWidth && startWidth > 0.0) ? -startWidth : startWidth;
  f.bd(&stored);
  if (stored < 0) {
    startWidth = endWidth = -stored;
  } else {
    startWidth = stored;
    f.bd(&endWidth);
  }
  f.putReal(40, startWidth);
  f.putReal(41, endWidth);
  f.bd(42);
  if (f.since(V::R2010))
    f.bl(91);
  f.angle(50);
}

template <class IO>
void vertexPoint(IO& f) {
  f.rc(70);
  f.bd3(10);
}

template <class IO>
void faceRecord(IO& f) {
  f.putInt(70, 128);
  f.bs(71);
  f.bs(72);
  f.bs(73);
  f.bs(74);
}

template <class IO>
void polyline2d(IO& f) {
  f.bs(70);
  f.bs(75);
  f.bd(40);
  f.bd(41);
  f.bt(39);
  DwgPoint3d elevation = f.takePoint(10);
  f.bd(&elevation.z);
  f.putPoint(10, DwgPoint3d{0.0, 0.0, elevation.z});
  f.be(210);
  ownedChildren(f, true, ownedCountSince2004(f));
}

template <class IO>
void polyline3d(IO& f) {
  int dxfFlags = static_cast<int>(f.takeInt(70));
  int dxfCurve = static_cast<int>(f.takeInt(75));
  int curve = dxfCurve == 5 ? 1 : dxfCurve == 6 ? 2 : 0;
  int closed = dxfFlags & 1;
  f.rc(&curve);
  f.rc(&closed);
  int flags = 8 | (closed & 1);
  if (curve == 1 || curve == 2)
    flags |= 4;
  f.putInt(70, flags);
  f.putInt(75, curve == 1 ? 5 : curve == 2 ? 6 : 0);
  ownedChildren(f, true, ownedCountSince2004(f));
}

template <class IO>
void polyfaceMesh(IO& f) {
  f.putInt(70, 64);
  f.bs(71);
  f.bs(72);
  ownedChildren(f, true, ownedCountSince2004(f));
}

template <class IO>
void polygonMesh(IO& f) {
  // DXF 70 always has 16 (a mesh); the stored word may lack it.
  int flags = static_cast<int>(f.takeInt(70)) & ~16;
  f.mergeKeptBits("meshFlag", &flags, ~16);
  f.bs(&flags);
  f.keepOtherBits("meshFlag", flags, ~16);
  f.putInt(70, flags | 16);
  f.bs(75);
  f.bs(71);
  f.bs(72);
  f.bs(73);
  f.bs(74);
  ownedChildren(f, true, ownedCountSince2004(f));
}

// ---- curves and points ---------------------------------------------------

template <class IO>
void arc(IO& f) {
  f.bd3(10);
  f.bd(40);
  f.bt(39);
  f.be(210);
  f.angle(50);
  f.angle(51);
}

template <class IO>
void circle(IO& f) {
  f.bd3(10);
  f.bd(40);
  f.bt(39);
  f.be(210);
}

template <class IO>
void line(IO& f) {
  if (f.before(V::R2000)) {
    f.bd3(10);
    f.bd3(11);
  } else {
    DwgPoint3d start = f.takePoint(10), end = f.takePoint(11);
    bool zIsZero = isPlusZero(start.z) && isPlusZero(end.z);
    f.b(&zIsZero);
    f.rd(&start.x);
    f.dd(&end.x, start.x);
    f.rd(&start.y);
    f.dd(&end.y, start.y);
    if (!zIsZero) {
      f.rd(&start.z);
      f.dd(&end.z, start.z);
    }
    f.putPoint(10, start);
    f.putPoint(11, end);
  }
  f.bt(39);
  f.be(210);
}

template <class IO>
void point(IO& f) {
  DwgPoint3d p = f.takePoint(10);
  f.bd(&p.x);
  f.bd(&p.y);
  f.bd(&p.z);
  f.putPoint(10, p);
  f.bt(39);
  f.be(210);
  f.angle(50);
}

template <class IO>
void ellipse(IO& f) {
  f.bd3(10);
  f.bd3(11);
  f.bd3(210);
  f.bd(40);
  f.bd(41);
  f.bd(42);
}

template <class IO>
void rayOrXline(IO& f) {
  f.bd3(10);
  f.bd3(11);
}

// ---- planar shapes -------------------------------------------------------

template <class IO>
void face3d(IO& f) {
  if (f.before(V::R2000)) {
    f.bd3(10);
    f.bd3(11);
    f.bd3(12);
    f.bd3(13);
    f.bs(70);
    return;
  }
  DwgPoint3d c1 = f.takePoint(10), c2 = f.takePoint(11), c3 = f.takePoint(12), c4 = f.takePoint(13);
  int invisible = static_cast<int>(f.takeInt(70));
  bool noFlags = invisible == 0;
  bool zIsZero = isPlusZero(c1.z);
  f.b(&noFlags);
  f.b(&zIsZero);
  f.rd(&c1.x);
  f.rd(&c1.y);
  if (!zIsZero)
    f.rd(&c1.z);
  f.dd3(&c2, c1);
  f.dd3(&c3, c2);
  f.dd3(&c4, c3);
  f.putPoint(10, c1);
  f.putPoint(11, c2);
  f.putPoint(12, c3);
  f.putPoint(13, c4);
  if (!noFlags) {
    f.bs(&invisible);
    f.putInt(70, invisible);
  }
}

template <class IO>
void solidOrTrace(IO& f) {
  f.bt(39);
  DwgPoint3d corners[4] = {f.takePoint(10), f.takePoint(11), f.takePoint(12), f.takePoint(13)};
  double elevation = corners[0].z;
  f.bd(&elevation);
  for (int i = 0; i < 4; ++i) {
    f.rd2(&corners[i]);
    corners[i].z = elevation;
    f.putPoint(10 + i, corners[i]);
  }
  f.be(210);
}

template <class IO>
void shape(IO& f) {
  f.h(7);
  f.bd3(10);
  f.bd(40);
  f.angle(50);
  f.bd(41);
  f.angle(51);
  f.bd(39);
  int number = static_cast<int>(f.takeInt(2));
  f.bs(&number);
  f.putInt(2, number);
  f.bd3(210);
}

// ---- dimensions ----------------------------------------------------------

// Common dimension data; returns the elevation and the first flags byte.
struct DimCommon {
  double elevation = 0;
  int flags = 0;
  int dxfType = 0; // writing: the type word the record holds
};

// The per-type fields of a dimension, under the DXF subclass that holds them:
// their codes mean other things in the common part (70, 71, ...).
template <class IO>
void dimensionPart(IO& f, const char16_t* marker) {
  f.putText(100, marker);
}

// The DXF type word (70) holds the type and, as 32 and 128, two bits of the
// first flags byte.
template <class IO>
DimCommon dimensionCommon(IO& f) {
  DimCommon d;
  d.dxfType = static_cast<int>(f.takeInt(70, u"AcDbDimension"));
  d.flags = ((d.dxfType & 32) ? 0x02 : 0) | ((d.dxfType & 128) ? 0 : 0x01);
  f.putText(100, u"AcDbDimension");
  f.h(3);
  auto& l = f.record().links;
  f.h(&l.blockRecord);
  f.putHandle(2, l.blockRecord);
  if (f.since(V::R2010))
    f.rc("dimensionVersion");
  f.bd3(210);
  DwgPoint3d textMiddle = f.takePoint(11);
  f.rd2(&textMiddle);
  d.elevation = textMiddle.z;
  f.bd(&d.elevation);
  textMiddle.z = d.elevation;
  f.putPoint(11, textMiddle);
  f.mergeKeptBits("dimensionFlags", &d.flags, 0x03);
  f.rc(&d.flags);
  f.keepOtherBits("dimensionFlags", d.flags, 0x03);
  f.t(1);
  f.angle(53);
  f.angle(51);
  f.bd3("blockScale", DwgPoint3d{1.0, 1.0, 1.0});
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
  DwgPoint3d clone = f.takePoint(12);
  f.rd2(&clone);
  clone.z = d.elevation;
  f.putPoint(12, clone);
  return d;
}

template <class IO>
void putDimensionType(IO& f, int type, const DimCommon& d, int extra = 0) {
  f.putText(100, u"AcDbDimension");
  int v = type | extra;
  if (d.flags & 0x02)
    v |= 32;
  if (!(d.flags & 0x01))
    v |= 128;
  f.putInt(70, v);
}

template <class IO>
void dimOrdinate(IO& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDbOrdinateDimension");
  f.bd3(10);
  f.bd3(13);
  f.bd3(14);
  // The x/y choice is bit 64 of the type word.
  int flags2 = (d.dxfType & 64) ? 1 : 0;
  f.rc(&flags2);
  putDimensionType(f, 6, d, (flags2 & 1) ? 64 : 0);
}

template <class IO>
void dimLinear(IO& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDbAlignedDimension");
  f.bd3(13);
  f.bd3(14);
  f.bd3(10);
  f.angle(52);
  f.angle(50);
  putDimensionType(f, 0, d);
}

template <class IO>
void dimAligned(IO& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDbAlignedDimension");
  f.bd3(13);
  f.bd3(14);
  f.bd3(10);
  f.angle(52);
  putDimensionType(f, 1, d);
}

template <class IO>
void dimAngular3pt(IO& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDb3PointAngularDimension");
  f.bd3(10);
  f.bd3(13);
  f.bd3(14);
  f.bd3(15);
  putDimensionType(f, 5, d);
}

template <class IO>
void dimAngular2ln(IO& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDb2LineAngularDimension");
  DwgPoint3d arcPoint = f.takePoint(16);
  f.rd2(&arcPoint);
  arcPoint.z = d.elevation;
  f.putPoint(16, arcPoint);
  f.bd3(13);
  f.bd3(14);
  f.bd3(15);
  f.bd3(10);
  putDimensionType(f, 2, d);
}

template <class IO>
void dimRadius(IO& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDbRadialDimension");
  f.bd3(10);
  f.bd3(15);
  f.bd(40);
  putDimensionType(f, 4, d);
}

template <class IO>
void dimDiameter(IO& f) {
  DimCommon d = dimensionCommon(f);
  dimensionPart(f, u"AcDbDiametricDimension");
  f.bd3(15);
  f.bd3(10);
  f.bd(40);
  putDimensionType(f, 3, d);
}

template <class IO>
void dimArc(IO& f) {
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

template <class IO>
void dimLargeRadial(IO& f) {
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

template <class IO>
void viewport(IO& f) {
  f.bd3(10);
  f.bd(40);
  f.bd(41);
  if (f.before(V::R2000)) {
    f.h("viewportEntityHeader");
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
  auto frozenLayers = static_cast<std::int32_t>(f.countOf(341));
  f.bl(&frozenLayers);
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
    f.h("viewportEntityHeader");
  f.h(345);
  f.h(346);
  if (f.since(V::R2007)) {
    f.h(332, 4); // background
    f.h(348);    // visual style
    f.h(333, 4); // shade plot
    f.h(361, 3); // sun
  }
}

// ---- splines -------------------------------------------------------------

// DXF 70 carries 1024 for a spline defined by fit points, else the closed,
// periodic and rational bits; 32, 64 and 128 name how the knots were spaced
// (chord length, square root of it, uniform) and 512 that the control frame is
// shown. From 2013 DWG stores the method and the frame in a flag word (1 fit
// points, 2 frame) and the spacing as a number (0, 1, 2; 15 for knots of
// their own); before 2013 a spline by fit points is spaced by chord length.
constexpr int kSplineFitMethod = 1024, kSplineFrameShown = 512, kSplineChord = 32;

inline int splineSpacingBit(std::int32_t knotParameter) {
  return knotParameter >= 0 && knotParameter <= 2 ? kSplineChord << knotParameter : 0;
}

// What the 2013 words are for the DXF bits; files add 8 to the method bit.
inline std::int32_t splineFlagWord(int dxfFlags) {
  return ((dxfFlags & kSplineFitMethod) ? 1 | 8 : 0) | ((dxfFlags & kSplineFrameShown) ? 2 : 0);
}
inline std::int32_t splineKnotParameter(int dxfFlags) {
  for (std::int32_t k = 0; k <= 2; ++k)
    if (dxfFlags & splineSpacingBit(k))
      return k;
  return (dxfFlags & kSplineFitMethod) ? 0 : 15;
}

// The 2013 words of a record are written as derived from its DXF flags, unless
// the file held others: those are kept whole.
template <class IO>
std::int32_t splineWord(IO& f, const char* name, std::int32_t derived) {
  std::int32_t v = derived;
  if constexpr (IO::kWriting) {
    int merged = v;
    f.mergeKeptBits(name, &merged, 0);
    v = merged;
  }
  f.bl(&v);
  return v;
}

template <class IO>
void splineBody(IO& f) {
  int dxfFlags = static_cast<int>(f.takeInt(70));
  int scenario = (dxfFlags & 1024) ? 2 : 1;
  if (f.since(V::R2013)) // the flags below decide; the scenario is kept as stored
    f.mergeKeptBits("scenario", &scenario, 0);
  f.bl(&scenario);
  if (f.since(V::R2013))
    f.keepOtherBits("scenario", scenario, 0);
  bool fitForm = scenario == 2;
  int methodBits = fitForm ? kSplineFitMethod | kSplineChord : 0;
  if (f.since(V::R2013)) {
    std::int32_t flags1 = splineWord(f, "splineFlags", splineFlagWord(dxfFlags));
    std::int32_t knotParameter = splineWord(f, "knotParameter", splineKnotParameter(dxfFlags));
    fitForm = (flags1 & 1) && knotParameter != 15;
    methodBits = ((flags1 & 1) ? kSplineFitMethod : 0) | ((flags1 & 2) ? kSplineFrameShown : 0) |
                 splineSpacingBit(knotParameter);
    if constexpr (!IO::kWriting) {
      if (flags1 != splineFlagWord(methodBits))
        f.keepInt("splineFlags", flags1);
      if (knotParameter != splineKnotParameter(methodBits))
        f.keepInt("knotParameter", knotParameter);
    }
  }
  f.bl(71);
  if (fitForm) {
    f.putInt(70, methodBits);
    f.bd(44);
    f.bd3(12);
    f.bd3(13);
    auto fitPoints = static_cast<std::int32_t>(f.countBefore(11, u"AcDbHelix")); // a helix has an 11 of its own
    f.bl(&fitPoints);
    f.putInt(74, fitPoints);
    std::size_t n = f.count(fitPoints, 6);
    for (std::size_t i = 0; i < n; ++i)
      f.bd3(11);
    return;
  }
  bool rational = dxfFlags & 4, closed = dxfFlags & 1, periodic = dxfFlags & 2;
  f.b(&rational);
  f.b(&closed);
  f.b(&periodic);
  f.putInt(70, (closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0) | methodBits);
  f.bd(42);
  f.bd(43);
  std::int32_t knots = f.bl(72);
  std::int32_t controls = f.bl(73);
  bool weighted = f.countBefore(41, u"AcDbHelix") > 0;
  f.b(&weighted);
  for (std::size_t i = 0, n = f.count(knots, 2); i < n; ++i)
    f.bd(40);
  for (std::size_t i = 0, n = f.count(controls, 6); i < n; ++i) {
    f.bd3(10);
    if (weighted)
      f.bd(41);
  }
}

template <class IO>
void spline(IO& f) {
  splineBody(f);
}

template <class IO>
void helix(IO& f) {
  f.putText(100, u"AcDbSpline"); // so that the spline part's codes go to the spline's fields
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

// The version-1 modeler text as one block of mirrored bytes, a line per
// filed text; or as it was read, where the lines do not give it back.
void writeSatText(DwgFieldWriter& f) {
  std::vector<std::uint8_t> masked = f.takeBinaryKept("satText");
  std::string sat;
  while (f.has(1)) {
    for (char16_t c : f.takeText(1))
      sat.push_back(static_cast<char>(c));
    sat.push_back('\n');
  }
  if (masked.empty()) {
    std::vector<std::uint8_t> plain(sat.begin(), sat.end());
    std::string mirrored = unmaskSat(plain); // mirroring is its own inverse
    masked.assign(mirrored.begin(), mirrored.end());
  }
  std::size_t at = 0;
  while (at < masked.size()) {
    auto size = static_cast<std::int32_t>(masked.size() - at);
    if (f.keptCount("satBlockSize") > 0)
      size = std::min(size, f.bl("satBlockSize"));
    else
      f.bl(&size);
    if (size <= 0)
      break;
    f.data().writeBytes(masked.data() + at, static_cast<std::size_t>(size));
    at += static_cast<std::size_t>(size);
  }
  std::int32_t end = 0;
  f.bl(&end);
}

void readSatText(DwgFieldReader& f) {
  std::vector<std::uint8_t> all;
  std::vector<std::int32_t> blockSizes;
  for (;;) {
    std::int32_t blockSize = f.bl();
    if (blockSize <= 0 || !f.ok())
      break;
    blockSizes.push_back(blockSize);
    std::vector<std::uint8_t> part = f.bytes(static_cast<std::size_t>(blockSize));
    all.insert(all.end(), part.begin(), part.end());
    if (!f.ok())
      break;
  }
  std::string sat = unmaskSat(all);
  // One group per line, as a DXF file carries the modeler text.
  std::string lines; // the text as the lines give it back
  std::size_t start = 0;
  while (start < sat.size()) {
    std::size_t end = sat.find('\n', start);
    if (end == std::string::npos)
      end = sat.size();
    std::string lineText = sat.substr(start, end - start);
    if (!lineText.empty() && lineText.back() == '\r')
      lineText.pop_back();
    if (!lineText.empty()) {
      f.putText(1, std::u16string(lineText.begin(), lineText.end()));
      lines += lineText;
      lines += '\n';
    }
    start = end + 1;
  }
  if (lines != sat)
    f.keepBinary("satText", std::move(all));
  if (blockSizes.size() > 1)
    for (std::int32_t size : blockSizes)
      f.keepInt("satBlockSize", size);
}

// Unframed: the modeler file runs up to its own end marker.
std::vector<std::uint8_t> readUpToSatEnd(DwgBitReader& d) {
  std::vector<std::uint8_t> all;
  static constexpr std::string_view kTextEnds[] = {"End-of-ACIS-data", "End-of-ASM-data"};
  static const std::string kBinaryEnds[] = {std::string("\x0E\x03" "End" "\x0E\x02" "of" "\x0E\x04" "ACIS" "\x0D\x04" "data"),
                                            std::string("\x0E\x03" "End" "\x0E\x02" "of" "\x0E\x03" "ASM" "\x0D\x04" "data")};
  bool done = false;
  while (!done && d.remainingBits() >= 8) {
    all.push_back(static_cast<std::uint8_t>(d.readRC()));
    for (std::string_view e : kTextEnds)
      done = done || endsWith(all, e);
    for (const std::string& e : kBinaryEnds)
      done = done || endsWith(all, e);
  }
  return all;
}

void readSatFile(DwgFieldReader& f) { f.putBinary(310, readUpToSatEnd(f.data())); }

void writeSatFile(DwgFieldWriter& f) { f.data().writeBytes(f.takeBinary(310)); }

// Answers false when the record holds no modeler data of its own.
template <class IO>
bool modelerBody(IO& f) {
  // A surface's own part, after its isoline counts, has 310 groups of its own.
  const bool binary = f.countBefore(310, u"AcDbSurface") > 0;
  bool noData = !f.has(1) && !binary;
  f.b(&noData);
  if (noData)
    return false;
  f.b("unknownBit");
  int format = binary ? 2 : 1;
  f.bs(&format);
  if (format == 1) {
    if constexpr (IO::kWriting)
      writeSatText(f);
    else
      readSatText(f);
  } else if (format == 2) {
    if constexpr (IO::kWriting)
      writeSatFile(f);
    else
      readSatFile(f);
  }
  return true;
}

// The wireframe that follows the modeler data: read to reach the end of the
// record, nothing of it is kept.
template <class IO>
void modelerWire(IO& f) {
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

// Answers whether a second body follows the wireframe: its last bit is clear
// then (extruded and lofted surfaces have one).
template <class IO>
bool modelerWireframeBody(IO& f) {
  if (!f.b())
    return false;
  if (f.b())
    f.bd3();
  f.bl();
  if (f.b()) {
    std::size_t wires = f.count(f.bl(), 40);
    for (std::size_t i = 0; i < wires && f.ok(); ++i)
      modelerWire(f);
  }
  {
    // The silhouettes' count follows whether or not the isolines do (R13 files
    // store none of the latter and still count the former).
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
  return !f.b();
}

// The wireframe is kept whole; written without one, there is none (or, for a
// surface, whose isoline counts are filed, an empty one).
template <class IO>
bool modelerWireframe(IO& f) {
  bool secondBody = false;
  f.bits("wireframe", [&](auto& g) {
    if constexpr (IO::kWriting) {
      // Nothing kept: no wireframe, or an empty one whose last bit says that
      // no second body follows.
      bool present = f.has(71), none = false;
      g.b(&present);
      if (present) {
        std::int32_t zero = 0;
        g.b(&none);
        g.bl(&zero);
        g.b(&none);
        g.bl(&zero);
        g.b(&present);
      }
    } else {
      secondBody = modelerWireframeBody(g);
    }
  });
  return IO::kWriting ? f.keptCount("secondBody") > 0 : secondBody;
}

// A second modeler body, which no DXF group carries: kept whole as its bits.
template <class IO>
void modelerSecondBody(IO& f) {
  if (f.since(V::R2007)) {
    dwgUnknownLayout(f, "a modeler record with a second body");
    return;
  }
  f.bits("secondBody", [](auto& g) {
    if constexpr (!IO::kWriting) {
      g.b();
      int format = g.bs();
      if (format == 1) {
        for (std::int32_t size = g.bl(); size > 0 && g.ok(); size = g.bl())
          g.bytes(g.count(size, 8));
      } else if (format == 2) {
        readUpToSatEnd(g.data());
      }
    }
  });
}

// 2013+: the revision GUID (DXF 290 and 2), then a zero BL.
template <class IO>
void modelerRevision(IO& f) {
  f.b(290);
  std::uint32_t a = 0;
  int b = 0, c = 0;
  std::vector<std::uint8_t> tail(8, 0);
  if constexpr (IO::kWriting) {
    std::u16string guid = f.takeText(2);
    std::string text(guid.begin(), guid.end());
    unsigned t[8] = {};
    unsigned bb = 0, cc = 0;
    if (std::sscanf(text.c_str(), "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &a, &bb, &cc, &t[0], &t[1], &t[2], &t[3],
                    &t[4], &t[5], &t[6], &t[7]) == 11) {
      b = static_cast<std::int16_t>(bb);
      c = static_cast<std::int16_t>(cc);
      for (int i = 0; i < 8; ++i)
        tail[i] = static_cast<std::uint8_t>(t[i]);
    }
    auto al = static_cast<std::int32_t>(a);
    f.bl(&al);
    f.bs(&b);
    f.bs(&c);
    f.data().writeBytes(tail);
  } else {
    a = static_cast<std::uint32_t>(f.bl());
    b = f.bs();
    c = f.bs();
    tail = f.bytes(8);
  }
  f.bl("revisionTail");
  if (!f.ok() || tail.size() != 8)
    return;
  char text[40];
  std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", a, b & 0xFFFF, c & 0xFFFF,
                tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
  f.putText(2, std::u16string(text, text + std::strlen(text)));
}

template <class IO>
void modelerEntity(IO& f) {
  // From 2013 an entity whose body lives in the data-store section has no
  // modeler data of its own: the record starts with the wireframe.
  bool inStore = f.since(V::R2013) && f.record().ent.hasDataStoreData;
  if (!inStore)
    modelerBody(f);
  if (modelerWireframe(f))
    modelerSecondBody(f);
  if (f.since(V::R2007))
    f.bl("unknown2007");
  if (f.since(V::R2013))
    modelerRevision(f);
}

template <class IO>
void modelerRecord(IO& f) {
  modelerEntity(f);
}

// Surfaces start like regions, then give their isoline counts (up to 2010:
// how later files go on is not known); the kinds of surface with a recipe of
// their own go on with their own part (DwgSurfaceRecipes.cpp).
template <class IO>
bool surfaceStart(IO& f) {
  modelerEntity(f);
  if (f.since(V::R2013))
    return false;
  f.putText(100, u"AcDbSurface");
  f.bs(71);
  f.bs(72);
  return true;
}

template <class IO>
void surface(IO& f) {
  surfaceStart(f);
}

// From 2007 the history handle, when the record has one.
template <class IO>
void solid3d(IO& f) {
  modelerEntity(f);
  bool history = IO::kWriting ? f.has(350) : f.handlesLeft();
  if (f.since(V::R2007) && history)
    f.h(350, 3);
}

// ---- lights and underlays -----------------------------------------------

template <class IO>
void light(IO& f) {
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

template <class IO>
void underlay(IO& f) {
  f.bd3(210);
  f.bd3(10);
  f.angle(50);
  DwgPoint3d scale{f.takeReal(41, 1.0), f.takeReal(42, 1.0), f.takeReal(43, 1.0)};
  f.bd3(&scale);
  f.putReal(41, scale.x);
  f.putReal(42, scale.y);
  f.putReal(43, scale.z);
  f.h(340);
  f.rc(280);
  f.rc(281);
  f.rc(282);
  auto clip = static_cast<std::int32_t>(f.countOf(11));
  f.bl(&clip);
  std::size_t n = f.count(clip, 128);
  for (std::size_t i = 0; i < n; ++i)
    f.rd2(11);
}

// ---- annotations ---------------------------------------------------------

template <class IO>
void leader(IO& f) {
  f.h(340);
  f.h(3);
  f.b("unknownBit");
  f.bs(73);
  f.bs(72);
  std::size_t n = f.count(f.bl(76), 6);
  DwgPoint3d first;
  for (std::size_t i = 0; i < n; ++i) {
    DwgPoint3d p = f.bd3(10);
    if (i == 0)
      first = p;
  }
  f.bd3("origin", first); // a copy of the first vertex
  f.bd3(210);
  f.bd3(211);
  f.bd3(212);
  if (f.since(V::R14))
    f.bd3(213);
  if (f.before(V::R2000))
    f.bd("dimensionGap");
  if (f.before(V::R2010)) {
    f.bd(40);
    f.bd(41);
  }
  f.b(74);
  f.b(71);
  f.bs("arrowheadType");
  if (f.before(V::R2000)) {
    f.bd("arrowheadSize");
    f.b("unknownBit2");
    f.b("unknownBit3");
    f.bs("unknownShort");
    f.bs(77);
    f.b("unknownBit4");
    f.b("unknownBit5");
  } else {
    f.b("unknownBit2");
    f.b("unknownBit3");
  }
}

template <class IO>
void tolerance(IO& f) {
  f.h(3);
  if (f.before(V::R2000)) {
    f.bs("unknownShort");
    f.bd("height");
    f.bd("dimensionGap");
  }
  f.bd3(10);
  f.bd3(11);
  f.bd3(210);
  f.t(1);
}

template <class IO>
void mline(IO& f) {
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

// The flags word says which optional values and arrays are stored.
template <class IO>
void lwpolyline(IO& f) {
  int dxfFlags = static_cast<int>(f.takeInt(70));
  auto bulgeCount = static_cast<std::int32_t>(f.countOf(42));
  auto widthCount = static_cast<std::int32_t>(f.countOf(40));
  auto idCount = static_cast<std::int32_t>(f.keptCount("vertexId"));
  int flags = ((dxfFlags & 1) ? 512 : 0) | ((dxfFlags & 128) ? 256 : 0) | (f.has(43) ? 4 : 0) | (f.has(38) ? 8 : 0) |
              (f.has(39) ? 2 : 0) | (f.has(210) ? 1 : 0) | (bulgeCount ? 16 : 0) | (widthCount ? 32 : 0) |
              (idCount ? 1024 : 0);
  f.bs(&flags);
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
  std::size_t bulges = (flags & 16) ? f.count(f.bl(&bulgeCount), 2) : 0;
  std::size_t ids = (f.since(V::R2010) && (flags & 1024)) ? f.count(f.bl(&idCount), 2) : 0;
  std::size_t widths = (flags & 32) ? f.count(f.bl(&widthCount), 4) : 0;
  std::vector<DwgPoint3d> pts(points);
  std::vector<double> bulge(bulges), startW(widths), endW(widths);
  if constexpr (IO::kWriting) {
    for (std::size_t i = 0; i < points; ++i)
      pts[i] = f.takePoint(10);
    for (std::size_t i = 0; i < bulges; ++i)
      bulge[i] = f.takeReal(42);
    for (std::size_t i = 0; i < widths; ++i) {
      startW[i] = f.takeReal(40);
      endW[i] = f.takeReal(41);
    }
  }
  for (std::size_t i = 0; i < points; ++i) {
    if (i == 0 || f.before(V::R2000)) {
      f.rd2(&pts[i]);
    } else {
      f.dd(&pts[i].x, pts[i - 1].x);
      f.dd(&pts[i].y, pts[i - 1].y);
    }
  }
  for (std::size_t i = 0; i < bulges; ++i)
    f.bd(&bulge[i]);
  for (std::size_t i = 0; i < ids; ++i)
    f.bl("vertexId");
  for (std::size_t i = 0; i < widths; ++i) {
    f.bd(&startW[i]);
    f.bd(&endW[i]);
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

template <class IO>
void hatch(IO& f) {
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
  DwgPoint3d elevation = f.takePoint(10);
  f.bd(&elevation.z);
  f.putPoint(10, DwgPoint3d{0.0, 0.0, elevation.z});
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
          if constexpr (IO::kWriting)
            f.data().markOverflow();
          else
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
      f.h(330, 4);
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
      DwgPoint3d base{f.takeReal(43), f.takeReal(44), 0.0};
      f.bd2(&base);
      f.putReal(43, base.x);
      f.putReal(44, base.y);
      DwgPoint3d offset{f.takeReal(45), f.takeReal(46), 0.0};
      f.bd2(&offset);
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

template <class IO>
void image(IO& f) {
  f.h(340);
  f.h(360, 3); // the definition's reactor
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

template <class IO>
void ole2frame(IO& f) {
  f.bs(71);
  if (f.since(V::R2000))
    f.bs(72);
  std::int32_t size = f.bl(90);
  f.bytes(static_cast<std::size_t>(size < 0 ? 0 : size), 310);
  if (f.since(V::R2000))
    f.rc(73);
}

} // namespace

namespace {

// A proxy keeps its class id and the object ids it references.
template <class IO>
void proxy(IO& f) {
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
  if constexpr (IO::kWriting) {
    // The data bits follow; reading, the proxy takes what is left of the data.
    f.bits("proxyData", [](IO&) {});
    for (const std::uint64_t& id : f.record().links.extra)
      f.h(&id);
  } else {
    while (f.handlesLeft())
      f.record().links.extra.push_back(f.h());
  }
}

} // namespace

void dwgProxyRecipe(DwgFieldReader& f) { proxy(f); }
void dwgProxyRecipe(DwgFieldWriter& f) { proxy(f); }

namespace {

constexpr DwgNamedRecipe kEntityRecipes[] = {
    DWG_TWO_WAY_RECIPE("TEXT", text),
    DWG_TWO_WAY_RECIPE("ATTRIB", attrib),
    DWG_TWO_WAY_RECIPE("ATTDEF", attdef),
    DWG_TWO_WAY_RECIPE("BLOCK", block),
    DWG_TWO_WAY_RECIPE("ENDBLK", noFields),
    DWG_TWO_WAY_RECIPE("SEQEND", noFields),
    DWG_TWO_WAY_RECIPE("INSERT", insert),
    DWG_TWO_WAY_RECIPE("MINSERT", minsert),
    DWG_TWO_WAY_RECIPE("VERTEX_2D", vertex2d),
    DWG_TWO_WAY_RECIPE("VERTEX_3D", vertexPoint),
    DWG_TWO_WAY_RECIPE("VERTEX_MESH", vertexPoint),
    DWG_TWO_WAY_RECIPE("VERTEX_PFACE", vertexPoint),
    DWG_TWO_WAY_RECIPE("VERTEX_PFACE_FACE", faceRecord),
    DWG_TWO_WAY_RECIPE("POLYLINE_2D", polyline2d),
    DWG_TWO_WAY_RECIPE("POLYLINE_3D", polyline3d),
    DWG_TWO_WAY_RECIPE("POLYLINE_PFACE", polyfaceMesh),
    DWG_TWO_WAY_RECIPE("POLYLINE_MESH", polygonMesh),
    DWG_TWO_WAY_RECIPE("ARC", arc),
    DWG_TWO_WAY_RECIPE("CIRCLE", circle),
    DWG_TWO_WAY_RECIPE("LINE", line),
    DWG_TWO_WAY_RECIPE("DIMENSION_ORDINATE", dimOrdinate),
    DWG_TWO_WAY_RECIPE("DIMENSION_LINEAR", dimLinear),
    DWG_TWO_WAY_RECIPE("DIMENSION_ALIGNED", dimAligned),
    DWG_TWO_WAY_RECIPE("DIMENSION_ANG3PT", dimAngular3pt),
    DWG_TWO_WAY_RECIPE("DIMENSION_ANG2LN", dimAngular2ln),
    DWG_TWO_WAY_RECIPE("DIMENSION_RADIUS", dimRadius),
    DWG_TWO_WAY_RECIPE("DIMENSION_DIAMETER", dimDiameter),
    DWG_TWO_WAY_RECIPE("ARC_DIMENSION", dimArc),
    DWG_TWO_WAY_RECIPE("LARGE_RADIAL_DIMENSION", dimLargeRadial),
    DWG_TWO_WAY_RECIPE("POINT", point),
    DWG_TWO_WAY_RECIPE("3DFACE", face3d),
    DWG_TWO_WAY_RECIPE("SOLID", solidOrTrace),
    DWG_TWO_WAY_RECIPE("TRACE", solidOrTrace),
    DWG_TWO_WAY_RECIPE("SHAPE", shape),
    DWG_TWO_WAY_RECIPE("VIEWPORT", viewport),
    DWG_TWO_WAY_RECIPE("ELLIPSE", ellipse),
    DWG_TWO_WAY_RECIPE("SPLINE", spline),
    DWG_TWO_WAY_RECIPE("HELIX", helix),
    DWG_TWO_WAY_RECIPE("REGION", modelerRecord),
    DWG_TWO_WAY_RECIPE("SURFACE", surface),
    DWG_TWO_WAY_RECIPE("3DSOLID", solid3d),
    DWG_TWO_WAY_RECIPE("BODY", modelerRecord),
    DWG_TWO_WAY_RECIPE("RAY", rayOrXline),
    DWG_TWO_WAY_RECIPE("XLINE", rayOrXline),
    DWG_TWO_WAY_RECIPE("MTEXT", mtext),
    DWG_TWO_WAY_RECIPE("LEADER", leader),
    DWG_TWO_WAY_RECIPE("TOLERANCE", tolerance),
    DWG_TWO_WAY_RECIPE("MLINE", mline),
    DWG_TWO_WAY_RECIPE("OLE2FRAME", ole2frame),
    DWG_TWO_WAY_RECIPE("LWPOLYLINE", lwpolyline),
    DWG_TWO_WAY_RECIPE("HATCH", hatch),
    DWG_TWO_WAY_RECIPE("IMAGE", image),
    DWG_TWO_WAY_RECIPE("WIPEOUT", image),
    DWG_TWO_WAY_RECIPE("ACAD_PROXY_ENTITY", proxy),
    DWG_TWO_WAY_RECIPE("ACAD_TABLE", acadTable),
    DWG_TWO_WAY_RECIPE("LIGHT", light),
    DWG_TWO_WAY_RECIPE("PDFUNDERLAY", underlay),
    DWG_TWO_WAY_RECIPE("DWFUNDERLAY", underlay),
    DWG_TWO_WAY_RECIPE("DGNUNDERLAY", underlay),
};

} // namespace

bool dwgSurfaceStart(DwgFieldReader& f) { return surfaceStart(f); }
bool dwgSurfaceStart(DwgFieldWriter& f) { return surfaceStart(f); }

const DwgNamedRecipe* dwgEntityRecipeList(std::size_t& count) {
  count = std::size(kEntityRecipes);
  return kEntityRecipes;
}

} // namespace dwg
