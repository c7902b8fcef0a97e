#include "sdk/dwg/write/DwgCustomGroups.h"

#include "sdk/rx/OdStreamBuf.h" // before the modeler classes, which use it

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdResBuf.h"
#include "sdk/dwg/write/DwgGroupFiler.h"

#include <cstring>

namespace dwg {

namespace {

bool named(const OdDbFieldSpec& f, const char* name) { return std::strcmp(f.name, name) == 0; }

void polyline(const OdDbPolyline& p, const OdDbFieldSpec& f, DwgGroupFiler& out) {
  if (named(f, "numVerts")) {
    out.wrInt32(90, static_cast<OdInt32>(p.numVerts()));
  } else if (named(f, "vertices")) {
    for (unsigned i = 0; i < p.numVerts(); ++i) {
      OdGePoint2d pt;
      p.getPointAt(i, pt);
      double start = 0.0, end = 0.0;
      p.getWidthsAt(i, start, end);
      out.wrPoint2d(10, pt);
      out.wrDouble(40, start);
      out.wrDouble(41, end);
      out.wrDouble(42, p.getBulgeAt(i));
    }
  }
}

void spline(const OdDbSpline& s, const OdDbFieldSpec& f, DwgGroupFiler& out) {
  if (named(f, "counts")) {
    out.wrInt32(72, s.numKnots());
    out.wrInt32(73, s.numControlPoints());
    out.wrInt32(74, s.numFitPoints());
  } else if (named(f, "knots")) {
    for (int i = 0; i < s.numKnots(); ++i)
      out.wrDouble(40, s.knots()[static_cast<unsigned>(i)]);
  } else if (named(f, "weights")) {
    if (s.isRational())
      for (int i = 0; i < s.numControlPoints(); ++i)
        out.wrDouble(41, s.weightAt(i));
  } else if (named(f, "controlPoints")) {
    for (int i = 0; i < s.numControlPoints(); ++i)
      out.wrPoint3d(10, s.controlPointAt(i));
  } else if (named(f, "fitPoints")) {
    for (int i = 0; i < s.numFitPoints(); ++i)
      out.wrPoint3d(11, s.fitPointAt(i));
  }
}

void linetypeDashes(const OdDbLinetypeTableRecord& lt, DwgGroupFiler& out) {
  for (int i = 0; i < lt.numDashes(); ++i) {
    const int flags = lt.dashFlagsAt(i);
    out.wrDouble(49, lt.dashLengthAt(i));
    out.wrInt16(74, static_cast<OdInt16>(flags));
    out.wrInt16(75, static_cast<OdInt16>((flags & 4) ? lt.shapeNumberAt(i) : 0));
    out.wrObjectId(340, lt.shapeStyleAt(i));
    out.wrDouble(46, lt.shapeScaleAt(i));
    out.wrAngle(50, lt.shapeRotationAt(i));
    out.wrDouble(44, lt.shapeOffsetAt(i).x);
    out.wrDouble(45, lt.shapeOffsetAt(i).y);
    if (flags & 2)
      out.wrString(9, lt.textAt(i));
  }
}

void mlineStyleElements(const OdDbMlineStyle& s, DwgGroupFiler& out) {
  out.wrInt16(71, static_cast<OdInt16>(s.numElements()));
  for (int i = 0; i < s.numElements(); ++i) {
    const OdDbMlineStyle::Element* e = s.elementAt(i);
    out.wrDouble(49, e->offset);
    DwgColor c;
    c.index = e->color.colorIndex();
    if (e->color.isByColor())
      c.rgb = 0xC2000000u | (e->color.rgb() & 0xFFFFFF);
    out.wrColor(62, c);
    out.wrObjectId(6, e->linetypeId);
  }
}

} // namespace

void dwgWriteResBuf(const OdResBuf& rb, DwgGroupFiler& out) {
  const int code = rb.restype();
  const OdDbFieldValue& v = rb.value();
  if (std::holds_alternative<OdString>(v))
    out.wrString(code, odFieldAsString(v));
  else if (std::holds_alternative<OdGePoint3d>(v) || std::holds_alternative<OdGeVector3d>(v) ||
           std::holds_alternative<OdGePoint2d>(v))
    out.wrPoint3d(code, odFieldAsPoint3d(v));
  else if (std::holds_alternative<double>(v))
    out.wrDouble(code, odFieldAsDouble(v));
  else if (std::holds_alternative<OdDbObjectId>(v))
    out.wrObjectId(code, odFieldAsObjectId(v));
  else if (std::holds_alternative<OdDbHandle>(v))
    out.wrHandle(code, odFieldAsHandle(v).value());
  else if (std::holds_alternative<OdBinaryData>(v))
    out.wrBinaryChunk(code, odFieldAsBinary(v));
  else
    out.wrInt64(code, odFieldAsInt(v));
}

void dwgWriteCustomGroups(const OdDbObject* object, const OdDbFieldSpec& f, DwgGroupFiler& out) {
  if (auto* p = dynamic_cast<const OdDbPolyline*>(object)) {
    polyline(*p, f, out);
  } else if (auto* s = dynamic_cast<const OdDbSpline*>(object)) {
    spline(*s, f, out);
  } else if (auto* mt = dynamic_cast<const OdDbMText*>(object)) {
    if (named(f, "contents"))
      out.wrString(1, mt->contents());
  } else if (auto* l = dynamic_cast<const OdDbLeader*>(object)) {
    if (named(f, "vertices")) {
      out.wrInt32(76, l->numVertices());
      for (int i = 0; i < l->numVertices(); ++i)
        out.wrPoint3d(10, l->vertexAt(i));
    }
  } else if (auto* lt = dynamic_cast<const OdDbLinetypeTableRecord*>(object)) {
    if (named(f, "dashes"))
      linetypeDashes(*lt, out);
  } else if (auto* ms = dynamic_cast<const OdDbMlineStyle*>(object)) {
    if (named(f, "elements"))
      mlineStyleElements(*ms, out);
  } else if (auto* vp = dynamic_cast<const OdDbViewport*>(object)) {
    if (named(f, "frozenLayers"))
      for (const OdDbObjectId& id : vp->frozenLayers())
        out.wrObjectId(341, id);
  } else if (auto* x = dynamic_cast<const OdDbXrecord*>(object)) {
    if (named(f, "data")) {
      out.wrInt16(280, x->mergeStyle());
      for (OdResBufPtr rb = x->rbChain(); !rb.isNull(); rb = rb->next())
        dwgWriteResBuf(*rb, out);
    }
  } else if (dynamic_cast<const OdDbBlockBegin*>(object)) {
    if (named(f, "blockName")) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object->ownerId().openObject().get());
      if (!block.isNull())
        out.wrString(2, block->getName());
    }
  }
}

} // namespace dwg
