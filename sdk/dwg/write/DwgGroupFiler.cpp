/*
 * Collects the fields of an object as a flat list of DwgGroups. writeDescribedFields walks the
 * segments of the class description and drops what does not belong among a record's fields;
 * writeField then picks a wr* call by the kind of the field. The wr* calls append to the caller's
 * vector in call order, so the order of the description is the order of the groups. That vector is
 * held by reference and must outlive the filer.
 */
#include "sdk/dwg/write/DwgGroupFiler.h"

#include "sdk/db/OdDbFieldCodec.h"
#include "sdk/db/OdDbSymbolTable.h"
#include "sdk/dwg/objects/DwgDxfColor.h"
#include "sdk/dwg/objects/DwgInFiler.h"
#include "sdk/dwg/write/DwgCustomGroups.h"
#include "sdk/rx/OdError.h"

#include <cstring>

namespace dwg {

namespace {

using G = DwgGroup;

G group(int code, G::Kind kind) {
  G g;
  g.code = code;
  g.kind = kind;
  return g;
}

// The common entity data (layer, colour, ...) and a table record's name and
// flags have places of their own in a DWG record, not among its fields; and
// fields of other releases are no part of the record.
bool keptOutOfFields(const OdDbObject* object, const OdDbSubclassSpec* segment, const OdDbFieldSpec& field,
                     OdDb::DwgVersion version) {
  // Looked up once and compared by address: a segment counts as common entity data only when it is
  // the very object listed in the OdDbEntity description.
  static const OdDbClassSpec* entity = oddbClassSpecByName("OdDbEntity");
  if (entity)
    for (const OdDbSubclassSpec& s : entity->segments)
      if (&s == segment)
        return true;
  if (!field.filedIn(version))
    return true;
  // The two names are special only on symbol table records; a field called "name" on another
  // object stays among the fields.
  return dynamic_cast<const OdDbSymbolTableRecord*>(object) &&
         (std::strcmp(field.name, "name") == 0 || std::strcmp(field.name, "flags") == 0);
}

} // namespace

std::uint64_t dwgHandleOf(const OdDbObjectId& id) {
  // An id that is not valid counts as no link too, so records never carry its handle value.
  if (id.isNull() || !id.isValid() || id.isErased())
    return 0;
  return id.getHandle().value();
}

DwgGroupFiler::DwgGroupFiler(OdDbDatabase* db, DwgVersion version, std::vector<DwgGroup>& out)
    : m_db(db), m_version(version), m_out(out) {}

OdDb::DwgVersion DwgGroupFiler::dwgVersion() const { return dwgDbVersion(m_version); }

OdResult DwgGroupFiler::readDescribedFields(OdDbObject*, const OdRxClass*) {
  throw OdError(eNotApplicable); // a writing filer
}

void DwgGroupFiler::writeDescribedFields(const OdDbObject* object, const OdRxClass* asClass) {
  const OdDbClassSpec* spec = oddbClassSpec(asClass);
  if (!spec || !object)
    return;
  // A segment is passed over whole when its releases do not include this one or when the object
  // does not have it.
  for (const OdDbSubclassSpec* seg : spec->allSegments()) {
    if (!seg->releases.contains(dwgVersion()) || !seg->isPresentIn(object))
      continue;
    // The marker waits for the first field that is not kept out, so a segment with all its fields
    // kept out leaves no group 100. A field that passes the filter but then yields no value still
    // brings the marker.
    bool markerWritten = false;
    for (const OdDbFieldSpec& f : seg->fields) {
      if (keptOutOfFields(object, seg, f, dwgVersion()))
        continue;
      if (!markerWritten && seg->marker) {
        wrSubclassMarker(OdString(seg->marker));
        markerWritten = true;
      }
      writeField(object, f);
    }
  }
}

void DwgGroupFiler::writeField(const OdDbObject* object, const OdDbFieldSpec& f) {
  // Custom fields come before the getter and code tests below, since they write their own groups
  // and may have neither. A codec, when set, takes precedence over dwgWriteCustomGroups.
  if (f.kind == OdDbFieldKind::kCustom) {
    if (f.codec)
      f.codec->writeDwg(object, *this);
    else
      dwgWriteCustomGroups(object, f, *this);
    return;
  }
  if (!f.get || f.dxfCode < 0)
    return;
  // The DWG getter wins over the general one and is told the release, so a field can hold a
  // different value here than in DXF.
  const OdDbFieldValue v = f.dwgGet ? f.dwgGet(object, dwgVersion()) : f.get(object);
  // An empty variant means the object has no value for the field, and the group is omitted rather
  // than written as zero.
  if (std::holds_alternative<std::monostate>(v))
    return;
  // A DWG form may name by handle what DXF names by text.
  if (std::holds_alternative<OdDbObjectId>(v) && f.kind == OdDbFieldKind::kString) {
    wrObjectId(f.dxfCode, odFieldAsObjectId(v));
    return;
  }
  switch (f.kind) {
  case OdDbFieldKind::kInt8:
  case OdDbFieldKind::kInt16:
  case OdDbFieldKind::kInt32:
  case OdDbFieldKind::kInt64:
  case OdDbFieldKind::kBool:
    wrInt64(f.dxfCode, odFieldAsInt(v));
    break;
  case OdDbFieldKind::kDouble:
    wrDouble(f.dxfCode, odFieldAsDouble(v));
    break;
  case OdDbFieldKind::kAngle:
    wrAngle(f.dxfCode, odFieldAsDouble(v));
    break;
  case OdDbFieldKind::kString:
    wrString(f.dxfCode, odFieldAsString(v));
    break;
  case OdDbFieldKind::kPoint3d:
    wrPoint3d(f.dxfCode, odFieldAsPoint3d(v));
    break;
  case OdDbFieldKind::kPoint2d:
    wrPoint2d(f.dxfCode, odFieldAsPoint2d(v));
    break;
  case OdDbFieldKind::kVector3d:
    wrVector3d(f.dxfCode, odFieldAsVector3d(v));
    break;
  case OdDbFieldKind::kSoftPointer:
  case OdDbFieldKind::kHardPointer:
  case OdDbFieldKind::kSoftOwner:
  case OdDbFieldKind::kHardOwner:
  case OdDbFieldKind::kSymbolName:
    // A raw handle is written as it stands, without the null, validity and erased tests that
    // dwgHandleOf applies to an id.
    if (std::holds_alternative<OdDbHandle>(v))
      wrHandle(f.dxfCode, odFieldAsHandle(v).value());
    else
      wrObjectId(f.dxfCode, odFieldAsObjectId(v));
    break;
  case OdDbFieldKind::kBinary:
    wrBinaryChunk(f.dxfCode, odFieldAsBinary(v));
    break;
  // Never reached with a custom field, as those returned at the top.
  case OdDbFieldKind::kCustom:
    break;
  }
}

void DwgGroupFiler::wrSubclassMarker(const OdString& name) { wrString(100, name); }

void DwgGroupFiler::wrString(int code, const OdString& value) { wrText(code, value.c_str()); }

void DwgGroupFiler::wrText(int code, const std::u16string& value) {
  G g = group(code, G::Kind::Text);
  g.setUtf16(value);
  m_out.push_back(std::move(g));
}

// Booleans and the narrower integers all widen into one Int group, so a group does not tell the
// width of its source.
void DwgGroupFiler::wrBool(int code, bool value) { wrInt64(code, value ? 1 : 0); }
void DwgGroupFiler::wrInt8(int code, OdInt8 value) { wrInt64(code, value); }
void DwgGroupFiler::wrInt16(int code, OdInt16 value) { wrInt64(code, value); }
void DwgGroupFiler::wrInt32(int code, OdInt32 value) { wrInt64(code, value); }

void DwgGroupFiler::wrInt64(int code, OdInt64 value) {
  G g = group(code, G::Kind::Int);
  g.i = value;
  m_out.push_back(std::move(g));
}

void DwgGroupFiler::wrDouble(int code, double value, int) {
  G g = group(code, G::Kind::Real);
  // Reals travel in the x of the point member, which is also where EedEncoder reads them for codes
  // 1040 to 1042. The precision argument matters only for text and is ignored.
  g.p.x = value;
  m_out.push_back(std::move(g));
}

void DwgGroupFiler::wrAngle(int code, double radians, int) {
  G g = group(code, G::Kind::Angle);
  g.p.x = radians;
  m_out.push_back(std::move(g));
}

void DwgGroupFiler::wrPoint(int code, double x, double y, double z) {
  G g = group(code, G::Kind::Point);
  g.p = DwgPoint3d{x, y, z};
  m_out.push_back(std::move(g));
}

// A 2D point becomes the same Point kind as a 3D one, with z set to 0.
void DwgGroupFiler::wrPoint2d(int code, const OdGePoint2d& p, int) { wrPoint(code, p.x, p.y, 0.0); }
void DwgGroupFiler::wrPoint3d(int code, const OdGePoint3d& p, int) { wrPoint(code, p.x, p.y, p.z); }
void DwgGroupFiler::wrVector3d(int code, const OdGeVector3d& v, int) { wrPoint(code, v.x, v.y, v.z); }

void DwgGroupFiler::wrHandle(int code, std::uint64_t handle) {
  G g = group(code, G::Kind::Handle);
  // The signed field holds the same 64 bits; readers cast back to unsigned, so high handles
  // survive the round trip.
  g.i = static_cast<std::int64_t>(handle);
  m_out.push_back(std::move(g));
}

void DwgGroupFiler::wrObjectId(int code, const OdDbObjectId& id) { wrHandle(code, dwgHandleOf(id)); }

void DwgGroupFiler::wrBinaryChunk(int code, const OdBinaryData& data) {
  G g = group(code, G::Kind::Binary);
  g.setBytes(std::vector<std::uint8_t>(data.begin(), data.end()));
  m_out.push_back(std::move(g));
}

// By-layer and by-block colours become index 256 and 0, whatever colorIndex returned. From R2004
// on, a colour set by value also carries an rgb word: the mask keeps the low 24 bits, so
// 0xFF112233 becomes 0xC2112233. Earlier releases get the index alone.
DwgColor dwgColorFor(const OdCmColor& color, DwgVersion version) {
  DwgColor out;
  out.index = color.colorIndex();
  if (color.isByLayer())
    out.index = 256;
  else if (color.isByBlock())
    out.index = 0;
  if (version >= DwgVersion::R2004 && color.isByColor()) {
    out.rgb = 0xC2000000u | (color.rgb() & 0xFFFFFFu);
    out.hasRgb = true;
  }
  out.name = color.colorName().c_str();
  out.bookName = color.bookName().c_str();
  return out;
}

void DwgGroupFiler::wrColor(int code, const OdCmColor& color) {
  DwgColor c = dwgColorFor(color, m_version);
  // A colour value of its own leaves the index word of a CMC at 0.
  if (c.hasRgb)
    c.index = 0;
  wrColor(code, c);
}

// The groups a record read from a file holds for the colour.
void DwgGroupFiler::wrColor(int code, const DwgColor& c) {
  DwgDxfColor d = dwgDxfColorOf(c);
  wrInt64(code, d.index);
  int offset = code - 62;
  // The companion codes move in step with the index code: 62 goes with 420 and 430, 63 with 421
  // and 431, up to 71 with 429 and 439. Outside that range only the index is written.
  if (offset >= 0 && offset < 10) {
    if (d.hasTrueColor)
      wrInt64(420 + offset, d.trueColor);
    if (!d.name.empty())
      wrText(430 + offset, d.name);
  }
}

} // namespace dwg
