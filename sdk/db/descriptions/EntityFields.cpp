// Field descriptions: the entity base and the basic curves.
#include "sdk/db/OdDbBasicCurves.h"
#include "sdk/db/codecs/FieldCodecs.h"
#include "sdk/db/descriptions/DescriptionCommon.h"

using namespace qvspec;

namespace {

// Builds the table that ties the data of the entity base and the basic curves to group codes,
// value kinds, accessors and defaults. Each push_back adds one class, which names its parent by
// class name: the curves name OdDbCurve, and that names OdDbEntity, so layer and colour are
// described once for them. The list is filled with parents ahead of children, and the registrar at
// the end of the file is handed the function that makes it.
std::vector<OdDbClassSpec> make() {
  std::vector<OdDbClassSpec> v;

  // The layer is the one accessor row here without kOpt. Flags and release limits are joined with
  // |, so trueColor is both optional and bound to 2004 on, while the colour index beside it has no
  // such limit.
  v.push_back({"OdDbEntity", "", 0, nullptr,
               {{"AcDbEntity",
                 {QV_FIELD(OdDbEntity, "paperSpace", 67, kBool, isInPaperSpace, setInPaperSpaceFlag, b(false), kOpt),
                  QV_FIELD(OdDbEntity, "layer", 8, kSymbolName, layerId, setLayer, none(), 0, T::kLayer),
                  QV_FIELD(OdDbEntity, "linetype", 6, kSymbolName, linetypeId, setLinetype, none(), kOpt, T::kLinetype),
                  QV_FIELD(OdDbEntity, "material", 347, kHardPointer, materialId, setMaterial, none(), kOpt | since(OdDb::vAC21)),
                  QV_FIELD(OdDbEntity, "color", 62, kInt16, colorIndex, setColorIndex, i(256), kOpt),
                  QV_FIELD(OdDbEntity, "lineWeight", 370, kInt16, lineWeight, setLineWeight, i(-1), kOpt | since(OdDb::vAC15)),
                  QV_FIELD(OdDbEntity, "linetypeScale", 48, kDouble, linetypeScale, setLinetypeScale, d(1.0), kOpt | since(OdDb::vAC13)),
                  QV_FIELD(OdDbEntity, "visibility", 60, kInt16, visibility, setVisibility, i(0), kOpt),
                  QV_FIELD_CODEC("proxyGraphics", 92, "92 160 310", qvcodec::proxyGraphics()),
                  QV_FIELD(OdDbEntity, "trueColor", 420, kInt32, trueColorValue, setTrueColorValue, i(-1), kOpt | since(OdDb::vAC18))}}},
               true});
  // No fields of its own: the entry is the link through which the curves below reach the entity
  // fields.
  v.push_back({"OdDbCurve", "", 0, "OdDbEntity", {}, true});

  v.push_back({"OdDbLine", "LINE", 19, "OdDbCurve",
               {{"AcDbLine",
                 {QV_FIELD(OdDbLine, "thickness", 39, kDouble, thickness, setThickness, d(0.0), kOpt),
                  QV_FIELD(OdDbLine, "startPoint", 10, kPoint3d, startPoint, setStartPoint, p3()),
                  QV_FIELD(OdDbLine, "endPoint", 11, kPoint3d, endPoint, setEndPoint, p3()),
                  QV_FIELD(OdDbLine, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt)}}},
               true});

  // The argument serves only for its type: decltype turns it into C, so the same four rows bind to
  // the accessors of OdDbCircle or of OdDbArc.
  auto circleFields = [](auto cls) {
    using C = decltype(cls);
    return std::vector<OdDbFieldSpec>{
        QV_FIELD(C, "thickness", 39, kDouble, thickness, setThickness, d(0.0), kOpt),
        QV_FIELD(C, "center", 10, kPoint3d, center, setCenter, p3()),
        QV_FIELD(C, "radius", 40, kDouble, radius, setRadius, d(0.0)),
        QV_FIELD(C, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt)};
  };
  v.push_back({"OdDbCircle", "CIRCLE", 18, "OdDbCurve", {{"AcDbCircle", circleFields(OdDbCircle())}}, true, {.objectPoints = "center"}});
  // The parent is OdDbCurve, not OdDbCircle, so the circle rows are repeated here under their own
  // AcDbCircle marker. The angles must stay in the second group, under AcDbArc.
  v.push_back({"OdDbArc", "ARC", 17, "OdDbCurve",
               {{"AcDbCircle", circleFields(OdDbArc())},
                {"AcDbArc",
                 {QV_FIELD(OdDbArc, "startAngle", 50, kAngle, startAngle, setStartAngle, d(0.0)),
                  QV_FIELD(OdDbArc, "endAngle", 51, kAngle, endAngle, setEndAngle, d(0.0))}}},
               true, {.objectPoints = "center"}});

  // The defaults make a full unit circle: major axis (1,0,0), ratio 1, parameters from 0 to 2π.
  // With axis (4,0,0) and ratio 0.5 the minor radius is 2.
  v.push_back({"OdDbEllipse", "ELLIPSE", 35, "OdDbCurve",
               {{"AcDbEllipse",
                 {QV_FIELD(OdDbEllipse, "center", 10, kPoint3d, center, setCenter, p3()),
                  QV_FIELD(OdDbEllipse, "majorAxis", 11, kVector3d, majorAxis, setMajorAxis,
                           OdDbFieldValue(OdGeVector3d::kXAxis)),
                  QV_FIELD(OdDbEllipse, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt),
                  QV_FIELD(OdDbEllipse, "radiusRatio", 40, kDouble, radiusRatio, setRadiusRatio, d(1.0)),
                  QV_FIELD(OdDbEllipse, "startParam", 41, kDouble, startParam, setStartParam, d(0.0)),
                  QV_FIELD(OdDbEllipse, "endParam", 42, kDouble, endParam, setEndParam, d(6.283185307179586))}}},
               true});

  // Code 11 is a direction here, where for a line it is the end point.
  v.push_back({"OdDbRay", "RAY", 40, "OdDbCurve",
               {{"AcDbRay",
                 {QV_FIELD(OdDbRay, "basePoint", 10, kPoint3d, basePoint, setBasePoint, p3()),
                  QV_FIELD(OdDbRay, "unitDir", 11, kVector3d, unitDir, setUnitDir, OdDbFieldValue(OdGeVector3d::kXAxis))}}},
               true});
  v.push_back({"OdDbXline", "XLINE", 41, "OdDbCurve",
               {{"AcDbXline",
                 {QV_FIELD(OdDbXline, "basePoint", 10, kPoint3d, basePoint, setBasePoint, p3()),
                  QV_FIELD(OdDbXline, "unitDir", 11, kVector3d, unitDir, setUnitDir, OdDbFieldValue(OdGeVector3d::kXAxis))}}},
               true});
  return v;
}

// The unnamed namespace keeps this object and make() apart from their namesakes in
// ObjectFields.cpp.
qvfield::Registrar g_registrar(&make);

}  // namespace
