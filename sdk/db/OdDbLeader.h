// Leaders (LEADER) and multileaders (MULTILEADER, kept with their basic
// properties only).
#pragma once
#include "sdk/db/OdDbEntity.h"
#include "sdk/ge/OdGePlane.h"

// Stores a leader as a list of vertices plus arrowhead, hook line, annotation and orientation
// properties, and declares a multileader that adds no data of its own. The vertices are the
// geometry, while the annotation and the dimension style are separate objects referred to by id.
// Setters change one field each, so linked values such as the annotation id and its type must be
// set together by the caller.
class OdDbLeader : public OdDbCurve {
  QV_RX_DECLARE_MEMBERS(OdDbLeader);
  OdDbLeader() = default;

  int numVertices() const { return static_cast<int>(m_vertices.size()); }
  // Vertex i; OdError_InvalidIndex out of range.
  OdGePoint3d vertexAt(int i) const { return m_vertices[static_cast<unsigned>(i)]; }
  // The result is true in every case, so it says nothing about the point; repeated points are
  // kept.
  bool appendVertex(const OdGePoint3d& p) {
    m_vertices.append(p);
    return true;
  }
  bool setVertexAt(int i, const OdGePoint3d& p);
  void removeLastVertex();
  // Gives a reference to the leader's own list, so it shows later edits and must not outlive the
  // leader.
  const OdGePoint3dArray& vertices() const { return m_vertices; }

  bool hasArrowHead() const { return m_arrowHead; }
  void enableArrowHead() { m_arrowHead = true; }
  void disableArrowHead() { m_arrowHead = false; }
  void setHasArrowHead(bool on) { m_arrowHead = on; }
  bool isSplined() const { return m_splined; }
  void setSplined(bool on) { m_splined = on; }
  OdInt16 annoType() const { return m_annoType; }  // group 73: 0 text, 1 tolerance, 2 block, 3 none
  void setAnnoType(OdInt16 t) { m_annoType = t; }
  bool hasHookLine() const { return m_hookLine; }
  void setHasHookLine(bool on) { m_hookLine = on; }
  bool hookLineOnXDir() const { return m_hookOnXDir; }
  void setHookLineOnXDir(bool on) { m_hookOnXDir = on; }
  double annoHeight() const { return m_annoHeight; }
  void setAnnoHeight(double h) { m_annoHeight = h; }
  double annoWidth() const { return m_annoWidth; }
  void setAnnoWidth(double w) { m_annoWidth = w; }
  OdDbObjectId annotationObjId() const { return m_annotation; }
  // Only the id is stored; annoType keeps its value and needs its own call.
  void attachAnnotation(const OdDbObjectId& id) { m_annotation = id; }
  OdDbObjectId dimensionStyle() const { return m_dimStyle; }
  void setDimensionStyle(const OdDbObjectId& id) { m_dimStyle = id; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }
  // Sets the plane of the leader by its normal.
  void setPlaneNormal(const OdGeVector3d& n) { m_normal = n; }
  // Only the normal is kept: the plane's origin is dropped and the vertices are not projected onto
  // it.
  void setPlane(const OdGePlane& plane) { m_normal = plane.normal(); }
  OdGeVector3d horizontalDirection() const { return m_horizontal; }
  void setHorizontalDirection(const OdGeVector3d& v) { m_horizontal = v; }
  OdGeVector3d blockOffset() const { return m_blockOffset; }
  void setBlockOffset(const OdGeVector3d& v) { m_blockOffset = v; }
  OdGeVector3d annotationOffset() const { return m_annotationOffset; }
  void setAnnotationOffset(const OdGeVector3d& v) { m_annotationOffset = v; }
  OdInt16 leaderColorIndex() const { return m_dimclrd; }  // group 77
  void setLeaderColorIndex(OdInt16 c) { m_dimclrd = c; }
  // Arrow size in effect: the leader's override, else its dimension style's,
  // else the database's DIMASZ, times DIMSCALE when that is not 0.
  double dimasz() const;
  void setDimasz(double size) { m_dimaszOverride = size; }
  // Recomputes what depends on the vertices; nothing is cached here.
  void evaluateLeader() {}

  // These overrides replace the base answers of eNotApplicable and eInvalidExtents; parameter,
  // area and spline queries are not overridden here.
  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

 private:
  OdGePoint3dArray m_vertices;
  bool m_arrowHead = true;
  bool m_splined = false;
  // 3 means no annotation, which agrees with the null annotation id of a new leader.
  OdInt16 m_annoType = 3;
  bool m_hookLine = false;
  bool m_hookOnXDir = true;
  double m_annoHeight = 0.0;
  double m_annoWidth = 0.0;
  OdDbObjectId m_annotation;
  OdDbObjectId m_dimStyle;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGeVector3d m_horizontal = OdGeVector3d::kXAxis;
  OdGeVector3d m_blockOffset{0.0, 0.0, 0.0};
  OdGeVector3d m_annotationOffset{0.0, 0.0, 0.0};
  OdInt16 m_dimclrd = 256;
  // Starts negative, which no real arrow size is, so an unset override stays distinct from a size
  // of 0.
  double m_dimaszOverride = -1.0;
};
using OdDbLeaderPtr = OdSmartPtr<OdDbLeader>;

// Derives from the entity class and not from the curve class, so it has no start or end point
// queries.
class OdDbMLeader : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbMLeader);
  OdDbMLeader() = default;
};
using OdDbMLeaderPtr = OdSmartPtr<OdDbMLeader>;
