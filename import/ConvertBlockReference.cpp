// Conversion row of block references: the block's entities, each converted as nested
// under the reference's insert transform. An Inventor reference may in addition show
// its block through a paper-space viewport.

#include <optional>

#include "import/ConvertEntity.h"
#include "import/EntityConversions.h"
#include "import/ExpansionLimits.h"
#include "import/HostGeometry.h"
#include "import/ViewportScope.h"
#include "import/host/InsertXformStack.h"
#include "plugin/OdIdBlockReference.h"
#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbViewport.h"

namespace {

// An Inventor reference shows its block through the paper-space viewport it names. A
// reference met while model space is already shown through a viewport leaves that
// viewport's state alone: replacing it would end the outer viewport walk early.
const OdDbViewport* inventorViewport(const OdDbBlockReference* reference, OdDbViewportPtr& held) {
  if (!OdIdBlockReference::desc() || reference->isA() != OdIdBlockReference::desc()) return nullptr;
  const auto* inventor = static_cast<const OdIdBlockReference*>(reference);
  if (in_viewport_xform() || !inventor->viewportId.isValid()) return nullptr;
  held = inventor->viewportId.safeOpenObject(OdDb::kForRead);
  return held.get();
}

// Pops on every way out, an error included.
struct InsertXformScope {
  ~InsertXformScope() { pop_insert_xform(); }
};

}  // namespace

void ConvertBlockReferenceEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbBlockReferencePtr reference = entity;
  OdDbViewportPtr held;
  const OdDbViewport* viewport = inventorViewport(reference.get(), held);
  std::optional<ViewportScope> viewportScope;
  if (viewport) viewportScope.emplace(viewport, true);

  OdDbBlockTableRecordPtr block = reference->blockTableRecord().safeOpenObject(OdDb::kForRead);
  OdString name = block->getName();
  name.makeUpper();
  if (name.find(OdString("*MODEL_SPACE")) >= 0 || name.find(OdString("*PAPER_SPACE")) >= 0) return;
  BlockExpansionScope chain(block->objectId());
  if (!chain.entered()) return;

  // The drawing keeps the insertion point in the reference's object coordinates; the
  // stack takes it in world coordinates: where the reference puts the block's origin.
  OdGePoint3d insertion = block->origin();
  insertion.transformBy(reference->blockTransform());
  const OdGeScale3d scale = reference->scaleFactors();
  const int stored = push_insert_xform(hostPoint(block->origin()), hostVector(reference->normal()),
                                       hostPoint(insertion), scale.sx, scale.sy, scale.sz,
                                       reference->rotation(), 0);
  InsertXformScope pop;
  // A refused push means nesting beyond what the stack holds.
  if (!stored) return;
  for (OdDbObjectIteratorPtr it = block->newIterator(true, true, false); !it->done(); it->step()) {
    OdDbEntityPtr inner = it->entity(OdDb::kForRead);
    if (!inner.isNull()) ConvertEntity(inner.get(), 1);
  }
}
