#pragma once

// A drawing point or vector as the host's three doubles, for the conversion rows.

#include "import/host/CoordConversion.h"

struct HostXyz {
  double v[3];
  operator const double*() const { return v; }  // NOLINT: builders take double[3]
  operator double*() { return v; }              // NOLINT
};

inline HostXyz hostPoint(const OdGePoint3d& p) {
  HostXyz out;
  ToHostPoint(p, out.v);
  return out;
}

inline HostXyz hostVector(const OdGeVector3d& v) {
  HostXyz out;
  ToHostVector(v, out.v);
  return out;
}
