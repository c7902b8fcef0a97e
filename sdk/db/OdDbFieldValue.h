// OdDbFieldValue: one value of a described field, a header variable, extended
// data or an xrecord, in the form the database keeps it.
#pragma once
#include <variant>

#include "sdk/db/OdDbObjectId.h"
#include "sdk/db/OdDbTypes.h"
#include "sdk/rx/OdString.h"

// Alternatives, in index order: none, integer, real, bool, text, 3-D point,
// 2-D point, 3-D vector, object id, handle (of an object not loaded as an id),
// binary chunk.
using OdDbFieldValue = std::variant<std::monostate, OdInt64, double, bool, OdString, OdGePoint3d, OdGePoint2d,
                                    OdGeVector3d, OdDbObjectId, OdDbHandle, OdBinaryData>;

// Lenient reads: numbers convert between integer, real and bool; points and
// vectors into one another; anything else gives the fallback.
OdInt64 odFieldAsInt(const OdDbFieldValue& v, OdInt64 fallback = 0);
double odFieldAsDouble(const OdDbFieldValue& v, double fallback = 0.0);
bool odFieldAsBool(const OdDbFieldValue& v, bool fallback = false);
OdString odFieldAsString(const OdDbFieldValue& v);
OdGePoint3d odFieldAsPoint3d(const OdDbFieldValue& v);
OdGePoint2d odFieldAsPoint2d(const OdDbFieldValue& v);
OdGeVector3d odFieldAsVector3d(const OdDbFieldValue& v);
OdDbObjectId odFieldAsObjectId(const OdDbFieldValue& v);
OdDbHandle odFieldAsHandle(const OdDbFieldValue& v);
OdBinaryData odFieldAsBinary(const OdDbFieldValue& v);

// A value with the group code it was read or is written with.
struct OdDbTypedValue {
  int code = 0;
  OdDbFieldValue value;
};
using OdDbTypedValueArray = OdArray<OdDbTypedValue>;
