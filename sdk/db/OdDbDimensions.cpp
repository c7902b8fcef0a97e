#include "sdk/db/OdDbDimensions.h"

#include <cmath>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbDimStyleTable.h"

QV_RX_DEFINE_MEMBERS(OdDbDimension, OdDbEntity, "DIMENSION", kAbstract)
QV_RX_DEFINE_MEMBERS(OdDbRotatedDimension, OdDbDimension, "DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbAlignedDimension, OdDbDimension, "DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbRadialDimension, OdDbDimension, "DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbDiametricDimension, OdDbDimension, "DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbOrdinateDimension, OdDbDimension, "DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDb3PointAngularDimension, OdDbDimension, "DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDb2LineAngularDimension, OdDbDimension, "DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbArcDimension, OdDbDimension, "ARC_DIMENSION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbRadialDimensionLarge, OdDbDimension, "LARGE_RADIAL_DIMENSION", kConcrete)

OdRxClass* oddbDimensionClassForType(int dxfType) {
  switch (dxfType & 7) {
    case 1: return OdDbAlignedDimension::desc();
    case 2: return OdDb2LineAngularDimension::desc();
    case 3: return OdDbDiametricDimension::desc();
    case 4: return OdDbRadialDimension::desc();
    case 5: return OdDb3PointAngularDimension::desc();
    case 6: return OdDbOrdinateDimension::desc();
    default: return OdDbRotatedDimension::desc();
  }
}

OdInt16 OdDbDimension::dimensionTypeFlags() const {
  return static_cast<OdInt16>(m_typeBits | 32 | (m_userTextPosition ? 128 : 0));
}
void OdDbDimension::setDimensionTypeFlags(OdInt16 flags) { m_userTextPosition = (flags & 128) != 0; }

OdInt16 OdDbOrdinateDimension::dimensionTypeFlags() const {
  return static_cast<OdInt16>(OdDbDimension::dimensionTypeFlags() | (m_usingXAxis ? 64 : 0));
}
void OdDbOrdinateDimension::setDimensionTypeFlags(OdInt16 flags) {
  OdDbDimension::setDimensionTypeFlags(flags);
  m_usingXAxis = (flags & 64) != 0;
}

double OdDbDimension::getMeasurement() const {
  if (m_measurement >= 0.0 && std::isfinite(m_measurement)) return m_measurement;
  return measure();
}

bool OdDbDimension::getDimVarOverride(int styleGroupCode, OdDbFieldValue& value) const {
  // ACAD extended data: 1000 "DSTYLE", 1002 "{", pairs of 1070 code and value, 1002 "}".
  OdResBufPtr rb = xData("ACAD");
  bool inStyle = false;
  for (; !rb.isNull(); rb = rb->next()) {
    if (rb->restype() == 1000 && rb->getString().iCompare("DSTYLE") == 0) {
      inStyle = true;
      continue;
    }
    if (!inStyle) continue;
    if (rb->restype() == 1002 && rb->getString() == "}") return false;
    if (rb->restype() == 1070 && rb->getInt16() == styleGroupCode) {
      OdResBufPtr v = rb->next();
      if (v.isNull()) return false;
      value = v->value();
      return true;
    }
  }
  return false;
}

double OdDbDimension::dimVarDouble(int code, double (OdDbDimStyleTableRecord::*styleGet)() const,
                                   double (OdDbDatabase::*dbGet)() const) const {
  OdDbFieldValue v;
  if (getDimVarOverride(code, v)) return odFieldAsDouble(v);
  OdSmartPtr<OdDbDimStyleTableRecord> style = OdDbDimStyleTableRecord::cast(m_style.openObject().get());
  if (!style.isNull()) return (style.get()->*styleGet)();
  if (database()) return (database()->*dbGet)();
  OdDbDimStyleTableRecord defaults;
  return (defaults.*styleGet)();
}

double OdDbDimension::dimlfac() const {
  return dimVarDouble(144, &OdDbDimStyleTableRecord::dimlfac, &OdDbDatabase::dimlfac);
}
double OdDbDimension::dimasz() const {
  return dimVarDouble(41, &OdDbDimStyleTableRecord::dimasz, &OdDbDatabase::dimasz);
}
double OdDbDimension::dimtxt() const {
  return dimVarDouble(140, &OdDbDimStyleTableRecord::dimtxt, &OdDbDatabase::dimtxt);
}
double OdDbDimension::dimscale() const {
  return dimVarDouble(40, &OdDbDimStyleTableRecord::dimscale, &OdDbDatabase::dimscale);
}

namespace {
double angleBetween(const OdGeVector3d& a, const OdGeVector3d& b) {
  double la = a.length(), lb = b.length();
  if (la <= 0.0 || lb <= 0.0) return 0.0;
  double c = a.dotProduct(b) / (la * lb);
  return std::acos(std::max(-1.0, std::min(1.0, c)));
}
}  // namespace

double OdDbRotatedDimension::measure() const {
  OdGeVector3d dir(std::cos(m_rotation), std::sin(m_rotation), 0.0);
  dir.transformBy(OdGeMatrix3d::planeToWorld(normal()));
  return std::fabs((m_xLine2 - m_xLine1).dotProduct(dir));
}
double OdDbAlignedDimension::measure() const { return m_xLine1.distanceTo(m_xLine2); }
double OdDbRadialDimension::measure() const { return center().distanceTo(m_chord); }
double OdDbDiametricDimension::measure() const { return farChordPoint().distanceTo(m_chord); }
double OdDbOrdinateDimension::measure() const {
  OdGeVector3d d = m_defining - origin();
  return std::fabs(m_usingXAxis ? d.x : d.y);
}
double OdDb3PointAngularDimension::measure() const { return angleBetween(m_xLine1 - m_center, m_xLine2 - m_center); }
double OdDb2LineAngularDimension::measure() const {
  return angleBetween(m_xLine1End - m_xLine1Start, xLine2End() - m_xLine2Start);
}
