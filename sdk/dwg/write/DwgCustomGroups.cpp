#include "sdk/dwg/write/DwgCustomGroups.h"

#include "sdk/rx/OdStreamBuf.h" // before the modeler classes, which use it

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdResBuf.h"
#include "sdk/dwg/write/DwgGroupFiler.h"

#include <cstring>

namespace dwg {

namespace {

bool named(const OdDbFieldSpec& f, const char* name) { return std::strcmp(f.name, name) == 0; }

void mlineStyleElements(const OdDbMlineStyle& s, DwgGroupFiler& out) {
  out.wrInt16(71, static_cast<OdInt16>(s.numElements()));
  for (int i = 0; i < s.numElements(); ++i) {
    const OdDbMlineStyle::Element* e = s.elementAt(i);
    out.wrDouble(49, e->offset);
    out.wrColor(62, e->color);
    // Before 2007 an element names its linetype by index, which the reader
    // gives as a name.
    if (e->linetypeId.isNull())
      out.wrString(6, e->linetypeName);
    else
      out.wrObjectId(6, e->linetypeId);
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
  if (auto* mt = dynamic_cast<const OdDbMText*>(object)) {
    if (named(f, "contents"))
      out.wrString(1, mt->contents());
  } else if (auto* ms = dynamic_cast<const OdDbMlineStyle*>(object)) {
    if (named(f, "elements"))
      mlineStyleElements(*ms, out);
  } else if (auto* vp = dynamic_cast<const OdDbViewport*>(object)) {
    if (named(f, "frozenLayers"))
      for (const OdDbObjectId& id : vp->frozenLayers())
        out.wrObjectId(341, id);
  } else if (auto* x = dynamic_cast<const OdDbXrecord*>(object)) {
    if (named(f, "data")) {
      for (OdResBufPtr rb = x->rbChain(); !rb.isNull(); rb = rb->next())
        dwgWriteResBuf(*rb, out);
    }
  } else if (auto* group = dynamic_cast<const OdDbGroup*>(object)) {
    if (named(f, "entities"))
      for (const OdDbObjectId& id : group->allEntityIds())
        if (!id.isErased())
          out.wrObjectId(340, id);
  } else if (auto* underlay = dynamic_cast<const OdDbUnderlayReference*>(object)) {
    if (named(f, "clipBoundary"))
      for (const OdGePoint2d& p : underlay->clipBoundary())
        out.wrPoint2d(11, p);
  } else if (auto* ref = dynamic_cast<const OdDbBlockReference*>(object)) {
    if (named(f, "attributesFollow")) {
      bool any = false;
      for (const OdDbObjectId& id : ref->attributeIds())
        any = any || !id.isErased();
      out.wrInt16(66, any ? 1 : 0);
    }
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
