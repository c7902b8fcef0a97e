/*
 * Breaks an entity into pieces in memory and sends each piece back through ConvertEntity with the
 * caller's nesting value. One entry point starts from an object id, catches every error and can
 * fall back to the contents of a block; the other starts from an open entity, reports success to
 * its caller and lets errors from converting the pieces pass through.
 */
#include "import/ExplodeFallbacks.h"

#include "import/ConvertEntity.h"
#include "plugin/ErrorTrace.h"
#include "sdk/db/OdDbBlockReference.h"
#include "sdk/db/OdDbBlockTable.h"
#include "sdk/rx/OdError.h"

namespace {

// The SDK's explode into memory; an error it raises keeps what it delivered so far.
OdResult explodeInMemory(const OdDbEntity* entity, OdRxObjectPtrArray& pieces) {
  try {
    return entity->explode(pieces);
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
  // A thrown error still ends in eOk, so the callers convert the pieces delivered before it; a
  // returned error code makes them drop the pieces.
  return eOk;
}

// Returns the number of pieces handed to ConvertEntity.
int convertPieces(const OdRxObjectPtrArray& pieces, int nested) {
  int converted = 0;
  for (unsigned i = 0; i < pieces.size(); ++i) {
    OdDbEntityPtr piece = OdDbEntity::cast(pieces[i].get());
    // Objects that are not entities are skipped and not counted.
    if (piece.isNull()) continue;
    ConvertEntity(piece.get(), nested);
    ++converted;
  }
  return converted;
}

void convertBlockContents(const OdDbBlockReference* reference, int nested) {
  OdDbBlockTableRecordPtr block = reference->blockTableRecord().safeOpenObject(OdDb::kForRead);
  for (OdDbObjectIteratorPtr it = block->newIterator(true, true, false); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity(OdDb::kForRead);
    if (!entity.isNull()) ConvertEntity(entity.get(), nested);
  }
}

}  // namespace

void ExplodeToBlockAndConvert(const OdDbObjectId& id, int nested) {
  try {
    if (id.isNull() || !id.isValid()) return;
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
    if (entity.isNull()) return;
    // An exact class match: an object of a derived class, such as a multiple insert, does not get
    // the block contents fallback.
    const bool exactBlockReference = entity->isA() == OdDbBlockReference::desc();
    const OdDbObjectId ownerId = entity->blockId();
    if (ownerId.isNull() || !ownerId.isValid()) return;

    OdRxObjectPtrArray pieces;
    const OdResult result = explodeInMemory(entity.get(), pieces);
    if (result == eOk && !pieces.isEmpty()) {
      convertPieces(pieces, nested);
      return;
    }
    if (exactBlockReference) {
      convertBlockContents(static_cast<const OdDbBlockReference*>(entity.get()), nested);
      return;
    }
    TraceLine("cannot explode entity");
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
}

bool ExplodeAndConvert(OdDbEntityPtr entity, int nested) {
  if (entity.isNull()) return false;
  OdRxObjectPtrArray pieces;
  const OdResult result = explodeInMemory(entity.get(), pieces);
  // Gives up this reference before the pieces are converted; the entity must not be used below.
  entity.release();
  if (result == eOk && !pieces.isEmpty()) {
    convertPieces(pieces, nested);
    return true;
  }
  TraceLine("cannot explode entity");
  return false;
}
