/*
 * Imports the layers of a drawing and then the entities of its layouts, handing each entity to the
 * dumper attached to its class. walkDatabase is the entry for a whole drawing and sets up the
 * conversion budget and the property cache. walkBlocks is also entered again from the conversion
 * of a viewport, without a new budget, and then shows model space through that viewport. The
 * in-paper-space flag it sets is read later by ConvertEntity.
 */
#include "import/DrawingWalker.h"

#include <cstring>
#include <string>

#include "import/EntityDumper.h"
#include "import/EntityProps.h"
#include "import/ExpansionLimits.h"
#include "import/host/InsertXformStack.h"
#include "import/host/LevelTable.h"
#include "plugin/ImportState.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbEntities.h"
#include "sdk/db/OdDbAll.h"

namespace {

// Names reach the host as at most this many bytes and a NUL.
constexpr size_t kNameBuffer = 2000;

// A name of 2000 bytes or more is cut to 1999, which leaves room for the NUL.
void copyBounded(const OdString& name, char (&buffer)[kNameBuffer]) {
  const std::string narrow = name.toAnsi();
  const size_t n = narrow.size() < kNameBuffer - 1 ? narrow.size() : kNameBuffer - 1;
  std::memcpy(buffer, narrow.data(), n);
  buffer[n] = '\0';
}

}  // namespace

void DrawingWalker::walkDatabase(OdDbDatabase* db, int depth) const {
  reset_conversion_budget();
  // Lives until both steps below are done, so the entities of all layouts share one cache.
  const EntityPropsCacheScope propsCache;
  importLayers(db, depth);
  walkBlocks(db, depth);
}

void DrawingWalker::importLayers(OdDbDatabase* db, int /*depth*/) const {
  const OdDbObjectId tableId = db->getLayerTableId();
  if (tableId.isNull()) return;
  OdSmartPtr<OdDbLayerTable> table(tableId.safeOpenObject(OdDb::kForRead));
  char name[kNameBuffer];
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step()) {
    const OdDbObjectId recordId = it->getRecordId();
    if (recordId.isNull()) continue;
    OdSmartPtr<OdDbLayerTableRecord> layer(recordId.safeOpenObject(OdDb::kForRead));
    copyBounded(layer->getName(), name);
    // A layer that does not plot is passed as off, even if it is shown in the drawing; frozen is
    // reported separately.
    const unsigned on = (!layer->isOff() && layer->isPlottable()) ? 1 : 0;
    import_layer(name, layer->color().colorIndex(), on, layer->isFrozen() ? 1 : 0);
  }

  const OdDbObjectId currentId = db->getCLAYER();
  if (currentId.isNull()) return;
  OdSmartPtr<OdDbLayerTableRecord> current(currentId.safeOpenObject(OdDb::kForRead));
  if (current.isNull()) return;
  char currentName[kNameBuffer];
  copyBounded(current->getName(), currentName);
  set_current_level(currentName);
}

void DrawingWalker::walkBlocks(OdDbDatabase* db, int depth) const {
  const OdDbObjectId tableId = db->getBlockTableId();
  if (tableId.isNull()) return;
  OdSmartPtr<OdDbBlockTable> table(tableId.safeOpenObject(OdDb::kForRead));
  const OdString paperSpace("*PAPER_SPACE");
  const OdString modelSpace("*MODEL_SPACE");
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step()) {
    const OdDbObjectId recordId = it->getRecordId();
    if (recordId.isNull()) continue;
    OdSmartPtr<OdDbBlockTableRecord> block(recordId.safeOpenObject(OdDb::kForRead));
    OdString name = block->getName();
    name.makeUpper();
    // Ordinary blocks are converted through their references, not walked; a layout
    // listed after one is still walked.
    if (name.find(paperSpace) < 0 && name.find(modelSpace) < 0) continue;
    const bool activePaperSpace = name.compare(paperSpace) == 0;
    const bool throughViewport = in_viewport_xform() != 0;
    if (activePaperSpace && throughViewport) return;
    // A viewport shows model space only, whatever order the layouts come in.
    if (throughViewport && name.compare(modelSpace) != 0) continue;
    // Must be set before the block's entities are dispatched. It is 1 for model space as well when
    // that is seen through a viewport, since the result lands on paper.
    set_in_paper_space((activePaperSpace || throughViewport) ? 1 : 0);
    for (OdDbObjectIteratorPtr entities = block->newIterator(true, true, false);
         !entities->done(); entities->step(true, true))
      dispatchEntity(entities->objectId(), depth + 1);
  }
}

// The handler comes from the entity's class through queryX, so the dumpers have to be registered
// before a walk begins. The smart pointer keeps the entity open until importEntity returns.
void DrawingWalker::dispatchEntity(const OdDbObjectId& id, int depth) const {
  if (id.isNull()) return;
  OdSmartPtr<OdDbEntity> entity(id.safeOpenObject(OdDb::kForRead));
  OdSmartPtr<OdDbEntity_Dumper> handler(entity->queryX(OdDbEntity_Dumper::desc()));
  handler->importEntity(entity.get(), depth);
}
