// Field descriptions: block references, text, attributes and tolerances.
#include "sdk/db/OdDbBlockReference.h"
#include "sdk/db/OdDbTextEntities.h"
#include "sdk/db/codecs/FieldCodecs.h"
#include "sdk/db/descriptions/DescriptionCommon.h"

using namespace qvspec;

namespace {

// One factor of the block reference's scale. The setter copies the current factors, replaces the
// named member and stores the whole scale, so groups 41, 42 and 43 can come in any order: (1, 1,
// 1) with 42 = -1 becomes (1, -1, 1). A factor left out keeps its value. The braces hold no comma
// outside parentheses, since the preprocessor would take one as the start of the next macro
// argument.
#define QV_SCALE_FIELD(Cls, name, code, member)                                                  \
  QV_FIELD_FN(Cls, name, code, kDouble, c->scaleFactors().member,                               \
              { OdGeScale3d sc = c->scaleFactors(); sc.member = odFieldAsDouble(v, 1.0); c->setScaleFactors(sc); }, \
              d(1.0), kOpt)

// The fields that text, attribute definitions and attributes have in common in their AcDbText
// segment, with accessors taken from C. The vertical mode is left out on purpose: it is group 73
// for text but 74 for the two attribute classes, where 73 is the field length. Each class
// therefore adds it in its own second segment.
template <class C>
std::vector<OdDbFieldSpec> textFields() {
  // Position, height and the text itself are not optional; the other fields carry kOpt. The style
  // is a name, and the last argument says in which symbol table that name belongs. A field added
  // here appears in all three classes, so each of them needs the matching getter and setter.
  return {QV_FIELD(C, "thickness", 39, kDouble, thickness, setThickness, d(0.0), kOpt),
          QV_FIELD(C, "position", 10, kPoint3d, position, setPosition, p3()),
          QV_FIELD(C, "height", 40, kDouble, height, setHeight, d(0.2)),
          QV_FIELD(C, "textString", 1, kString, textString, setTextString, s("")),
          QV_FIELD(C, "rotation", 50, kAngle, rotation, setRotation, d(0.0), kOpt),
          QV_FIELD(C, "widthFactor", 41, kDouble, widthFactor, setWidthFactor, d(1.0), kOpt),
          QV_FIELD(C, "oblique", 51, kAngle, oblique, setOblique, d(0.0), kOpt),
          QV_FIELD(C, "textStyle", 7, kSymbolName, textStyle, setTextStyle, none(), kOpt, T::kTextStyle),
          QV_FIELD(C, "generationFlags", 71, kInt16, generationFlags, setGenerationFlags, i(0), kOpt),
          QV_FIELD(C, "horizontalMode", 72, kInt16, horizontalMode, setHorizontalMode, i(0), kOpt),
          QV_FIELD(C, "alignmentPoint", 11, kPoint3d, alignmentPoint, setAlignmentPoint, p3(), kOpt),
          QV_FIELD(C, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt)};
}

// Builds the descriptions of this group in a fixed order and returns them by value. A class that
// names another one as its base, as the multiple insert and the table do with OdDbBlockReference,
// lists only what it adds to that base.
std::vector<OdDbClassSpec> make() {
  std::vector<OdDbClassSpec> v;

  // The 0 in the block name field stands for "no flags"; it is needed because the table argument
  // comes after the flags. The single and the multiple insert share the DXF name INSERT and differ
  // in type number, 7 against 8, so the DXF name alone does not identify the class. The attributes
  // flag in group 66 has a codec of its own and is listed first.
  v.push_back({"OdDbBlockReference", "INSERT", 7, "OdDbEntity",
               {{"AcDbBlockReference",
                 {QV_FIELD_CODEC("attributesFollow", 66, "66", qvcodec::insertAttributesFollow()),
                  QV_FIELD(OdDbBlockReference, "blockTableRecord", 2, kSymbolName, blockTableRecord, setBlockTableRecord,
                           none(), 0, T::kBlock),
                  QV_FIELD(OdDbBlockReference, "position", 10, kPoint3d, position, setPosition, p3()),
                  QV_SCALE_FIELD(OdDbBlockReference, "scaleX", 41, sx),
                  QV_SCALE_FIELD(OdDbBlockReference, "scaleY", 42, sy),
                  QV_SCALE_FIELD(OdDbBlockReference, "scaleZ", 43, sz),
                  QV_FIELD(OdDbBlockReference, "rotation", 50, kAngle, rotation, setRotation, d(0.0), kOpt),
                  QV_FIELD(OdDbBlockReference, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt)}}},
               true, {.opensComplex = true}});
  // Rows and columns continue the block reference's segment (no marker of their own).
  v.push_back({"OdDbMInsertBlock", "INSERT", 8, "OdDbBlockReference",
               {{nullptr,
                 {QV_FIELD(OdDbMInsertBlock, "columns", 70, kInt16, columns, setColumns, i(1), kOpt),
                  QV_FIELD(OdDbMInsertBlock, "rows", 71, kInt16, rows, setRows, i(1), kOpt),
                  QV_FIELD(OdDbMInsertBlock, "columnSpacing", 44, kDouble, columnSpacing, setColumnSpacing, d(0.0), kOpt),
                  QV_FIELD(OdDbMInsertBlock, "rowSpacing", 45, kDouble, rowSpacing, setRowSpacing, d(0.0), kOpt)}}},
               true});
  // The insert's fields come from the base class. The code alone does not say which field a group
  // belongs to: 90, 280 and 342 are single fields but also occur in the cell list, and 91 and 92
  // occur in both the grid and the cells. Keep the order of the fields, with the cells last. Grid
  // and cells both use the keptAsRead codec, with no accessor named here.
  v.push_back({"OdDbTable", "ACAD_TABLE", 0, "OdDbBlockReference",
               {{"AcDbTable",
                 {QV_FIELD(OdDbTable, "tableVersion", 280, kInt16, tableVersion, setTableVersion, i(0)),
                  QV_FIELD(OdDbTable, "tableStyle", 342, kHardPointer, tableStyle, setTableStyle, none()),
                  QV_FIELD(OdDbTable, "direction", 11, kVector3d, direction, setDirection, OdDbFieldValue(OdGeVector3d::kXAxis)),
                  QV_FIELD(OdDbTable, "tableFlags", 90, kInt32, tableFlags, setTableFlags, i(0)),
                  // 91 rows, 92 columns, then 141 row heights and 142 column widths
                  // (setSize first); cells follow with 171 type and 1/2/3 texts.
                  QV_FIELD_CODEC("grid", 91, "91 92 141 142", qvcodec::keptAsRead()),
                  QV_FIELD_CODEC("cells", 171, "171 172 173 174 175 176 177 178 179 1 2 3 7 140 144 145 170 301 302 303 304 305 340 341 342 343 344 90 91 92 93 94 95 96 97 40 41 42 43 63 64 65 66 68 69 274 275 276 277 278 279 280 281 282 283 284 285 286 287 288 289 300", qvcodec::keptAsRead()),
                 }}},
               true});

  // AcDbText appears twice on purpose: the second segment repeats the marker and holds just the
  // vertical mode, so the two must not be merged. The objectPoints text names fields of
  // textFields(), separated by a space. The compiler does not check these names, so a field
  // renamed there has to be renamed here too, and in both attribute entries.
  v.push_back({"OdDbText", "TEXT", 1, "OdDbEntity",
               {{"AcDbText", textFields<OdDbText>()},
                {"AcDbText", {QV_FIELD(OdDbText, "verticalMode", 73, kInt16, verticalMode, setVerticalMode, i(0), kOpt)}}},
               true, {.objectPoints = "position alignmentPoint"}});

  // Attributes: the text's fields, then their own segment.
  std::vector<OdDbFieldSpec> attdefText = textFields<OdDbAttributeDefinition>();
  // Group 73 is the field length in this segment and the vertical mode moves to 74, unlike in
  // plain text. The prompt is the one field that an attribute definition has and an attribute
  // lacks.
  v.push_back({"OdDbAttributeDefinition", "ATTDEF", 3, "OdDbEntity",
               {{"AcDbText", attdefText},
                {"AcDbAttributeDefinition",
                 {QV_FIELD(OdDbAttributeDefinition, "prompt", 3, kString, prompt, setPrompt, s("")),
                  QV_FIELD(OdDbAttributeDefinition, "tag", 2, kString, tag, setTag, s("")),
                  QV_FIELD(OdDbAttributeDefinition, "attributeFlags", 70, kInt16, attributeFlags, setAttributeFlags, i(0)),
                  QV_FIELD(OdDbAttributeDefinition, "fieldLength", 73, kInt16, fieldLength, setFieldLength, i(0), kOpt),
                  QV_FIELD(OdDbAttributeDefinition, "verticalMode", 74, kInt16, verticalMode, setVerticalMode, i(0), kOpt),
                  QV_FIELD(OdDbAttributeDefinition, "lockPosition", 280, kBool, lockPositionInBlock, setLockPositionInBlock, b(false), kOpt | since(OdDb::vAC13))}}},
               true, {.objectPoints = "position alignmentPoint"}});
  std::vector<OdDbFieldSpec> attribText = textFields<OdDbAttribute>();
  // Apart from the prompt, this segment repeats that of the attribute definition with the same
  // codes, flags and defaults. It is written out again because the accessors belong to another
  // class; a change to one usually has to be made in the other.
  v.push_back({"OdDbAttribute", "ATTRIB", 2, "OdDbEntity",
               {{"AcDbText", attribText},
                {"AcDbAttribute",
                 {QV_FIELD(OdDbAttribute, "tag", 2, kString, tag, setTag, s("")),
                  QV_FIELD(OdDbAttribute, "attributeFlags", 70, kInt16, attributeFlags, setAttributeFlags, i(0)),
                  QV_FIELD(OdDbAttribute, "fieldLength", 73, kInt16, fieldLength, setFieldLength, i(0), kOpt),
                  QV_FIELD(OdDbAttribute, "verticalMode", 74, kInt16, verticalMode, setVerticalMode, i(0), kOpt),
                  QV_FIELD(OdDbAttribute, "lockPosition", 280, kBool, lockPositionInBlock, setLockPositionInBlock, b(false), kOpt | since(OdDb::vAC13))}}},
               true, {.objectPoints = "position alignmentPoint"}});

  // Contents of 600 characters arrive as two 3 groups of 250 and a final 1 group of 100, so one
  // codec has to take both codes. The direction and the rotation describe the same thing: with the
  // default normal, a rotation of 1.5708 is the direction (0, 1, 0). The three background fields
  // share the same version limit, vAC18. The actual width and height are the only fields marked
  // kRO.
  v.push_back({"OdDbMText", "MTEXT", 44, "OdDbEntity",
               {{"AcDbMText",
                 {QV_FIELD(OdDbMText, "location", 10, kPoint3d, location, setLocation, p3()),
                  QV_FIELD(OdDbMText, "textHeight", 40, kDouble, textHeight, setTextHeight, d(0.2)),
                  QV_FIELD(OdDbMText, "width", 41, kDouble, width, setWidth, d(0.0)),
                  QV_FIELD(OdDbMText, "definedHeight", 46, kDouble, definedHeight, setDefinedHeight, d(0.0), kOpt | since(OdDb::vAC21)),
                  QV_FIELD(OdDbMText, "attachment", 71, kInt16, attachment, setAttachment, i(1)),
                  QV_FIELD(OdDbMText, "flowDirection", 72, kInt16, flowDirection, setFlowDirection, i(1)),
                  // The contents come as 3 groups of 250 characters, then one 1 group.
                  QV_FIELD_CODEC("contents", 1, "3 1", qvcodec::mtextContents()),
                  QV_FIELD(OdDbMText, "textStyle", 7, kSymbolName, textStyle, setTextStyle, none(), kOpt, T::kTextStyle),
                  QV_FIELD(OdDbMText, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt),
                  QV_FIELD(OdDbMText, "direction", 11, kVector3d, direction, setDirection, OdDbFieldValue(OdGeVector3d::kXAxis)),
                  QV_FIELD(OdDbMText, "actualWidth", 42, kDouble, actualWidth, setActualWidth, d(0.0), kRO),
                  QV_FIELD(OdDbMText, "actualHeight", 43, kDouble, actualHeight, setActualHeight, d(0.0), kRO),
                  // Group 50 (radians) is an alternative to the direction; a reader
                  // applies it only when no group 11 came.
                  QV_FIELD_CODEC("rotation", 50, "50", qvcodec::mtextRotation()),
                  QV_FIELD(OdDbMText, "lineSpacingStyle", 73, kInt16, lineSpacingStyle, setLineSpacingStyle, i(1), kOpt | since(OdDb::vAC13)),
                  QV_FIELD(OdDbMText, "lineSpacingFactor", 44, kDouble, lineSpacingFactor, setLineSpacingFactor, d(1.0), kOpt | since(OdDb::vAC13)),
                  QV_FIELD(OdDbMText, "backgroundFlags", 90, kInt32, backgroundFlags, setBackgroundFlags, i(0), kOpt | since(OdDb::vAC18)),
                  QV_FIELD(OdDbMText, "backgroundColor", 63, kInt16, backgroundColorIndex, setBackgroundColorIndex, i(0), kOpt | since(OdDb::vAC18)),
                  QV_FIELD(OdDbMText, "backgroundScale", 45, kDouble, backgroundScaleFactor, setBackgroundScaleFactor, d(1.5), kOpt | since(OdDb::vAC18))}}},
               true});

  // The style in group 3 is a name in the dimension style table and is not optional. As with the
  // block name of an insert, the 0 only fills the flags argument ahead of the table.
  v.push_back({"OdDbFcf", "TOLERANCE", 46, "OdDbEntity",
               {{"AcDbFcf",
                 {QV_FIELD(OdDbFcf, "dimensionStyle", 3, kSymbolName, dimensionStyle, setDimensionStyle, none(), 0, T::kDimStyle),
                  QV_FIELD(OdDbFcf, "location", 10, kPoint3d, location, setLocation, p3()),
                  QV_FIELD(OdDbFcf, "text", 1, kString, text, setText, s("")),
                  QV_FIELD(OdDbFcf, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt),
                  QV_FIELD(OdDbFcf, "direction", 11, kVector3d, direction, setDirection, OdDbFieldValue(OdGeVector3d::kXAxis))}}},
               true});

  // textFields() does not fit here, because the codes mean other things: 40 is the radius and not
  // the height, 42 is the text size, and 50 and 51 are the ends of the arc and not rotation and
  // oblique angle. The link to the arc is a soft pointer and optional, so the text does not own
  // the arc and can do without one.
  v.push_back({"OdDbArcAlignedText", "ARCALIGNEDTEXT", 0, "OdDbEntity",
               {{"AcDbArcAlignedText",
                 {QV_FIELD(OdDbArcAlignedText, "textString", 1, kString, textString, setTextString, s("")),
                  QV_FIELD(OdDbArcAlignedText, "textStyle", 7, kSymbolName, textStyle, setTextStyle, none(), kOpt, T::kTextStyle),
                  QV_FIELD(OdDbArcAlignedText, "center", 10, kPoint3d, center, setCenter, p3()),
                  QV_FIELD(OdDbArcAlignedText, "radius", 40, kDouble, radius, setRadius, d(0.0)),
                  QV_FIELD(OdDbArcAlignedText, "xScale", 41, kDouble, xScale, setXScale, d(1.0)),
                  QV_FIELD(OdDbArcAlignedText, "textSize", 42, kDouble, textSize, setTextSize, d(0.2)),
                  QV_FIELD(OdDbArcAlignedText, "startAngle", 50, kAngle, startAngle, setStartAngle, d(0.0)),
                  QV_FIELD(OdDbArcAlignedText, "endAngle", 51, kAngle, endAngle, setEndAngle, d(0.0)),
                  QV_FIELD(OdDbArcAlignedText, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt),
                  QV_FIELD(OdDbArcAlignedText, "arc", 330, kSoftPointer, arcId, setArcId, none(), kOpt)}}},
               true});
  return v;
}

// Hands make() to the registrar while the program starts. The object is not used by name; it
// exists for what its constructor does, so it must stay even though it looks idle.
qvfield::Registrar g_registrar(&make);

}  // namespace
