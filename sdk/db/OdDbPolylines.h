// Polylines: the light-weight polyline (LWPOLYLINE) and the old-style 2-D and
// 3-D polylines (POLYLINE) whose vertices are records of their own (VERTEX),
// closed by a SEQEND record.
#pragma once
#include "sdk/db/OdDbEntity.h"
#include "sdk/db/OdDbObjectIterator.h"

class OdDbPolyline : public OdDbCurve {
  QV_RX_DECLARE_MEMBERS(OdDbPolyline);
  OdDbPolyline() = default;

  unsigned int numVerts() const { return m_points.size(); }
  // Room for n vertices in all, so that adding them one by one does not grow the lists.
  void reserveVertices(unsigned int n) {
    m_points.reserve(n);
    m_bulges.reserve(n);
    m_startWidths.reserve(n);
    m_endWidths.reserve(n);
  }
  // Vertex accessors throw OdError_InvalidIndex for an index out of range.
  void getPointAt(unsigned int index, OdGePoint2d& point) const { point = m_points[index]; }
  void getPointAt(unsigned int index, OdGePoint3d& point) const;
  double getBulgeAt(unsigned int index) const { return m_bulges[index]; }
  void getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  // Inserts a vertex before index (at the end when index >= numVerts()).
  void addVertexAt(unsigned int index, const OdGePoint2d& point, double bulge = 0.0, double startWidth = -1.0,
                   double endWidth = -1.0);
  void setPointAt(unsigned int index, const OdGePoint2d& point) { m_points[index] = point; }
  void setBulgeAt(unsigned int index, double bulge) { m_bulges[index] = bulge; }
  void setWidthsAt(unsigned int index, double startWidth, double endWidth);
  void removeVertexAt(unsigned int index);
  void reset() {
    m_points.clear();
    m_bulges.clear();
    m_startWidths.clear();
    m_endWidths.clear();
  }

  bool isClosed() const override { return m_closed; }
  void setClosed(bool on) { m_closed = on; }
  bool hasPlinegen() const { return m_plinegen; }
  void setPlinegen(bool on) { m_plinegen = on; }
  // Group 70: 1 closed, 128 linetype generated through vertices.
  OdInt16 polylineFlags() const;
  void setPolylineFlags(OdInt16 flags);
  double elevation() const { return m_elevation; }
  void setElevation(double e) { m_elevation = e; }
  double thickness() const { return m_thickness; }
  void setThickness(double t) { m_thickness = t; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }
  // Constant width (group 43); negative when the vertices have widths of their own.
  double getConstantWidth() const { return m_constantWidth; }
  void setConstantWidth(double w) { m_constantWidth = w; }

  OdResult getStartParam(double& param) const override;
  OdResult getEndParam(double& param) const override;
  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

 private:
  OdGePoint2dArray m_points;
  OdGeDoubleArray m_bulges;
  OdGeDoubleArray m_startWidths;
  OdGeDoubleArray m_endWidths;
  bool m_closed = false;
  bool m_plinegen = false;
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_constantWidth = 0.0;
};
using OdDbPolylinePtr = OdSmartPtr<OdDbPolyline>;

// The SEQEND record that ends a polyline's vertices or an insert's attributes.
class OdDbSequenceEnd : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbSequenceEnd);
  OdDbSequenceEnd() = default;
};
using OdDbSequenceEndPtr = OdSmartPtr<OdDbSequenceEnd>;

// Common to every vertex record: the VERTEX flags of group 70 (1 extra vertex
// made by curve fitting, 2 tangent defined, 8 made by spline fitting, 16 spline
// frame control point, 32 3-D polyline vertex, 64 3-D mesh vertex, 128 poly-face
// mesh vertex).
class OdDbVertex : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbVertex);

  OdInt16 vertexFlags() const { return m_flags; }
  void setVertexFlags(OdInt16 f) { m_flags = f; }

 protected:
  OdDbVertex() = default;

 private:
  OdInt16 m_flags = 0;
};
using OdDbVertexPtr = OdSmartPtr<OdDbVertex>;

class OdDb2dVertex : public OdDbVertex {
  QV_RX_DECLARE_MEMBERS(OdDb2dVertex);
  OdDb2dVertex() = default;

