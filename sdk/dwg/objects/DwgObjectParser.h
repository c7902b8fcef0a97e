#pragma once
// Decodes one object record of a DWG file into a DwgRecord: envelope, type,
// common data, extended data, the type's own fields and handles.

#include "sdk/dwg/DwgFile.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <string>

namespace dwg {

enum class DwgParseStatus {
  Ok,         // decoded (record.known tells whether the type had a recipe)
  BadRecord,  // the record does not fit the buffer or its frame is broken
  Damaged,    // the common data or the fields ran past the object's end
};

struct DwgParseResult {
  DwgParseStatus status = DwgParseStatus::Ok;
  std::string detail;
};

DwgParseResult parseDwgObject(const DwgFile& file, const DwgObjectLocation& where, DwgRecord& out);

// Fixed type numbers to DXF names (and whether the type is an entity); the
// name is empty for unused numbers.
struct DwgFixedTypeName {
  std::string_view dxfName;
  bool isEntity = false;
};
DwgFixedTypeName dwgFixedTypeName(int type);

} // namespace dwg
