/*
 * Completes the block records of a database before it is written. Each record gets a begin and an
 * end entity where its own is null, invalid or erased, and then its live entities go to
 * addSequenceEnd, which closes open sequences. Live ones already there are kept.
 */
#include "sdk/dwg/write/DwgFileStructure.h"

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbOwnedSequence.h"

namespace dwg {

namespace {

bool live(const OdDbObjectId& id) { return !id.isNull() && id.isValid() && !id.isErased(); }

void addSequenceEnd(OdDbDatabase* db, OdDbEntity* owner) {
  const auto [parts, seqend] = oddbOwnedSequence(owner);
  if (!parts || live(seqend))
    return;
  auto* ref = dynamic_cast<OdDbBlockReference*>(owner);
  if (ref) {
    bool any = false;
    for (const OdDbObjectId& id : *parts)
      any = any || live(id);
    // Only inserts are tested for live parts, so a polyline gets its SEQEND even when it has no
    // vertices.
    if (!any)
      return; // an insert without attributes has no SEQEND
  }
  OdDbSequenceEndPtr end = OdDbSequenceEnd::createObject();
  end->setPropertiesFrom(owner);
  // The owner's id is passed along with the new entity, and the new id is then stored back in the
  // owner so that it can be found from there.
  const OdDbObjectId id = db->addOdDbObject(end.get(), owner->objectId());
  if (ref)
    ref->setSeqendId(id);
  else if (auto* poly = dynamic_cast<OdDbPolylineBase*>(owner))
    poly->setSeqendId(id);
}

} // namespace

void dwgAddFileStructure(OdDbDatabase* db) {
  if (!db)
    return;
  OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject().get());
  if (table.isNull())
    return;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
    if (block.isNull())
      continue;
    if (!live(block->blockBeginId())) {
      OdDbBlockBeginPtr begin = OdDbBlockBegin::createObject();
      block->setBlockBeginId(db->addOdDbObject(begin.get(), block->objectId()));
    }
    if (!live(block->blockEndId())) {
      OdDbBlockEndPtr end = OdDbBlockEnd::createObject();
      block->setBlockEndId(db->addOdDbObject(end.get(), block->objectId()));
    }
    for (const OdDbObjectId& id : block->entityIds()) {
      // Opened for writing because addSequenceEnd may set the SEQEND id on the entity.
      OdDbEntityPtr e = live(id) ? OdDbEntity::cast(id.openObject(OdDb::kForWrite).get()) : OdDbEntityPtr();
      if (!e.isNull())
        addSequenceEnd(db, e.get());
    }
  }
}

} // namespace dwg
