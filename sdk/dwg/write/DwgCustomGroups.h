#pragma once
// The repeated spots of a class (kCustom fields: vertex lists, knots, dashes,
// loops, ...) as the groups a DWG record of the class carries: the inverse of
// dwgApplyCustomFields, in the form and order the type's recipe files them.

#include "sdk/db/OdDbClassDescription.h"

class OdDbObject;
class OdResBuf;

namespace dwg {

class DwgGroupFiler;

void dwgWriteCustomGroups(const OdDbObject* object, const OdDbFieldSpec& field, DwgGroupFiler& out);

// One result-buffer item (extended data, xrecord data) as a group: the
// inverse of dwgResBufOf.
void dwgWriteResBuf(const OdResBuf& rb, DwgGroupFiler& out);

} // namespace dwg
