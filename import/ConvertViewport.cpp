// Conversion row of paper-space viewports: model space walked again, through the
// viewport's view and clipped to its window on paper.

#include "import/DrawingWalker.h"
#include "import/EntityConversions.h"
#include "import/ViewportScope.h"
#include "import/host/InsertXformStack.h"
#include "sdk/db/OdDbViewport.h"

void ConvertViewportEntity(OdDbEntity* entity, const ConversionCall& call) {
  // Not inside a block, and no viewport inside another viewport's walk.
  if (call.nested != 0 || in_viewport_xform() != 0) return;
  OdDbViewportPtr viewport = entity;
  if (IsOverallViewport(viewport.get())) return;
  ViewportScope scope(viewport.get(), false);
  if (!scope.active()) return;
  OdDbDatabase* db = viewport->database();
  if (db) DrawingWalker().walkBlocks(db, 0);
}
