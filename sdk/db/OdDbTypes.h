// Enumerations and array types shared by the database classes.
#pragma once
#include "sdk/db/OdDbEnumRange.h"
#include "sdk/ge/OdGeArrays.h"
#include "sdk/ge/OdGePoint2d.h"
#include "sdk/ge/OdGePoint3d.h"
#include "sdk/ge/OdGeVector2d.h"
#include "sdk/ge/OdGeVector3d.h"
#include "sdk/rx/OdArray.h"

namespace OdDb {

enum Visibility { kVisible = 0, kInvisible = 1 };

// Lineweights in hundredths of a millimetre, and the three special values.
enum LineWeight : int {
  kLnWt000 = 0, kLnWt005 = 5, kLnWt009 = 9, kLnWt013 = 13, kLnWt015 = 15, kLnWt018 = 18, kLnWt020 = 20,
  kLnWt025 = 25, kLnWt030 = 30, kLnWt035 = 35, kLnWt040 = 40, kLnWt050 = 50, kLnWt053 = 53, kLnWt060 = 60,
  kLnWt070 = 70, kLnWt080 = 80, kLnWt090 = 90, kLnWt100 = 100, kLnWt106 = 106, kLnWt120 = 120, kLnWt140 = 140,
  kLnWt158 = 158, kLnWt200 = 200, kLnWt211 = 211,
  kLnWtByLayer = -1, kLnWtByBlock = -2, kLnWtByLwDefault = -3
};

enum MeasurementValue { kEnglish = 0, kMetric = 1 };

enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2, kTextAlign = 3, kTextMid = 4, kTextFit = 5 };
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };

enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };

// File releases a database is written as (and read from).
enum DwgVersion {
  kDHL_Unknown = 0,
  vAC09 = 16,  // R12
  vAC12 = 16,
  vAC13 = 19,  // R13
  vAC14 = 21,  // R14
  vAC15 = 23,  // 2000
  vAC18 = 25,  // 2004
  vAC21 = 27,  // 2007
  vAC24 = 29,  // 2010
  vAC27 = 31,  // 2013
  vAC32 = 33,  // 2018
  kDHL_CURRENT = vAC32
};
enum SaveType { kDwg = 0, kDxf = 1, kDxb = 2 };

// The release of an "AC10xx" version text, kDHL_Unknown when unknown.
DwgVersion versionFromAcadVer(const char* acadver);
const char* acadVerOf(DwgVersion version);

}  // namespace OdDb

QV_ENUM_RANGE(OdDb::Visibility, OdDb::kVisible, OdDb::kInvisible);
QV_ENUM_RANGE(OdDb::TextHorzMode, OdDb::kTextLeft, OdDb::kTextFit);
QV_ENUM_RANGE(OdDb::TextVertMode, OdDb::kTextBase, OdDb::kTextTop);
QV_ENUM_RANGE(OdDb::Poly2dType, OdDb::k2dSimplePoly, OdDb::k2dCubicSplinePoly);
QV_ENUM_RANGE(OdDb::Poly3dType, OdDb::k3dSimplePoly, OdDb::k3dCubicSplinePoly);
QV_ENUM_RANGE(OdDb::Vertex2dType, OdDb::k2dVertex, OdDb::k2dCurveFitVertex);
QV_ENUM_RANGE(OdDb::Vertex3dType, OdDb::k3dSimpleVertex, OdDb::k3dFitVertex);
QV_ENUM_RANGE(OdDb::MeasurementValue, OdDb::kEnglish, OdDb::kMetric);

// A lineweight is one of the listed widths or one of the three special values.
template <>
struct OdDbEnumRange<OdDb::LineWeight> {
  static constexpr bool contains(OdInt64 n) {
    constexpr OdInt64 kValues[] = {0,  5,  9,  13,  15,  18,  20,  25,  30,  35,  40, 50, 53, 60,
                                   70, 80, 90, 100, 106, 120, 140, 158, 200, 211, -1, -2, -3};
    for (OdInt64 v : kValues)
      if (v == n) return true;
    return false;
  }
};
