// The picture of a dimension that has no block: built from its points and the style in
// effect. Filled in per dimension kind.
#include "sdk/db/OdDbDimensions.h"

OdResult dimensionPictureWithoutBlock(const OdDbDimension*, OdRxObjectPtrArray&) {
  return eNotApplicable;
}
