// What a release cannot hold, in the form that release has: before 2000 ... R12 has no
// SPLINE, MTEXT, LEADER, ELLIPSE or LWPOLYLINE; R13 has no LWPOLYLINE.
#pragma once

#include <vector>

#include "sdk/db/OdDbEntity.h"
#include "sdk/dxf/DxfOutFiler.h"

namespace dxf {

enum class OlderForm {
  kAsIs,      // the release holds the entity
  kReplaced,  // written as the entities of `out` (in file order: a POLYLINE, its VERTEX records,
              // SEQEND)
  kLeftOut,   // the release has nothing for it (ACIS bodies in R12)
};

// The entities that stand for `entity` in the release; they are new objects outside the
// database that carry the entity's layer, colour, linetype and visibility.
OlderForm olderForm(const OdDbEntity* entity, const WriteRelease& release,
                    std::vector<OdDbEntityPtr>& out);

}  // namespace dxf
