// A dimension broken into simple entities: the entities of its block, placed.
#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbDimensions.h"
#include "sdk/db/OdDbObjectIterator.h"

OdResult dimensionPictureWithoutBlock(const OdDbDimension* dimension, OdRxObjectPtrArray& entitySet);

OdResult OdDbDimension::explode(OdRxObjectPtrArray& entitySet) const {
  OdDbBlockTableRecordPtr block;
  if (!dimBlockId().isNull() && dimBlockId().isValid())
    block = OdDbBlockTableRecord::cast(dimBlockId().openObject().get());
  if (block.isNull()) return dimensionPictureWithoutBlock(this, entitySet);
  // The block is drawn where the dimension says it sits: its own base point moved to the
  // block position (the two agree, at the origin, for nearly every file).
  const OdGeVector3d shift = dimBlockPosition() - block->origin();
  const bool moved = !shift.isZeroLength();
  const OdGeMatrix3d placement = OdGeMatrix3d::translation(shift);
  for (OdDbObjectIteratorPtr it = block->newIterator(true, true, false); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    if (entity.isNull()) continue;
    OdDbEntityPtr copy = OdDbEntity::cast(entity->clone().get());
    if (copy.isNull()) continue;
    if (moved && copy->transformBy(placement) != eOk) continue;
    entitySet.push_back(OdRxObjectPtr(copy.get()));
  }
  return eOk;
}
