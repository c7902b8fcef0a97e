#include "sdk/db/OdDbViewport.h"

QV_RX_DEFINE_MEMBERS(OdDbViewport, OdDbEntity, "VIEWPORT", kConcrete)

OdResult OdDbViewport::getGeomExtents(OdGeExtents3d& extents) const {
  OdGeVector3d half(m_width / 2, m_height / 2, 0.0);
  extents = OdGeExtents3d(m_center - half, m_center + half);
  return eOk;
}
