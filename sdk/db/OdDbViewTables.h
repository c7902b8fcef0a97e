// Named views, model-space viewport configurations and user coordinate systems.
#pragma once
#include "sdk/db/OdDbSymbolTable.h"
#include "sdk/db/OdDbTypes.h"

// The view fields named views and viewport records share.
class OdDbAbstractViewTableRecord : public OdDbSymbolTableRecord {
  QV_RX_DECLARE_MEMBERS(OdDbAbstractViewTableRecord);

  // A 2D point in the plane of the view, whereas target() is a 3D point. Panning changes the
  // first, while moving the point looked at changes the second.
  OdGePoint2d centerPoint() const { return m_center; }
  void setCenterPoint(const OdGePoint2d& p) { m_center = p; }
  double height() const { return m_height; }
  void setHeight(double h) { m_height = h; }
  double width() const { return m_width; }
  // Height and width are independent; to zoom without changing the aspect ratio, scale both by the
  // same factor.
  void setWidth(double w) { m_width = w; }
  OdGePoint3d target() const { return m_target; }
  void setTarget(const OdGePoint3d& p) { m_target = p; }
  OdGeVector3d viewDirection() const { return m_direction; }
  // Points from the target towards the viewer and is stored without normalizing. The default, the
  // z axis, is a plan view from above.
  void setViewDirection(const OdGeVector3d& v) { m_direction = v; }
  double viewTwist() const { return m_twist; }
  void setViewTwist(double a) { m_twist = a; }
  double lensLength() const { return m_lensLength; }
  void setLensLength(double l) { m_lensLength = l; }
  double frontClipDistance() const { return m_frontClip; }
  // Setting a distance does not turn clipping on; that depends on bit 2 of the view mode for the
  // front plane and bit 4 for the back.
  void setFrontClipDistance(double d) { m_frontClip = d; }
  double backClipDistance() const { return m_backClip; }
  void setBackClipDistance(double d) { m_backClip = d; }
  // View mode bits of group 71 (1 perspective, 2 front clip, 4 back clip, ...).
  OdInt16 viewMode() const { return m_viewMode; }
  // Replaces all mode bits at once. To switch one, combine it with viewMode() first: turning
  // perspective on in mode 4 means setting 4 | 1 = 5, which keeps the back clip.
  void setViewMode(OdInt16 m) { m_viewMode = m; }
  bool perspectiveEnabled() const { return (m_viewMode & 1) != 0; }
  OdInt16 renderMode() const { return m_renderMode; }
  void setRenderMode(OdInt16 m) { m_renderMode = m; }
  OdGePoint3d ucsOrigin() const { return m_ucsOrigin; }
  void setUcsOrigin(const OdGePoint3d& p) { m_ucsOrigin = p; }
  OdGeVector3d ucsXAxis() const { return m_ucsX; }
  // Each axis is stored on its own, with no check that the two are perpendicular or of unit
  // length, so set them as a pair.
  void setUcsXAxis(const OdGeVector3d& v) { m_ucsX = v; }
  OdGeVector3d ucsYAxis() const { return m_ucsY; }
  void setUcsYAxis(const OdGeVector3d& v) { m_ucsY = v; }
  double elevation() const { return m_elevation; }
  void setElevation(double e) { m_elevation = e; }

 protected:
  // Protected because this class only holds shared fields; objects are created as one of the
  // derived records.
  OdDbAbstractViewTableRecord() = default;

 private:
  OdGePoint2d m_center;
  // Height and width start at 1 rather than 0, so an aspect ratio can be computed from a new
  // record.
  double m_height = 1.0;
  double m_width = 1.0;
  OdGePoint3d m_target;
  OdGeVector3d m_direction = OdGeVector3d::kZAxis;
  double m_twist = 0.0;
  double m_lensLength = 50.0;
  double m_frontClip = 0.0;
  double m_backClip = 0.0;
  OdInt16 m_viewMode = 0;
  OdInt16 m_renderMode = 0;
  OdGePoint3d m_ucsOrigin;
  OdGeVector3d m_ucsX = OdGeVector3d::kXAxis;
  OdGeVector3d m_ucsY = OdGeVector3d::kYAxis;
  double m_elevation = 0.0;
};

class OdDbViewTableRecord : public OdDbAbstractViewTableRecord {
  QV_RX_DECLARE_MEMBERS(OdDbViewTableRecord);
  OdDbViewTableRecord() = default;

  bool isPaperspaceView() const { return (flags() & 1) != 0; }
  // Uses one bit of the flag word inherited from the symbol table record, so change it through
  // this setter rather than by overwriting the word.
  void setIsPaperspaceView(bool on) { setFlagBit(1, on); }
};
using OdDbViewTableRecordPtr = OdSmartPtr<OdDbViewTableRecord>;

class OdDbViewportTableRecord : public OdDbAbstractViewTableRecord {
  QV_RX_DECLARE_MEMBERS(OdDbViewportTableRecord);
  OdDbViewportTableRecord() = default;

