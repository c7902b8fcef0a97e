#include "sdk/ge/OdGeMatrix3d.h"

#include <stdexcept>

OdGeMatrix3d OdGeMatrix3d::inverse() const { return inverse(OdGeTol(1.e-12)); }

OdGeMatrix3d OdGeMatrix3d::inverse(const OdGeTol& tol) const {
  OdGeMatrix3d r;
  if (!inverse(r, tol.equalVector())) throw std::domain_error("singular matrix");
  return r;
}
