// Conversion row of block references: the block's entities, each converted as nested
// under the reference's insert transform. An Inventor reference may in addition show
// its block through a paper-space viewport.

#include "import/ConvertEntity.h"
#include "import/EntityConversions.h"
#include "import/HostGeometry.h"
#include "import/host/InsertXformStack.h"
#include "import/host/ViewMatrices.h"
#include "plugin/ImportState.h"
#include "plugin/OdIdBlockReference.h"
#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbViewport.h"

namespace {

// The viewport state an Inventor reference sets for its block, undone when the block is
// done. A reference met while model space is already shown through a viewport leaves
// that viewport's state alone: replacing it would end the outer viewport walk early.
class InventorViewportScope {
 public:
  explicit InventorViewportScope(const OdDbBlockReference* reference) {
    const OdIdBlockReference* inventor = nullptr;
    if (OdIdBlockReference::desc() && reference->isA() == OdIdBlockReference::desc())
      inventor = static_cast<const OdIdBlockReference*>(reference);
    if (!inventor || in_viewport_xform() || !inventor->viewportId.isValid()) return;
    OdDbViewportPtr viewport = inventor->viewportId.safeOpenObject(OdDb::kForRead);
    if (!viewport->isOn() || viewport->isErased()) return;
    OdGeExtents3d extents;
    if (viewport->getGeomExtents(extents) != eOk) return;
    const HostXyz low = hostPoint(extents.minPoint());
    const HostXyz high = hostPoint(extents.maxPoint());
    if (!(high.v[0] > low.v[0] && high.v[1] > low.v[1])) return;
    const double h = viewport->height() * unitScale;
    const double w = viewport->width() * unitScale;
    const double vh = viewport->viewHeight() * unitScale;
    if (!(vh > 0.0)) return;  // no scale to show the block at

    const HostXyz centre = hostPoint(viewport->centerPoint());
    OdGeMatrix3d matrix;
    GetViewportMatrix(viewport, matrix);
    const int index = AddViewMatrix(matrix);
    m_active = true;
    m_oldInPaperSpace = get_in_paper_space();
    set_in_paper_space(1);
    const double window[4] = {centre.v[0] - 0.5 * w, centre.v[0] + 0.5 * w, centre.v[1] - 0.5 * h,
                              centre.v[1] + 0.5 * h};
    set_clip_window(window);
    set_viewport_xform(index, h / vh, h / vh, h / vh, 0.0);
  }
  ~InventorViewportScope() {
    if (!m_active) return;
    clear_viewport_xform();
    clear_clip_window();
    if (m_oldInPaperSpace == 0) set_in_paper_space(0);
  }
  InventorViewportScope(const InventorViewportScope&) = delete;
  InventorViewportScope& operator=(const InventorViewportScope&) = delete;

 private:
  bool m_active = false;
  std::uint8_t m_oldInPaperSpace = 0;
};

// Pops on every way out, an error included.
struct InsertXformScope {
  ~InsertXformScope() { pop_insert_xform(); }
};

}  // namespace

void ConvertBlockReferenceEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbBlockReferencePtr reference = entity;
  InventorViewportScope viewport(reference.get());

  OdDbBlockTableRecordPtr block = reference->blockTableRecord().safeOpenObject(OdDb::kForRead);
  OdString name = block->getName();
  name.makeUpper();
  if (name.find(OdString("*MODEL_SPACE")) >= 0 || name.find(OdString("*PAPER_SPACE")) >= 0) return;

  // The drawing keeps the insertion point in the reference's object coordinates; the
  // stack takes it in world coordinates: where the reference puts the block's origin.
  OdGePoint3d insertion = block->origin();
  insertion.transformBy(reference->blockTransform());
  const OdGeScale3d scale = reference->scaleFactors();
  const int stored = push_insert_xform(hostPoint(block->origin()), hostVector(reference->normal()),
                                       hostPoint(insertion), scale.sx, scale.sy, scale.sz,
                                       reference->rotation(), 0);
  InsertXformScope pop;
  // A refused push means nesting beyond what the stack holds (a block that contains
  // itself, directly or through others, ends here).
  if (!stored) return;
  for (OdDbObjectIteratorPtr it = block->newIterator(true, true, false); !it->done(); it->step()) {
    OdDbEntityPtr inner = it->entity(OdDb::kForRead);
    if (!inner.isNull()) ConvertEntity(inner.get(), 1);
  }
}
