// Lines, circles, arcs, ellipses, rays and construction lines.
#pragma once
#include "sdk/db/OdDbEntity.h"

// A segment kept as its two end points and measured by distance: parameters run from 0 at the
// start to the length at the end. Moving either end therefore changes the end parameter.
class OdDbLine : public OdDbCurve {
  QV_RX_DECLARE_MEMBERS(OdDbLine);
  OdDbLine() = default;

  OdGePoint3d startPoint() const { return m_start; }
  void setStartPoint(const OdGePoint3d& p) { m_start = p; }
  OdGePoint3d endPoint() const { return m_end; }
  void setEndPoint(const OdGePoint3d& p) { m_end = p; }
  double thickness() const { return m_thickness; }
  void setThickness(double t) { m_thickness = t; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }

  OdResult getStartParam(double& param) const override;
  OdResult getEndParam(double& param) const override;
  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  OdResult getPointAtParam(double param, OdGePoint3d& point) const override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  // Mapping the two ends is enough, since an affine matrix takes a segment to a segment. Under a
  // scaling the parameter range changes with the new length.
  OdResult transformBy(const OdGeMatrix3d& xform) override;

 private:
  OdGePoint3d m_start, m_end;
  // Thickness and normal are stored for the caller; the point, parameter and box queries use the
  // two ends alone.
  double m_thickness = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};
using OdDbLinePtr = OdSmartPtr<OdDbLine>;

// A full circle whose parameter is the angle in radians, from 0 to 2 pi. The normal sets both its
// plane and where angle 0 lies.
class OdDbCircle : public OdDbCurve {
  QV_RX_DECLARE_MEMBERS(OdDbCircle);
  OdDbCircle() = default;

  OdGePoint3d center() const { return m_center; }
  void setCenter(const OdGePoint3d& p) { m_center = p; }
  double radius() const { return m_radius; }
  void setRadius(double r) { m_radius = r; }
  double thickness() const { return m_thickness; }
  void setThickness(double t) { m_thickness = t; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }

  // Holds for any radius, even the default 0, since a circle has no end parameters of its own to
  // compare.
  bool isClosed() const override { return true; }
  OdResult getStartParam(double& param) const override;
  OdResult getEndParam(double& param) const override;
  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  OdResult getPointAtParam(double param, OdGePoint3d& point) const override;
  OdResult getArea(double& area) const override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

 private:
  OdGePoint3d m_center;
  // Stored unchecked. With 0 the points at every angle fall on the center.
  double m_radius = 0.0;
  double m_thickness = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};
using OdDbCirclePtr = OdSmartPtr<OdDbCircle>;

// Angles are radians in the object coordinate system of the normal, counter-
// clockwise from its x axis; they are kept as set (not normalised).
class OdDbArc : public OdDbCurve {
  QV_RX_DECLARE_MEMBERS(OdDbArc);
  OdDbArc() = default;

  OdGePoint3d center() const { return m_center; }
  void setCenter(const OdGePoint3d& p) { m_center = p; }
  double radius() const { return m_radius; }
  void setRadius(double r) { m_radius = r; }
  double startAngle() const { return m_startAngle; }
  void setStartAngle(double a) { m_startAngle = a; }
  double endAngle() const { return m_endAngle; }
  void setEndAngle(double a) { m_endAngle = a; }
  double thickness() const { return m_thickness; }
  void setThickness(double t) { m_thickness = t; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }

  // Parameters are the angles: start = startAngle, end = endAngle (so an end
  // of 0 can occur).
  OdResult getStartParam(double& param) const override;
  // May be smaller than the start parameter, so a caller that steps from start to end has to add a
  // turn first, as getGeomExtents does.
  OdResult getEndParam(double& param) const override;
  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  // Accepts any angle, also one outside the arc, and then gives a point on the rest of the circle.
  OdResult getPointAtParam(double param, OdGePoint3d& point) const override;
  // The area between the arc and its chord.
  OdResult getArea(double& area) const override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

 private:
  OdGePoint3d m_center;
  double m_radius = 0.0;
  // An arc through angle 0, say from 350 to 10 degrees, is held as about 6.109 and 0.175. Code
  // that needs the sweep must wrap the difference and not rely on the order of the two.
  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
  double m_thickness = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};
using OdDbArcPtr = OdSmartPtr<OdDbArc>;

