// Codecs of the repeated spots of xrecords and multiline styles.
#include "sdk/db/OdDbObjects.h"
#include "sdk/db/OdDbSymbolTable.h"
#include "sdk/db/OdResBuf.h"
#include "sdk/db/codecs/FieldCodecs.h"
#include "sdk/dxf/DxfGroupCode.h"  // how DXF stores the value of each group code

namespace qvcodec {

namespace {

// Codes whose value is a point, kept whole as its first coordinate's code.
bool isPointCode(int code) {
  return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || (code >= 1010 && code <= 1013);
}

// Every group is data, in order; a DXF point comes as its coordinates' groups.
class XrecordData final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    OdResBufPtr head, tail;
    for (std::size_t i = 0; i < gs.size(); ++i) {
      const int code = gs.code(i);
      OdResBufPtr rb = OdResBuf::newRb(code);
      switch (dxf::valueKind(code)) {
        case dxf::ValueKind::Double:
          if (isPointCode(code)) {
            OdGePoint3d p(gs.real(i), 0, 0);
            if (i + 1 < gs.size() && gs.code(i + 1) == code + 10) p.y = gs.real(++i);
            if (i + 1 < gs.size() && gs.code(i + 1) == code + 20) p.z = gs.real(++i);
            rb->setPoint3d(p);
          } else {
            rb->setDouble(gs.real(i));
          }
          break;
        case dxf::ValueKind::String:
          if (dxf::isPointerCode(code)) rb->setObjectId(gs.objectId(i));
          else rb->setString(gs.text(i));
          break;
        case dxf::ValueKind::Binary: {
          OdBinaryData bytes;
          gs.appendBytes(i, bytes);
          rb->setBinaryChunk(bytes);
          break;
        }
        case dxf::ValueKind::Bool:
          rb->setBool(gs.integer(i) != 0);
          break;
        default:
          rb->setInt64(gs.integer(i));
          break;
      }
      if (!head) head = tail = rb;
      else tail = tail->setNext(rb.get());
    }
    static_cast<OdDbXrecord*>(o)->setFromRbChain(head.get());
  }
  // A DWG record keeps each value whole (a point in one group, a handle of any code); the
  // cloning flag that opens it is the object's own field.
  void readDwg(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    OdResBufPtr head, tail;
    for (std::size_t i = 0; i < gs.size(); ++i) {
      OdResBufPtr rb = gs.wholeValue(i);
      if (rb.isNull()) continue;
      if (!head) head = tail = rb;
      else tail = tail->setNext(rb.get());
    }
    if (!head.isNull()) static_cast<OdDbXrecord*>(o)->setFromRbChain(head.get());
  }
  // Each entry in the form its group code has.
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    for (OdResBufPtr rb = static_cast<const OdDbXrecord*>(o)->rbChain(); !rb.isNull(); rb = rb->next()) {
      const int code = rb->restype();
      if (isPointCode(code)) {
        out.wrPoint3d(code, rb->getPoint3d());
        continue;
      }
      if (dxf::isPointerCode(code)) {
        out.wrObjectId(code, rb->getObjectId());
        continue;
      }
      switch (dxf::valueKind(code)) {
        case dxf::ValueKind::Double:
          out.wrDouble(code, rb->getDouble());
          break;
        case dxf::ValueKind::Bool:
          out.wrBool(code, rb->getBool());
          break;
        case dxf::ValueKind::Binary:
          out.wrBinaryChunk(code, rb->getBinaryChunk());
          break;
        case dxf::ValueKind::String:
          out.wrString(code, rb->getString());
          break;
        default:
          out.wrInt64(code, rb->getInt64());
          break;
      }
    }
  }
  // A DWG record takes each entry in the form of the value it holds.
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    for (OdResBufPtr rb = static_cast<const OdDbXrecord*>(o)->rbChain(); !rb.isNull(); rb = rb->next())
      writeResBufValue(*rb, out);
  }
};

