#include "import/ViewportScope.h"

#include <cmath>

#include "import/HostGeometry.h"
#include "import/host/InsertXformStack.h"
#include "import/host/ViewMatrices.h"
#include "plugin/ImportState.h"
#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbViewport.h"

ViewportScope::ViewportScope(const OdDbViewport* viewport, bool paperSpace) {
  if (!viewport->isOn() || viewport->isErased()) return;
  OdGeExtents3d extents;
  if (viewport->getGeomExtents(extents) != eOk) return;
  const HostXyz low = hostPoint(extents.minPoint());
  const HostXyz high = hostPoint(extents.maxPoint());
  if (!(high.v[0] > low.v[0] && high.v[1] > low.v[1])) return;
  const double h = viewport->height() * unitScale;
  const double w = viewport->width() * unitScale;
  const double vh = viewport->viewHeight() * unitScale;
  // A view height of 0 (or not a number) would give an infinite scale.
  if (!(vh > 0.0) || !std::isfinite(vh) || !std::isfinite(h) || !std::isfinite(w)) return;

  const HostXyz centre = hostPoint(viewport->centerPoint());
  OdGeMatrix3d matrix;
  GetViewportMatrix(OdSmartPtr<OdDbViewport>(const_cast<OdDbViewport*>(viewport)), matrix);
  const int index = AddViewMatrix(matrix);
  m_active = true;
  m_oldInPaperSpace = get_in_paper_space();
  if (paperSpace) set_in_paper_space(1);
  const double window[4] = {centre.v[0] - 0.5 * w, centre.v[0] + 0.5 * w, centre.v[1] - 0.5 * h,
                            centre.v[1] + 0.5 * h};
  set_clip_window(window);
  set_viewport_xform(index, h / vh, h / vh, h / vh, 0.0);
}

ViewportScope::~ViewportScope() {
  if (!m_active) return;
  clear_viewport_xform();
  clear_clip_window();
  set_in_paper_space(m_oldInPaperSpace);
}

// Files that number their viewports give the overall one number 1; a viewport without a
// number is the overall one when it is the first viewport of its layout.
bool IsOverallViewport(const OdDbViewport* viewport) {
  if (viewport->number() > 0) return viewport->number() == 1;
  OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(viewport->ownerId().openObject().get());
  if (owner.isNull()) return false;
  for (const OdDbObjectId& id : owner->entityIds())
    if (!id.isErased() && OdDbViewport::cast(id.openObject().get()).get())
      return id == viewport->objectId();
  return false;
}
