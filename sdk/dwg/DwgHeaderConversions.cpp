#include "sdk/dwg/DwgHeaderConversions.h"

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbSymbolTable.h"

namespace dwg {

OdCmColor dwgHeaderColorToDatabase(const DwgColor& c) {
  OdCmColor out;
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
    if (c.isByColor()) out.index = 0;
  }
  return out;
}

void dwgHeaderColorToGroups(const DwgColor& c, OdDbTypedValueArray& groups) {
  OdDbTypedValue index;
  index.code = 62;
  index.value = OdInt64(dwgHeaderColorToDatabase(c).colorIndex());
  groups.push_back(index);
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
  c.setColorIndex(static_cast<OdInt16>(odFieldAsInt(groups[0].value)));
  for (const OdDbTypedValue& g : groups)
    if (g.code == 420) {
      auto rgb = static_cast<std::uint32_t>(odFieldAsInt(g.value));
      c.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8),
               static_cast<OdUInt8>(rgb));
    }
  return c;
}

OdDbObjectId dwgHeaderBlockNamed(OdDbDatabase& db, const std::u16string& name) {
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db.getBlockTableId().openObject().get());
  return blocks.isNull() ? OdDbObjectId() : blocks->getAt(OdString(name));
}

std::u16string dwgHeaderRecordName(const OdDbObjectId& id) {
  OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(id.openObject().get());
  return rec.isNull() ? std::u16string() : rec->getName().u16();
}

}  // namespace dwg
