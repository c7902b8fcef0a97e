// Hatches: boundary loops (polylines with bulges, or edges: lines, circular and
// elliptic arcs, splines), a fill (solid, pattern or gradient) and the pattern
// lines of a pattern fill.
#pragma once
#include <vector>

#include "sdk/db/OdDbEntity.h"

struct OdDbHatchEdge {
  enum Type : int { kLine = 1, kCircArc = 2, kEllArc = 3, kSpline = 4 };  // any number a file holds
  Type type = kLine;
  // Line: start, end. Arc: center, radius, angles (radians), ccw. Ellipse:
  // center, majorAxisEnd (relative to the center), minorToMajor ratio, angles, ccw.
  OdGePoint2d start, end;
  OdGePoint2d center;
  OdGeVector2d majorAxis;
  double radius = 0.0;
  double minorToMajor = 1.0;
  double startAngle = 0.0;
  double endAngle = 0.0;
  bool ccw = true;
  // Spline.
  int degree = 3;
  bool rational = false;
  bool periodic = false;
  OdGeDoubleArray knots;
  OdGePoint2dArray controlPoints;
  OdGeDoubleArray weights;
  OdGePoint2dArray fitPoints;
  OdGeVector2d startTangent, endTangent;
};

struct OdDbHatchLoop {
  // Loop type bits (group 92): 1 external, 2 polyline, 4 derived, 8 text box,
  // 16 outermost, 32 not closed, 64 self-intersecting, 128 text island.
  OdInt32 type = 1;
  bool isPolyline() const { return (type & 2) != 0; }
  // Polyline loops.
  OdGePoint2dArray vertices;
  OdGeDoubleArray bulges;  // empty when the loop has none
  bool closed = true;
  // Edge loops.
  std::vector<OdDbHatchEdge> edges;
  // Boundary objects the loop was made from (group 330).
  OdDbObjectIdArray sourceIds;
};

struct OdDbHatchPatternLine {
  double angle = 0.0;
  OdGePoint2d basePoint;
  OdGeVector2d offset;
  OdGeDoubleArray dashes;
};