  // From the flags: 16 spline control, 8 spline fit, 1 curve fit, else plain.
  OdDb::Vertex2dType vertexType() const;
  void setVertexType(OdDb::Vertex2dType type);
  // Position in the polyline's object coordinates (z = the polyline's elevation).
  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& p) { m_position = p; }
  double bulge() const { return m_bulge; }
  void setBulge(double b) { m_bulge = b; }
  double startWidth() const { return m_startWidth; }
  void setStartWidth(double w) { m_startWidth = w; }
  double endWidth() const { return m_endWidth; }
  void setEndWidth(double w) { m_endWidth = w; }
  double tangent() const { return m_tangent; }
  void setTangent(double a) { m_tangent = a; }
  bool isTangentUsed() const { return (vertexFlags() & 2) != 0; }
  OdInt32 vertexIdentifier() const { return m_id; }
  void setVertexIdentifier(OdInt32 id) { m_id = id; }

 private:
  OdGePoint3d m_position;
  double m_bulge = 0.0;
  double m_startWidth = 0.0;
  double m_endWidth = 0.0;
  double m_tangent = 0.0;
  OdInt32 m_id = 0;
};
using OdDb2dVertexPtr = OdSmartPtr<OdDb2dVertex>;

class OdDb3dPolylineVertex : public OdDbVertex {
  QV_RX_DECLARE_MEMBERS(OdDb3dPolylineVertex);
  OdDb3dPolylineVertex() = default;

  // From the flags: 16 control, 8 fit, else plain.
  OdDb::Vertex3dType vertexType() const;
  void setVertexType(OdDb::Vertex3dType type);
  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& p) { m_position = p; }

 private:
  OdGePoint3d m_position;
};
using OdDb3dPolylineVertexPtr = OdSmartPtr<OdDb3dPolylineVertex>;

// What old-style polylines and meshes share: the POLYLINE flags of group 70
// and the list of vertex records.
class OdDbPolylineBase {
 public:
  OdInt16 polyFlags() const { return m_flags; }
  void setPolyFlags(OdInt16 f) { m_flags = f; }
  const OdDbObjectIdArray& vertexIds() const { return m_vertices; }
  void appendVertexId(const OdDbObjectId& id) { m_vertices.append(id); }
  OdDbObjectId seqendId() const { return m_seqend; }
  void setSeqendId(const OdDbObjectId& id) { m_seqend = id; }
  void setFlagBit(OdInt16 bit, bool on) { m_flags = static_cast<OdInt16>(on ? (m_flags | bit) : (m_flags & ~bit)); }

 protected:
  OdInt16 m_flags = 0;
  OdDbObjectIdArray m_vertices;
  OdDbObjectId m_seqend;
};

class OdDb2dPolyline : public OdDbCurve, public OdDbPolylineBase {
  QV_RX_DECLARE_MEMBERS(OdDb2dPolyline);
  OdDb2dPolyline() = default;

  // From the flags and the curve type: fit curve (flag 2), quadratic (75 = 5) or
  // cubic (75 = 6) spline (flag 4), else simple.
  OdDb::Poly2dType polyType() const;
  void setPolyType(OdDb::Poly2dType type);
  OdInt16 curveType() const { return m_curveType; }  // group 75
  void setCurveType(OdInt16 t) { m_curveType = t; }
  bool isClosed() const override { return (m_flags & 1) != 0; }
  void makeClosed() { setFlagBit(1, true); }
  void makeOpen() { setFlagBit(1, false); }
  double elevation() const { return m_elevation; }
  void setElevation(double e) { m_elevation = e; }
  double thickness() const { return m_thickness; }
  void setThickness(double t) { m_thickness = t; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }
  double defaultStartWidth() const { return m_startWidth; }
  void setDefaultStartWidth(double w) { m_startWidth = w; }
  double defaultEndWidth() const { return m_endWidth; }
  void setDefaultEndWidth(double w) { m_endWidth = w; }

  // The vertex records in order (a snapshot iterator).
  OdDbObjectIteratorPtr vertexIterator() const;
  // Appends a vertex (added to the database when new) and answers its id.
  OdDbObjectId appendVertex(OdDb2dVertex* vertex);

  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

 private:
  OdInt16 m_curveType = 0;
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_startWidth = 0.0;
  double m_endWidth = 0.0;
};
using OdDb2dPolylinePtr = OdSmartPtr<OdDb2dPolyline>;

class OdDb3dPolyline : public OdDbCurve, public OdDbPolylineBase {
  QV_RX_DECLARE_MEMBERS(OdDb3dPolyline);
  OdDb3dPolyline() { m_flags = 8; }

  // Quadratic (75 = 5) or cubic (75 = 6) spline when flag 4 is set, else simple.
  OdDb::Poly3dType polyType() const;
  void setPolyType(OdDb::Poly3dType type);
  OdInt16 curveType() const { return m_curveType; }
  void setCurveType(OdInt16 t) { m_curveType = t; }
  bool isClosed() const override { return (m_flags & 1) != 0; }
  void makeClosed() { setFlagBit(1, true); }
  void makeOpen() { setFlagBit(1, false); }

  OdDbObjectIteratorPtr vertexIterator() const;
  OdDbObjectId appendVertex(OdDb3dPolylineVertex* vertex);

  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

 private:
  OdInt16 m_curveType = 0;
};
using OdDb3dPolylinePtr = OdSmartPtr<OdDb3dPolyline>;