  OdGePoint2d lowerLeftCorner() const { return m_lowerLeft; }
  // The order of the corners is not checked; this one must stay below and to the left of the upper
  // right corner for the size to be positive.
  void setLowerLeftCorner(const OdGePoint2d& p) { m_lowerLeft = p; }
  OdGePoint2d upperRightCorner() const { return m_upperRight; }
  void setUpperRightCorner(const OdGePoint2d& p) { m_upperRight = p; }
  OdGePoint2d snapBase() const { return m_snapBase; }
  void setSnapBase(const OdGePoint2d& p) { m_snapBase = p; }
  OdGePoint2d snapIncrements() const { return m_snapIncrements; }
  void setSnapIncrements(const OdGePoint2d& p) { m_snapIncrements = p; }
  OdGePoint2d gridIncrements() const { return m_gridIncrements; }
  void setGridIncrements(const OdGePoint2d& p) { m_gridIncrements = p; }
  double snapAngle() const { return m_snapAngle; }
  void setSnapAngle(double a) { m_snapAngle = a; }
  OdInt16 circleSides() const { return m_circleSides; }
  void setCircleSides(OdInt16 n) { m_circleSides = n; }
  bool gridEnabled() const { return m_grid; }
  // The switch is separate from the increments, so turning the grid off and on again keeps its
  // spacing; snap works the same way.
  void setGridEnabled(bool on) { m_grid = on; }
  bool snapEnabled() const { return m_snap; }
  void setSnapEnabled(bool on) { m_snap = on; }

 private:
  OdGePoint2d m_lowerLeft{0.0, 0.0};
  // Corners are fractions of the drawing area, so the defaults of (0,0) and (1,1) fill it. A left
  // half would run from (0,0) to (0.5,1).
  OdGePoint2d m_upperRight{1.0, 1.0};
  OdGePoint2d m_snapBase;
  OdGePoint2d m_snapIncrements{0.5, 0.5};
  OdGePoint2d m_gridIncrements{0.5, 0.5};
  double m_snapAngle = 0.0;
  OdInt16 m_circleSides = 1000;
  bool m_grid = false;
  bool m_snap = false;
};
using OdDbViewportTableRecordPtr = OdSmartPtr<OdDbViewportTableRecord>;

// Only the x and y axes are stored. The z axis has to be derived as x cross y, so exchanging the
// two reverses it. The defaults coincide with the world axes.
class OdDbUCSTableRecord : public OdDbSymbolTableRecord {
  QV_RX_DECLARE_MEMBERS(OdDbUCSTableRecord);
  OdDbUCSTableRecord() = default;

  OdGePoint3d origin() const { return m_origin; }
  void setOrigin(const OdGePoint3d& p) { m_origin = p; }
  OdGeVector3d xAxis() const { return m_x; }
  void setXAxis(const OdGeVector3d& v) { m_x = v; }
  OdGeVector3d yAxis() const { return m_y; }
  void setYAxis(const OdGeVector3d& v) { m_y = v; }
  double elevation() const { return m_elevation; }
  void setElevation(double e) { m_elevation = e; }

 private:
  OdGePoint3d m_origin;
  OdGeVector3d m_x = OdGeVector3d::kXAxis;
  OdGeVector3d m_y = OdGeVector3d::kYAxis;
  double m_elevation = 0.0;
};
using OdDbUCSTableRecordPtr = OdSmartPtr<OdDbUCSTableRecord>;

class OdDbViewTable : public OdDbSymbolTable {
  QV_RX_DECLARE_MEMBERS(OdDbViewTable);
  OdDbViewTable() = default;
  // Ties the table to its record type; it must name the class whose records the table holds.
  OdRxClass* recordClass() const override { return OdDbViewTableRecord::desc(); }
};
using OdDbViewTablePtr = OdSmartPtr<OdDbViewTable>;

// Several records may share one name here, since a tiled configuration is a set of viewports named
// alike. A lookup by name therefore does not identify a single viewport.
class OdDbViewportTable : public OdDbSymbolTable {
  QV_RX_DECLARE_MEMBERS(OdDbViewportTable);
  OdDbViewportTable() = default;
  OdRxClass* recordClass() const override { return OdDbViewportTableRecord::desc(); }
};
using OdDbViewportTablePtr = OdSmartPtr<OdDbViewportTable>;

class OdDbUCSTable : public OdDbSymbolTable {
  QV_RX_DECLARE_MEMBERS(OdDbUCSTable);
  OdDbUCSTable() = default;
  // Returns the plain coordinate system record, which is unrelated to the UCS fields that view and
  // viewport records carry themselves.
  OdRxClass* recordClass() const override { return OdDbUCSTableRecord::desc(); }
};
using OdDbUCSTablePtr = OdSmartPtr<OdDbUCSTable>;