// Parameters run from startParam to endParam (0..2pi for a full ellipse); the
// major axis vector gives the major radius and direction.
class OdDbEllipse : public OdDbCurve {
  QV_RX_DECLARE_MEMBERS(OdDbEllipse);
  OdDbEllipse() = default;

  OdGePoint3d center() const { return m_center; }
  void setCenter(const OdGePoint3d& p) { m_center = p; }
  OdGeVector3d majorAxis() const { return m_majorAxis; }
  void setMajorAxis(const OdGeVector3d& v) { m_majorAxis = v; }
  // Derived and not stored: the unit normal crossed with the major axis, times the ratio. The
  // major axis must be at right angles to the normal for the result to have the length major
  // radius * ratio. Reversing the normal reverses this axis and with it the direction in which
  // parameters run.
  OdGeVector3d minorAxis() const;
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }
  double radiusRatio() const { return m_radiusRatio; }
  void setRadiusRatio(double r) { m_radiusRatio = r; }
  // A parameter is not the angle seen from the center unless the ratio is 1: with ratio 0.5,
  // parameter pi/4 lies at about 26.6 degrees from the major axis.
  double startParam() const { return m_startParam; }
  void setStartParam(double p) { m_startParam = p; }
  double endParam() const { return m_endParam; }
  void setEndParam(double p) { m_endParam = p; }
  // Angles measured from the major axis (converted from and to parameters).
  double startAngle() const;
  // The angle is converted at once with the current ratio and only the parameter is kept. Set the
  // ratio before the angles; changing it later keeps the parameters and shifts the angles.
  void setStartAngle(double a);
  double endAngle() const;
  void setEndAngle(double a);

  bool isClosed() const override;
  OdResult getStartParam(double& param) const override;
  OdResult getEndParam(double& param) const override;
  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  // Adds the major axis times cos and the minor axis times sin, so parameter 0 is the tip of the
  // major axis and pi/2 the tip of the minor one.
  OdResult getPointAtParam(double param, OdGePoint3d& point) const override;
  OdResult getArea(double& area) const override;
  // A rational spline of the ellipse; eDegenerateGeometry when the axes are
  // degenerate.
  OdResult getSpline(OdDbSplinePtr* spline) const override;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

 private:
  OdGePoint3d m_center;
  OdGeVector3d m_majorAxis = OdGeVector3d::kXAxis;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  // Minor radius divided by major radius. At 1 the ellipse is a circle; at 0 the minor axis
  // vanishes and getSpline reports eDegenerateGeometry.
  double m_radiusRatio = 1.0;
  double m_startParam = 0.0;
  // Together with the start of 0 this makes a new ellipse a closed one.
  double m_endParam = 6.283185307179586;
};
using OdDbEllipsePtr = OdSmartPtr<OdDbEllipse>;

// A base point and a direction, running on without end to one side. It overrides none of the curve
// queries, so those calls get the behaviour of OdDbCurve.
class OdDbRay : public OdDbCurve {
  QV_RX_DECLARE_MEMBERS(OdDbRay);
  OdDbRay() = default;

  OdGePoint3d basePoint() const { return m_base; }
  void setBasePoint(const OdGePoint3d& p) { m_base = p; }
  OdGeVector3d unitDir() const { return m_dir; }
  // Stored as given, without normalising: the caller must pass a vector of length 1.
  void setUnitDir(const OdGeVector3d& v) { m_dir = v; }

 private:
  OdGePoint3d m_base;
  OdGeVector3d m_dir = OdGeVector3d::kXAxis;
};
using OdDbRayPtr = OdSmartPtr<OdDbRay>;

// Holds the same data as a ray but runs on in both directions, so only the class tells the two
// apart. The base point is just some point on the line.
class OdDbXline : public OdDbCurve {
  QV_RX_DECLARE_MEMBERS(OdDbXline);
  OdDbXline() = default;

  OdGePoint3d basePoint() const { return m_base; }
  void setBasePoint(const OdGePoint3d& p) { m_base = p; }
  OdGeVector3d unitDir() const { return m_dir; }
  // Like the ray's, this direction has to be a unit vector when it is passed in.
  void setUnitDir(const OdGeVector3d& v) { m_dir = v; }

 private:
  OdGePoint3d m_base;
  OdGeVector3d m_dir = OdGeVector3d::kXAxis;
};
using OdDbXlinePtr = OdSmartPtr<OdDbXline>;
