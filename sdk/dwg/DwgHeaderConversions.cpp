/*
 * Translates header values between the file's form and the database's, with one function for each
 * direction. Colours need the most care, since a file may hold an index, a colour value with a
 * method byte on top, or both. The generic pair at the end moves a value through the accessors of
 * the header description and uses the colour and name helpers where the two forms differ.
 */
#include "sdk/dwg/DwgHeaderConversions.h"

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbHeaderDescription.h"
#include "sdk/db/OdDbSymbolTable.h"

namespace dwg {

OdCmColor dwgHeaderColorToDatabase(const DwgColor& c) {
  OdCmColor out;
  // The top byte is the method: 0xC2FF0000 is taken as a colour value, while 0x00FF0000 has no
  // method and leaves the decision to the index.
  if (c.hasRgb && (c.rgb >> 24) >= 0xC0) {
    out.setColor(c.rgb);
  } else if (c.index == 0) {
    out.setColorMethod(OdCmEntityColor::kByBlock);
  } else if (c.index == 256) {
    out.setColorMethod(OdCmEntityColor::kByLayer);
  } else {
    out.setColorIndex(c.index);
  }
  return out;
}

DwgColor dwgHeaderColorFromDatabase(const OdCmColor& c, DwgVersion version) {
  DwgColor out;
  out.index = c.isByLayer() ? 256 : c.isByBlock() ? 0 : c.colorIndex();
  // Colour index 1 is written as 0xC3000001 beside index 1; before R2004 the index stands alone.
  if (version >= DwgVersion::R2004) {
    out.hasRgb = true;
    if (c.isByLayer())
      out.rgb = 0xC0000000u;
    else if (c.isByBlock())
      out.rgb = 0xC1000000u;
    else if (c.isByACI())
      out.rgb = 0xC3000000u | static_cast<std::uint8_t>(c.colorIndex());
    else
      out.rgb = c.color();
    // Index 0 alone would read as ByBlock; dwgHeaderColorToDatabase() tests the colour value
    // first, so the true colour survives.
    if (c.isByColor()) out.index = 0;
  }
  return out;
}

void dwgHeaderColorToGroups(const DwgColor& c, OdDbTypedValueArray& groups) {
  OdDbTypedValue index;
  index.code = 62;
  index.value = OdInt64(dwgHeaderColorToDatabase(c).colorIndex());
  groups.push_back(index);
  // 0xC2102030 adds 420 with 0x102030, which is 1056816. Other methods are covered by the index
  // group alone.
  if (c.hasRgb && (c.rgb >> 24) == 0xC2) {
    OdDbTypedValue rgb;
    rgb.code = 420;
    rgb.value = OdInt64(c.rgb & 0xFFFFFF);
    groups.push_back(rgb);
  }
}

OdCmColor dwgHeaderColorFromGroups(const OdDbTypedValueArray& groups) {
  OdCmColor c;
  if (groups.empty()) return c;
  // Element 0 is the index whatever its code, because applyDwgHeader() may have replaced the 62.
  c.setColorIndex(static_cast<OdInt16>(odFieldAsInt(groups[0].value)));
  for (const OdDbTypedValue& g : groups)
    if (g.code == 420) {
      auto rgb = static_cast<std::uint32_t>(odFieldAsInt(g.value));
      // The casts keep the low 8 bits of each shift: 1056816 gives 16, 32, 48.
      c.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8),
               static_cast<OdUInt8>(rgb));
    }
  return c;
}

// applyDwgHeader() calls this before it fills in missing table ids, so the block table must be set
// by then for a name to be found.
OdDbObjectId dwgHeaderBlockNamed(OdDbDatabase& db, const std::u16string& name) {
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db.getBlockTableId().openObject().get());
  return blocks.isNull() ? OdDbObjectId() : blocks->getAt(OdString(name));
}

std::u16string dwgHeaderRecordName(const OdDbObjectId& id) {
  OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(id.openObject().get());
  return rec.isNull() ? std::u16string() : rec->getName().u16();
}

void dwgHeaderValueToDatabase(const OdDbHeaderVarSpec& spec, const DwgHeaderValue& v,
                              const OdDbObjectId& id, OdDbDatabase& db) {
  using Kind = DwgHeaderValue::Kind;
  // Without a colour setter only the index is passed on below, and the colour value is dropped.
  if (v.kind == Kind::Color && spec.setColor) {
    spec.setColor(&db, dwgHeaderColorToDatabase(v.color));
    return;
  }
  OdDbFieldValue value;
  // A symbol name variable takes the id whatever kind the file stores, which lets an R13/R14 block
  // name and a later handle share one setter.
  if (spec.kind == OdDbFieldKind::kSymbolName) {
    value = id;
  } else {
    switch (v.kind) {
      case Kind::Int:
        value = OdInt64(v.intValue);
        break;
      case Kind::Double:
        value = v.x;
        break;
      case Kind::Point2d:
        value = OdGePoint2d(v.x, v.y);
        break;
      case Kind::Point3d:
        value = OdGePoint3d(v.x, v.y, v.z);
        break;
      case Kind::Text:
        value = OdString(v.text);
        break;
      case Kind::Handle:
        value = id;
        break;
      case Kind::Color:
        value = OdInt64(v.color.index);
        break;
    }
  }
  // Called without a test, so the caller must have checked that `set` exists, as applyDwgHeader()
  // does.
  spec.set(&db, value);
}

// The caller fills in v.kind beforehand; the fields that kind does not use keep their old
// contents.
void dwgHeaderValueFromDatabase(const OdDbHeaderVarSpec& spec, const OdDbDatabase& db,
                                DwgVersion version, DwgHeaderValue& v) {
  using Kind = DwgHeaderValue::Kind;
  if (v.kind == Kind::Color && spec.getColor) {
    v.color = dwgHeaderColorFromDatabase(spec.getColor(&db), version);
    v.intValue = v.color.index;
    return;
  }
  const OdDbFieldValue value = spec.get(&db);
  switch (v.kind) {
    case Kind::Int:
      v.intValue = odFieldAsInt(value);
      break;
    case Kind::Double:
      v.x = odFieldAsDouble(value);
      break;
    case Kind::Point2d: {
      const OdGePoint2d p = odFieldAsPoint2d(value);
      v.x = p.x;
      v.y = p.y;
      break;
    }
    case Kind::Point3d: {
      const OdGePoint3d p = odFieldAsPoint3d(value);
      v.x = p.x;
      v.y = p.y;
      v.z = p.z;
      break;
    }
    case Kind::Text:
      // R13/R14 name the arrow blocks that later releases refer to by handle.
      v.text = spec.kind == OdDbFieldKind::kSymbolName
                   ? dwgHeaderRecordName(odFieldAsObjectId(value))
                   : odFieldAsString(value).u16();
      break;
    case Kind::Handle: {
      const OdDbObjectId id = odFieldAsObjectId(value);
      // A null id is written as handle 0, which the reading side treats as no reference.
      v.handle = id.isNull() ? 0 : id.getHandle().value();
      break;
    }
    case Kind::Color:
      v.color.index = static_cast<std::int16_t>(odFieldAsInt(value));
      v.intValue = v.color.index;
      break;
  }
}

}  // namespace dwg
