#include "sdk/db/OdDbViewport.h"

#include "sdk/db/OdResBuf.h"

QV_RX_DEFINE_MEMBERS(OdDbViewport, OdDbEntity, "VIEWPORT", kConcrete)

OdResult OdDbViewport::getGeomExtents(OdGeExtents3d& extents) const {
  OdGeVector3d half(m_width / 2, m_height / 2, 0.0);
  extents = OdGeExtents3d(m_center - half, m_center + half);
  return eOk;
}

namespace {

// Values of one kind taken in order from an extended-data chain; a missing or
// mistyped value leaves the caller's default.
struct ResBufCursor {
  OdResBufPtr rb;
  template <class Get>
  void take(int type, Get&& get) {
    if (!rb.isNull() && rb->restype() == type) {
      get(*rb);
      rb = rb->next();
    }
  }
};

}  // namespace

// Releases before 2000 keep a viewport's view in extended data of application ACAD:
// 1000 "MVIEW", 1002 "{", 1070 version, 1010 target, 1010 direction, 1040 twist, view
// height, view centre x and y, lens length, front and back clip, 1070 view mode (the
// perspective and clip bits of group 90), 1070 circle zoom, ...
bool oddbApplyMViewExtendedData(OdDbViewport* viewport) {
  OdResBufPtr rb = viewport->xData("ACAD");
  while (!rb.isNull() && !(rb->restype() == 1000 && rb->getString() == "MVIEW")) rb = rb->next();
  if (rb.isNull()) return false;
  rb = rb->next();
  if (rb.isNull() || rb->restype() != 1002) return false;
  ResBufCursor c{rb->next()};
  c.take(1070, [](const OdResBuf&) {});
  c.take(1010, [&](const OdResBuf& r) { viewport->setViewTarget(r.getPoint3d()); });
  c.take(1010, [&](const OdResBuf& r) { viewport->setViewDirection(r.getPoint3d().asVector()); });
  c.take(1040, [&](const OdResBuf& r) { viewport->setTwistAngle(r.getDouble()); });
  c.take(1040, [&](const OdResBuf& r) { viewport->setViewHeight(r.getDouble()); });
  OdGePoint2d centre = viewport->viewCenter();
  c.take(1040, [&](const OdResBuf& r) { centre.x = r.getDouble(); });
  c.take(1040, [&](const OdResBuf& r) { centre.y = r.getDouble(); });
  viewport->setViewCenter(centre);
  c.take(1040, [&](const OdResBuf& r) { viewport->setLensLength(r.getDouble()); });
  c.take(1040, [&](const OdResBuf& r) { viewport->setFrontClipDistance(r.getDouble()); });
  c.take(1040, [&](const OdResBuf& r) { viewport->setBackClipDistance(r.getDouble()); });
  c.take(1070, [&](const OdResBuf& r) {
    const OdInt32 viewBits = r.getInt32() & 0x17;
    viewport->setStatusFlags((viewport->statusFlags() & ~0x17) | viewBits);
  });
  c.take(1070, [&](const OdResBuf& r) { viewport->setCircleSides(r.getInt16()); });
  return true;
}
