// The dimension style a dimension is drawn with: its style record and its overrides.
#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbDimStyleTable.h"
#include "sdk/db/OdDbDimensions.h"

namespace {

// The overloads let one macro handle every variable type: the compiler picks the conversion from
// the type of the local value, which arrives holding the style's current setting.
void applyOverride(double& to, const OdDbFieldValue& v, OdDbDatabase*) { to = odFieldAsDouble(v, to); }
void applyOverride(OdInt16& to, const OdDbFieldValue& v, OdDbDatabase*) { to = static_cast<OdInt16>(odFieldAsInt(v, to)); }
void applyOverride(bool& to, const OdDbFieldValue& v, OdDbDatabase*) { to = odFieldAsInt(v, to ? 1 : 0) != 0; }
void applyOverride(OdString& to, const OdDbFieldValue& v, OdDbDatabase*) { to = odFieldAsString(v); }
void applyOverride(OdCmColor& to, const OdDbFieldValue& v, OdDbDatabase*) {
  to.setColorIndex(static_cast<OdInt16>(odFieldAsInt(v, to.colorIndex())));
}
void applyOverride(OdDbObjectId& to, const OdDbFieldValue& v, OdDbDatabase* db) {
  OdDbObjectId id = odFieldAsObjectId(v);
  // An override may hold a handle instead of an object id, and a handle needs the database to
  // resolve it. If neither gives an id, the style's own reference stays.
  if (id.isNull() && db) {
    const OdDbHandle handle = odFieldAsHandle(v);
    if (!handle.isNull()) id = db->getOdDbObjectId(handle, false);
  }
  if (!id.isNull()) to = id;
}
void applyOverride(OdDb::LineWeight& to, const OdDbFieldValue& v, OdDbDatabase*) {
  to = static_cast<OdDb::LineWeight>(odFieldAsInt(v, to));
}

}  // namespace

OdDbDimStyleTableRecordPtr OdDbDimension::effectiveDimStyle() const {
  OdDbDimStyleTableRecordPtr base = OdDbDimStyleTableRecord::cast(dimensionStyle().openObject().get());
  if (base.isNull() && database())
    base = OdDbDimStyleTableRecord::cast(database()->getDimStyleStandardId().openObject().get());
  OdDbDimStyleTableRecordPtr style;
  if (base.isNull()) {
    style = OdDbDimStyleTableRecord::createObject();
    if (database()) style->setDefaults(static_cast<OdDb::MeasurementValue>(database()->getMEASUREMENT()));
  } else {
    // Overrides are written into a clone, because the base record is shared by the other
    // dimensions that use this style.
    style = OdDbDimStyleTableRecord::cast(base->clone().get());
  }
  OdDbFieldValue v;
  OdDbDatabase* db = database();
// Expanded once per variable, with sc as the group code to look up. Reading the copied style's
// value first gives the conversion a starting value, and a variable without an override keeps what
// the base style gave it.
#define QV_DIMVAR_OVERRIDE(get, Set, T, sc, hc, eng, met) \
  if (getDimVarOverride(sc, v)) {                        \
    qvdim::T value = style->get();                       \
    applyOverride(value, v, db);                         \
    style->set##Set(value);                              \
  }
  QV_DIMVARS(QV_DIMVAR_OVERRIDE, QV_DIMVAR_OVERRIDE)
#undef QV_DIMVAR_OVERRIDE
  return style;
}