class OdDbHatch : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbHatch);
  OdDbHatch() = default;

  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
  enum HatchObjectType { kHatchObject = 0, kGradientObject = 1 };

  bool isSolidFill() const { return m_solidFill; }
  void setSolidFill(bool on) { m_solidFill = on; }
  // Pattern or solid hatch (true), or gradient (false).
  bool isHatch() const { return m_objectType == kHatchObject; }
  bool isGradient() const { return m_objectType == kGradientObject; }
  void setHatchObjectType(HatchObjectType t) { m_objectType = t; }
  bool associative() const { return m_associative; }
  void setAssociative(bool on) { m_associative = on; }

  OdString patternName() const { return m_patternName; }
  HatchPatternType patternType() const { return m_patternType; }
  // Sets the pattern. A user-defined pattern ("_USER") is a line family of the
  // current angle and space (doubled when patternDouble()); a solid fill is
  // "SOLID". Other named patterns keep the pattern lines set on them (as read
  // from a file); the SDK has no pattern library.
  void setPattern(HatchPatternType type, const OdString& name);
  void setPattern(int type, const OdString& name) {
    setPattern(type >= kUserDefined && type <= kCustomDefined ? static_cast<HatchPatternType>(type)
                                                              : kPreDefined,
               name);
  }
  double patternAngle() const { return m_patternAngle; }
  void setPatternAngle(double a);
  double patternScale() const { return m_patternScale; }
  void setPatternScale(double s) { m_patternScale = s; }
  double patternSpace() const { return m_patternSpace; }
  void setPatternSpace(double s);
  bool patternDouble() const { return m_patternDouble; }
  void setPatternDouble(bool on);
  HatchStyle hatchStyle() const { return m_style; }
  void setHatchStyle(HatchStyle s) { m_style = s; }
  void setHatchStyle(int s) {
    m_style = s >= kNormal && s <= kIgnore ? static_cast<HatchStyle>(s) : kNormal;
  }
  double pixelSize() const { return m_pixelSize; }
  void setPixelSize(double s) { m_pixelSize = s; }

  double elevation() const { return m_elevation; }
  void setElevation(double e) { m_elevation = e; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }

  int numLoops() const { return static_cast<int>(m_loops.size()); }
  // Loop access; an index out of range throws OdError_InvalidIndex.
  const OdDbHatchLoop& loopAt(int i) const;
  OdInt32 loopTypeAt(int i) const { return loopAt(i).type; }
  void appendLoop(const OdDbHatchLoop& loop) { m_loops.push_back(loop); }
  void removeLoopAt(int i);

  int numPatternDefinitions() const { return static_cast<int>(m_patternLines.size()); }
  const OdDbHatchPatternLine& patternDefinitionAt(int i) const;
  void getPatternDefinitionAt(int i, double& angle, double& baseX, double& baseY, double& offsetX,
                              double& offsetY, OdGeDoubleArray& dashes) const;
  void appendPatternDefinition(const OdDbHatchPatternLine& line) { m_patternLines.push_back(line); }
  void clearPatternDefinitions() { m_patternLines.clear(); }

  const OdGePoint2dArray& seedPoints() const { return m_seeds; }
  void appendSeedPoint(const OdGePoint2d& p) { m_seeds.append(p); }

  // Gradient fill (groups 450-470).
  OdString gradientName() const { return m_gradientName; }
  void setGradientName(const OdString& n) { m_gradientName = n; }
  double gradientAngle() const { return m_gradientAngle; }
  void setGradientAngle(double a) { m_gradientAngle = a; }
  double gradientShift() const { return m_gradientShift; }
  void setGradientShift(double s) { m_gradientShift = s; }
  bool gradientOneColorMode() const { return m_gradientOneColor; }
  void setGradientOneColorMode(bool on) { m_gradientOneColor = on; }
  double shadeTintValue() const { return m_shadeTint; }
  void setShadeTintValue(double v) { m_shadeTint = v; }
  OdInt32 gradientType() const { return m_gradientType; }
  void setGradientType(OdInt32 t) { m_gradientType = t; }
  const OdArray<OdCmColor>& gradientColors() const { return m_gradientColors; }
  void setGradientColors(const OdArray<OdCmColor>& colors) { m_gradientColors = colors; }

  // Exact box of the loops (arcs and bulges at their turning points), in world
  // coordinates.
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  // A pattern hatch as the lines (and dots) of its pattern, clipped to the area its loops
  // and style fill. A solid fill gives eNotApplicable; a pattern without
  // spacing, or one that would make more than 100,000 lines or 400,000 pieces for the
  // hatch's size, is refused with eInvalidInput. A gradient given a pattern (not
  // "SOLID") explodes into that pattern's lines.
  OdResult explode(OdRxObjectPtrArray& entitySet) const override;

 private:
  void rebuildUserPattern();

  bool m_solidFill = false;
  HatchObjectType m_objectType = kHatchObject;
  bool m_associative = false;
  OdString m_patternName;
  HatchPatternType m_patternType = kPreDefined;
  double m_patternAngle = 0.0;
  double m_patternScale = 1.0;
  double m_patternSpace = 1.0;
  bool m_patternDouble = false;
  HatchStyle m_style = kNormal;
  double m_pixelSize = 0.0;
  double m_elevation = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  std::vector<OdDbHatchLoop> m_loops;
  std::vector<OdDbHatchPatternLine> m_patternLines;
  OdGePoint2dArray m_seeds;
  OdString m_gradientName;
  double m_gradientAngle = 0.0;
  double m_gradientShift = 0.0;
  bool m_gradientOneColor = false;
  double m_shadeTint = 0.0;
  OdInt32 m_gradientType = 0;
  OdArray<OdCmColor> m_gradientColors;
};
using OdDbHatchPtr = OdSmartPtr<OdDbHatch>;

QV_ENUM_RANGE(OdDbHatch::HatchStyle, OdDbHatch::kNormal, OdDbHatch::kIgnore);
QV_ENUM_RANGE(OdDbHatch::HatchPatternType, OdDbHatch::kUserDefined, OdDbHatch::kCustomDefined);
