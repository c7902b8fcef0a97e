// Field descriptions: dimensions, leaders, hatches and viewports.
#include "sdk/db/OdDbDimensions.h"
#include "sdk/db/OdDbHatch.h"
#include "sdk/db/OdDbLeader.h"
#include "sdk/db/OdDbViewport.h"
#include "sdk/db/codecs/FieldCodecs.h"
#include "sdk/db/descriptions/DescriptionCommon.h"

using namespace qvspec;

namespace {

// A dimension field that DWG records hold from 2000 on.
template <auto getter>
OdDbFieldValue dimensionSince2000(const OdDbObject* o, OdDb::DwgVersion version) {
  // An empty OdDbFieldValue tells the caller that the record of this version has no such field.
  // The test comes before the cast, so the getter is not called at all for an older version: vAC13
  // gives the empty value, vAC15 itself already gives the real one.
  if (version < OdDb::vAC15) return OdDbFieldValue();
  // The getter is a template argument, so each use is a separate plain function without state, and
  // its address can be handed to dwgForm. The cast is unchecked: attach this only to fields of
  // OdDbDimension or of a class derived from it.
  return qvfield::wrap((static_cast<const OdDbDimension*>(o)->*getter)());
}

// Builds the descriptions one class at a time. An entry gives the class name, the record name, a
// number, the parent class and then the named segments with their fields. A field names its group
// and value type, the getter and setter that move the value, a default and, where needed, flags
// such as kOpt or a version limit, joined with a bitwise or. A class lists only what it adds; what
// it shares with its relatives stands in the parent's entry.
std::vector<OdDbClassSpec> make() {
  // Each push_back may move the entries already there, so a reference from v.back() holds only
  // until the next push. That is why the dwgForm calls stand directly behind the entry they
  // change: moved further down, they would act on another class.
  std::vector<OdDbClassSpec> v;

  // The common part of the dimension kinds below, which name this class as their parent. It has no
  // record name of its own, since a record belongs to one of the kinds. Group codes are unique
  // only within a segment: 70, 71 and 41 here are the type flags, text attachment and line spacing
  // factor, while OdDbArcDimension uses the same three for other fields. The version group 280 has
  // no getter or setter and goes through a codec instead.
  v.push_back({"OdDbDimension", "", 0, "OdDbEntity",
               {{"AcDbDimension",
                 {QV_FIELD_CODEC("version", 280, "280", qvcodec::keptAsRead()),
                  QV_FIELD(OdDbDimension, "dimBlock", 2, kSymbolName, dimBlockId, setDimBlockId, none(), 0, T::kBlock),
                  QV_FIELD(OdDbDimension, "definitionPoint", 10, kPoint3d, definitionPoint, setDefinitionPoint, p3()),
                  QV_FIELD(OdDbDimension, "textPosition", 11, kPoint3d, textPosition, setTextPosition, p3()),
                  QV_FIELD(OdDbDimension, "dimensionTypeFlags", 70, kInt16, dimensionTypeFlags, setDimensionTypeFlags, i(32)),
                  QV_FIELD(OdDbDimension, "textAttachment", 71, kInt16, textAttachment, setTextAttachment, i(5), kOpt | since(OdDb::vAC13)),
                  QV_FIELD(OdDbDimension, "textLineSpacingStyle", 72, kInt16, textLineSpacingStyle, setTextLineSpacingStyle, i(1), kOpt | since(OdDb::vAC13)),
                  QV_FIELD(OdDbDimension, "textLineSpacingFactor", 41, kDouble, textLineSpacingFactor, setTextLineSpacingFactor, d(1.0), kOpt | since(OdDb::vAC13)),
                  QV_FIELD(OdDbDimension, "measurement", 42, kDouble, storedMeasurement, setStoredMeasurement, d(-1.0), kOpt | since(OdDb::vAC13)),
                  QV_FIELD(OdDbDimension, "dimensionText", 1, kString, dimensionText, setDimensionText, s(""), kOpt),
                  QV_FIELD(OdDbDimension, "textRotation", 53, kAngle, textRotation, setTextRotation, d(0.0), kOpt),
                  QV_FIELD(OdDbDimension, "horizontalRotation", 51, kAngle, horizontalRotation, setHorizontalRotation, d(0.0), kOpt),
                  QV_FIELD(OdDbDimension, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt),
                  QV_FIELD(OdDbDimension, "dimensionStyle", 3, kSymbolName, dimensionStyle, setDimensionStyle, none(), 0, T::kDimStyle)}}},
               true});

  // DWG records hold the text placement and the measurement from 2000 on.
  qvfield::dwgForm(v.back(), "textAttachment", &dimensionSince2000<&OdDbDimension::textAttachment>);
  // The field's name is repeated as a string and must match the entry above letter for letter,
  // because the compiler cannot check it. Renaming a field means changing both places.
  qvfield::dwgForm(v.back(), "textLineSpacingStyle", &dimensionSince2000<&OdDbDimension::textLineSpacingStyle>);
  // The entry admits this field since vAC13, and the DWG form narrows that further: asked for
  // vAC13 it gives an empty value, so only the DWG side loses the field between vAC13 and vAC15.
  qvfield::dwgForm(v.back(), "textLineSpacingFactor", &dimensionSince2000<&OdDbDimension::textLineSpacingFactor>);
  // Field name and getter differ here: the field is "measurement", the getter storedMeasurement,
  // the same one the entry above uses. The value passed on is the one kept in the object,
  // including the default of -1.0, which no measured length can equal.
  qvfield::dwgForm(v.back(), "measurement", &dimensionSince2000<&OdDbDimension::storedMeasurement>);

  // Two segments make up this kind. The one it shares with the aligned dimension holds the fields,
  // rotation included, and the second is empty: its name is what tells a rotated dimension from an
  // aligned one, so the empty segment must stay. Both kinds also share the record name DIMENSION,
  // which therefore does not identify the class.
  v.push_back({"OdDbRotatedDimension", "DIMENSION", 21, "OdDbDimension",
               {{"AcDbAlignedDimension",
                 {QV_FIELD(OdDbRotatedDimension, "dimBlockPosition", 12, kPoint3d, dimBlockPosition, setDimBlockPosition, p3(), kOpt),
                  QV_FIELD(OdDbRotatedDimension, "xLine1Point", 13, kPoint3d, xLine1Point, setXLine1Point, p3()),
                  QV_FIELD(OdDbRotatedDimension, "xLine2Point", 14, kPoint3d, xLine2Point, setXLine2Point, p3()),
                  QV_FIELD(OdDbRotatedDimension, "rotation", 50, kAngle, rotation, setRotation, d(0.0)),
                  QV_FIELD(OdDbRotatedDimension, "oblique", 52, kAngle, oblique, setOblique, d(0.0), kOpt)}},
                {"AcDbRotatedDimension", {}}},
               true});
  // Repeats the fields of the rotated dimension except rotation (50), as an aligned dimension
  // takes its direction from its two extension line points. The list cannot simply be shared,
  // because each field is bound to the getters and setters of one class; a change to a common
  // group has to be made in both entries.
  v.push_back({"OdDbAlignedDimension", "DIMENSION", 22, "OdDbDimension",
               {{"AcDbAlignedDimension",
                 {QV_FIELD(OdDbAlignedDimension, "dimBlockPosition", 12, kPoint3d, dimBlockPosition, setDimBlockPosition, p3(), kOpt),
                  QV_FIELD(OdDbAlignedDimension, "xLine1Point", 13, kPoint3d, xLine1Point, setXLine1Point, p3()),
                  QV_FIELD(OdDbAlignedDimension, "xLine2Point", 14, kPoint3d, xLine2Point, setXLine2Point, p3()),
                  QV_FIELD(OdDbAlignedDimension, "oblique", 52, kAngle, oblique, setOblique, d(0.0), kOpt)}}},
               true});
  // Adds just one point and a length. The other end of the radius is not described here: it is the
  // definition point, group 10, which comes with the parent's segment.
  v.push_back({"OdDbRadialDimension", "DIMENSION", 25, "OdDbDimension",
               {{"AcDbRadialDimension",
                 {QV_FIELD(OdDbRadialDimension, "chordPoint", 15, kPoint3d, chordPoint, setChordPoint, p3()),
                  QV_FIELD(OdDbRadialDimension, "leaderLength", 40, kDouble, leaderLength, setLeaderLength, d(0.0))}}},
               true});
  // The groups are those of the radial dimension, but the segment name differs and so does the
  // meaning: here chordPoint and the parent's definition point are opposite ends of a diameter.
  v.push_back({"OdDbDiametricDimension", "DIMENSION", 26, "OdDbDimension",
               {{"AcDbDiametricDimension",
                 {QV_FIELD(OdDbDiametricDimension, "chordPoint", 15, kPoint3d, chordPoint, setChordPoint, p3()),
                  QV_FIELD(OdDbDiametricDimension, "leaderLength", 40, kDouble, leaderLength, setLeaderLength, d(0.0))}}},
               true});
  // Whether the dimension shows an X or a Y ordinate has no field here. DXF keeps that as a bit
  // (64) of group 70, so it travels in dimensionTypeFlags of the parent's segment and is lost if
  // those flags are reset.
  v.push_back({"OdDbOrdinateDimension", "DIMENSION", 20, "OdDbDimension",
               {{"AcDbOrdinateDimension",
                 {QV_FIELD(OdDbOrdinateDimension, "definingPoint", 13, kPoint3d, definingPoint, setDefiningPoint, p3()),
                  QV_FIELD(OdDbOrdinateDimension, "leaderEndPoint", 14, kPoint3d, leaderEndPoint, setLeaderEndPoint, p3())}}},
               true});
  // Both measured lines start at centerPoint, so three points describe them. Group 15, a chord
  // point in the radial kinds, is the vertex of the angle here.
  v.push_back({"OdDb3PointAngularDimension", "DIMENSION", 23, "OdDbDimension",
               {{"AcDb3PointAngularDimension",
                 {QV_FIELD(OdDb3PointAngularDimension, "xLine1Point", 13, kPoint3d, xLine1Point, setXLine1Point, p3()),
                  QV_FIELD(OdDb3PointAngularDimension, "xLine2Point", 14, kPoint3d, xLine2Point, setXLine2Point, p3()),
                  QV_FIELD(OdDb3PointAngularDimension, "centerPoint", 15, kPoint3d, centerPoint, setCenterPoint, p3())}}},
               true});
  // Two lines need four end points, yet only three are listed. In DXF the remaining end of the
  // second line is group 10, the parent's definitionPoint, so group 16 is needed for the point
  // that places the arc.
  v.push_back({"OdDb2LineAngularDimension", "DIMENSION", 24, "OdDbDimension",
               {{"AcDb2LineAngularDimension",
                 {QV_FIELD(OdDb2LineAngularDimension, "xLine1Start", 13, kPoint3d, xLine1Start, setXLine1Start, p3()),
                  QV_FIELD(OdDb2LineAngularDimension, "xLine1End", 14, kPoint3d, xLine1End, setXLine1End, p3()),
                  QV_FIELD(OdDb2LineAngularDimension, "xLine2Start", 15, kPoint3d, xLine2Start, setXLine2Start, p3()),
                  QV_FIELD(OdDb2LineAngularDimension, "arcPoint", 16, kPoint3d, arcPoint, setArcPoint, p3())}}},
               true});
  // Has a record name of its own, and 0 where the DIMENSION kinds have a number. The two leader
  // points are plain fields with a default, not tied to hasLeader: they exist in the description
  // even when that flag is false, so code that uses them has to look at the flag first.
  v.push_back({"OdDbArcDimension", "ARC_DIMENSION", 0, "OdDbDimension",
               {{"AcDbArcDimension",
                 {QV_FIELD(OdDbArcDimension, "xLine1Point", 13, kPoint3d, xLine1Point, setXLine1Point, p3()),
                  QV_FIELD(OdDbArcDimension, "xLine2Point", 14, kPoint3d, xLine2Point, setXLine2Point, p3()),
                  QV_FIELD(OdDbArcDimension, "centerPoint", 15, kPoint3d, centerPoint, setCenterPoint, p3()),
                  QV_FIELD(OdDbArcDimension, "isPartial", 70, kBool, isPartial, setIsPartial, b(false)),
                  QV_FIELD(OdDbArcDimension, "arcStartParam", 40, kDouble, arcStartParam, setArcStartParam, d(0.0)),
                  QV_FIELD(OdDbArcDimension, "arcEndParam", 41, kDouble, arcEndParam, setArcEndParam, d(0.0)),
                  QV_FIELD(OdDbArcDimension, "hasLeader", 71, kBool, hasLeader, setHasLeader, b(false)),
                  QV_FIELD(OdDbArcDimension, "leader1Point", 16, kPoint3d, leader1Point, setLeader1Point, p3()),
                  QV_FIELD(OdDbArcDimension, "leader2Point", 17, kPoint3d, leader2Point, setLeader2Point, p3())}}},
               true});
  // The default jogAngle is pi/4, that is 45 degrees in radians. The field is a kDouble on group
  // 40 and not a kAngle like rotation or oblique above, so it must not be treated as one of the
  // angle groups.
  v.push_back({"OdDbRadialDimensionLarge", "LARGE_RADIAL_DIMENSION", 0, "OdDbDimension",
               {{"AcDbRadialDimensionLarge",
                 {QV_FIELD(OdDbRadialDimensionLarge, "overrideCenter", 13, kPoint3d, overrideCenter, setOverrideCenter, p3()),
                  QV_FIELD(OdDbRadialDimensionLarge, "jogPoint", 14, kPoint3d, jogPoint, setJogPoint, p3()),
                  QV_FIELD(OdDbRadialDimensionLarge, "chordPoint", 15, kPoint3d, chordPoint, setChordPoint, p3()),
                  QV_FIELD(OdDbRadialDimensionLarge, "jogAngle", 40, kDouble, jogAngle, setJogAngle, d(0.7853981633974483))}}},
               true});

  // A leader is a curve and not a dimension, though it refers to a dimension style. The defaults
  // of annoType and annotation belong together: in DXF a 73 of 3 means a leader without
  // annotation, which fits the null id of 340. Reading 340 goes through attachAnnotation. The
  // vertex codec lists 10, 20 and 30 beside 76, so the repeated points belong to that one field
  // and not to fields of their own.
  v.push_back({"OdDbLeader", "LEADER", 45, "OdDbCurve",
               {{"AcDbLeader",
                 {QV_FIELD(OdDbLeader, "dimensionStyle", 3, kSymbolName, dimensionStyle, setDimensionStyle, none(), 0, T::kDimStyle),
                  QV_FIELD(OdDbLeader, "hasArrowHead", 71, kBool, hasArrowHead, setHasArrowHead, b(true)),
                  QV_FIELD(OdDbLeader, "isSplined", 72, kBool, isSplined, setSplined, b(false)),
                  QV_FIELD(OdDbLeader, "annoType", 73, kInt16, annoType, setAnnoType, i(3)),
                  QV_FIELD(OdDbLeader, "hookLineOnXDir", 74, kBool, hookLineOnXDir, setHookLineOnXDir, b(true)),
                  QV_FIELD(OdDbLeader, "hasHookLine", 75, kBool, hasHookLine, setHasHookLine, b(false)),
                  QV_FIELD(OdDbLeader, "annoHeight", 40, kDouble, annoHeight, setAnnoHeight, d(0.0), kOpt),
                  QV_FIELD(OdDbLeader, "annoWidth", 41, kDouble, annoWidth, setAnnoWidth, d(0.0), kOpt),
                  // 76 vertex count, then the vertices as repeated 10 groups.
                  QV_FIELD_CODEC("vertices", 76, "76 10 20 30", qvcodec::leaderVertices()),
                  QV_FIELD(OdDbLeader, "leaderColor", 77, kInt16, leaderColorIndex, setLeaderColorIndex, i(256), kOpt),
                  QV_FIELD(OdDbLeader, "annotation", 340, kHardPointer, annotationObjId, attachAnnotation, none(), kOpt),
                  QV_FIELD(OdDbLeader, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt),
                  QV_FIELD(OdDbLeader, "horizontalDirection", 211, kVector3d, horizontalDirection, setHorizontalDirection,
                           OdDbFieldValue(OdGeVector3d::kXAxis), kOpt),
                  QV_FIELD(OdDbLeader, "blockOffset", 212, kVector3d, blockOffset, setBlockOffset, OdDbFieldValue(OdGeVector3d()), kOpt),
                  QV_FIELD(OdDbLeader, "annotationOffset", 213, kVector3d, annotationOffset, setAnnotationOffset, OdDbFieldValue(OdGeVector3d()), kOpt)}}},
               true});
  // The leader's content has no getters or setters in this description. One codec keeps it in the
  // form it was read, so a change made to an OdDbMLeader object does not reach it through this
  // entry.
  v.push_back({"OdDbMLeader", "MULTILEADER", 0, "OdDbEntity",
               {{"AcDbMLeader", {QV_FIELD_CODEC("contextData", 300, "", qvcodec::keptAsRead())}}}, true});

  // Group 10 occurs in three fields: the elevation, the loops and the seed points. The code alone
  // cannot tell them apart, only its place after 91 or 98 can, so keep the order of the fields.
  // The elevation uses only z: a point (7, 8, 2.5) sets 2.5, and the getter gives back (0, 0,
  // 2.5). The pattern's name and its type stand apart, at 2 and 76, though they are set together,
  // which is why both have codecs. The gradient groups apply since vAC18 only.
  v.push_back({"OdDbHatch", "HATCH", 78, "OdDbEntity",
               {{"AcDbHatch",
                 {QV_FIELD_FN(OdDbHatch, "elevation", 10, kPoint3d, OdGePoint3d(0, 0, c->elevation()),
                              c->setElevation(odFieldAsPoint3d(v).z), p3()),
                  QV_FIELD(OdDbHatch, "normal", 210, kVector3d, normal, setNormal, zAxis()),
                  // 2 name with 70 solid fill, and the pattern type: set together with setPattern.
                  QV_FIELD_CODEC("pattern", 2, "2 70", qvcodec::hatchPattern()),
                  QV_FIELD(OdDbHatch, "associative", 71, kBool, associative, setAssociative, b(false)),
                  // 91 loop count; per loop 92 type, then polyline (72 has bulge, 73 closed,
                  // 93 count, 10 20 42) or edges (93 count; per edge 72 type and its data),
                  // then 97 count and 330 source objects.
                  QV_FIELD_CODEC("loops", 91, "91 92 72 73 93 10 20 11 21 40 42 50 51 94 95 96 97 74 12 22 13 23 330", qvcodec::hatchLoops()),
                  QV_FIELD(OdDbHatch, "hatchStyle", 75, kInt16, hatchStyle, setHatchStyle, i(0)),
                  QV_FIELD_CODEC("patternType", 76, "76", qvcodec::hatchPatternType()),
                  QV_FIELD(OdDbHatch, "patternAngle", 52, kAngle, patternAngle, setPatternAngle, d(0.0), kOpt),
                  QV_FIELD(OdDbHatch, "patternScale", 41, kDouble, patternScale, setPatternScale, d(1.0), kOpt),
                  QV_FIELD(OdDbHatch, "patternDouble", 77, kBool, patternDouble, setPatternDouble, b(false), kOpt),
                  // 78 line count; per line 53 angle, 43 44 base, 45 46 offset, 79 count, 49 dashes.
                  QV_FIELD_CODEC("patternLines", 78, "78 53 43 44 45 46 79 49", qvcodec::hatchPatternLines()),
                  QV_FIELD(OdDbHatch, "pixelSize", 47, kDouble, pixelSize, setPixelSize, d(0.0), kOpt),
                  QV_FIELD_CODEC("seedPoints", 98, "98 10 20", qvcodec::hatchSeedPoints()),
                  QV_FIELD_CODEC("gradient", 450, "450 451 452 453 460 461 462 463 470 421 63", qvcodec::hatchGradient(), since(OdDb::vAC18)),
                 }}},
               true});

  // The view is described twice, with version limits that meet: the separate fields hold since
  // vAC13, the extended data until vAC12. A new view field needs the same since() limit, or it
  // would also turn up in R12 records. Centre, size, status, number and frozen layers have no
  // limit and belong to both. The frozen layers codec covers two groups, 331 and 341. Scale
  // follows from height and viewHeight: 10 over 5 shows the model at twice its size.
  v.push_back({"OdDbViewport", "VIEWPORT", 34, "OdDbEntity",
               {{"AcDbViewport",
                 {QV_FIELD(OdDbViewport, "centerPoint", 10, kPoint3d, centerPoint, setCenterPoint, p3()),
                  QV_FIELD(OdDbViewport, "width", 40, kDouble, width, setWidth, d(0.0)),
                  QV_FIELD(OdDbViewport, "height", 41, kDouble, height, setHeight, d(0.0)),
                  QV_FIELD(OdDbViewport, "status", 68, kInt16, status, setStatus, i(1)),
                  QV_FIELD(OdDbViewport, "number", 69, kInt16, number, setNumber, i(0)),
                  QV_FIELD(OdDbViewport, "viewCenter", 12, kPoint2d, viewCenter, setViewCenter, p2(), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "snapBase", 13, kPoint2d, snapBase, setSnapBase, p2(), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "snapIncrement", 14, kPoint2d, snapIncrement, setSnapIncrement, OdDbFieldValue(OdGePoint2d(0.5, 0.5)), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "gridIncrement", 15, kPoint2d, gridIncrement, setGridIncrement, OdDbFieldValue(OdGePoint2d(0.5, 0.5)), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "viewDirection", 16, kVector3d, viewDirection, setViewDirection, zAxis(), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "viewTarget", 17, kPoint3d, viewTarget, setViewTarget, p3(), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "lensLength", 42, kDouble, lensLength, setLensLength, d(50.0), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "frontClipDistance", 43, kDouble, frontClipDistance, setFrontClipDistance, d(0.0), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "backClipDistance", 44, kDouble, backClipDistance, setBackClipDistance, d(0.0), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "viewHeight", 45, kDouble, viewHeight, setViewHeight, d(1.0), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "snapAngle", 50, kAngle, snapAngle, setSnapAngle, d(0.0), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "twistAngle", 51, kAngle, twistAngle, setTwistAngle, d(0.0), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "circleSides", 72, kInt16, circleSides, setCircleSides, i(1000), since(OdDb::vAC13)),
                  QV_FIELD_CODEC("frozenLayers", 331, "331 341", qvcodec::viewportFrozenLayers()),
                  QV_FIELD(OdDbViewport, "statusFlags", 90, kInt32, statusFlags, setStatusFlags, i(0), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "nonRectClipEntity", 340, kHardPointer, nonRectClipEntityId, setNonRectClipEntityId, none(), kOpt | since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "plotStyleSheet", 1, kString, plotStyleSheet, setPlotStyleSheet, s(""), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "renderMode", 281, kInt8, renderMode, setRenderMode, i(0), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "ucsOrigin", 110, kPoint3d, ucsOrigin, setUcsOrigin, p3(), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "ucsXAxis", 111, kVector3d, ucsXAxis, setUcsXAxis, OdDbFieldValue(OdGeVector3d::kXAxis), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "ucsYAxis", 112, kVector3d, ucsYAxis, setUcsYAxis, OdDbFieldValue(OdGeVector3d::kYAxis), since(OdDb::vAC13)),
                  QV_FIELD(OdDbViewport, "elevation", 146, kDouble, elevation, setElevation, d(0.0), kOpt | since(OdDb::vAC13)),
                  // R12 files keep the view in ACAD "MVIEW" extended data (see oddbMViewExtendedData);
                  // readers of later releases take it from the fields above.
                  QV_FIELD_CODEC("r12ViewData", 1001, "1001 1000 1002 1070 1010 1020 1030 1040", qvcodec::viewportR12ViewData(), until(OdDb::vAC12))}}},
               true});
  return v;
}

// Constructed during static initialization, this hands over the address of make, not its result.
// Nothing outside can name the object, so no other code pulls this file into a program: when it is
// linked from a static library, the library has to be linked whole or these classes are not
// registered.
qvfield::Registrar g_registrar(&make);

}  // namespace
