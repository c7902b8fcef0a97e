// An arc-length dimension broken into simple entities: its block's, or, for a writer that
// left the block out, what its proxy graphics draw, else the picture of its own points.
#include "sdk/db/OdDbDimensions.h"
#include "sdk/db/OdDbProxyGraphics.h"

OdResult OdDbArcDimension::explode(OdRxObjectPtrArray& entitySet) const {
  const bool hasBlock = !dimBlockId().isNull() && dimBlockId().isValid();
  if (!hasBlock && !proxyGraphics().isEmpty()) return oddbExplodeProxyGraphics(this, proxyGraphics(), entitySet);
  return OdDbDimension::explode(entitySet);
}
