#include "sdk/ge/OdGeCircArc3d.h"

OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& center, const OdGeVector3d& normal,
                                  const OdGeVector3d& refVec, double radius, double startAng,
                                  double endAng) {
  m_normal = normal.normal();
  if (m_normal.isZeroLength()) m_normal = OdGeVector3d::kZAxis;
  // The reference vector is taken in the plane; one along the normal falls back to
  // the arbitrary-axis direction.
  OdGeVector3d ref = refVec - m_normal * refVec.dotProduct(m_normal);
  if (ref.isZeroLength()) ref = m_normal.perpVector();
  ref.normalize();
  m_arc.set(center, ref, m_normal.crossProduct(ref), radius, radius, startAng, endAng);
  return *this;
}
