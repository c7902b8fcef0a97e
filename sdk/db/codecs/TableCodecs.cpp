// Codecs of the symbol table records' spots: linetype dashes, a text style's TrueType
// font, and what a BLOCK entity says of its block record.
#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbLinetypeTable.h"
#include "sdk/db/OdDbTextStyleTable.h"
#include "sdk/db/codecs/FieldCodecs.h"

namespace qvcodec {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// 75 the shape number (0 for a text), 340 the style, 46 the scale, 50 the rotation, 44/45
// the offset, 9 the text of a dash that holds one.
void writeShapeOrText(const OdDbLinetypeTableRecord& lt, int i, OdDbDxfFiler& out) {
  const int flags = lt.dashFlagsAt(i);
  out.wrInt16(75, static_cast<OdInt16>((flags & 4) ? lt.shapeNumberAt(i) : 0));
  out.wrObjectId(340, lt.shapeStyleAt(i));
  out.wrDouble(46, lt.shapeScaleAt(i));
  out.wrAngle(50, lt.shapeRotationAt(i));
  out.wrDouble(44, lt.shapeOffsetAt(i).x);
  out.wrDouble(45, lt.shapeOffsetAt(i).y);
  if (flags & 2) out.wrString(9, lt.textAt(i));
}

// Each 49 starts a dash; the groups after it up to the next 49 belong to it: 74 its flags,
// 75 the shape number, 340 the shape's style, 46 its scale, 50 its rotation, 44/45 its
// offset, 9 its text.
class LinetypeDashes final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override { read(o, gs, kDegToRad); }
  // A DWG record holds the shapes' rotations in radians.
  void readDwg(OdDbObject* o, const OdDbSpotGroups& gs) const override { read(o, gs, 1.0); }

 private:
  static void read(OdDbObject* o, const OdDbSpotGroups& gs, double toRadians) {
    auto* lt = static_cast<OdDbLinetypeTableRecord*>(o);
    const std::size_t n = gs.size();
    int dashes = 0;
    for (std::size_t k = 0; k < n; ++k)
      if (gs.code(k) == 49) ++dashes;
    lt->setNumDashes(dashes);  // the record caps absurd counts
    int i = -1;
    OdGeVector2d offset;
    for (std::size_t k = 0; k < n; ++k) {
      if (gs.code(k) == 49) {
        ++i;
        offset = OdGeVector2d();
        lt->setDashLengthAt(i, gs.real(k));
        continue;
      }
      if (i < 0 || i >= lt->numDashes()) continue;
      switch (gs.code(k)) {
        case 74:
          lt->setDashFlagsAt(i, static_cast<OdInt16>(gs.integer(k)));
          break;
        case 75:
          lt->setShapeNumberAt(i, static_cast<OdUInt16>(gs.integer(k)));
          break;
        case 340:
          lt->setShapeStyleAt(i, gs.objectId(k));
          break;
        case 46:
          lt->setShapeScaleAt(i, gs.real(k));
          break;
        case 50:
          lt->setShapeRotationAt(i, gs.real(k) * toRadians);
          break;
        case 44:
          offset.x = gs.real(k);
          lt->setShapeOffsetAt(i, offset);
          break;
        case 45:
          offset.y = gs.real(k);
          lt->setShapeOffsetAt(i, offset);
          break;
        case 9:
          lt->setTextAt(i, gs.text(k));
          break;
        default:
          break;
      }
    }
  }

