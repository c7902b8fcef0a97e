/*
 * Carries entities from the handlers to ConvertEntity, always with nesting 0, so attributes count
 * as top-level too. The typed smart pointers act as class checks on the way: a mismatch throws
 * before that object is converted.
 */
#include "import/Forwarders.h"

#include "import/ConvertEntity.h"
#include "sdk/db/OdDbEntities.h"

void ForwardEntity(OdDbEntity* entity) { ConvertEntity(entity, 0); }

void ForwardText(OdDbText* text) { ForwardEntity(text); }

void ForwardAttribute(OdDbAttribute* attribute) { ForwardText(attribute); }

void ForwardBlockReference(OdDbBlockReference* reference) {
  ForwardEntity(reference);
  OdDbObjectIteratorPtr attributes = reference->attributeIterator();
  for (; !attributes->done(); attributes->step(true, true)) {
    OdDbEntityPtr entry = attributes->entity(OdDb::kForRead, false);
    if (entry.isNull()) continue;  // erased
    // An entry of another class throws here, after the reference itself has been converted.
    OdSmartPtr<OdDbAttribute> attribute(entry.get());
    ForwardAttribute(attribute.get());
  }
}

void ForwardCurve(OdDbEntity* entity) {
  OdSmartPtr<OdDbCurve> curve(entity);
  ForwardEntity(curve.get());
}

void ForwardDimension(OdDbDimension* dimension) {
  const OdDbObjectId blockId = dimension->dimBlockId();
  if (blockId.isNull()) return;
  // Opened only as a check; a failure throws and the dimension is not converted.
  OdSmartPtr<OdDbBlockTableRecord> block(blockId.safeOpenObject(OdDb::kForRead, false));
  ForwardEntity(dimension);
}

void ForwardRasterImage(OdDbRasterImage* image) { ForwardEntity(image); }
