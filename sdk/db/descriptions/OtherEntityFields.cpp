// Field descriptions: modeler entities, proxies and the entities the import
// does not convert.
#include "sdk/db/OdDbModelerEntities.h"
#include "sdk/db/OdDbOtherEntities.h"
#include "sdk/db/OdDbProxy.h"
#include "sdk/db/codecs/FieldCodecs.h"
#include "sdk/db/descriptions/DescriptionCommon.h"

#include <algorithm>
#include <cstddef>

using namespace qvspec;

namespace {

// SAT text is kept decoded: DXF up to R2004 writes it as 1 and 3 groups of
// "encrypted" lines (each character c as 159 - c, spaces kept), R2007 on as
// binary 310 chunks in group 1 - handled by the readers. From 2013 files keep
// the body in the data store and give the revision GUID here.
template <class C>
OdDbSubclassSpec modelerSegment() {
  // The template argument gives the fields getters and setters of the right class; the solid,
  // region, body and surface descriptions instantiate it. The first two fields carry only a name
  // and codes, with no member access here. An object with an empty uid reports the zero GUID text
  // instead, while the setter hands on whatever text it gets with no mapping back.
  return {"AcDbModelerGeometry",
          {QV_FIELD_CUSTOM("modelerFormatVersion", 70, "70"), QV_FIELD_CUSTOM("satData", 1, "1 3 310"),
           QV_FIELD(C, "hasRevisionGuid", 290, kBool, hasRevisionGuid, setHasRevisionGuid, b(false),
                    since(OdDb::vAC27)),
           QV_FIELD_FN(C, "revisionGuid", 2, kString,
                       c->uid().isEmpty() ? OdString("{00000000-0000-0000-0000-000000000000}") : c->uid(),
                       c->setUid(odFieldAsString(v)), s(""), since(OdDb::vAC27))}};
}

// A value of how a surface was made, kept on the surface under the field's name.
#define QV_SURFACE_VALUE(fieldName, code, kind, def)                                                  \
  QV_FIELD_FN(OdDbSurface, fieldName, code, kind, c->creationParameter(fieldName, def),               \
              c->setCreationParameter(fieldName, v), def)
// The code is used three ways: as the field's group code, turned into text as its list of codes,
// and passed to the codec. With 40 the list becomes "40". The # operator takes the argument
// exactly as written, so pass a plain number and not a named constant.
#define QV_SURFACE_PLACEMENT(fieldName, code) \
  QV_FIELD_CODEC(fieldName, code, #code, qvcodec::surfacePlacement(fieldName, code))

// Lets a string literal be a template argument, which C++20 accepts only through a class type like
// this one. The characters are held by value in a public array, because a pointer to a literal is
// not allowed there. Two equal names thus give the same template instance.
template <std::size_t N>
struct KindName {
  char name[N];
  // N is deduced from the literal and counts its closing zero, so "SWEPTSURFACE" gives N = 13.
  // Copying all N characters keeps the name usable as an ordinary C string.
  constexpr KindName(const char (&s)[N]) { std::copy_n(s, N, name); }
};

// The part of a surface of one kind: only a surface of that DXF name has it.
template <KindName kind>
bool surfaceOfKind(const OdDbObject* o) {
  // The cast is unchecked, so this may only be asked about an OdDbSurface. That holds because
  // make() attaches these segments to the OdDbSurface description alone. The kind sits in the
  // template argument because the function receives nothing but the object, and a plain function
  // pointer has nowhere to keep a name.
  return static_cast<const OdDbSurface*>(o)->dxfName().iCompare(kind.name) == 0;
}

// The entities a surface was made from (90 or 91 their types, 90 bit counts, 310 bytes).
OdDbFieldSpec surfaceEntities(const char* codes) {
  // The list of codes comes from the caller because it differs by kind: the swept surface passes
  // "90 91 310", the other three "90 310". The leading code is 90 in both cases.
  return QV_FIELD_CODEC("creationEntities", 90, codes, qvcodec::surfaceEntities());
}

// What the extruded and swept surfaces share after their placements: the draft, twist
// and scale, the placements of the swept entity (46) and its path (47), the alignment
// options and the twist reference vector. A surface has one kind, so the two kinds'
// parts keep these under the same names.
std::vector<OdDbFieldSpec> sweepOptions(std::vector<OdDbFieldSpec> v) {
  // The temporary vector lives until the loop ends, and the non-const reference lets each field be
  // moved out of it. The shared fields go behind those the caller passed in, so a kind's own
  // fields keep their place in front: the extruded surface gets its 3 and then these 17, 20 in
  // all. The scale factor is the one value here whose default is 1 and not zero or false.
  for (OdDbFieldSpec& f : std::vector<OdDbFieldSpec>{
           QV_SURFACE_VALUE("draftAngle", 42, kDouble, d(0.0)),
           QV_SURFACE_VALUE("draftStartDistance", 43, kDouble, d(0.0)),
           QV_SURFACE_VALUE("draftEndDistance", 44, kDouble, d(0.0)),
           QV_SURFACE_VALUE("twistAngle", 45, kDouble, d(0.0)),
           QV_SURFACE_VALUE("scaleFactor", 48, kDouble, d(1.0)),
           QV_SURFACE_VALUE("alignAngle", 49, kDouble, d(0.0)),
           QV_SURFACE_PLACEMENT("sweepEntityPlacement", 46),
           QV_SURFACE_PLACEMENT("pathEntityPlacement", 47),
           QV_SURFACE_VALUE("sweepSolid", 290, kBool, b(false)),
           QV_SURFACE_VALUE("sweepAlignment", 70, kInt16, i(0)),
           QV_SURFACE_VALUE("alignOption", 71, kInt16, i(0)),
           QV_SURFACE_VALUE("alignStart", 292, kBool, b(false)),
           QV_SURFACE_VALUE("bank", 293, kBool, b(false)),
           QV_SURFACE_VALUE("basePointSet", 294, kBool, b(false)),
           QV_SURFACE_VALUE("sweepEntityTransformComputed", 295, kBool, b(false)),
           QV_SURFACE_VALUE("pathEntityTransformComputed", 296, kBool, b(false)),
           QV_SURFACE_VALUE("twistReference", 11, kVector3d, OdDbFieldValue(OdGeVector3d()))})
    v.push_back(std::move(f));
  return v;
}

// Builds one segment for each kind of surface, every one guarded by its own surfaceOfKind test.
// The test is needed because the kinds reuse group codes: 40 is a placement for an extruded,
// lofted or swept surface but the angle of revolution for a revolved one. Values are stored on the
// surface under the field name, so renaming a field also changes the key it is kept under.
std::vector<OdDbSubclassSpec> surfaceKinds() {
  std::vector<OdDbSubclassSpec> kinds;
  // The kind's own three fields are passed through sweepOptions, which appends the shared ones.
  // The empty braces after the field list fill the place where the AcDb3dSolid segment names a
  // version, so no version is given here.
  kinds.push_back({"AcDbExtrudedSurface",
                   sweepOptions({surfaceEntities("90 310"),
                                 QV_SURFACE_VALUE("sweepVector", 10, kVector3d, OdDbFieldValue(OdGeVector3d())),
                                 QV_SURFACE_PLACEMENT("extrudedEntityPlacement", 40)}),
                   {},
                   &surfaceOfKind<"EXTRUDEDSURFACE">});
  // Lofted surfaces do not use sweepOptions, because their codes clash with it: 43 and 44 are
  // draft magnitudes here and draft distances there, and 292 and 293 are other switches. Mind the
  // defaults too: noTwist, alignDirection and simpleSurfaces start as true, the remaining switches
  // as false.
  kinds.push_back({"AcDbLoftedSurface",
                   {QV_SURFACE_PLACEMENT("loftEntityPlacement", 40), surfaceEntities("90 310"),
                    QV_SURFACE_VALUE("planeNormalLoftingType", 70, kInt16, i(0)),
                    QV_SURFACE_VALUE("startDraftAngle", 41, kDouble, d(0.0)),
                    QV_SURFACE_VALUE("endDraftAngle", 42, kDouble, d(0.0)),
                    QV_SURFACE_VALUE("startDraftMagnitude", 43, kDouble, d(0.0)),
                    QV_SURFACE_VALUE("endDraftMagnitude", 44, kDouble, d(0.0)),
                    QV_SURFACE_VALUE("arcLengthParameterization", 290, kBool, b(false)),
                    QV_SURFACE_VALUE("noTwist", 291, kBool, b(true)),
                    QV_SURFACE_VALUE("alignDirection", 292, kBool, b(true)),
                    QV_SURFACE_VALUE("simpleSurfaces", 293, kBool, b(true)),
                    QV_SURFACE_VALUE("closedSurfaces", 294, kBool, b(false)),
                    QV_SURFACE_VALUE("loftedSolid", 295, kBool, b(false)),
                    QV_SURFACE_VALUE("ruledSurface", 296, kBool, b(false)),
                    QV_SURFACE_VALUE("virtualGuide", 297, kBool, b(false))},
                   {},
                   &surfaceOfKind<"LOFTEDSURFACE">});
  // These fields are spelled out because the numbers differ from the swept kinds: 42 is a
  // placement here but the draft angle in sweepOptions, and 46 is a twist angle here but a
  // placement there. Sharing the list would read one as the other.
  kinds.push_back({"AcDbRevolvedSurface",
                   {surfaceEntities("90 310"), QV_SURFACE_VALUE("axisPoint", 10, kPoint3d, p3()),
                    QV_SURFACE_VALUE("axisVector", 11, kVector3d, OdDbFieldValue(OdGeVector3d())),
                    QV_SURFACE_VALUE("revolveAngle", 40, kDouble, d(0.0)),
                    QV_SURFACE_VALUE("startAngle", 41, kDouble, d(0.0)),
                    QV_SURFACE_PLACEMENT("revolvedEntityPlacement", 42),
                    QV_SURFACE_VALUE("revolvedDraftAngle", 43, kDouble, d(0.0)),
                    QV_SURFACE_VALUE("startDraftDistance", 44, kDouble, d(0.0)),
                    QV_SURFACE_VALUE("endDraftDistance", 45, kDouble, d(0.0)),
                    QV_SURFACE_VALUE("revolvedTwistAngle", 46, kDouble, d(0.0)),
                    QV_SURFACE_VALUE("revolvedSolid", 290, kBool, b(false)),
                    QV_SURFACE_VALUE("closeToAxis", 291, kBool, b(false))},
                   {},
                   &surfaceOfKind<"REVOLVEDSURFACE">});
  // The transforms in 40 and 41 are separate from the placements in 46 and 47 that sweepOptions
  // adds. The names are alike but not equal, which keeps the two pairs from overwriting each other
  // in the surface's stored values.
  kinds.push_back({"AcDbSweptSurface",
                   sweepOptions({surfaceEntities("90 91 310"), QV_SURFACE_PLACEMENT("sweptEntityTransform", 40),
                                 QV_SURFACE_PLACEMENT("pathEntityTransform", 41)}),
                   {},
                   &surfaceOfKind<"SWEPTSURFACE">});
  return kinds;
}

// Builds the descriptions in order and returns them by value. Each entry gives the class name, the
// DXF name, the DWG type number (0 where no fixed one is given), the base class and the segments.
// The closing true is set on the entries based on OdDbEntity and left out for OdDbProxyObject,
// which has no base.
std::vector<OdDbClassSpec> make() {
  std::vector<OdDbClassSpec> v;
  // The second segment and its single field are both tied to vAC21, so a change of version has to
  // be made in both places. The history is a soft owner reference and optional, so a solid without
  // one is a normal case.
  v.push_back({"OdDb3dSolid", "3DSOLID", 38, "OdDbEntity",
               {modelerSegment<OdDb3dSolid>(),
                {"AcDb3dSolid",
                 {QV_FIELD(OdDb3dSolid, "history", 350, kSoftOwner, historyId, setHistoryId, none(),
                           kOpt | since(OdDb::vAC21))},
                 {OdDb::vAC21}}},
               true});
  // Regions and bodies consist of the modeler segment alone; they have no marker or fields of
  // their own after it.
  v.push_back({"OdDbRegion", "REGION", 37, "OdDbEntity", {modelerSegment<OdDbRegion>()}, true});
  v.push_back({"OdDbBody", "BODY", 39, "OdDbEntity", {modelerSegment<OdDbBody>()}, true});
  // One class stands for every kind of surface, and the object's DXF name tells the kinds apart at
  // run time. A surface whose name matches none of the four kinds has just the two segments listed
  // here, the body and the isoline densities.
  v.push_back({"OdDbSurface", "SURFACE", 0, "OdDbEntity",
               {modelerSegment<OdDbSurface>(),
                {"AcDbSurface",
                 {QV_FIELD(OdDbSurface, "uIsolineDensity", 71, kInt16, uIsolineDensity, setUIsolineDensity, i(0)),
                  QV_FIELD(OdDbSurface, "vIsolineDensity", 72, kInt16, vIsolineDensity, setVIsolineDensity, i(0))}}},
               true});
  // This must directly follow the push of OdDbSurface, since v.back() has to be that entry;
  // another push in between would hang the segments on the wrong class. The entry ends up with 2 +
  // 4 = 6 segments, of which a given object uses at most 3, because its DXF name can match only
  // one kind.
  for (OdDbSubclassSpec& kind : surfaceKinds()) v.back().segments.push_back(std::move(kind));

  // The argument serves only to name the class: a default-made object is passed in, its type is
  // taken with decltype, and its contents are not looked at. Proxy entities and proxy objects thus
  // share one field list while each gets accessors of its own class.
  auto proxyData = [](auto cls) {
    using C = decltype(cls);
    // Graphics and data are one codec field because group 310 occurs in both; only the size group
    // in front (92 or 93) tells which of the two a chunk belongs to. Separate fields could not
    // make that distinction. The default class id is 499 for the entity as well as for the object.
    return std::vector<OdDbFieldSpec>{
        QV_FIELD_CODEC("proxyId", 90, "90", qvcodec::keptAsRead()),
        QV_FIELD(C, "proxyClassId", 91, kInt32, proxyClassId, setProxyClassId, i(499)),
        // 92/310 graphics (entities), 93/310 data with its size in bits, then ids
        // 330-360 ended by 94 0, then 95 format and 70 original data format.
        // From 2007 (160 graphics) the data may come in two parts: 162/311 its
        // strings, then 161/310 the rest.
        QV_FIELD_CODEC("graphicsAndData", 92, "92 93 160 161 162 310 311 330 340 350 360 94",
                       qvcodec::proxyGraphicsAndData<C>()),
        QV_FIELD(C, "dataFormat", 95, kInt32, dataFormat, setDataFormat, i(0), kOpt),
        QV_FIELD(C, "originalDataIsDxf", 70, kBool, originalDataIsDxf, setOriginalDataIsDxf, b(false), kOpt)};
  };
  // The entity and the object differ in type number, base class and marker, but the fields after
  // the marker are the same.
  v.push_back({"OdDbProxyEntity", "ACAD_PROXY_ENTITY", 498, "OdDbEntity",
               {{"AcDbProxyEntity", proxyData(OdDbProxyEntity())}}, true});
  v.push_back({"OdDbProxyObject", "ACAD_PROXY_OBJECT", 499, nullptr,
               {{"AcDbProxyObject", proxyData(OdDbProxyObject())}}});

  // The style is held twice, by name in group 2 and as a hard pointer in 340, through separate
  // accessors. The vertices need a single codec because their codes repeat: 2 vertices of 3
  // elements each bring group 74 six times, and only its position says which vertex and element it
  // belongs to. The two counts, 72 and 73, are listed ahead of the vertices.
  v.push_back({"OdDbMline", "MLINE", 47, "OdDbEntity",
               {{"AcDbMline",
                 {QV_FIELD(OdDbMline, "styleName", 2, kString, styleName, setStyleName, s("STANDARD")),
                  QV_FIELD(OdDbMline, "style", 340, kHardPointer, style, setStyle, none()),
                  QV_FIELD(OdDbMline, "scale", 40, kDouble, scale, setScale, d(1.0)),
                  QV_FIELD(OdDbMline, "justification", 70, kInt16, justification, setJustification, i(0)),
                  QV_FIELD(OdDbMline, "flags", 71, kInt16, flags, setFlags, i(0)),
                  QV_FIELD_CODEC("numVertices", 72, "72", qvcodec::mlineVertexCount()),
                  QV_FIELD(OdDbMline, "numElements", 73, kInt16, numElements, setNumElements, i(0)),
                  QV_FIELD(OdDbMline, "startPoint", 10, kPoint3d, startPoint, setStartPoint, p3()),
                  QV_FIELD(OdDbMline, "normal", 210, kVector3d, normal, setNormal, zAxis()),
                  // Per vertex: 11 point, 12 direction, 13 miter, then per element
                  // 74 count and 41 parameters, 75 count and 42 fill parameters.
                  QV_FIELD_CODEC("vertices", 11, "11 21 31 12 22 32 13 23 33 74 41 75 42", qvcodec::mlineVertices())}}},
               true});

  // Shared by images and wipeouts, again with an argument that is there only for its type.
  auto imageFields = [](auto cls) {
    using C = decltype(cls);
    // The defaults describe an unrotated image of 1 by 1 with unit axes along X and Y. The two
    // references differ in ownership: the definition (340) is only pointed to, while the reactor
    // (360) is owned by the image and may be missing. The boundary type comes ahead of the
    // boundary itself, whose codec takes group 91 together with the 14 and 24 pairs.
    return std::vector<OdDbFieldSpec>{
        QV_FIELD(C, "classVersion", 90, kInt32, classVersion, setClassVersion, i(0)),
        QV_FIELD(C, "origin", 10, kPoint3d, origin, setOrigin, p3()),
        QV_FIELD(C, "uVector", 11, kVector3d, uVector, setUVector, OdDbFieldValue(OdGeVector3d::kXAxis)),
        QV_FIELD(C, "vVector", 12, kVector3d, vVector, setVVector, OdDbFieldValue(OdGeVector3d::kYAxis)),
        QV_FIELD(C, "imageSize", 13, kPoint2d, imageSize, setImageSize, OdDbFieldValue(OdGePoint2d(1, 1))),
        QV_FIELD(C, "imageDef", 340, kHardPointer, imageDefId, setImageDefId, none()),
        QV_FIELD(C, "displayOptions", 70, kInt16, displayOptions, setDisplayOptions, i(7)),
        QV_FIELD(C, "clipped", 280, kBool, isClipped, setClipped, b(false)),
        QV_FIELD(C, "brightness", 281, kInt8, brightness, setBrightness, i(50)),
        QV_FIELD(C, "contrast", 282, kInt8, contrast, setContrast, i(50)),
        QV_FIELD(C, "fade", 283, kInt8, fade, setFade, i(0)),
        QV_FIELD(C, "reactor", 360, kHardOwner, reactorId, setReactorId, none(), kOpt),
        QV_FIELD(C, "clipBoundaryType", 71, kInt16, clipBoundaryType, setClipBoundaryType, i(1)),
        QV_FIELD_CODEC("clipBoundary", 91, "91 14 24", qvcodec::imageClipBoundary())};
  };
  v.push_back({"OdDbRasterImage", "IMAGE", 0, "OdDbEntity", {{"AcDbRasterImage", imageFields(OdDbRasterImage())}}, true});
  // A wipeout is described on top of OdDbEntity and not of OdDbRasterImage, so it has to list the
  // image segment itself, with accessors bound to OdDbWipeout. Its own segment is a bare marker
  // without fields.
  v.push_back({"OdDbWipeout", "WIPEOUT", 0, "OdDbEntity",
               {{"AcDbRasterImage", imageFields(OdDbWipeout())}, {"AcDbWipeout", {}}}, true});

  // The length, the chunks and the end marker belong to one codec, so that they stay in step.
  // Group 1 is taken by that end marker; a new text field in this segment would need another code.
  v.push_back({"OdDbOle2Frame", "OLE2FRAME", 74, "OdDbEntity",
               {{"AcDbOle2Frame",
                 {QV_FIELD(OdDbOle2Frame, "oleVersion", 70, kInt16, oleVersion, setOleVersion, i(2)),
                  QV_FIELD(OdDbOle2Frame, "userType", 3, kString, userType, setUserType, s("")),
                  QV_FIELD(OdDbOle2Frame, "upperLeft", 10, kPoint3d, upperLeft, setUpperLeft, p3()),
                  QV_FIELD(OdDbOle2Frame, "lowerRight", 11, kPoint3d, lowerRight, setLowerRight, p3()),
                  QV_FIELD(OdDbOle2Frame, "oleObjectType", 71, kInt16, oleObjectType, setOleObjectType, i(2)),
                  QV_FIELD(OdDbOle2Frame, "tileMode", 72, kInt16, tileModeDescriptor, setTileModeDescriptor, i(0)),
                  // 90 length, 310 chunks, 1 "OLE" end marker.
                  QV_FIELD_CODEC("data", 90, "90 310 1", qvcodec::oleData())}}},
               true});

  // The version in group 90 has no accessor here and is handled by the keptAsRead codec. The
  // defaults describe a light that is switched on, of type 1 and with intensity 1.
  v.push_back({"OdDbLight", "LIGHT", 0, "OdDbEntity",
               {{"AcDbLight",
                 {QV_FIELD_CODEC("version", 90, "90", qvcodec::keptAsRead()),
                  QV_FIELD(OdDbLight, "name", 1, kString, name, setName, s("")),
                  QV_FIELD(OdDbLight, "lightType", 70, kInt16, lightType, setLightType, i(1)),
                  QV_FIELD(OdDbLight, "on", 290, kBool, isOn, setOn, b(true)),
                  QV_FIELD(OdDbLight, "position", 10, kPoint3d, position, setPosition, p3()),
                  QV_FIELD(OdDbLight, "targetLocation", 11, kPoint3d, targetLocation, setTargetLocation, p3()),
                  QV_FIELD(OdDbLight, "intensity", 40, kDouble, intensity, setIntensity, d(1.0))}}},
               true});

  // Used for the PDF, DWF and DGN underlays, which share all their fields and differ only in class
  // and DXF name.
  auto underlay = [](auto cls) {
    using C = decltype(cls);
    // The three scale groups feed a single OdGeScale3d. Each setter therefore reads the current
    // factors, changes its own one and writes all three back: from (1, 1, 1), group 41 = 2 gives
    // (2, 1, 1) and group 42 = 3 then gives (2, 3, 1). The order in which they arrive does not
    // matter. Storing a fresh scale instead would reset the other two.
    return std::vector<OdDbFieldSpec>{
        QV_FIELD(C, "definition", 340, kHardPointer, definitionId, setDefinitionId, none()),
        QV_FIELD(C, "position", 10, kPoint3d, position, setPosition, p3()),
        QV_FIELD_FN(C, "scaleX", 41, kDouble, c->scaleFactors().sx,
                    { OdGeScale3d sc = c->scaleFactors(); sc.sx = odFieldAsDouble(v, 1.0); c->setScaleFactors(sc); }, d(1.0)),
        QV_FIELD_FN(C, "scaleY", 42, kDouble, c->scaleFactors().sy,
                    { OdGeScale3d sc = c->scaleFactors(); sc.sy = odFieldAsDouble(v, 1.0); c->setScaleFactors(sc); }, d(1.0)),
        QV_FIELD_FN(C, "scaleZ", 43, kDouble, c->scaleFactors().sz,
                    { OdGeScale3d sc = c->scaleFactors(); sc.sz = odFieldAsDouble(v, 1.0); c->setScaleFactors(sc); }, d(1.0)),
        QV_FIELD(C, "rotation", 50, kAngle, rotation, setRotation, d(0.0)),
        QV_FIELD(C, "normal", 210, kVector3d, normal, setNormal, zAxis()),
        QV_FIELD(C, "underlayFlags", 280, kInt8, underlayFlags, setUnderlayFlags, i(2)),
        QV_FIELD_CODEC("clipBoundary", 11, "11 21 281 282", qvcodec::underlayClipBoundary())};
  };
  // All three entries use the marker AcDbUnderlayReference, so the marker cannot tell the underlay
  // types apart; the DXF name does.
  v.push_back({"OdDbPdfReference", "PDFUNDERLAY", 0, "OdDbEntity", {{"AcDbUnderlayReference", underlay(OdDbPdfReference())}}, true});
  v.push_back({"OdDbDwfReference", "DWFUNDERLAY", 0, "OdDbEntity", {{"AcDbUnderlayReference", underlay(OdDbDwfReference())}}, true});
  v.push_back({"OdDbDgnReference", "DGNUNDERLAY", 0, "OdDbEntity", {{"AcDbUnderlayReference", underlay(OdDbDgnReference())}}, true});
  return v;
}

// Constructing this object at start-up hands the address of make() to the registrar. No other code
// here refers to it, so if it is removed nothing fails to compile, but these descriptions are no
// longer registered. The unnamed namespace matters as well, because the other description files
// define the same two names.
qvfield::Registrar g_registrar(&make);

}  // namespace
