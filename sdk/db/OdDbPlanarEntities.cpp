/*
 * Registers five entity classes under their record names and implements the indexed corner access,
 * edge visibility and extents of the flat ones. Traces and solids keep corners in object
 * coordinates, so both pass through cornersExtents, which turns them to world coordinates. Points
 * and faces are measured from their stored coordinates directly.
 */
#include "sdk/db/OdDbPlanarEntities.h"

QV_RX_DEFINE_MEMBERS(OdDbPoint, OdDbEntity, "POINT", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbTrace, OdDbEntity, "TRACE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbSolid, OdDbEntity, "SOLID", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbFace, OdDbEntity, "3DFACE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbShape, OdDbEntity, "SHAPE", kConcrete)

OdResult OdDbPoint::getGeomExtents(OdGeExtents3d& extents) const {
  extents = OdGeExtents3d(m_position, m_position);
  return eOk;
}

void OdDbQuadCorners::getPointAt(int index, OdGePoint3d& point) const {
  // The check comes before the read, so point keeps its old value when the index is refused.
  if (index < 0 || index > 3) throw OdError_InvalidIndex();
  point = m_corners[index];
}
void OdDbQuadCorners::setPointAt(int index, const OdGePoint3d& point) {
  if (index < 0 || index > 3) throw OdError_InvalidIndex();
  m_corners[index] = point;
}

namespace {
// Each corner is copied before transformBy, which changes the point in place; the entity's own
// corners stay in object coordinates. A triangle's repeated corner adds nothing to the box.
OdResult cornersExtents(const OdGePoint3d* corners, const OdGeVector3d& normal, OdGeExtents3d& extents) {
  OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(normal);
  OdGeExtents3d e;
  for (int i = 0; i < 4; ++i) {
    OdGePoint3d p = corners[i];
    e.addPoint(p.transformBy(toWorld));
  }
  extents = e;
  return eOk;
}
}  // namespace

OdResult OdDbTrace::getGeomExtents(OdGeExtents3d& extents) const { return cornersExtents(m_corners, m_normal, extents); }
OdResult OdDbSolid::getGeomExtents(OdGeExtents3d& extents) const { return cornersExtents(m_corners, m_normal, extents); }

OdResult OdDbFace::getVertexAt(OdUInt16 index, OdGePoint3d& point) const {
  if (index > 3) throw OdError_InvalidIndex();
  point = m_corners[index];
  return eOk;
}
OdResult OdDbFace::setVertexAt(OdUInt16 index, const OdGePoint3d& point) {
  if (index > 3) throw OdError_InvalidIndex();
  m_corners[index] = point;
  return eOk;
}
OdResult OdDbFace::isEdgeVisibleAt(OdUInt16 index, bool& visible) const {
  if (index > 3) throw OdError_InvalidIndex();
  // A set bit means hidden, hence the comparison with zero: with flags 5, edges 0 and 2 are
  // hidden, 1 and 3 visible.
  visible = (m_invisible & (1 << index)) == 0;
  return eOk;
}
OdResult OdDbFace::makeEdgeVisibleAt(OdUInt16 index) {
  if (index > 3) throw OdError_InvalidIndex();
  // Only this edge's bit is cleared: flags 5 with index 2 become 1.
  m_invisible = static_cast<OdInt16>(m_invisible & ~(1 << index));
  return eOk;
}
OdResult OdDbFace::makeEdgeInvisibleAt(OdUInt16 index) {
  if (index > 3) throw OdError_InvalidIndex();
  m_invisible = static_cast<OdInt16>(m_invisible | (1 << index));
  return eOk;
}
OdResult OdDbFace::getGeomExtents(OdGeExtents3d& extents) const {
  OdGeExtents3d e;
  for (const OdGePoint3d& p : m_corners) e.addPoint(p);
  extents = e;
  return eOk;
}