// 71 the element count; per element 49 its offset, 62 its colour, 6 its linetype.
class MlineStyleElements final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* style = static_cast<OdDbMlineStyle*>(o);
    OdDbMlineStyle::Element e;
    bool open = false;
    for (std::size_t i = 0; i < gs.size(); ++i) {
      const int code = gs.code(i);
      if (code == 49) {
        if (open) style->addElement(e);
        e = OdDbMlineStyle::Element();
        e.offset = gs.real(i);
        open = true;
      } else if (open && code == 62) {
        e.color.setColorIndex(static_cast<OdInt16>(gs.integer(i)));
      } else if (open && code == 6) {
        e.linetypeName = gs.text(i);
      }
    }
    if (open) style->addElement(e);
  }
  // A DWG record: the elements follow the count (the style's own colour comes before it);
  // each has its whole colour (62 index, 420 true colour) and its linetype by handle, or
  // before 2007 by index, which the reader gives as a name.
  void readDwg(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* style = static_cast<OdDbMlineStyle*>(o);
    std::size_t i = 0;
    while (i < gs.size() && gs.code(i) != 71) ++i;
    OdDbMlineStyle::Element e;
    bool open = false, trueColor = false;
    OdInt16 index = 256;
    auto close = [&] {
      if (!open) return;
      if (!trueColor) e.color.setColorIndex(index);
      style->addElement(e);
    };
    for (++i; i < gs.size(); ++i) {
      const int code = gs.code(i);
      if (code == 49) {
        close();
        e = OdDbMlineStyle::Element();
        e.offset = gs.real(i);
        open = true;
        trueColor = false;
        index = 256;
      } else if (open && code == 62) {
        index = static_cast<OdInt16>(gs.integer(i));
      } else if (open && code == 420) {
        const OdInt64 rgb = gs.integer(i);
        e.color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
        trueColor = true;
      } else if (open && code == 6) {
        const OdDbObjectId id = gs.objectId(i);
        if (!id.isNull()) e.linetypeId = id;
        else e.linetypeName = gs.text(i);
      }
    }
    close();
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    writeElements(o, out, [&](const OdDbMlineStyle::Element& e) {
      OdDbObjectPtr lt = e.linetypeId.isNull() ? OdDbObjectPtr() : e.linetypeId.openObject();
      OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(lt.get());
      out.wrString(6, rec.isNull() ? (e.linetypeName.isEmpty() ? OdString("BYLAYER") : e.linetypeName)
                                   : out.recordName(rec->getName()));
    });
  }
  // Before 2007 a DWG element names its linetype by index, which the reader gives as a
  // name; the record takes the whole colour.
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    writeElements(o, out, [&](const OdDbMlineStyle::Element& e) {
      if (e.linetypeId.isNull())
        out.wrString(6, e.linetypeName);
      else
        out.wrObjectId(6, e.linetypeId);
    });
  }

 private:
  template <class Linetype>
  static void writeElements(const OdDbObject* o, OdDbDxfFiler& out, Linetype linetype) {
    const auto& style = *static_cast<const OdDbMlineStyle*>(o);
    out.wrInt16(71, static_cast<OdInt16>(style.numElements()));
    for (int i = 0; i < style.numElements(); ++i) {
      const OdDbMlineStyle::Element* e = style.elementAt(i);
      out.wrDouble(49, e->offset);
      out.wrColor(62, e->color);
      linetype(*e);
    }
  }
};

}  // namespace

void writeResBufValue(const OdResBuf& rb, OdDbDxfFiler& out) {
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
    out.wrHandle(code, odFieldAsHandle(v));
  else if (std::holds_alternative<OdBinaryData>(v))
    out.wrBinaryChunk(code, odFieldAsBinary(v));
  else
    out.wrInt64(code, odFieldAsInt(v));
}

const OdDbFieldCodec* xrecordData() { return theCodec<XrecordData>(); }
const OdDbFieldCodec* mlineStyleElements() { return theCodec<MlineStyleElements>(); }

}  // namespace qvcodec
