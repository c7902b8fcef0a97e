/*
 * Keeps a hatch's pattern lines in step with its pattern settings, gives index-checked access to
 * its loops and pattern lines, and works out its box in world coordinates. For a user-defined
 * pattern the setters end in rebuildUserPattern, which replaces m_patternLines from the current
 * angle, space and doubling.
 */
#include "sdk/db/OdDbHatch.h"

#include <cmath>

#include "sdk/db/HatchRegion.h"

QV_RX_DEFINE_MEMBERS(OdDbHatch, OdDbEntity, "HATCH", kConcrete)

void OdDbHatch::setPattern(HatchPatternType type, const OdString& name) {
  m_patternType = type;
  m_patternName = name;
  // Solid wins over the type: the lines go, but m_patternType stays as given, so the setters below
  // must test m_solidFill as well before they rebuild.
  if (name.iCompare("SOLID") == 0) {
    m_solidFill = true;
    m_patternLines.clear();
    return;
  }
  m_solidFill = false;
  if (type == kUserDefined) rebuildUserPattern();
}

// On a predefined or custom pattern only the stored number changes; the lines already held are not
// turned.
void OdDbHatch::setPatternAngle(double a) {
  m_patternAngle = a;
  if (m_patternType == kUserDefined && !m_solidFill) rebuildUserPattern();
}
void OdDbHatch::setPatternSpace(double s) {
  m_patternSpace = s;
  if (m_patternType == kUserDefined && !m_solidFill) rebuildUserPattern();
}
void OdDbHatch::setPatternDouble(bool on) {
  m_patternDouble = on;
  if (m_patternType == kUserDefined && !m_solidFill) rebuildUserPattern();
}

// A user-defined pattern: continuous lines at the pattern angle, one space
// apart, and a second family at right angles when doubled.
void OdDbHatch::rebuildUserPattern() {
  m_patternLines.clear();
  int families = m_patternDouble ? 2 : 1;
  for (int k = 0; k < families; ++k) {
    OdDbHatchPatternLine line;
    // With angle 0 and space 2 the first family gets offset (0, 2); doubling adds one a quarter
    // turn on, with offset (-2, 0).
    line.angle = m_patternAngle + k * 1.5707963267948966;
    // The offset runs perpendicular to the lines.
    line.offset = OdGeVector2d(-std::sin(line.angle) * m_patternSpace, std::cos(line.angle) * m_patternSpace);
    m_patternLines.push_back(line);
  }
}

const OdDbHatchLoop& OdDbHatch::loopAt(int i) const {
  if (i < 0 || i >= numLoops()) throw OdError_InvalidIndex();
  return m_loops[static_cast<std::size_t>(i)];
}

void OdDbHatch::removeLoopAt(int i) {
  if (i < 0 || i >= numLoops()) throw OdError_InvalidIndex();
  // Later loops move down one index, and references that loopAt gave to them no longer hold.
  m_loops.erase(m_loops.begin() + i);
}

const OdDbHatchPatternLine& OdDbHatch::patternDefinitionAt(int i) const {
  if (i < 0 || i >= numPatternDefinitions()) throw OdError_InvalidIndex();
  return m_patternLines[static_cast<std::size_t>(i)];
}

void OdDbHatch::getPatternDefinitionAt(int i, double& angle, double& baseX, double& baseY, double& offsetX,
                                       double& offsetY, OdGeDoubleArray& dashes) const {
  const OdDbHatchPatternLine& line = patternDefinitionAt(i);
  angle = line.angle;
  baseX = line.basePoint.x;
  baseY = line.basePoint.y;
  offsetX = line.offset.x;
  offsetY = line.offset.y;
  dashes = line.dashes;
}

OdResult OdDbHatch::getGeomExtents(OdGeExtents3d& extents) const {
  OdGePoint2d low, high;
  if (!HatchRegion(*this, false).extents(low, high)) return eInvalidExtents;
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(m_normal);
  OdGeExtents3d e;
  // All four corners are needed: once the plane is tilted, two opposite ones need not bound the
  // rectangle along the world axes.
  for (double x : {low.x, high.x})
    for (double y : {low.y, high.y}) e.addPoint(OdGePoint3d(x, y, m_elevation).transformBy(toWorld));
  extents = e;
  return eOk;
}
