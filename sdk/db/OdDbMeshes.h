// Polygon meshes (M x N vertex grids) and poly-face meshes (vertices, then face
// records that index them), both POLYLINE records with VERTEX records.
#pragma once
#include "sdk/db/OdDbPolylines.h"

class OdDbPolygonMeshVertex : public OdDbVertex {
  QV_RX_DECLARE_MEMBERS(OdDbPolygonMeshVertex);
  OdDbPolygonMeshVertex() = default;

  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& p) { m_position = p; }

 private:
  OdGePoint3d m_position;
};
using OdDbPolygonMeshVertexPtr = OdSmartPtr<OdDbPolygonMeshVertex>;

class OdDbPolygonMesh : public OdDbEntity, public OdDbPolylineBase {
  QV_RX_DECLARE_MEMBERS(OdDbPolygonMesh);
  OdDbPolygonMesh() { m_flags = 16; }

  OdInt16 mSize() const { return m_m; }
  void setMSize(OdInt16 m) { m_m = m; }
  OdInt16 nSize() const { return m_n; }
  void setNSize(OdInt16 n) { m_n = n; }
  bool isMClosed() const { return (m_flags & 1) != 0; }
  void setMClosed(bool on) { setFlagBit(1, on); }
  bool isNClosed() const { return (m_flags & 32) != 0; }
  void setNClosed(bool on) { setFlagBit(32, on); }
  OdInt16 mSurfaceDensity() const { return m_mDensity; }
  void setMSurfaceDensity(OdInt16 d) { m_mDensity = d; }
  OdInt16 nSurfaceDensity() const { return m_nDensity; }
  void setNSurfaceDensity(OdInt16 d) { m_nDensity = d; }
  OdInt16 surfaceType() const { return m_surfaceType; }  // group 75
  void setSurfaceType(OdInt16 t) { m_surfaceType = t; }

  OdDbObjectIteratorPtr vertexIterator() const;
  OdDbObjectId appendVertex(OdDbPolygonMeshVertex* vertex);
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

 private:
  OdInt16 m_m = 0;
  OdInt16 m_n = 0;
  OdInt16 m_mDensity = 0;
  OdInt16 m_nDensity = 0;
  OdInt16 m_surfaceType = 0;
};
using OdDbPolygonMeshPtr = OdSmartPtr<OdDbPolygonMesh>;

class OdDbPolyFaceMeshVertex : public OdDbVertex {
  QV_RX_DECLARE_MEMBERS(OdDbPolyFaceMeshVertex);
  OdDbPolyFaceMeshVertex() = default;

  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& p) { m_position = p; }

 private:
  OdGePoint3d m_position;
};
using OdDbPolyFaceMeshVertexPtr = OdSmartPtr<OdDbPolyFaceMeshVertex>;

// A face: up to four 1-based vertex indexes; a negative index marks the edge
// that starts at that vertex as invisible; 0 ends the list.
class OdDbFaceRecord : public OdDbVertex {
  QV_RX_DECLARE_MEMBERS(OdDbFaceRecord);
  OdDbFaceRecord() = default;

  // Indexes outside 0..3 give 0 and are ignored by the setters.
  OdInt16 getVertexAt(int faceIndex) const;
  void setVertexAt(int faceIndex, OdInt16 vertexIndex);
  bool isEdgeVisibleAt(int faceIndex) const { return getVertexAt(faceIndex) > 0; }
  void makeEdgeVisibleAt(int faceIndex);
  void makeEdgeInvisibleAt(int faceIndex);

 private:
  OdInt16 m_index[4] = {0, 0, 0, 0};
};
using OdDbFaceRecordPtr = OdSmartPtr<OdDbFaceRecord>;

class OdDbPolyFaceMesh : public OdDbEntity, public OdDbPolylineBase {
  QV_RX_DECLARE_MEMBERS(OdDbPolyFaceMesh);
  OdDbPolyFaceMesh() { m_flags = 64; }

  // Counts as the file states them (groups 71 and 72).
  OdInt16 numVertices() const { return m_numVertices; }
  void setNumVertices(OdInt16 n) { m_numVertices = n; }
  OdInt16 numFaces() const { return m_numFaces; }
  void setNumFaces(OdInt16 n) { m_numFaces = n; }

  // The vertex records, then the face records, in list order.
  OdDbObjectIteratorPtr vertexIterator() const;
  OdDbObjectId appendVertex(OdDbPolyFaceMeshVertex* vertex);
  OdDbObjectId appendFaceRecord(OdDbFaceRecord* face);
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  // One OdDbFace per face record, with the mesh's layer, colour, linetype and
  // lineweight; edges hidden in the record are hidden in the face.
  OdResult explode(OdRxObjectPtrArray& entitySet) const override;
  OdResult explodeGeometryToBlock(OdDbBlockTableRecord* owner, OdDbObjectIdArray* ids = nullptr) const override;

 private:
  OdInt16 m_numVertices = 0;
  OdInt16 m_numFaces = 0;
};
using OdDbPolyFaceMeshPtr = OdSmartPtr<OdDbPolyFaceMesh>;
