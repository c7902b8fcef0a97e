/*
 * Registers the polyline, vertex and mesh classes and implements their vertex handling, type
 * flags, end points and extents. The light-weight polyline keeps its vertices inside itself in
 * parallel lists, while the old-style polylines and meshes keep a list of ids of separate vertex
 * records. appendOwned fills that list, and positionOf and extentsOf open the records by id when a
 * result is asked for. An old-style polyline must therefore be in a database before new vertices
 * are appended to it.
 */
#include "sdk/db/OdDbPolylines.h"

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbMeshes.h"

// Several classes share the names VERTEX and POLYLINE, so the record name alone does not tell
// which class an object has; code here tells them apart by casting.
QV_RX_DEFINE_MEMBERS(OdDbPolyline, OdDbCurve, "LWPOLYLINE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbSequenceEnd, OdDbEntity, "SEQEND", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbVertex, OdDbEntity, "VERTEX", kAbstract)
QV_RX_DEFINE_MEMBERS(OdDb2dVertex, OdDbVertex, "VERTEX", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDb3dPolylineVertex, OdDbVertex, "VERTEX", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDb2dPolyline, OdDbCurve, "POLYLINE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDb3dPolyline, OdDbCurve, "POLYLINE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbPolygonMeshVertex, OdDbVertex, "VERTEX", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbPolygonMesh, OdDbEntity, "POLYLINE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbPolyFaceMeshVertex, OdDbVertex, "VERTEX", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbFaceRecord, OdDbVertex, "VERTEX", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbPolyFaceMesh, OdDbEntity, "POLYLINE", kConcrete)

// --- light-weight polyline --------------------------------------------------------

void OdDbPolyline::getPointAt(unsigned int index, OdGePoint3d& point) const {
  OdGePoint2d p = m_points[index];
  // The 2-D point is first lifted to the elevation and then turned to world coordinates. With the
  // default Z normal, (2, 3) at elevation 5 gives (2, 3, 5).
  OdGePoint3d ocs(p.x, p.y, m_elevation);
  point = ocs.transformBy(OdGeMatrix3d::planeToWorld(m_normal));
}

void OdDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const {
  startWidth = m_startWidths[index];
  endWidth = m_endWidths[index];
  if (m_constantWidth > 0.0 && startWidth < 0.0) startWidth = m_constantWidth;
  if (m_constantWidth > 0.0 && endWidth < 0.0) endWidth = m_constantWidth;
}

void OdDbPolyline::addVertexAt(unsigned int index, const OdGePoint2d& point, double bulge, double startWidth,
                               double endWidth) {
  // The four lists are parallel, and entry i of each describes vertex i. Both branches must
  // therefore touch all four, or later vertices would pick up another vertex's bulge or widths.
  if (index >= m_points.size()) {
    m_points.append(point);
    m_bulges.append(bulge);
    m_startWidths.append(startWidth < 0 ? 0.0 : startWidth);
    m_endWidths.append(endWidth < 0 ? 0.0 : endWidth);
    return;
  }
  m_points.insertAt(index, point);
  m_bulges.insertAt(index, bulge);
  m_startWidths.insertAt(index, startWidth < 0 ? 0.0 : startWidth);
  m_endWidths.insertAt(index, endWidth < 0 ? 0.0 : endWidth);
}

void OdDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth) {
  m_startWidths[index] = startWidth;
  m_endWidths[index] = endWidth;
}

// Removes the entry from all four lists to keep them the same length; the vertices after it move
// down by one index.
void OdDbPolyline::removeVertexAt(unsigned int index) {
  m_points.removeAt(index);
  m_bulges.removeAt(index);
  m_startWidths.removeAt(index);
  m_endWidths.removeAt(index);
}

OdInt16 OdDbPolyline::polylineFlags() const { return static_cast<OdInt16>((m_closed ? 1 : 0) | (m_plinegen ? 128 : 0)); }
// Only bits 1 and 128 are kept. Flags 133 set both switches but read back as 129, because the 4
// has nowhere to be stored.
void OdDbPolyline::setPolylineFlags(OdInt16 flags) {
  m_closed = (flags & 1) != 0;
  m_plinegen = (flags & 128) != 0;
}

OdResult OdDbPolyline::getStartParam(double& param) const {
  if (m_points.isEmpty()) return eDegenerateGeometry;
  param = 0.0;
  return eOk;
}
OdResult OdDbPolyline::getEndParam(double& param) const {
  if (m_points.isEmpty()) return eDegenerateGeometry;
  // The parameter grows by one per segment. Four vertices give 3 when open and 4 when closed, as
  // the closing segment counts too. The empty check above keeps the unsigned size() - 1 from
  // wrapping round.
  param = static_cast<double>(m_closed ? m_points.size() : m_points.size() - 1);
  return eOk;
}
OdResult OdDbPolyline::getStartPoint(OdGePoint3d& point) const {
  if (m_points.isEmpty()) return eDegenerateGeometry;
  getPointAt(0, point);
  return eOk;
}
OdResult OdDbPolyline::getEndPoint(OdGePoint3d& point) const {
  if (m_points.isEmpty()) return eDegenerateGeometry;
  // A closed polyline ends where it starts, at vertex 0.
  getPointAt(m_closed ? 0 : m_points.size() - 1, point);
  return eOk;
}
OdResult OdDbPolyline::getGeomExtents(OdGeExtents3d& extents) const {
  // An empty polyline answers eInvalidExtents here, but eDegenerateGeometry from the start and end
  // methods.
  if (m_points.isEmpty()) return eInvalidExtents;
  OdGeExtents3d e;
  for (unsigned i = 0; i < m_points.size(); ++i) {
    OdGePoint3d p;
    getPointAt(i, p);
    e.addPoint(p);
  }
  extents = e;
  return eOk;
}

// --- vertices ---------------------------------------------------------------------------

OdDb::Vertex2dType OdDb2dVertex::vertexType() const {
  OdInt16 f = vertexFlags();
  // The order of the tests decides when several bits are set: flags 24 (16 + 8) give a control
  // vertex.
  if (f & 16) return OdDb::k2dSplineCtlVertex;
  if (f & 8) return OdDb::k2dSplineFitVertex;
  if (f & 1) return OdDb::k2dCurveFitVertex;
  return OdDb::k2dVertex;
}
void OdDb2dVertex::setVertexType(OdDb::Vertex2dType type) {
  // Clears just the three type bits, so others such as the tangent bit 2 survive. Flags 3 changed
  // to a spline fit vertex become 2, then 10.
  OdInt16 f = static_cast<OdInt16>(vertexFlags() & ~(1 | 8 | 16));
  if (type == OdDb::k2dSplineCtlVertex) f |= 16;
  if (type == OdDb::k2dSplineFitVertex) f |= 8;
  if (type == OdDb::k2dCurveFitVertex) f |= 1;
  setVertexFlags(f);
}

OdDb::Vertex3dType OdDb3dPolylineVertex::vertexType() const {
  OdInt16 f = vertexFlags();
  if (f & 16) return OdDb::k3dControlVertex;
  if (f & 8) return OdDb::k3dFitVertex;
  return OdDb::k3dSimpleVertex;
}
void OdDb3dPolylineVertex::setVertexType(OdDb::Vertex3dType type) {
  // Bit 32 marks a 3-D polyline vertex and is set whatever the type. Flags 16 changed to a fit
  // vertex become 32, then 40.
  OdInt16 f = static_cast<OdInt16>((vertexFlags() & ~(8 | 16)) | 32);
  if (type == OdDb::k3dControlVertex) f |= 16;
  if (type == OdDb::k3dFitVertex) f |= 8;
  setVertexFlags(f);
}

// --- old-style polylines ------------------------------------------------------------------

namespace {
// Adds a vertex owned by `owner` and links it; a vertex already in the
// database (read from a file) is only linked.
OdDbObjectId appendOwned(OdDbEntity* owner, OdDbPolylineBase& list, OdDbEntity* vertex) {
  if (!vertex) throw OdError(eInvalidInput);
  OdDbObjectId id = vertex->objectId();
  if (id.isNull()) {
    // A new vertex is stored with its owner's id, which exists only once the owner is in a
    // database itself.
    if (!owner->isDBRO()) throw OdError(eNotInDatabase, "Add the polyline to a block before its vertices");
    id = owner->database()->addOdDbObject(vertex, owner->objectId());
  } else {
    vertex->setOwnerId(owner->objectId());
  }
  // Linking comes last, so a throw above leaves the list unchanged. Duplicates are not looked for:
  // appending the same vertex twice lists its id twice.
  list.appendVertexId(id);
  return id;
}

// Opens the record and reads its position if it is a Vertex; for a record of another class it
// answers false and leaves p alone.
template <class Vertex>
bool positionOf(const OdDbObjectId& id, OdGePoint3d& p) {
  OdSmartPtr<Vertex> v = Vertex::cast(id.openObject().get());
  if (v.isNull()) return false;
  p = v->position();
  return true;
}

// Builds the box of the records that are of class Vertex and skips the others. A null toWorld
// means that the positions are in world coordinates already.
template <class Vertex>
OdResult extentsOf(const OdDbObjectIdArray& ids, OdGeExtents3d& extents, const OdGeMatrix3d* toWorld) {
  OdGeExtents3d e;
  for (const OdDbObjectId& id : ids) {
    OdGePoint3d p;
    if (!positionOf<Vertex>(id, p)) continue;
    if (toWorld) p.transformBy(*toWorld);
    e.addPoint(p);
  }
  // No point was added, because the list is empty or holds no record of this class; the caller's
  // extents stay untouched.
  if (!e.isValidExtents()) return eInvalidExtents;
  extents = e;
  return eOk;
}
}  // namespace

OdDb::Poly2dType OdDb2dPolyline::polyType() const {
  // The spline flag wins over the fit flag, and any curve type other than 5 counts as cubic,
  // including 0.
  if (m_flags & 4) return m_curveType == 5 ? OdDb::k2dQuadSplinePoly : OdDb::k2dCubicSplinePoly;
  if (m_flags & 2) return OdDb::k2dFitCurvePoly;
  return OdDb::k2dSimplePoly;
}
// Sets the flags and the curve type together, since polyType reads both. The closed bit is kept:
// flags 3 changed to a quadratic spline become 5, with curve type 5.
void OdDb2dPolyline::setPolyType(OdDb::Poly2dType type) {
  setFlagBit(2, type == OdDb::k2dFitCurvePoly);
  setFlagBit(4, type == OdDb::k2dQuadSplinePoly || type == OdDb::k2dCubicSplinePoly);
  m_curveType = type == OdDb::k2dQuadSplinePoly ? 5 : type == OdDb::k2dCubicSplinePoly ? 6 : 0;
}
OdDbObjectIteratorPtr OdDb2dPolyline::vertexIterator() const { return OdDbObjectIterator::createObject(m_vertices); }
// The polyline is passed twice because its entity side and its vertex list are separate base
// classes.
OdDbObjectId OdDb2dPolyline::appendVertex(OdDb2dVertex* vertex) { return appendOwned(this, *this, vertex); }
OdResult OdDb2dPolyline::getStartPoint(OdGePoint3d& point) const {
  for (const OdDbObjectId& id : m_vertices)
    if (positionOf<OdDb2dVertex>(id, point)) {
      // The polyline's elevation replaces the vertex's own z, and this must happen before the turn
      // to world coordinates.
      point.z = m_elevation;
      point.transformBy(OdGeMatrix3d::planeToWorld(m_normal));
      return eOk;
    }
  return eDegenerateGeometry;
}
OdResult OdDb2dPolyline::getEndPoint(OdGePoint3d& point) const {
  if (isClosed()) return getStartPoint(point);
  // Counts down safely with an unsigned index: for three vertices the body sees 2, 1, 0, and for
  // an empty list it does not run.
  for (unsigned i = m_vertices.size(); i-- > 0;)
    if (positionOf<OdDb2dVertex>(m_vertices[i], point)) {
      point.z = m_elevation;
      point.transformBy(OdGeMatrix3d::planeToWorld(m_normal));
      return eOk;
    }
  return eDegenerateGeometry;
}
OdResult OdDb2dPolyline::getGeomExtents(OdGeExtents3d& extents) const {
  OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(m_normal);
  return extentsOf<OdDb2dVertex>(m_vertices, extents, &toWorld);
}

OdDb::Poly3dType OdDb3dPolyline::polyType() const {
  if (m_flags & 4) return m_curveType == 5 ? OdDb::k3dQuadSplinePoly : OdDb::k3dCubicSplinePoly;
  return OdDb::k3dSimplePoly;
}
void OdDb3dPolyline::setPolyType(OdDb::Poly3dType type) {
  // The other bits stay, among them the 8 set by the constructor: a new polyline made cubic has
  // flags 12 and curve type 6.
  setFlagBit(4, type != OdDb::k3dSimplePoly);
  m_curveType = type == OdDb::k3dQuadSplinePoly ? 5 : type == OdDb::k3dCubicSplinePoly ? 6 : 0;
}
OdDbObjectIteratorPtr OdDb3dPolyline::vertexIterator() const { return OdDbObjectIterator::createObject(m_vertices); }
OdDbObjectId OdDb3dPolyline::appendVertex(OdDb3dPolylineVertex* vertex) { return appendOwned(this, *this, vertex); }
// Takes the first record that is a 3-D polyline vertex. Its position is returned as stored, with
// no elevation or normal to apply.
OdResult OdDb3dPolyline::getStartPoint(OdGePoint3d& point) const {
  for (const OdDbObjectId& id : m_vertices)
    if (positionOf<OdDb3dPolylineVertex>(id, point)) return eOk;
  return eDegenerateGeometry;
}
OdResult OdDb3dPolyline::getEndPoint(OdGePoint3d& point) const {
  if (isClosed()) return getStartPoint(point);
  for (unsigned i = m_vertices.size(); i-- > 0;)
    if (positionOf<OdDb3dPolylineVertex>(m_vertices[i], point)) return eOk;
  return eDegenerateGeometry;
}
OdResult OdDb3dPolyline::getGeomExtents(OdGeExtents3d& extents) const {
  return extentsOf<OdDb3dPolylineVertex>(m_vertices, extents, nullptr);
}

// --- meshes --------------------------------------------------------------------------------

OdDbObjectIteratorPtr OdDbPolygonMesh::vertexIterator() const { return OdDbObjectIterator::createObject(m_vertices); }
OdDbObjectId OdDbPolygonMesh::appendVertex(OdDbPolygonMeshVertex* vertex) { return appendOwned(this, *this, vertex); }
OdResult OdDbPolygonMesh::getGeomExtents(OdGeExtents3d& extents) const {
  return extentsOf<OdDbPolygonMeshVertex>(m_vertices, extents, nullptr);
}

OdInt16 OdDbFaceRecord::getVertexAt(int faceIndex) const {
  // An index out of range gives 0, the same answer as an unused place. The sign is passed on, so
  // callers must strip it before using the number.
  return faceIndex >= 0 && faceIndex < 4 ? m_index[faceIndex] : 0;
}
void OdDbFaceRecord::setVertexAt(int faceIndex, OdInt16 vertexIndex) {
  // The value is stored with its sign, so this also replaces the visibility of the edge.
  if (faceIndex >= 0 && faceIndex < 4) m_index[faceIndex] = vertexIndex;
}
void OdDbFaceRecord::makeEdgeVisibleAt(int faceIndex) {
  // The sign carries the visibility: -7 becomes 7. Positive values and 0 are left alone, so
  // repeating the call changes nothing.
  if (faceIndex >= 0 && faceIndex < 4 && m_index[faceIndex] < 0) m_index[faceIndex] = static_cast<OdInt16>(-m_index[faceIndex]);
}
void OdDbFaceRecord::makeEdgeInvisibleAt(int faceIndex) {
  // The reverse, 7 to -7. An unused place holds 0, which has no sign to carry the mark, and stays
  // visible.
  if (faceIndex >= 0 && faceIndex < 4 && m_index[faceIndex] > 0) m_index[faceIndex] = static_cast<OdInt16>(-m_index[faceIndex]);
}

OdDbObjectIteratorPtr OdDbPolyFaceMesh::vertexIterator() const { return OdDbObjectIterator::createObject(m_vertices); }
OdDbObjectId OdDbPolyFaceMesh::appendVertex(OdDbPolyFaceMeshVertex* vertex) { return appendOwned(this, *this, vertex); }
// Face records go into the same list as the vertices. explode numbers the vertex records alone,
// from 1 in list order, so a face record between two vertices does not shift the numbering.
OdDbObjectId OdDbPolyFaceMesh::appendFaceRecord(OdDbFaceRecord* face) { return appendOwned(this, *this, face); }
OdResult OdDbPolyFaceMesh::getGeomExtents(OdGeExtents3d& extents) const {
  // Face records in the list fail the cast to OdDbPolyFaceMeshVertex and are skipped, so the
  // vertex positions alone make the box.
  return extentsOf<OdDbPolyFaceMeshVertex>(m_vertices, extents, nullptr);
}
