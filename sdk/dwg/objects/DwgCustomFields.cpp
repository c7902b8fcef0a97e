#include "sdk/dwg/objects/DwgCustomFields.h"

#include "sdk/rx/OdStreamBuf.h" // before the modeler classes, which use it

#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbDimensions.h"
#include "sdk/ge/OdGeNurbCurve3d.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdCachedCast.h"
#include "sdk/db/OdDbHatch.h"
#include "sdk/db/OdDbLeader.h"
#include "sdk/db/OdDbLinetypeTable.h"
#include "sdk/db/OdDbModelerEntities.h"
#include "sdk/db/OdDbObjects.h"
#include "sdk/db/OdDbOtherEntities.h"
#include "sdk/db/OdDbPolylines.h"
#include "sdk/db/OdDbSpline.h"
#include "sdk/db/OdDbTextEntities.h"
#include "sdk/db/OdDbViewport.h"
#include "sdk/db/OdDbProxy.h"
#include "sdk/dwg/objects/DwgValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>

namespace dwg {

OdCmColor dwgColorOf(const DwgColor& c) {
  OdCmColor color;
  std::uint32_t method = c.rgb >> 24;
  if (method == 0xC2) {
    color.setRGB(static_cast<OdUInt8>(c.rgb >> 16), static_cast<OdUInt8>(c.rgb >> 8), static_cast<OdUInt8>(c.rgb));
  } else if (method == 0xC8) {
    color.setColorMethod(OdCmEntityColor::kNone);
  } else {
    color.setColorIndex(c.index);
  }
  if (!c.name.empty() || !c.bookName.empty())
    color.setNames(OdString(c.name), OdString(c.bookName));
  return color;
}

OdDb::LineWeight dwgLineWeightOfCode(int code) { return static_cast<OdDb::LineWeight>(dwgLineweightOfCode(code)); }

OdDbObjectPtr dwgMakeProxy(bool isEntity, const DwgProxyOrigin& origin, DwgBitReader& data, DwgBitReader& handles,
                           const DwgRecord& record, const DwgIdOf& idOf) {
  const bool proxyRecord = record.type == 498 || record.type == 499;
  // A proxy record says in which release's format its data is (packed in one
  // number, from 2018 as two) and whether it came from DXF.
  OdInt32 format = origin.dataFormat;
  bool fromDxf = false;
  if (proxyRecord) {
    std::uint32_t release = 0, maintenance = 0;
    for (const DwgGroup& g : record.fields)
      if (g.code == 95)
        format = static_cast<OdInt32>(g.i);
      else if (g.code == 71)
        release = static_cast<std::uint32_t>(g.i);
      else if (g.code == 97)
        maintenance = static_cast<std::uint32_t>(g.i);
      else if (g.code == 70)
        fromDxf = g.i != 0;
    if (release)
      format = static_cast<OdInt32>((release & 0xFFFF) | (maintenance & 0xFFFF) << 16);
  }
  // The object's own data, kept bit for bit: what follows the type's fields up
  // to the handles. From 2007 the data ends in the record's string stream (its
  // strings, their size, the bit that says they are there); data in the format
  // of those releases keeps it, as a class's own record gives it, for its
  // strings are the object's. Data of an earlier release's format ends before.
  // A record its class's recipe read (a proxy for want of a stand-in) keeps
  // them all, as one of a class without a recipe does.
  const bool keepsStringStream = data.version() >= DwgVersion::R2007 && (format & 0xFFFF) >= OdDb::vAC21;
  std::uint64_t bits = data.remainingBits();
  if (record.known && proxyRecord && !keepsStringStream)
    bits = std::min<std::uint64_t>(bits, static_cast<std::uint64_t>(std::max<std::int64_t>(0, record.unreadDataBits)));
  OdBinaryData raw;
  for (std::uint64_t left = bits; left > 0;) {
    unsigned n = left >= 8 ? 8 : static_cast<unsigned>(left);
    raw.append(static_cast<OdUInt8>(data.readBits(n) << (8 - n)));
    left -= n;
  }
  OdDbObjectIdArray ids;
  for (std::uint64_t h : record.links.extra) // what a proxy recipe took already
    ids.append(idOf(h));
  while (handles.remainingBits() >= 8 && !handles.malformed()) {
    std::uint64_t h = handles.readHandle(record.handle);
    if (handles.overrun())
      break;
    ids.append(idOf(h));
  }
  auto fill = [&](OdDbProxyData& proxy) {
    proxy.setOriginalClassName(origin.className);
    proxy.setOriginalDxfName(origin.dxfName);
    proxy.setApplicationDescription(origin.appName);
    proxy.setProxyClassId(origin.classNumber);
    proxy.setProxyFlags(origin.proxyFlags);
    proxy.setData(raw, static_cast<OdInt32>(bits));
    for (const OdDbObjectId& id : ids)
      proxy.appendReferencedId(id);
    proxy.setDataFormat(format);
    proxy.setOriginalDataIsDxf(fromDxf);
  };
  if (isEntity) {
    OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
    fill(*proxy);
    return OdDbObjectPtr(proxy.get());
  }
  OdDbProxyObjectPtr proxy = OdDbProxyObject::createObject();
  fill(*proxy);
  return OdDbObjectPtr(proxy.get());
}

namespace {

using G = DwgGroup;

OdGePoint3d pt3(const G& g) { return OdGePoint3d(g.p.x, g.p.y, g.p.z); }

} // namespace

OdResBufPtr dwgResBufOf(const DwgGroup& g, const DwgIdOf& idOf) {
  using G = DwgGroup;
  switch (g.kind) {
  case G::Kind::Text:
    return OdResBuf::newRb(g.code, OdString(g.utf16()));
  case G::Kind::Point:
    return OdResBuf::newRb(g.code, OdGePoint3d(g.p.x, g.p.y, g.p.z));
  case G::Kind::Real:
  case G::Kind::Angle:
    return OdResBuf::newRb(g.code, g.p.x);
  case G::Kind::Handle:
    if (g.code >= 330 && g.code <= 369)
      return OdResBuf::newRb(g.code, idOf(static_cast<std::uint64_t>(g.i)));
    return OdResBuf::newRb(g.code, OdDbHandle(static_cast<OdUInt64>(g.i)));
  case G::Kind::Binary: {
    OdBinaryData d;
    for (std::uint8_t b : g.bytes())
      d.append(b);
    return OdResBuf::newRb(g.code, d);
  }
  case G::Kind::Int:
    if (g.code >= 290 && g.code <= 299)
      return OdResBuf::newRb(g.code, g.i != 0);
    return OdResBuf::newRb(g.code, static_cast<OdInt64>(g.i));
  default:  // kinds of the other file format: not in these groups
    break;
  }
  return OdResBuf::newRb(g.code);
}

namespace {

void modeler(OdDbModelerData& m, const DwgRecord& r) {
  std::string text;
  for (const G& g : r.fields) {
    // The body comes first; a surface's own part (from its marker on) keeps
    // entities' bits in 310 groups of its own.
    if (g.code == 100)
      break;
    if (g.code == 1 && g.kind == G::Kind::Text) {
      for (char16_t ch : g.utf16())
        text.push_back(static_cast<char>(ch < 0x100 ? ch : '?'));
      text.push_back('\n');
    } else if (g.code == 310 && g.kind == G::Kind::Binary) {
      m.setSatData(std::string(g.bytes().begin(), g.bytes().end()), true);
    }
  }
  if (!text.empty() && m.isNull())
    m.setSatData(text, false);
}

void binaryData(const DwgRecord& r, int code, OdBinaryData& out) {
  for (const G& g : r.fields)
    if (g.code == code && g.kind == G::Kind::Binary)
      for (std::uint8_t b : g.bytes())
        out.append(b);
}

// What DXF keeps on the BLOCK entity, DWG keeps on the record.
void blockRecord(OdDbBlockTableRecord& btr, const DwgRecord& r) {
  for (const G& g : r.fields) {
    switch (g.code) {
    case 10:
      btr.setOrigin(pt3(g));
      break;
    case 1:
      btr.setPathName(OdString(g.utf16()));
      break;
    case 4:
      btr.setComments(OdString(g.utf16()));
      break;
    case 70:
      btr.setBlockInsertUnits(static_cast<OdInt16>(g.i));
      break;
    case 280:
      btr.setExplodable(g.i != 0);
      break;
    case 281:
      btr.setBlockScaling(g.i != 0);
      break;
    default:
      break;
    }
  }
  OdBinaryData data;
  binaryData(r, 310, data);
  if (!data.isEmpty())
    btr.setPreviewIcon(data);
}

} // namespace

namespace {

// Which of the class's own operations an object of one type takes; worked
// out once per type (the questions are the same for every object of it).
enum class CustomKind : std::uint8_t {
  None, BlockRecord
};

struct CustomPlan {
  CustomKind kind = CustomKind::None;
  bool modeler = false;       // a modeler body follows
  bool dimBlockPoint = false; // a dimension other than the linear ones places its block
};

CustomPlan customPlanOf(OdDbObject* object) {
  CustomPlan plan;
  using K = CustomKind;
  if (dynamic_cast<OdDbBlockTableRecord*>(object)) plan.kind = K::BlockRecord;
  plan.modeler = dynamic_cast<OdDbModelerData*>(object) != nullptr;
  plan.dimBlockPoint = dynamic_cast<OdDbDimension*>(object) && !dynamic_cast<OdDbRotatedDimension*>(object) &&
                       !dynamic_cast<OdDbAlignedDimension*>(object);
  return plan;
}

// A small table by dynamic type, per thread, as odCachedCast keeps its answers.
const CustomPlan& cachedCustomPlan(OdDbObject* object) {
  struct Slot {
    const std::type_info* type;
    CustomPlan plan;
  };
  thread_local Slot slots[64] = {};
  const std::type_info* type = &typeid(*object);
  Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 3) & 63];
  if (slot.type != type) {
    slot.plan = customPlanOf(object);
    slot.type = type;
  }
  return slot.plan;
}

} // namespace

void dwgApplyCustomFields(OdDbObject* object, const DwgCustomGroups& custom, const DwgRecord& record,
                          const DwgIdOf& idOf) {
  (void)custom;
  if (!object)
    return;
  const CustomPlan& plan = cachedCustomPlan(object);
  using K = CustomKind;
  switch (plan.kind) {
  case K::BlockRecord:
    blockRecord(*odCachedCast<OdDbBlockTableRecord>(object), record);
    break;
  case K::None:
    break;
  }
  if (plan.modeler)
    modeler(*odCachedCast<OdDbModelerData>(object), record);
  // Every dimension places its block; only the linear types describe the point.
  if (plan.dimBlockPoint) {
    OdDbDimension* dim = odCachedCast<OdDbDimension>(object);
    for (const G& g : record.fields)
      if (g.code == 12 && g.kind == G::Kind::Point) {
        dim->setDimBlockPosition(OdGePoint3d(g.p.x, g.p.y, g.p.z));
        break;
      }
  }
}

} // namespace dwg
