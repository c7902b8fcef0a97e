// Dimensions. Every dimension names the anonymous block that draws it
// (dimBlockId) and keeps its defining points; DXF shares one record name,
// DIMENSION, told apart by the type in group 70 (see oddbDimensionClassForType).
#pragma once
#include "sdk/db/OdDbDimVars.h"
#include "sdk/db/OdDbEntity.h"

class OdDbDimStyleTableRecord;
class OdDbDatabase;

class OdDbDimension : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbDimension);

  OdDbObjectId dimBlockId() const { return m_blockId; }
  void setDimBlockId(const OdDbObjectId& id) { m_blockId = id; }
  // Where the dimension block is inserted (group 12; origin for most files).
  OdGePoint3d dimBlockPosition() const { return m_blockPosition; }
  void setDimBlockPosition(const OdGePoint3d& p) { m_blockPosition = p; }
  OdGePoint3d textPosition() const { return m_textPosition; }
  void setTextPosition(const OdGePoint3d& p) { m_textPosition = p; }
  // The first definition point (group 10); each class gives it its meaning.
  OdGePoint3d definitionPoint() const { return m_defPoint; }
  void setDefinitionPoint(const OdGePoint3d& p) { m_defPoint = p; }
  OdString dimensionText() const { return m_text; }
  void setDimensionText(const OdString& t) { m_text = t; }
  OdDbObjectId dimensionStyle() const { return m_style; }
  void setDimensionStyle(const OdDbObjectId& id) { m_style = id; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }
  double textRotation() const { return m_textRotation; }
  void setTextRotation(double a) { m_textRotation = a; }
  double horizontalRotation() const { return m_horizontalRotation; }
  void setHorizontalRotation(double a) { m_horizontalRotation = a; }
  // The elevation of the dimension's plane; the text position's z unless set.
  double elevation() const { return m_hasElevation ? m_elevation : m_textPosition.z; }
  void setElevation(double e) {
    m_elevation = e;
    m_hasElevation = true;
  }
  OdInt16 textAttachment() const { return m_attachment; }
  void setTextAttachment(OdInt16 a) { m_attachment = a; }
  OdInt16 textLineSpacingStyle() const { return m_spacingStyle; }
  void setTextLineSpacingStyle(OdInt16 s) { m_spacingStyle = s; }
  double textLineSpacingFactor() const { return m_spacingFactor; }
  void setTextLineSpacingFactor(double f) { m_spacingFactor = f; }
  // DXF group 70: the type in the low three bits, 32 block used by this
  // dimension only, 64 ordinate along X, 128 text at a user position.
  virtual OdInt16 dimensionTypeFlags() const;
  virtual void setDimensionTypeFlags(OdInt16 flags);
  bool isUsingDefaultTextPosition() const { return !m_userTextPosition; }
  void useSetTextPosition() { m_userTextPosition = true; }
  void useDefaultTextPosition() { m_userTextPosition = false; }

  // The measured value: the one stored with the dimension (group 42) when
  // valid, else computed from the definition points in the dimension's plane
  // (radians for angles). Lengths include DIMLFAC, as files store them.
  bool isAngular() const;
  double getMeasurement() const;
  double storedMeasurement() const { return m_measurement; }
  void setStoredMeasurement(double m) { m_measurement = m; }

  // Dimension variables in effect: the dimension's own override (the "DSTYLE"
  // part of its ACAD extended data), else its style's, else the database's.
  double dimlfac() const;
  double dimasz() const;
  double dimtxt() const;
  double dimscale() const;
  // The override alone; false when the dimension has none for that group code.
  bool getDimVarOverride(int styleGroupCode, OdDbFieldValue& value) const;
  // A copy of the style in effect (the dimension's style, else the database's standard
  // style, else the defaults) with the dimension's own overrides applied; it belongs to
  // no database.
  OdSmartPtr<OdDbDimStyleTableRecord> effectiveDimStyle() const;

  // Breaks the dimension into the entities of its block, copied and placed at the
  // block position; without a block, into the picture its points and style give.
  OdResult explode(OdRxObjectPtrArray& entitySet) const override;

 protected:
  OdDbDimension() = default;
  // From the definition points; -1 when the class cannot tell.
  virtual double measure() const { return -1.0; }
  OdInt16 m_typeBits = 0;

 private:
  double dimVarDouble(int code, double (OdDbDimStyleTableRecord::*styleGet)() const,
                      double (OdDbDatabase::*dbGet)() const) const;
  OdDbObjectId m_blockId;
  OdGePoint3d m_blockPosition;
  OdGePoint3d m_textPosition;
  OdGePoint3d m_defPoint;
  OdString m_text;
  OdDbObjectId m_style;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_textRotation = 0.0;
  double m_horizontalRotation = 0.0;
  double m_elevation = 0.0;
  bool m_hasElevation = false;
  OdInt16 m_attachment = 5;
  OdInt16 m_spacingStyle = 1;
  double m_spacingFactor = 1.0;
  double m_measurement = -1.0;
  bool m_userTextPosition = false;
};
using OdDbDimensionPtr = OdSmartPtr<OdDbDimension>;

