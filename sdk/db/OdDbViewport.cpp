#include "sdk/db/OdDbViewport.h"

#include "sdk/db/OdDbSymbolTable.h"
#include "sdk/db/OdResBuf.h"

#include <iterator>
#include <vector>

QV_RX_DEFINE_MEMBERS(OdDbViewport, OdDbEntity, "VIEWPORT", kConcrete)

OdResult OdDbViewport::getGeomExtents(OdGeExtents3d& extents) const {
  OdGeVector3d half(m_width / 2, m_height / 2, 0.0);
  extents = OdGeExtents3d(m_center - half, m_center + half);
  return eOk;
}

namespace {

// One value of the ACAD "MVIEW" extended data, in file order. Values the model has no place
// for are written with `fixed` and skipped on reading.
struct MViewSlot {
  int type;  // 1070, 1010 or 1040
  double (*getReal)(const OdDbViewport&) = nullptr;
  void (*setReal)(OdDbViewport&, double) = nullptr;
  OdGePoint3d (*getPoint)(const OdDbViewport&) = nullptr;
  void (*setPoint)(OdDbViewport&, const OdGePoint3d&) = nullptr;
  OdInt16 (*getInt)(const OdDbViewport&) = nullptr;
  void (*setInt)(OdDbViewport&, OdInt16) = nullptr;
  OdInt16 fixed = 0;
};

// The view bits that MVIEW's view mode shares with group 90.
constexpr OdInt32 kViewModeBits = 0x17;

using V = OdDbViewport;
const MViewSlot kMViewSlots[] = {
    {1070, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 16},  // version
    {1010, nullptr, nullptr, [](const V& v) { return v.viewTarget(); },
     [](V& v, const OdGePoint3d& p) { v.setViewTarget(p); }},
    {1010, nullptr, nullptr,
     [](const V& v) {
       const OdGeVector3d d = v.viewDirection();
       return OdGePoint3d(d.x, d.y, d.z);
     },
     [](V& v, const OdGePoint3d& p) { v.setViewDirection(p.asVector()); }},
    {1040, [](const V& v) { return v.twistAngle(); }, [](V& v, double d) { v.setTwistAngle(d); }},
    {1040, [](const V& v) { return v.viewHeight(); }, [](V& v, double d) { v.setViewHeight(d); }},
    {1040, [](const V& v) { return v.viewCenter().x; },
     [](V& v, double d) { v.setViewCenter(OdGePoint2d(d, v.viewCenter().y)); }},
    {1040, [](const V& v) { return v.viewCenter().y; },
     [](V& v, double d) { v.setViewCenter(OdGePoint2d(v.viewCenter().x, d)); }},
    {1040, [](const V& v) { return v.lensLength(); }, [](V& v, double d) { v.setLensLength(d); }},
    {1040, [](const V& v) { return v.frontClipDistance(); },
     [](V& v, double d) { v.setFrontClipDistance(d); }},
    {1040, [](const V& v) { return v.backClipDistance(); },
     [](V& v, double d) { v.setBackClipDistance(d); }},
    {1070, nullptr, nullptr, nullptr, nullptr,
     [](const V& v) { return static_cast<OdInt16>(v.statusFlags() & kViewModeBits); },
     [](V& v, OdInt16 mode) {
       v.setStatusFlags((v.statusFlags() & ~kViewModeBits) | (mode & kViewModeBits));
     }},
    {1070, nullptr, nullptr, nullptr, nullptr, [](const V& v) { return v.circleSides(); },
     [](V& v, OdInt16 n) { v.setCircleSides(n); }},
    {1070, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1},  // fast zoom
    {1070, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1},  // UCS icon
    {1070, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0},  // snap
    {1070, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0},  // grid
    {1070, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0},  // snap style
    {1070, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0},  // snap isometric plane
    {1040, [](const V& v) { return v.snapAngle(); }, [](V& v, double d) { v.setSnapAngle(d); }},
    {1040, [](const V& v) { return v.snapBase().x; },
     [](V& v, double d) { v.setSnapBase(OdGePoint2d(d, v.snapBase().y)); }},
    {1040, [](const V& v) { return v.snapBase().y; },
     [](V& v, double d) { v.setSnapBase(OdGePoint2d(v.snapBase().x, d)); }},
    {1040, [](const V& v) { return v.snapIncrement().x; },
     [](V& v, double d) { v.setSnapIncrement(OdGePoint2d(d, v.snapIncrement().y)); }},
    {1040, [](const V& v) { return v.snapIncrement().y; },
     [](V& v, double d) { v.setSnapIncrement(OdGePoint2d(v.snapIncrement().x, d)); }},
    {1040, [](const V& v) { return v.gridIncrement().x; },
     [](V& v, double d) { v.setGridIncrement(OdGePoint2d(d, v.gridIncrement().y)); }},
    {1040, [](const V& v) { return v.gridIncrement().y; },
     [](V& v, double d) { v.setGridIncrement(OdGePoint2d(v.gridIncrement().x, d)); }},
    {1070, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0},  // hidden in plot
};

}  // namespace