 public:
  // DXF files get each dash's length, and from R13 on its flags (74); a dash that holds a
  // shape or a text goes on with what it holds, as the file gave it.
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const auto& lt = *static_cast<const OdDbLinetypeTableRecord*>(o);
    const bool r12 = out.dwgVersion() <= OdDb::vAC12;
    for (int i = 0; i < lt.numDashes(); ++i) {
      out.wrDouble(49, lt.dashLengthAt(i));
      if (r12) continue;
      out.wrInt16(74, lt.dashFlagsAt(i));
      if (lt.dashFlagsAt(i) != 0) writeShapeOrText(lt, i, out);
    }
  }
  // A DWG record holds every dash's shape data.
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const auto& lt = *static_cast<const OdDbLinetypeTableRecord*>(o);
    for (int i = 0; i < lt.numDashes(); ++i) {
      out.wrDouble(49, lt.dashLengthAt(i));
      out.wrInt16(74, lt.dashFlagsAt(i));
      writeShapeOrText(lt, i, out);
    }
  }
  void compare(const OdDbObject& a, const OdDbObject& b, OdDbSpotComparer& cmp) const override {
    auto lengths = [](const OdDbLinetypeTableRecord& lt) {
      OdGeDoubleArray out;
      for (int i = 0; i < lt.numDashes(); ++i) out.append(lt.dashLengthAt(i));
      return out;
    };
    cmp.reals("dashes", lengths(static_cast<const OdDbLinetypeTableRecord&>(a)),
              lengths(static_cast<const OdDbLinetypeTableRecord&>(b)));
  }
};

// The TrueType face, in the record's ACAD extended data (1001), from R13 on: 1000 the
// typeface, 1071 fontFlags(). Readers take it with the extended data.
class TextStyleFont final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject*, const OdDbSpotGroups&) const override {}
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    if (out.dwgVersion() <= OdDb::vAC12) return;
    const auto& style = *static_cast<const OdDbTextStyleTableRecord*>(o);
    OdString typeface;
    bool bold = false, italic = false;
    int charset = 0, pitch = 0;
    style.font(typeface, bold, italic, charset, pitch);
    if (typeface.isEmpty()) return;
    out.wrString(1001, OdString("ACAD"));
    out.wrString(1000, typeface);
    out.wrInt32(1071, style.fontFlags());
  }
  // A DWG record keeps the face in its extended data, which is written as such.
  void writeDwg(const OdDbObject*, OdDbDxfFiler&) const override {}
};

// What a BLOCK entity says of its block (the name, 2 and 3; the flags, 70; the origin, 10;
// the external reference's path, 1; the description, 4) belongs to its block record: the
// readers set it there, and the writers take it from the record that owns the entity.
class BlockBeginPart final : public OdDbFieldCodec {
 public:
  enum Part { kName, kFlags, kOrigin, kPathName, kDescription };
  explicit BlockBeginPart(Part part) : m_part(part) {}
  void readDxf(OdDbObject*, const OdDbSpotGroups&) const override {}
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(o->ownerId().openObject().get());
    if (block.isNull()) return;
    switch (m_part) {
      case kName:
        out.wrString(2, out.recordName(block->getName()));
        break;
      case kFlags:
        out.wrInt16(70, static_cast<OdInt16>(block->flags() & 0x7F));
        break;
      case kOrigin:
        out.wrPoint3d(10, block->origin());
        out.wrString(3, out.recordName(block->getName()));
        break;
      case kPathName:
        out.wrString(1, block->pathName());
        break;
      case kDescription:
        break;  // left out of DXF files
    }
  }
  // A DWG record of a BLOCK holds its name alone.
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    if (m_part != kName) return;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(o->ownerId().openObject().get());
    if (!block.isNull()) out.wrString(2, block->getName());
  }

 private:
  Part m_part;
};

}  // namespace

const OdDbFieldCodec* textStyleFont() { return theCodec<TextStyleFont>(); }
const OdDbFieldCodec* blockName() { return theCodec<BlockBeginPart, BlockBeginPart::kName>(); }
const OdDbFieldCodec* blockFlags() { return theCodec<BlockBeginPart, BlockBeginPart::kFlags>(); }
const OdDbFieldCodec* blockOrigin() { return theCodec<BlockBeginPart, BlockBeginPart::kOrigin>(); }
const OdDbFieldCodec* blockPathName() { return theCodec<BlockBeginPart, BlockBeginPart::kPathName>(); }
const OdDbFieldCodec* blockDescription() { return theCodec<BlockBeginPart, BlockBeginPart::kDescription>(); }
const OdDbFieldCodec* linetypeDashes() { return theCodec<LinetypeDashes>(); }

}  // namespace qvcodec
