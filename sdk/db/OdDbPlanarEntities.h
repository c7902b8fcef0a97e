// Points, traces, 2-D solids, 3-D faces and shapes.
#pragma once
#include "sdk/db/OdDbEntity.h"

// A point entity whose position is already in world coordinates: getGeomExtents uses it as it
// stands, so changing the normal does not move the point. The extents are a box of zero size at
// that position, whatever the thickness.
class OdDbPoint : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbPoint);
  OdDbPoint() = default;

  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& p) { m_position = p; }
  double thickness() const { return m_thickness; }
  void setThickness(double t) { m_thickness = t; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }
  // Angle of the x axis of the point's display (group 50).
  double ecsRotation() const { return m_ecsRotation; }
  void setEcsRotation(double a) { m_ecsRotation = a; }
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

 private:
  OdGePoint3d m_position;
  double m_thickness = 0.0;
  // The Z axis by default, so that a new point is not tilted until a normal is set.
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_ecsRotation = 0.0;
};
using OdDbPointPtr = OdSmartPtr<OdDbPoint>;

// Four corners in object coordinates (the third and fourth equal for a triangle).
class OdDbQuadCorners {
 public:
  // Corner accessors: an index outside 0..3 throws OdError_InvalidIndex.
  void getPointAt(int index, OdGePoint3d& point) const;
  void setPointAt(int index, const OdGePoint3d& point);
  // The named corner accessors use fixed indexes and so need no range check; they reach the same
  // array as getPointAt and setPointAt.
  OdGePoint3d corner0() const { return m_corners[0]; }
  void setCorner0(const OdGePoint3d& p) { m_corners[0] = p; }
  OdGePoint3d corner1() const { return m_corners[1]; }
  void setCorner1(const OdGePoint3d& p) { m_corners[1] = p; }
  OdGePoint3d corner2() const { return m_corners[2]; }
  void setCorner2(const OdGePoint3d& p) { m_corners[2] = p; }
  OdGePoint3d corner3() const { return m_corners[3]; }
  void setCorner3(const OdGePoint3d& p) { m_corners[3] = p; }
  double thickness() const { return m_thickness; }
  void setThickness(double t) { m_thickness = t; }
  OdGeVector3d normal() const { return m_normal; }
  // The corners are relative to this normal. Changing it leaves the stored corners alone but moves
  // the entity in world coordinates, and getGeomExtents follows at the next call because nothing
  // is cached.
  void setNormal(const OdGeVector3d& n) { m_normal = n; }

 protected:
  // Protected so that the derived trace and solid can hand the whole array to the shared extents
  // helper, which reads exactly four corners.
  OdGePoint3d m_corners[4];
  double m_thickness = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};

// Joins the entity side with the corner storage. OdDbQuadCorners is not an entity itself, so the
// extents override has to sit here, where both bases are within reach.
class OdDbTrace : public OdDbEntity, public OdDbQuadCorners {
  QV_RX_DECLARE_MEMBERS(OdDbTrace);
  OdDbTrace() = default;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
};
using OdDbTracePtr = OdSmartPtr<OdDbTrace>;

// Built like OdDbTrace, with the same storage and the same extents calculation; the two differ in
// class and record name.
class OdDbSolid : public OdDbEntity, public OdDbQuadCorners {
  QV_RX_DECLARE_MEMBERS(OdDbSolid);
  OdDbSolid() = default;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
};
using OdDbSolidPtr = OdSmartPtr<OdDbSolid>;

// A 3-D face: four corners in world coordinates; group 70 bits 1, 2, 4, 8 hide
// the first to fourth edge.
class OdDbFace : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbFace);
  OdDbFace() = default;

  // Index outside 0..3: OdError_InvalidIndex.
  OdResult getVertexAt(OdUInt16 index, OdGePoint3d& point) const;
  OdResult setVertexAt(OdUInt16 index, const OdGePoint3d& point);
  OdResult isEdgeVisibleAt(OdUInt16 index, bool& visible) const;
  OdResult makeEdgeVisibleAt(OdUInt16 index);
  OdResult makeEdgeInvisibleAt(OdUInt16 index);
  // The raw bit mask behind the edge methods: 10 (2 + 8) means that the second and fourth edges
  // are hidden.
  OdInt16 invisibleEdgeFlags() const { return m_invisible; }
  // Keeps the four edge bits and drops the rest, so 19 is stored as 3 and hides the first two
  // edges. This replaces the state of all four edges at once, unlike the makeEdge methods, which
  // change one.
  void setInvisibleEdgeFlags(OdInt16 f) { m_invisible = static_cast<OdInt16>(f & 15); }
  OdGePoint3d vertex0() const { return m_corners[0]; }
  void setVertex0(const OdGePoint3d& p) { m_corners[0] = p; }
  OdGePoint3d vertex1() const { return m_corners[1]; }
  void setVertex1(const OdGePoint3d& p) { m_corners[1] = p; }
  OdGePoint3d vertex2() const { return m_corners[2]; }
  void setVertex2(const OdGePoint3d& p) { m_corners[2] = p; }
  OdGePoint3d vertex3() const { return m_corners[3]; }
  void setVertex3(const OdGePoint3d& p) { m_corners[3] = p; }
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

 private:
  // World coordinates with no normal to apply, unlike OdDbQuadCorners. OdDbPolyFaceMesh::explode
  // fills the fourth place with the third vertex when it makes a triangle.
  OdGePoint3d m_corners[4];
  // Zero leaves all four edges visible, the state of a new face.
  OdInt16 m_invisible = 0;
};
using OdDbFacePtr = OdSmartPtr<OdDbFace>;

// Holds a shape's placement and its reference to a style as plain values. The setters store what
// they are given without checks, and unlike the other entities here the class does not override
// getGeomExtents.
class OdDbShape : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbShape);
  OdDbShape() = default;

  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& p) { m_position = p; }
  double size() const { return m_size; }
  void setSize(double s) { m_size = s; }
  OdString name() const { return m_name; }
  void setName(const OdString& n) { m_name = n; }
  OdInt16 shapeNumber() const { return m_number; }
  void setShapeNumber(OdInt16 n) { m_number = n; }
  OdDbObjectId styleId() const { return m_style; }
  void setStyleId(const OdDbObjectId& id) { m_style = id; }
  double rotation() const { return m_rotation; }
  void setRotation(double a) { m_rotation = a; }
  double widthFactor() const { return m_widthFactor; }
  void setWidthFactor(double w) { m_widthFactor = w; }
  double oblique() const { return m_oblique; }
  void setOblique(double a) { m_oblique = a; }
  double thickness() const { return m_thickness; }
  void setThickness(double t) { m_thickness = t; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }

 private:
  OdGePoint3d m_position;
  double m_size = 1.0;
  // The name and the number are stored independently: setting one does not update the other.
  OdString m_name;
  OdInt16 m_number = 0;
  OdDbObjectId m_style;
  double m_rotation = 0.0;
  // Size and width factor start at 1 and the angles at 0, so a new shape is neither scaled, turned
  // nor slanted.
  double m_widthFactor = 1.0;
  double m_oblique = 0.0;
  double m_thickness = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};
using OdDbShapePtr = OdSmartPtr<OdDbShape>;