// Releases before 2000 keep a viewport's view in extended data of application ACAD:
// 1000 "MVIEW", 1002 "{", the values of kMViewSlots, then 1002 "{", the frozen layers by
// name (1003), 1002 "}", and 1002 "}".
namespace {

// The values of a viewport's own MVIEW data, by slot (null where it holds none); empty
// when it has no MVIEW data. A missing or mistyped value leaves its slot empty; the
// next slot tries the same value.
std::vector<OdResBufPtr> storedMViewValues(const OdDbViewport* viewport) {
  std::vector<OdResBufPtr> values;
  OdResBufPtr rb = viewport->xData("ACAD");
  while (!rb.isNull() && !(rb->restype() == 1000 && rb->getString() == "MVIEW")) rb = rb->next();
  if (rb.isNull()) return values;
  rb = rb->next();
  if (rb.isNull() || rb->restype() != 1002) return values;
  rb = rb->next();
  values.resize(std::size(kMViewSlots));
  for (std::size_t i = 0; i < values.size() && !rb.isNull(); ++i) {
    if (rb->restype() != kMViewSlots[i].type) continue;
    values[i] = rb;
    rb = rb->next();
  }
  return values;
}

}  // namespace

bool oddbApplyMViewExtendedData(OdDbViewport* viewport) {
  const std::vector<OdResBufPtr> values = storedMViewValues(viewport);
  if (values.empty()) return false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const MViewSlot& slot = kMViewSlots[i];
    const OdResBufPtr& rb = values[i];
    if (rb.isNull()) continue;
    if (slot.setReal) slot.setReal(*viewport, rb->getDouble());
    if (slot.setPoint) slot.setPoint(*viewport, rb->getPoint3d());
    if (slot.setInt) slot.setInt(*viewport, rb->getInt16());
  }
  return true;
}

OdResBufPtr oddbMViewExtendedData(const OdDbViewport* viewport) {
  OdResBufPtr head = OdResBuf::newRb(1001, OdString("ACAD"));
  OdResBufPtr tail = head;
  auto add = [&](OdResBufPtr rb) { tail = tail->setNext(rb.get()); };
  add(OdResBuf::newRb(1000, OdString("MVIEW")));
  add(OdResBuf::newRb(1002, OdString("{")));
  // Values the model has no place for come from the viewport's own MVIEW data when it has
  // some (a drawing read from a release that keeps them).
  const std::vector<OdResBufPtr> stored = storedMViewValues(viewport);
  for (std::size_t i = 0; i < std::size(kMViewSlots); ++i) {
    const MViewSlot& slot = kMViewSlots[i];
    OdResBufPtr rb = OdResBuf::newRb(slot.type);
    if (slot.getReal)
      rb->setDouble(slot.getReal(*viewport));
    else if (slot.getPoint)
      rb->setPoint3d(slot.getPoint(*viewport));
    else if (slot.getInt)
      rb->setInt16(slot.getInt(*viewport));
    else
      rb->setInt16(i < stored.size() && !stored[i].isNull() ? stored[i]->getInt16() : slot.fixed);
    add(rb);
  }
  add(OdResBuf::newRb(1002, OdString("{")));
  for (const OdDbObjectId& id : viewport->frozenLayers()) {
    if (id.isNull() || !id.isValid() || id.isErased()) continue;
    OdDbSymbolTableRecordPtr layer = OdDbSymbolTableRecord::cast(id.openObject().get());
    if (!layer.isNull()) add(OdResBuf::newRb(1003, layer->getName()));
  }
  add(OdResBuf::newRb(1002, OdString("}")));
  add(OdResBuf::newRb(1002, OdString("}")));
  return head;
}
