/*
 * Registers the run-time classes of the entities kept mostly as data, and gives OdDbLeader the
 * methods that need more than its header. The leader's geometry queries all read its one vertex
 * list and answer an error code when it is empty, while dimasz() looks outside the leader, to its
 * dimension style and database.
 */
#include "sdk/db/OdDbLeader.h"
#include "sdk/db/OdDbOtherEntities.h"

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbDimStyleTable.h"

// OdDbUnderlayReference is abstract, so only its three subclasses carry a DXF name.
// OdDbGenericEntity is concrete with an empty name because each instance answers its own through
// dxfName().
QV_RX_DEFINE_MEMBERS(OdDbMline, OdDbEntity, "MLINE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbRasterImage, OdDbEntity, "IMAGE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbWipeout, OdDbRasterImage, "WIPEOUT", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbOle2Frame, OdDbEntity, "OLE2FRAME", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbLight, OdDbEntity, "LIGHT", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbUnderlayReference, OdDbEntity, "", kAbstract)
QV_RX_DEFINE_MEMBERS(OdDbPdfReference, OdDbUnderlayReference, "PDFUNDERLAY", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbDwfReference, OdDbUnderlayReference, "DWFUNDERLAY", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbDgnReference, OdDbUnderlayReference, "DGNUNDERLAY", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbGenericEntity, OdDbEntity, "", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbLeader, OdDbCurve, "LEADER", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbMLeader, OdDbEntity, "MULTILEADER", kConcrete)

bool OdDbLeader::setVertexAt(int i, const OdGePoint3d& p) {
  if (i < 0 || i >= numVertices()) return false;
  m_vertices[static_cast<unsigned>(i)] = p;
  return true;
}

void OdDbLeader::removeLastVertex() {
  if (!m_vertices.isEmpty()) m_vertices.removeLast();
}

double OdDbLeader::dimasz() const {
  double size = -1.0, scale = 1.0;
  // A null, dangling or erased style id opens as null, so the leader then falls back to the
  // database's values, and without a database to a default record's size at scale 1.
  OdSmartPtr<OdDbDimStyleTableRecord> style = OdDbDimStyleTableRecord::cast(m_dimStyle.openObject().get());
  if (!style.isNull()) {
    size = style->dimasz();
    scale = style->dimscale();
  } else if (database()) {
    size = database()->dimasz();
    scale = database()->dimscale();
  } else {
    OdDbDimStyleTableRecord defaults;
    size = defaults.dimasz();
  }
  // A negative override means none. An override replaces the size but not the scale: 0.25 with a
  // scale of 2 gives 0.5.
  if (m_dimaszOverride >= 0.0) size = m_dimaszOverride;
  // A scale of 0 leaves the size unscaled instead of shrinking it to nothing.
  return scale != 0.0 ? size * scale : size;
}

OdResult OdDbLeader::getStartPoint(OdGePoint3d& point) const {
  if (m_vertices.isEmpty()) return eDegenerateGeometry;
  point = m_vertices.first();
  return eOk;
}
OdResult OdDbLeader::getEndPoint(OdGePoint3d& point) const {
  if (m_vertices.isEmpty()) return eDegenerateGeometry;
  point = m_vertices.last();
  return eOk;
}
// The box covers the vertices only, and extents stays untouched when there are none.
OdResult OdDbLeader::getGeomExtents(OdGeExtents3d& extents) const {
  if (m_vertices.isEmpty()) return eInvalidExtents;
  OdGeExtents3d e;
  for (const OdGePoint3d& p : m_vertices) e.addPoint(p);
  extents = e;
  return eOk;
}
