// Paper-space viewports: a window on paper that shows model space through a
// view (direction, target, twist, height, perspective lens).
#pragma once
#include "sdk/db/OdDbEntity.h"

class OdDbViewport : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbViewport);
  OdDbViewport() = default;

  // On or off: the DXF status (group 68) is 0 for off, else on.
  bool isOn() const { return m_on; }
  void setOn() { m_on = true; }
  void setOff() { m_on = false; }
  void setIsOn(bool on) { m_on = on; }
  // Stacking order (group 68; -1 on but not active) and number (group 69).
  OdInt16 status() const { return m_status; }
  void setStatus(OdInt16 s) { m_status = s; m_on = s != 0; }
  OdInt16 number() const { return m_number; }
  void setNumber(OdInt16 n) { m_number = n; }

  // Paper-space placement.
  OdGePoint3d centerPoint() const { return m_center; }
  void setCenterPoint(const OdGePoint3d& p) { m_center = p; }
  double width() const { return m_width; }
  void setWidth(double w) { m_width = w; }
  double height() const { return m_height; }
  void setHeight(double h) { m_height = h; }

  // The model-space view.
  OdGePoint2d viewCenter() const { return m_viewCenter; }
  void setViewCenter(const OdGePoint2d& p) { m_viewCenter = p; }
  double viewHeight() const { return m_viewHeight; }
  void setViewHeight(double h) { m_viewHeight = h; }
  OdGePoint3d viewTarget() const { return m_target; }
  void setViewTarget(const OdGePoint3d& p) { m_target = p; }
  // As the file holds it (not normalised: perspective uses its length).
  OdGeVector3d viewDirection() const { return m_direction; }
  void setViewDirection(const OdGeVector3d& v) { m_direction = v; }
  double twistAngle() const { return m_twist; }
  void setTwistAngle(double a) { m_twist = a; }
  double lensLength() const { return m_lensLength; }
  void setLensLength(double l) { m_lensLength = l; }
  double frontClipDistance() const { return m_frontClip; }
  void setFrontClipDistance(double d) { m_frontClip = d; }
  double backClipDistance() const { return m_backClip; }
  void setBackClipDistance(double d) { m_backClip = d; }
  // Status flags of group 90: 1 perspective, 2 front clip, 4 back clip,
  // 8 UCS follow, 16 front clip not at eye, 0x10000 non-rectangular clip,
  // 0x20000 viewport off (as some writers set it), 0x40000 grid beyond limits,
  // 0x4000 locked.
  OdInt32 statusFlags() const { return m_statusFlags; }
  void setStatusFlags(OdInt32 f) { m_statusFlags = f; }
  bool isPerspectiveOn() const { return (m_statusFlags & 1) != 0; }
  void setPerspectiveOn(bool on) { m_statusFlags = on ? (m_statusFlags | 1) : (m_statusFlags & ~1); }
  bool isFrontClipOn() const { return (m_statusFlags & 2) != 0; }
  bool isBackClipOn() const { return (m_statusFlags & 4) != 0; }
  bool isLocked() const { return (m_statusFlags & 0x4000) != 0; }
  bool isNonRectClipOn() const { return (m_statusFlags & 0x10000) != 0; }
  OdDbObjectId nonRectClipEntityId() const { return m_clipEntity; }
  void setNonRectClipEntityId(const OdDbObjectId& id) { m_clipEntity = id; }

  OdGePoint2d snapBase() const { return m_snapBase; }
  void setSnapBase(const OdGePoint2d& p) { m_snapBase = p; }
  OdGePoint2d snapIncrement() const { return m_snapIncrement; }
  void setSnapIncrement(const OdGePoint2d& p) { m_snapIncrement = p; }
  OdGePoint2d gridIncrement() const { return m_gridIncrement; }
  void setGridIncrement(const OdGePoint2d& p) { m_gridIncrement = p; }
  double snapAngle() const { return m_snapAngle; }
  void setSnapAngle(double a) { m_snapAngle = a; }
  OdInt16 circleSides() const { return m_circleSides; }
  void setCircleSides(OdInt16 n) { m_circleSides = n; }
  OdInt16 renderMode() const { return m_renderMode; }
  void setRenderMode(OdInt16 m) { m_renderMode = m; }
  OdString plotStyleSheet() const { return m_styleSheet; }
  void setPlotStyleSheet(const OdString& s) { m_styleSheet = s; }
  double customScale() const { return m_viewHeight != 0.0 ? m_height / m_viewHeight : 1.0; }
  OdGePoint3d ucsOrigin() const { return m_ucsOrigin; }
  void setUcsOrigin(const OdGePoint3d& p) { m_ucsOrigin = p; }
  OdGeVector3d ucsXAxis() const { return m_ucsX; }
  void setUcsXAxis(const OdGeVector3d& v) { m_ucsX = v; }
  OdGeVector3d ucsYAxis() const { return m_ucsY; }
  void setUcsYAxis(const OdGeVector3d& v) { m_ucsY = v; }
  double elevation() const { return m_elevation; }
  void setElevation(double e) { m_elevation = e; }
  // Layers frozen in this viewport.
  const OdDbObjectIdArray& frozenLayers() const { return m_frozenLayers; }
  void freezeLayer(const OdDbObjectId& id) { m_frozenLayers.append(id); }

  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

 private:
  bool m_on = true;
  OdInt16 m_status = 1;
  OdInt16 m_number = 0;
  OdGePoint3d m_center;
  double m_width = 0.0;
  double m_height = 0.0;
  OdGePoint2d m_viewCenter;
  double m_viewHeight = 1.0;
  OdGePoint3d m_target;
  OdGeVector3d m_direction = OdGeVector3d::kZAxis;
  double m_twist = 0.0;
  double m_lensLength = 50.0;
  double m_frontClip = 0.0;
  double m_backClip = 0.0;
  OdInt32 m_statusFlags = 0;
  OdDbObjectId m_clipEntity;
  OdGePoint2d m_snapBase;
  OdGePoint2d m_snapIncrement{0.5, 0.5};
  OdGePoint2d m_gridIncrement{0.5, 0.5};
  double m_snapAngle = 0.0;
  OdInt16 m_circleSides = 1000;
  OdInt16 m_renderMode = 0;
  OdString m_styleSheet;
  OdGePoint3d m_ucsOrigin;
  OdGeVector3d m_ucsX = OdGeVector3d::kXAxis;
  OdGeVector3d m_ucsY = OdGeVector3d::kYAxis;
  double m_elevation = 0.0;
  OdDbObjectIdArray m_frozenLayers;
};
using OdDbViewportPtr = OdSmartPtr<OdDbViewport>;

// Takes the view of a viewport written by a release before 2000 from its ACAD "MVIEW"
// extended data (readers call it once the record is read); false when there is none.
bool oddbApplyMViewExtendedData(OdDbViewport* viewport);
// That extended data made from the viewport (application name 1001 first), for files of
// releases before 2000.
OdResBufPtr oddbMViewExtendedData(const OdDbViewport* viewport);
