#pragma once
// Decodes one object record of a DWG file into a DwgRecord: envelope, type,
// common data, extended data, the type's own fields and handles.

#include "sdk/dwg/DwgFile.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <string>
#include <unordered_map>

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

// The three streams of one object, left where the type's recipe stopped, so
// that a class of the application can go on reading its own fields.
struct DwgObjectStreams {
  DwgBitReader data;
  DwgBitReader strings; // 2007+; empty before
  DwgBitReader handles;
  // Where the type's own fields begin, when a recipe read them: a proxy kept
  // for an object of a type without a class keeps them all.
  std::uint64_t fieldsData = 0, fieldsHandles = 0;
  DwgObjectStreams() = default;
  DwgObjectStreams(const DwgObjectStreams&) = delete; // data points at strings
  DwgObjectStreams& operator=(const DwgObjectStreams&) = delete;
};

// Class DXF name -> the DXF name whose recipe reads its fields: for classes of
// the application that extend a known type ("ACIDBLOCKREFERENCE" -> "INSERT").
using DwgRecipeAliases = std::unordered_map<std::string, std::string>;

DwgParseResult parseDwgObject(const DwgFile& file, const DwgObjectLocation& where, DwgRecord& out,
                              DwgObjectStreams& streams, const DwgRecipeAliases* aliases = nullptr);
DwgParseResult parseDwgObject(const DwgFile& file, const DwgObjectLocation& where, DwgRecord& out);

// Fixed type numbers to DXF names (and whether the type is an entity); the
// name is empty for unused numbers.
struct DwgFixedTypeName {
  std::string_view dxfName;
  bool isEntity = false;
};
DwgFixedTypeName dwgFixedTypeName(int type);

} // namespace dwg
