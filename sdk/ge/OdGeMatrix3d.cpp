/*
 * Turns the bool result of the elimination into an eSingularMatrix exception for callers wanting a
 * value.
 */
#include "sdk/ge/OdGeMatrix3d.h"

#include "sdk/rx/OdError.h"

OdGeMatrix3d OdGeMatrix3d::inverse() const { return inverse(OdGeTol(1.e-12)); }

OdGeMatrix3d OdGeMatrix3d::inverse(const OdGeTol& tol) const {
  OdGeMatrix3d r;
  if (!inverse(r, tol.equalVector())) throw OdError(eSingularMatrix);
  return r;
}
