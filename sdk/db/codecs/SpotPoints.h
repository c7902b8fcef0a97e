// Points of a spot: each first-coordinate group starts one; its y and z follow in the
// next groups when they are there.
#pragma once

#include "sdk/db/OdDbFieldCodec.h"
#include "sdk/ge/OdGePoint3d.h"

namespace qvcodec {

template <class Fn>
void eachSpotPoint(const OdDbSpotGroups& gs, int xCode, Fn fn) {
  const std::size_t n = gs.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (gs.code(i) != xCode) continue;
    OdGePoint3d p(gs.real(i), 0.0, 0.0);
    if (i + 1 < n && gs.code(i + 1) == xCode + 10) p.y = gs.real(++i);
    if (i + 1 < n && gs.code(i + 1) == xCode + 20) p.z = gs.real(++i);
    fn(p);
  }
}

}  // namespace qvcodec
