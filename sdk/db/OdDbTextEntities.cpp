/*
 * Works out text values that are not stored directly: rotation from a direction vector, and the
 * tolerance text height and style from a chain of fallbacks. It also turns attribute definitions
 * into plain texts.
 */
#include "sdk/db/OdDbTextEntities.h"

#include <cmath>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbDimStyleTable.h"

QV_RX_DEFINE_MEMBERS(OdDbText, OdDbEntity, "TEXT", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbAttributeDefinition, OdDbText, "ATTDEF", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbAttribute, OdDbText, "ATTRIB", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbMText, OdDbEntity, "MTEXT", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbFcf, OdDbEntity, "TOLERANCE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbArcAlignedText, OdDbEntity, "ARCALIGNEDTEXT", kConcrete)

double OdDbMText::rotation() const {
  // The direction's angle in the plane of the normal.
  OdGeVector3d d = m_direction;
  d.transformBy(OdGeMatrix3d::worldToPlane(m_normal));
  // A direction along the normal has no angle in the plane and counts as 0.
  if (d.x == 0.0 && d.y == 0.0) return 0.0;
  return std::atan2(d.y, d.x);
}

void OdDbMText::setRotation(double a) {
  // Replaces the direction by a unit vector, so its former length is lost.
  OdGeVector3d d(std::cos(a), std::sin(a), 0.0);
  d.transformBy(OdGeMatrix3d::planeToWorld(m_normal));
  m_direction = d;
}

namespace {
OdSmartPtr<OdDbDimStyleTableRecord> styleOf(const OdDbObjectId& id) {
  return OdDbDimStyleTableRecord::cast(id.openObject().get());
}
}  // namespace

double OdDbFcf::dimtxt() const {
  // An override of 0 or less counts as unset; the dimension style, the database and then 0.18
  // follow.
  if (m_dimtxtOverride > 0.0) return m_dimtxtOverride;
  if (auto style = styleOf(m_dimStyle); !style.isNull()) return style->dimtxt();
  if (database()) return database()->dimtxt();
  return 0.18;
}

OdDbObjectId OdDbFcf::dimtxsty() const {
  if (!m_txstyOverride.isNull()) return m_txstyOverride;
  // A style that names no text style is passed over in favour of the database.
  if (auto style = styleOf(m_dimStyle); !style.isNull() && !style->dimtxsty().isNull()) return style->dimtxsty();
  if (database()) {
    if (!database()->dimtxsty().isNull()) return database()->dimtxsty();
    return database()->getTextStyleStandardId();
  }
  return OdDbObjectId();
}

OdResult OdDbAttributeDefinition::explode(OdRxObjectPtrArray& entitySet) const {
  OdDbTextPtr text = OdDbText::createObject();
  // Copies just the OdDbText part. The tag must be set afterwards, as this also copies the
  // definition's own text string.
  static_cast<OdDbText&>(*text) = static_cast<const OdDbText&>(*this);
  text->setTextString(tag());
  entitySet.append(OdRxObjectPtr(text.get()));
  return eOk;
}