// Linear dimension at an angle (type 0): extension lines from xLine1Point and
// xLine2Point, dimension line through dimLinePoint at rotation().
class OdDbRotatedDimension : public OdDbDimension {
  QV_RX_DECLARE_MEMBERS(OdDbRotatedDimension);
  OdDbRotatedDimension() = default;

  OdGePoint3d xLine1Point() const { return m_xLine1; }
  void setXLine1Point(const OdGePoint3d& p) { m_xLine1 = p; }
  OdGePoint3d xLine2Point() const { return m_xLine2; }
  void setXLine2Point(const OdGePoint3d& p) { m_xLine2 = p; }
  OdGePoint3d dimLinePoint() const { return definitionPoint(); }
  void setDimLinePoint(const OdGePoint3d& p) { setDefinitionPoint(p); }
  double rotation() const { return m_rotation; }
  void setRotation(double a) { m_rotation = a; }
  double oblique() const { return m_oblique; }
  void setOblique(double a) { m_oblique = a; }

 protected:
  double measure() const override;

 private:
  OdGePoint3d m_xLine1, m_xLine2;
  double m_rotation = 0.0;
  double m_oblique = 0.0;
};
using OdDbRotatedDimensionPtr = OdSmartPtr<OdDbRotatedDimension>;

// Linear dimension parallel to its extension-line points (type 1).
class OdDbAlignedDimension : public OdDbDimension {
  QV_RX_DECLARE_MEMBERS(OdDbAlignedDimension);
  OdDbAlignedDimension() { m_typeBits = 1; }

  OdGePoint3d xLine1Point() const { return m_xLine1; }
  void setXLine1Point(const OdGePoint3d& p) { m_xLine1 = p; }
  OdGePoint3d xLine2Point() const { return m_xLine2; }
  void setXLine2Point(const OdGePoint3d& p) { m_xLine2 = p; }
  OdGePoint3d dimLinePoint() const { return definitionPoint(); }
  void setDimLinePoint(const OdGePoint3d& p) { setDefinitionPoint(p); }
  double oblique() const { return m_oblique; }
  void setOblique(double a) { m_oblique = a; }

 protected:
  double measure() const override;

 private:
  OdGePoint3d m_xLine1, m_xLine2;
  double m_oblique = 0.0;
};
using OdDbAlignedDimensionPtr = OdSmartPtr<OdDbAlignedDimension>;

// Radius (type 4): center is the first definition point.
class OdDbRadialDimension : public OdDbDimension {
  QV_RX_DECLARE_MEMBERS(OdDbRadialDimension);
  OdDbRadialDimension() { m_typeBits = 4; }

  OdGePoint3d center() const { return definitionPoint(); }
  void setCenter(const OdGePoint3d& p) { setDefinitionPoint(p); }
  OdGePoint3d chordPoint() const { return m_chord; }
  void setChordPoint(const OdGePoint3d& p) { m_chord = p; }
  double leaderLength() const { return m_leaderLength; }
  void setLeaderLength(double l) { m_leaderLength = l; }

 protected:
  double measure() const override;

 private:
  OdGePoint3d m_chord;
  double m_leaderLength = 0.0;
};
using OdDbRadialDimensionPtr = OdSmartPtr<OdDbRadialDimension>;

// Diameter (type 3): the far chord point is the first definition point.
class OdDbDiametricDimension : public OdDbDimension {
  QV_RX_DECLARE_MEMBERS(OdDbDiametricDimension);
  OdDbDiametricDimension() { m_typeBits = 3; }

