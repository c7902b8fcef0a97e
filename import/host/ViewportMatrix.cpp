/*
 * Reads the view settings of an open viewport into a plain record and leaves all the arithmetic to
 * ViewportMatrixFromParams.
 */
#include "import/host/ViewMatrices.h"
#include "sdk/db/OdDbViewport.h"

// The viewport is dereferenced without a null test, so the caller must pass a valid one.
void GetViewportMatrix(OdSmartPtr<OdDbViewport> viewport, OdGeMatrix3d &out) {
  ViewportViewParams view;
  view.viewDirection = viewport->viewDirection();
  view.viewCenter = viewport->viewCenter();
  view.viewTarget = viewport->viewTarget();
  view.twistAngle = viewport->twistAngle();
  view.centerPoint = viewport->centerPoint();
  view.viewHeight = viewport->viewHeight();
  view.height = viewport->height();
  view.width = viewport->width();
  view.lensLength = viewport->lensLength();
  view.perspectiveOn = viewport->isPerspectiveOn();
  ViewportMatrixFromParams(view, out);
}
