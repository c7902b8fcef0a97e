#pragma once
// What the field descriptions leave to code: the repeated spots of a class
// (vertex lists, knots, loops, dashes, ...), filled through the class's own
// operations from the groups a recipe filed; the colour and lineweight forms
// of the common entity data; proxies for classes without a stand-in.

#include "sdk/db/OdCmColor.h"
#include "sdk/db/OdDbObject.h"
#include "sdk/db/OdResBuf.h"
#include "sdk/db/OdDbTypes.h"
#include "sdk/dwg/DwgBitReader.h"
#include "sdk/dwg/objects/DwgFieldApplier.h"

namespace dwg {

void dwgApplyCustomFields(OdDbObject* object, const DwgCustomGroups& custom, const DwgRecord& record,
                          const DwgIdOf& idOf);

OdCmColor dwgColorOf(const DwgColor& c);

// One filed group as a result-buffer item (extended data, xrecord data):
// handles of pointer codes (330-369) as ids, other handles as handles.
OdResBufPtr dwgResBufOf(const DwgGroup& g, const DwgIdOf& idOf);
OdDb::LineWeight dwgLineWeightOfCode(int code);

// A stand-in for an object or entity of a class the SDK does not have, keeping
// its DXF and class names and its own data (the bits from `data`'s position to
// its end) with the object ids that follow in `handles`.
struct DwgProxyOrigin {
  OdString dxfName;
  OdString className;
  OdString appName;
  int classNumber = 0;
  int proxyFlags = 0;
  // The release (low word) and maintenance release (high word) the data is
  // in; a proxy record says so itself.
  int dataFormat = 0;
};
OdDbObjectPtr dwgMakeProxy(bool isEntity, const DwgProxyOrigin& origin, DwgBitReader& data, DwgBitReader& handles,
                           const DwgRecord& record, const DwgIdOf& idOf);

} // namespace dwg