  OdGePoint3d farChordPoint() const { return definitionPoint(); }
  void setFarChordPoint(const OdGePoint3d& p) { setDefinitionPoint(p); }
  OdGePoint3d chordPoint() const { return m_chord; }
  void setChordPoint(const OdGePoint3d& p) { m_chord = p; }
  double leaderLength() const { return m_leaderLength; }
  void setLeaderLength(double l) { m_leaderLength = l; }

 protected:
  double measure() const override;

 private:
  OdGePoint3d m_chord;
  double m_leaderLength = 0.0;
};
using OdDbDiametricDimensionPtr = OdSmartPtr<OdDbDiametricDimension>;

// Ordinate (type 6): origin is the first definition point; X or Y datum by flag 64.
class OdDbOrdinateDimension : public OdDbDimension {
  QV_RX_DECLARE_MEMBERS(OdDbOrdinateDimension);
  OdDbOrdinateDimension() { m_typeBits = 6; }

  bool isUsingXAxis() const { return m_usingXAxis; }
  bool isUsingYAxis() const { return !m_usingXAxis; }
  void useXAxis() { m_usingXAxis = true; }
  void useYAxis() { m_usingXAxis = false; }
  OdGePoint3d origin() const { return definitionPoint(); }
  void setOrigin(const OdGePoint3d& p) { setDefinitionPoint(p); }
  OdGePoint3d definingPoint() const { return m_defining; }
  void setDefiningPoint(const OdGePoint3d& p) { m_defining = p; }
  OdGePoint3d leaderEndPoint() const { return m_leaderEnd; }
  void setLeaderEndPoint(const OdGePoint3d& p) { m_leaderEnd = p; }
  OdInt16 dimensionTypeFlags() const override;
  void setDimensionTypeFlags(OdInt16 flags) override;

 protected:
  double measure() const override;

 private:
  bool m_usingXAxis = false;
  OdGePoint3d m_defining;
  OdGePoint3d m_leaderEnd;
};
using OdDbOrdinateDimensionPtr = OdSmartPtr<OdDbOrdinateDimension>;

// Angle by three points (type 5): the arc point is the first definition point.
class OdDb3PointAngularDimension : public OdDbDimension {
  QV_RX_DECLARE_MEMBERS(OdDb3PointAngularDimension);
  OdDb3PointAngularDimension() { m_typeBits = 5; }

  OdGePoint3d arcPoint() const { return definitionPoint(); }
  void setArcPoint(const OdGePoint3d& p) { setDefinitionPoint(p); }
  OdGePoint3d xLine1Point() const { return m_xLine1; }
  void setXLine1Point(const OdGePoint3d& p) { m_xLine1 = p; }
  OdGePoint3d xLine2Point() const { return m_xLine2; }
  void setXLine2Point(const OdGePoint3d& p) { m_xLine2 = p; }
  OdGePoint3d centerPoint() const { return m_center; }
  void setCenterPoint(const OdGePoint3d& p) { m_center = p; }

 protected:
  double measure() const override;

 private:
  OdGePoint3d m_xLine1, m_xLine2, m_center;
};
using OdDb3PointAngularDimensionPtr = OdSmartPtr<OdDb3PointAngularDimension>;

// Angle between two lines (type 2): the second line's end is the first
// definition point; the arc point is group 16.
class OdDb2LineAngularDimension : public OdDbDimension {
  QV_RX_DECLARE_MEMBERS(OdDb2LineAngularDimension);
  OdDb2LineAngularDimension() { m_typeBits = 2; }

  OdGePoint3d xLine1Start() const { return m_xLine1Start; }
  void setXLine1Start(const OdGePoint3d& p) { m_xLine1Start = p; }
  OdGePoint3d xLine1End() const { return m_xLine1End; }
  void setXLine1End(const OdGePoint3d& p) { m_xLine1End = p; }
  OdGePoint3d xLine2Start() const { return m_xLine2Start; }
  void setXLine2Start(const OdGePoint3d& p) { m_xLine2Start = p; }
  OdGePoint3d xLine2End() const { return definitionPoint(); }
  void setXLine2End(const OdGePoint3d& p) { setDefinitionPoint(p); }
  OdGePoint3d arcPoint() const { return m_arcPoint; }
  void setArcPoint(const OdGePoint3d& p) { m_arcPoint = p; }

