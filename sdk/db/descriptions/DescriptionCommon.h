// Shorthands for the description files in this folder.
#pragma once
#include "sdk/db/OdDbClassDescription.h"

namespace qvspec {
using Flag = OdUInt16;
constexpr Flag kOpt = OdDbFieldFlag::kOptional;
constexpr Flag kNew = OdDbFieldFlag::kNotInR12;
constexpr Flag kOptNew = OdDbFieldFlag::kOptional | OdDbFieldFlag::kNotInR12;
constexpr Flag kRO = OdDbFieldFlag::kReadOnly;
// Optional fields that only the releases from 2000, 2004 or 2007 on hold.
constexpr Flag k2000 = kOptNew | OdDbFieldFlag::kFrom2000;
constexpr Flag k2004 = kOptNew | OdDbFieldFlag::kFrom2004;
constexpr Flag k2007 = kOptNew | OdDbFieldFlag::kFrom2007;
inline OdDbFieldValue i(OdInt64 v) { return OdDbFieldValue(v); }
inline OdDbFieldValue d(double v) { return OdDbFieldValue(v); }
inline OdDbFieldValue b(bool v) { return OdDbFieldValue(v); }
inline OdDbFieldValue s(const char* v) { return OdDbFieldValue(OdString(v)); }
inline OdDbFieldValue p3() { return OdDbFieldValue(OdGePoint3d()); }
inline OdDbFieldValue p2() { return OdDbFieldValue(OdGePoint2d()); }
inline OdDbFieldValue zAxis() { return OdDbFieldValue(OdGeVector3d::kZAxis); }
inline OdDbFieldValue none() { return OdDbFieldValue(); }
using T = OdDbSymbolTableKind;
}  // namespace qvspec
