/*
 * Tells whether an object's own fields are kept as DXF groups, judging an entity by its proxy
 * contents and a class by its description.
 */
#include "sdk/db/OdDbKeptGroups.h"

#include "sdk/db/OdDbClassDescription.h"
#include "sdk/db/OdDbObjects.h"
#include "sdk/db/OdDbOtherEntities.h"
#include "sdk/db/OdDbProxy.h"

bool oddbProxyKeptAsDxfGroups(const OdDbObject* object) {
  const auto* proxy = dynamic_cast<const OdDbProxyEntity*>(object);
  // Any data bits or bytes rule the proxy out, even when it also holds groups.
  if (!proxy || proxy->unhandledDxfGroups().isEmpty() || proxy->dataSizeInBits() != 0 || !proxy->data().isEmpty())
    return false;
  const OdString name = proxy->originalDxfName();
  return !name.isEmpty() && name != OdString("ACAD_PROXY_ENTITY");
}

bool oddbKeptAsDxfGroups(const OdRxClass* cls) {
  if (!cls)
    return false;
  if (cls == OdDbGenericObject::desc() || cls == OdDbGenericEntity::desc())
    return true;
  const OdDbClassSpec* spec = oddbClassSpec(cls);
  if (!spec)
    return false;
  // Readers ask this of every object: the fields, which rule out nearly every
  // class at their first one, before the description's name.
  bool placeholder = false;
  for (const OdDbSubclassSpec& segment : spec->segments)
    for (const OdDbFieldSpec& f : segment.fields) {
      // One field of another kind, or a custom one that lists group codes, settles the answer as
      // false. A description without fields ends false too, as placeholder stays unset.
      if (f.kind != OdDbFieldKind::kCustom || (f.customCodes && *f.customCodes))
        return false;
      placeholder = true;
    }
  // The description must also be the one found under the class's own name.
  return placeholder && spec == oddbClassSpecByName(cls->name().toUtf8().c_str());
}