 protected:
  double measure() const override;

 private:
  OdGePoint3d m_xLine1Start, m_xLine1End, m_xLine2Start, m_arcPoint;
};
using OdDb2LineAngularDimensionPtr = OdSmartPtr<OdDb2LineAngularDimension>;

// Arc length (ARC_DIMENSION).
class OdDbArcDimension : public OdDbDimension {
  QV_RX_DECLARE_MEMBERS(OdDbArcDimension);
  // Files give an arc dimension the type of a three-point angle in 70.
  OdDbArcDimension() { m_typeBits = 5; }

  OdGePoint3d arcPoint() const { return definitionPoint(); }
  void setArcPoint(const OdGePoint3d& p) { setDefinitionPoint(p); }
  OdGePoint3d xLine1Point() const { return m_xLine1; }
  void setXLine1Point(const OdGePoint3d& p) { m_xLine1 = p; }
  OdGePoint3d xLine2Point() const { return m_xLine2; }
  void setXLine2Point(const OdGePoint3d& p) { m_xLine2 = p; }
  OdGePoint3d centerPoint() const { return m_center; }
  void setCenterPoint(const OdGePoint3d& p) { m_center = p; }
  bool isPartial() const { return m_partial; }
  void setIsPartial(bool on) { m_partial = on; }
  double arcStartParam() const { return m_startParam; }
  void setArcStartParam(double p) { m_startParam = p; }
  double arcEndParam() const { return m_endParam; }
  void setArcEndParam(double p) { m_endParam = p; }
  // The entities of its block, placed; without a block, what its proxy graphics draw,
  // else the picture its points and style give.
  OdResult explode(OdRxObjectPtrArray& entitySet) const override;
  bool hasLeader() const { return m_hasLeader; }
  void setHasLeader(bool on) { m_hasLeader = on; }
  OdGePoint3d leader1Point() const { return m_leader1; }
  void setLeader1Point(const OdGePoint3d& p) { m_leader1 = p; }
  OdGePoint3d leader2Point() const { return m_leader2; }
  void setLeader2Point(const OdGePoint3d& p) { m_leader2 = p; }

 protected:
  // The length of the measured arc: its radius (centre to the first extension-line
  // point) times the sweep on the side of the arc point.
  double measure() const override;

 private:
  OdGePoint3d m_xLine1, m_xLine2, m_center, m_leader1, m_leader2;
  bool m_partial = false;
  double m_startParam = 0.0;
  double m_endParam = 0.0;
  bool m_hasLeader = false;
};
using OdDbArcDimensionPtr = OdSmartPtr<OdDbArcDimension>;

// Jogged radius (LARGE_RADIAL_DIMENSION). Deliberately not an
// OdDbRadialDimension: code that serves radial dimensions does not serve it.
class OdDbRadialDimensionLarge : public OdDbDimension {
  QV_RX_DECLARE_MEMBERS(OdDbRadialDimensionLarge);
  OdDbRadialDimensionLarge() = default;

  OdGePoint3d center() const { return definitionPoint(); }
  void setCenter(const OdGePoint3d& p) { setDefinitionPoint(p); }
  OdGePoint3d chordPoint() const { return m_chord; }
  void setChordPoint(const OdGePoint3d& p) { m_chord = p; }
  OdGePoint3d overrideCenter() const { return m_overrideCenter; }
  void setOverrideCenter(const OdGePoint3d& p) { m_overrideCenter = p; }
  OdGePoint3d jogPoint() const { return m_jogPoint; }
  void setJogPoint(const OdGePoint3d& p) { m_jogPoint = p; }
  double jogAngle() const { return m_jogAngle; }
  void setJogAngle(double a) { m_jogAngle = a; }

 private:
  OdGePoint3d m_chord, m_overrideCenter, m_jogPoint;
  double m_jogAngle = 0.7853981633974483;
};
using OdDbRadialDimensionLargePtr = OdSmartPtr<OdDbRadialDimensionLarge>;

// The class of a DIMENSION record by the type in the low bits of group 70
// (0 rotated, 1 aligned, 2 two-line angular, 3 diametric, 4 radial, 5 three-point
// angular, 6 ordinate); rotated for anything else.
OdRxClass* oddbDimensionClassForType(int dxfType);
