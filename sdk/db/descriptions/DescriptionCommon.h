// Shorthands for the description files in this folder.
#pragma once
#include "sdk/db/OdDbClassDescription.h"

namespace qvspec {
constexpr OdUInt16 kOpt = OdDbFieldFlag::kOptional;
constexpr OdUInt16 kRO = OdDbFieldFlag::kReadOnly;
// The release a field came with: R13 for what R12 files lack, 2000 (AC1015), 2004, 2007, ...
constexpr OdDbFieldUse since(OdDb::DwgVersion v) { return oddbSince(v); }
// The last release that has a field.
constexpr OdDbFieldUse until(OdDb::DwgVersion v) { return oddbUntil(v); }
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
