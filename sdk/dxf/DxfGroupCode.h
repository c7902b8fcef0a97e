// Value types of DXF group codes. The code alone decides how its value is stored: as a text
// line in ASCII files and as a fixed-size or terminated field in binary files.
#pragma once

#include <cstdint>

#include "sdk/db/OdDbGroupValue.h"

namespace dxf {

// String, Double, Int16, Int32, Int64, Bool or Binary: the kinds a DXF group code gives.
using ValueKind = OdDbGroupValue::Kind;

constexpr ValueKind valueKind(int code) {
  if (code < 0) return ValueKind::Int16;  // negative codes (-1 entity name, -2 ...) are unused here
  if (code <= 9) return ValueKind::String;
  if (code <= 59) return ValueKind::Double;
  if (code <= 79) return ValueKind::Int16;
  if (code <= 89) return ValueKind::Int16;  // reserved range
  if (code <= 99) return ValueKind::Int32;
  if (code <= 109) return ValueKind::String;
  if (code <= 149) return ValueKind::Double;
  if (code <= 159) return ValueKind::Double;  // reserved
  if (code <= 169) return ValueKind::Int64;
  if (code <= 179) return ValueKind::Int16;
  if (code <= 209) return ValueKind::Int16;  // reserved
  if (code <= 239) return ValueKind::Double;
  if (code <= 269) return ValueKind::Int16;  // reserved
  if (code <= 289) return ValueKind::Int16;
  if (code <= 299) return ValueKind::Bool;
  if (code <= 309) return ValueKind::String;
  if (code <= 319) return ValueKind::Binary;
  if (code <= 369) return ValueKind::String;  // handles and pointers
  if (code <= 389) return ValueKind::Int16;
  if (code <= 399) return ValueKind::String;
  if (code <= 409) return ValueKind::Int16;
  if (code <= 419) return ValueKind::String;
  if (code <= 429) return ValueKind::Int32;
  if (code <= 439) return ValueKind::String;
  if (code <= 449) return ValueKind::Int32;
  if (code <= 459) return ValueKind::Int32;
  if (code <= 469) return ValueKind::Double;
  if (code <= 481) return ValueKind::String;
  if (code <= 998) return ValueKind::String;  // reserved
  if (code <= 1003) return ValueKind::String;
  if (code == 1004) return ValueKind::Binary;
  if (code <= 1009) return ValueKind::String;
  if (code <= 1059) return ValueKind::Double;
  if (code <= 1070) return ValueKind::Int16;
  if (code == 1071) return ValueKind::Int32;
  return ValueKind::String;
}

// Group codes of handles that point at other objects (resolved after the whole file is read).
constexpr bool isPointerCode(int code) {
  return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 ||
         code == 481 || code == 1005;
}

}  // namespace dxf
