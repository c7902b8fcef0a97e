/*
 * Gives each table style with kept cell styles a CELLSTYLEMAP object in its extension dictionary
 * when the release is older than 2010. The map is built from the values kept on the style and
 * added to the database itself, so this has to run before the objects to be written are gathered.
 */
#include "sdk/dwg/write/DwgTableStyleRoundTrip.h"

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbDictionary.h"
#include "sdk/db/OdDbObjects.h"
#include "sdk/dwg/objects/DwgDxfGroups.h"
#include "sdk/dwg/objects/DwgTableStyleCellStyles.h"
#include "sdk/dwg/write/DwgGroupFiler.h"

namespace dwg {

namespace {

// A true result also means the object is an OdDbGenericObject, which the static_cast in
// dwgKeepTableStyleCellStyles relies on. The name is compared without regard to case.
bool isTableStyle(const OdDbObject* object) {
  auto* generic = dynamic_cast<const OdDbGenericObject*>(object);
  return generic && generic->dxfName().iCompare(OdString("TABLESTYLE")) == 0;
}

void addCellStyleMap(OdDbDatabase* db, OdDbGenericObject* style) {
  const auto written = [db](std::uint64_t h) { return dwgHandleOf(db->getOdDbObjectId(OdDbHandle(h))); };
  DwgRecord record;
  record.kept = dwgNamedValuesOf(style->dwgOnlyValues(), written);
  const std::vector<DwgCellStyleValues> styles = dwgKeptCellStylesOf(record);
  if (styles.empty())
    return;
  const OdString key(kTableStyleCellStyleMapKey);
  // A map already under the key is left as it is, so a second run adds nothing.
  if (OdDbDictionaryPtr dict = OdDbDictionary::cast(style->extensionDictionary().openObject().get());
      !dict.isNull() && dict->has(key))
    return;
  const std::vector<DwgGroup> groups = dwgCellStyleMapGroups(styles);
  OdSmartPtr<OdDbGenericObject> map = OdDbGenericObject::createObject();
  map->setDxfName(OdString("CELLSTYLEMAP"));
  map->setOriginalClassName(OdString("AcDbCellStyleMap"));
  // Handle 0 becomes a null object id instead of being looked up.
  const auto idOf = [db](std::uint64_t h) -> OdDbFieldValue {
    return h ? OdDbFieldValue(db->getOdDbObjectId(OdDbHandle(h))) : OdDbFieldValue(OdDbObjectId());
  };
  for (const OdDbTypedValue& g : dwgDxfGroupsOf(groups, idOf))
    map->addUnhandledDxfGroup(g.code, g.value);
  style->createExtensionDictionary();
  OdDbDictionaryPtr dict = OdDbDictionary::cast(style->extensionDictionary().openObject().get());
  if (dict.isNull())
    return;
  dict->setTreatElementsAsHard(true);
  // The map is reopened through the id setAt returns, and the dictionary is made its reactor only
  // if that works.
  const OdDbObjectId mapId = dict->setAt(key, map.get());
  if (OdDbObjectPtr placed = mapId.openObject(); !placed.isNull())
    placed->addPersistentReactor(dict->objectId());
}

} // namespace

void dwgKeepTableStyleCellStyles(OdDbDatabase* db, DwgVersion release) {
  if (!db || release >= DwgVersion::R2010)
    return;
  for (const OdDbObjectId& id : db->allObjectIds()) {
    OdDbObjectPtr object = id.openObject();
    if (!object.isNull() && !object->isErased() && isTableStyle(object.get()))
      addCellStyleMap(db, static_cast<OdDbGenericObject*>(object.get()));
  }
}

} // namespace dwg
