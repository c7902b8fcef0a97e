// Readers of the spots of repeated groups that the field descriptions leave to code (vertex
// lists, knots, dictionary entries, ...), by class and field name.
#pragma once

#include <vector>

#include "sdk/db/OdDbClassDescription.h"
#include "sdk/dxf/DxfReadContext.h"
#include "sdk/dxf/DxfTokenizer.h"

namespace dxf {

// Fills the spot from its groups, in file order; body is every group the class read, for spots
// that depend on others. Answers false when no reader knows the spot (the caller then keeps the
// groups as unhandled ones).
bool readCustomField(ReadContext& ctx, OdDbObject* object, const OdDbFieldSpec* field,
                     const std::vector<const Group*>& groups, const Group* body, std::size_t bodyCount);

}  // namespace dxf
