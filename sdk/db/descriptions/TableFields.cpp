// Field descriptions: symbol tables and their records.
#include <algorithm>

#include "sdk/db/OdDbAll.h"
#include "sdk/db/codecs/FieldCodecs.h"
#include "sdk/db/descriptions/DescriptionCommon.h"

using namespace qvspec;

namespace {

// Name and standard flags open each record's own segment in DXF.
template <class R>
std::vector<OdDbFieldSpec> named(std::vector<OdDbFieldSpec> rest) {
  // Puts these two fields in front of the record's own ones, with accessors taken from R.
  // OdDbBlockTableRecord does not go through here, because its group 70 holds the insertion units
  // and not the flags.
  std::vector<OdDbFieldSpec> f{QV_FIELD(R, "name", 2, kString, getName, setName, s("")),
                               QV_FIELD(R, "flags", 70, kInt16, flags, setFlags, i(0))};
  // The given fields keep their order behind the name and flags. An empty list is fine and leaves
  // just those two, as for the APPID record.
  f.insert(f.end(), rest.begin(), rest.end());
  return f;
}

// Applied to each row of the QV_DIMVARS list. The type letter T is pasted onto qvspec_dimfield_ to
// choose one of the helpers below, so a new letter in the list needs a new helper. The comma at
// the end separates the entries, and a braced list accepts one after the last. The columns hc, eng
// and met are not used here.
#define QV_DIMVAR_FIELD(get, Set, T, sc, hc, eng, met) qvspec_dimfield_##T(get, Set, sc),
// The getter's name also becomes the field's name, and the setter is "set" joined to the second
// column. A row with dimscale, Dimscale, D and 40 would give the field "dimscale" in group 40,
// read by dimscale() and written by setDimscale(). All helpers pass none() as the default, since
// the eng and met values are not handed on.
#define qvspec_dimfield_D(get, Set, sc) QV_FIELD(OdDbDimStyleTableRecord, #get, sc, kDouble, get, set##Set, none(), kOpt)
#define qvspec_dimfield_I(get, Set, sc) QV_FIELD(OdDbDimStyleTableRecord, #get, sc, kInt16, get, set##Set, none(), kOpt)
#define qvspec_dimfield_B(get, Set, sc) QV_FIELD(OdDbDimStyleTableRecord, #get, sc, kBool, get, set##Set, none(), kOpt)
#define qvspec_dimfield_S(get, Set, sc) QV_FIELD(OdDbDimStyleTableRecord, #get, sc, kString, get, set##Set, none(), kOpt)
// Expands to the same as the letter I, a 16-bit integer; it exists because the list uses both
// letters.
#define qvspec_dimfield_L(get, Set, sc) QV_FIELD(OdDbDimStyleTableRecord, #get, sc, kInt16, get, set##Set, none(), kOpt)
// The only helper with a lower version limit.
#define qvspec_dimfield_H(get, Set, sc) QV_FIELD(OdDbDimStyleTableRecord, #get, sc, kHardPointer, get, set##Set, none(), kOpt | since(OdDb::vAC13))
// DIMFIT and DIMUNIT: R13 and R14 only, worked out of the variables that replaced them.
#define QV_DIMVAR_OLDER_FIELD(get, Set, T, sc, hc, eng, met) \
  QV_FIELD(OdDbDimStyleTableRecord, #get, sc, kInt16, get, set##Set, none(), kOpt | since(OdDb::vAC13) | until(OdDb::vAC14)),
// The style keeps a whole OdCmColor, but the field carries just its index. Setting the field
// builds a new colour from that index and replaces the old one, so nothing else of the previous
// colour is kept.
#define qvspec_dimfield_C(get, Set, sc)                                                              \
  QV_FIELD_FN(OdDbDimStyleTableRecord, #get, sc, kInt16, c->get().colorIndex(),                    \
              { OdCmColor col; col.setColorIndex(static_cast<OdInt16>(odFieldAsInt(v))); c->set##Set(col); }, \
              none(), kOpt)

// Describes the tables first, then the record types. Two steps depend on the order: the special
// form of the layer's true colour is applied to v.back() right after the layer is pushed, and the
// arrow names are inserted into the dimension variables before these are moved into their entry.
std::vector<OdDbClassSpec> make() {
  std::vector<OdDbClassSpec> v;

  // Tables: the record count (70) is computed by writers from the records.
  v.push_back({"OdDbSymbolTable", "TABLE", 0, nullptr,
               {{"AcDbSymbolTable", {QV_FIELD_CODEC("maxEntries", 70, "70", qvcodec::structure())}}}});
  // The class name and DWG type number of one table, the only things in which the entries below
  // differ.
  struct TableRow {
    const char* cls;
    int dwgType;
  };
  // Each table's number is one below that of its records: 50 for the layer table and 51 for a
  // layer, 68 and 69 for dimension styles. A new table should follow the same pairing with its
  // record's entry further down.
  static const TableRow tables[] = {{"OdDbBlockTable", 48},   {"OdDbLayerTable", 50},    {"OdDbTextStyleTable", 52},
                                    {"OdDbLinetypeTable", 56}, {"OdDbViewTable", 60},     {"OdDbUCSTable", 62},
                                    {"OdDbViewportTable", 64}, {"OdDbRegAppTable", 66},   {"OdDbDimStyleTable", 68}};
  // These entries have no segments of their own; the AcDbSymbolTable segment with its record count
  // is described once, on the base class they name.
  for (const TableRow& t : tables) v.push_back({t.cls, "", t.dwgType, "OdDbSymbolTable", {}});

  // The common base of the record types below. It contributes a marker without fields, because
  // name and flags belong to each record's own segment.
  v.push_back({"OdDbSymbolTableRecord", "", 0, nullptr, {{"AcDbSymbolTableRecord", {}}}});

  // A true colour of -1 stands for none, which is why the DWG form set up after this entry tests
  // for negative values. The line weight has a version limit but no kOpt, unlike the other fields
  // that came with vAC15. The linetype is not optional either; its 0 only fills the flags argument
  // ahead of the table.
  v.push_back({"OdDbLayerTableRecord", "LAYER", 51, "OdDbSymbolTableRecord",
               {{"AcDbLayerTableRecord",
                 named<OdDbLayerTableRecord>({
                     QV_FIELD(OdDbLayerTableRecord, "color", 62, kInt16, dxfColorValue, setDxfColorValue, i(7)),
                     QV_FIELD(OdDbLayerTableRecord, "trueColor", 420, kInt32, trueColorValue, setTrueColorValue, i(-1), kOpt | since(OdDb::vAC18)),
                     QV_FIELD(OdDbLayerTableRecord, "linetype", 6, kSymbolName, linetypeObjectId, setLinetypeObjectId, none(), 0, T::kLinetype),
                     QV_FIELD(OdDbLayerTableRecord, "plottable", 290, kBool, isPlottable, setIsPlottable, b(true), kOpt | since(OdDb::vAC15)),
                     QV_FIELD(OdDbLayerTableRecord, "lineWeight", 370, kInt16, lineWeight, setLineWeight, i(-3), since(OdDb::vAC15)),
                     QV_FIELD(OdDbLayerTableRecord, "plotStyleName", 390, kHardPointer, plotStyleNameId, setPlotStyleName, none(), kOpt | since(OdDb::vAC15)),
                     QV_FIELD(OdDbLayerTableRecord, "material", 347, kHardPointer, materialId, setMaterialId, none(), kOpt | since(OdDb::vAC21)),
                 })}}});

  // A layer without a colour value of its own has no 420 in its DWG record.
  qvfield::dwgForm(v.back(), "trueColor", [](const OdDbObject* o, OdDb::DwgVersion) {
    // The cast relies on this function being attached to the layer description, so the object is a
    // layer. The version is not looked at, which means all DWG versions are treated alike.
    const OdInt32 rgb = static_cast<const OdDbLayerTableRecord*>(o)->trueColorValue();
    // Any negative value gives an empty field value: -1 becomes nothing, while 16711680 is passed
    // on as a 64-bit integer. Zero is a real colour, black, so the test must stay "less than zero"
    // and not "zero or less".
    return rgb < 0 ? OdDbFieldValue() : OdDbFieldValue(static_cast<OdInt64>(rgb));
  });

  // The default alignment is the letter A stored as its character code, 65. The dashes need one
  // codec because the whole set of groups repeats for each dash; group 49 comes first in the set
  // and so shows where the next dash begins. The number of dashes is a plain field with its own
  // accessors, listed ahead of them.
  v.push_back({"OdDbLinetypeTableRecord", "LTYPE", 57, "OdDbSymbolTableRecord",
               {{"AcDbLinetypeTableRecord",
                 named<OdDbLinetypeTableRecord>({
                     QV_FIELD(OdDbLinetypeTableRecord, "comments", 3, kString, comments, setComments, s("")),
                     QV_FIELD(OdDbLinetypeTableRecord, "alignment", 72, kInt16, alignment, setAlignment, i('A')),
                     QV_FIELD(OdDbLinetypeTableRecord, "numDashes", 73, kInt16, numDashes, setNumDashes, i(0)),
                     QV_FIELD(OdDbLinetypeTableRecord, "patternLength", 40, kDouble, patternLength, setPatternLength, d(0.0)),
                     // Per dash, in order: 49 length, 74 flags, 75 shape number, 340 style,
                     // 46 scale, 50 rotation, 44/45 offset, 9 text.
                     QV_FIELD_CODEC("dashes", 49, "49 74 75 340 46 50 44 45 9", qvcodec::linetypeDashes()),
                 })}}});

  // Codes from 1000 upwards are extended data, which in DXF follows a record's ordinary groups, so
  // the font field has to stay last. Its codec also lists 1001, the group that names the
  // application the data belongs to. Text size and prior size are different fields, with defaults
  // of 0 and 0.2.
  v.push_back({"OdDbTextStyleTableRecord", "STYLE", 53, "OdDbSymbolTableRecord",
               {{"AcDbTextStyleTableRecord",
                 named<OdDbTextStyleTableRecord>({
                     QV_FIELD(OdDbTextStyleTableRecord, "textSize", 40, kDouble, textSize, setTextSize, d(0.0)),
                     QV_FIELD(OdDbTextStyleTableRecord, "xScale", 41, kDouble, xScale, setXScale, d(1.0)),
                     QV_FIELD(OdDbTextStyleTableRecord, "obliquingAngle", 50, kAngle, obliquingAngle, setObliquingAngle, d(0.0)),
                     QV_FIELD(OdDbTextStyleTableRecord, "generationFlags", 71, kInt16, textGenerationFlags, setTextGenerationFlags, i(0)),
                     QV_FIELD(OdDbTextStyleTableRecord, "priorSize", 42, kDouble, priorSize, setPriorSize, d(0.2)),
                     QV_FIELD(OdDbTextStyleTableRecord, "fileName", 3, kString, fileName, setFileName, s("")),
                     QV_FIELD(OdDbTextStyleTableRecord, "bigFontFileName", 4, kString, bigFontFileName, setBigFontFileName, s("")),
                     // The TrueType face lives in the record's ACAD extended data:
                     // 1000 typeface, 1071 fontFlags().
                     QV_FIELD_CODEC("font", 1000, "1001 1000 1071", qvcodec::textStyleFont()),
                 })}}});

  // The list macro takes two macros, one for the ordinary variables and one for those limited to
  // R13 and R14. Its expansion becomes the braced list that named() puts behind the name and
  // flags.
  std::vector<OdDbFieldSpec> dimvars = named<OdDbDimStyleTableRecord>({QV_DIMVARS(QV_DIMVAR_FIELD, QV_DIMVAR_OLDER_FIELD)});
  // Before 2000 the arrow blocks come by name, after DIMPOST and DIMAPOST.
  const auto arrowsAt = std::find_if(dimvars.begin(), dimvars.end(), [](const OdDbFieldSpec& f) { return f.dxfCode == 4; });
  // The three names land right behind the field with code 4, giving the order 4, 5, 6, 7. This
  // relies on the variable list containing a field with that code, because the position after it
  // is used without a test. The indexes 0, 1 and 2 stand for dimblk, dimblk1 and dimblk2. The
  // insertion invalidates arrowsAt, so do not use it afterwards.
  dimvars.insert(arrowsAt + 1,
                 {QV_FIELD_FN(OdDbDimStyleTableRecord, "dimblkName", 5, kString, c->arrowBlockName(0),
                              c->setArrowBlockName(0, odFieldAsString(v)), s(""), kOpt | until(OdDb::vAC14)),
                  QV_FIELD_FN(OdDbDimStyleTableRecord, "dimblk1Name", 6, kString, c->arrowBlockName(1),
                              c->setArrowBlockName(1, odFieldAsString(v)), s(""), kOpt | until(OdDb::vAC14)),
                  QV_FIELD_FN(OdDbDimStyleTableRecord, "dimblk2Name", 7, kString, c->arrowBlockName(2),
                              c->setArrowBlockName(2, odFieldAsString(v)), s(""), kOpt | until(OdDb::vAC14))});
  // The vector is moved from here and must not be used later; further changes to the dimension
  // variables belong above this line.
  v.push_back({"OdDbDimStyleTableRecord", "DIMSTYLE", 69, "OdDbSymbolTableRecord",
               {{"AcDbDimStyleTableRecord", std::move(dimvars)}}});

  // An application record has nothing beyond the name and flags, hence the empty list.
  v.push_back({"OdDbRegAppTableRecord", "APPID", 67, "OdDbSymbolTableRecord",
               {{"AcDbRegAppTableRecord", named<OdDbRegAppTableRecord>({})}}});

  // The name is given directly and not through named(), because group 70 means the insertion units
  // here. The block's flags travel with OdDbBlockBegin instead. All fields other than the name are
  // optional and start with vAC15, so an older file has only the name in this segment.
  v.push_back({"OdDbBlockTableRecord", "BLOCK_RECORD", 49, "OdDbSymbolTableRecord",
               {{"AcDbBlockTableRecord",
                 {QV_FIELD(OdDbBlockTableRecord, "name", 2, kString, getName, setName, s("")),
                  QV_FIELD(OdDbBlockTableRecord, "layout", 340, kHardPointer, getLayoutId, setLayoutId, none(), kOpt | since(OdDb::vAC15)),
                  QV_FIELD(OdDbBlockTableRecord, "insertUnits", 70, kInt16, blockInsertUnits, setBlockInsertUnits, i(0), kOpt | since(OdDb::vAC15)),
                  QV_FIELD(OdDbBlockTableRecord, "explodable", 280, kBool, explodable, setExplodable, b(true), kOpt | since(OdDb::vAC15)),
                  QV_FIELD(OdDbBlockTableRecord, "blockScaling", 281, kBool, blockScaling, setBlockScaling, b(false), kOpt | since(OdDb::vAC15)),
                  QV_FIELD(OdDbBlockTableRecord, "previewIcon", 310, kBinary, previewIcon, setPreviewIcon, none(), kOpt | since(OdDb::vAC15))}}}});

  // The BLOCK record of the BLOCKS section carries the block's flags, origin
  // and descriptions; readers apply them to the block record.
  v.push_back({"OdDbBlockBegin", "BLOCK", 4, "OdDbEntity",
               {{"AcDbBlockBegin",
                 {QV_FIELD_CODEC("blockName", 2, "2 3", qvcodec::blockName()),
                  QV_FIELD_CODEC("blockFlags", 70, "70", qvcodec::blockFlags()),
                  QV_FIELD_CODEC("origin", 10, "10 20 30", qvcodec::blockOrigin()),
                  QV_FIELD_CODEC("pathName", 1, "1", qvcodec::blockPathName()),
                  QV_FIELD_CODEC("description", 4, "4", qvcodec::blockDescription())}}},
               true});
  // The end of a block has a type number and a marker but no data.
  v.push_back({"OdDbBlockEnd", "ENDBLK", 5, "OdDbEntity", {{"AcDbBlockEnd", {}}}, true});

  // As in the other generic field lists, the argument only supplies the record type. The view
  // record is its single user; the viewport record has a list of its own because its codes differ.
  auto viewFields = [](auto rec) {
    using R = decltype(rec);
    // The name and flags are missing here on purpose, since the caller wraps the result in
    // named(). The render mode, the coordinate system and the elevation are optional and start
    // with vAC15.
    return std::vector<OdDbFieldSpec>{
        QV_FIELD(R, "height", 40, kDouble, height, setHeight, d(1.0)),
        QV_FIELD(R, "centerPoint", 10, kPoint2d, centerPoint, setCenterPoint, p2()),
        QV_FIELD(R, "width", 41, kDouble, width, setWidth, d(1.0)),
        QV_FIELD(R, "viewDirection", 11, kVector3d, viewDirection, setViewDirection, zAxis()),
        QV_FIELD(R, "target", 12, kPoint3d, target, setTarget, p3()),
        QV_FIELD(R, "lensLength", 42, kDouble, lensLength, setLensLength, d(50.0)),
        QV_FIELD(R, "frontClipDistance", 43, kDouble, frontClipDistance, setFrontClipDistance, d(0.0)),
        QV_FIELD(R, "backClipDistance", 44, kDouble, backClipDistance, setBackClipDistance, d(0.0)),
        QV_FIELD(R, "viewTwist", 50, kAngle, viewTwist, setViewTwist, d(0.0)),
        QV_FIELD(R, "viewMode", 71, kInt16, viewMode, setViewMode, i(0)),
        QV_FIELD(R, "renderMode", 281, kInt8, renderMode, setRenderMode, i(0), kOpt | since(OdDb::vAC15)),
        QV_FIELD(R, "ucsOrigin", 110, kPoint3d, ucsOrigin, setUcsOrigin, p3(), kOpt | since(OdDb::vAC15)),
        QV_FIELD(R, "ucsXAxis", 111, kVector3d, ucsXAxis, setUcsXAxis, OdDbFieldValue(OdGeVector3d::kXAxis), kOpt | since(OdDb::vAC15)),
        QV_FIELD(R, "ucsYAxis", 112, kVector3d, ucsYAxis, setUcsYAxis, OdDbFieldValue(OdGeVector3d::kYAxis), kOpt | since(OdDb::vAC15)),
        QV_FIELD(R, "elevation", 146, kDouble, elevation, setElevation, d(0.0), kOpt | since(OdDb::vAC15))};
  };
  std::vector<OdDbFieldSpec> viewRec = named<OdDbViewTableRecord>(viewFields(OdDbViewTableRecord()));
  v.push_back({"OdDbViewTableRecord", "VIEW", 61, "OdDbSymbolTableRecord", {{"AcDbViewTableRecord", viewRec}}});

  // The same properties as in a view sit under other codes: the centre is 12 and not 10, the
  // direction 16 and not 11, the target 17 and not 12, and the twist 51 and not 50. Groups 10 and
  // 11 are the corners of the viewport, 50 is the snap angle. Using the view's list would
  // therefore fill the wrong properties without any error. The default corners (0, 0) and (1, 1)
  // span a unit square.
  std::vector<OdDbFieldSpec> vport = named<OdDbViewportTableRecord>({
      QV_FIELD(OdDbViewportTableRecord, "lowerLeftCorner", 10, kPoint2d, lowerLeftCorner, setLowerLeftCorner, p2()),
      QV_FIELD(OdDbViewportTableRecord, "upperRightCorner", 11, kPoint2d, upperRightCorner, setUpperRightCorner,
               OdDbFieldValue(OdGePoint2d(1.0, 1.0))),
      QV_FIELD(OdDbViewportTableRecord, "centerPoint", 12, kPoint2d, centerPoint, setCenterPoint, p2()),
      QV_FIELD(OdDbViewportTableRecord, "snapBase", 13, kPoint2d, snapBase, setSnapBase, p2()),
      QV_FIELD(OdDbViewportTableRecord, "snapIncrements", 14, kPoint2d, snapIncrements, setSnapIncrements,
               OdDbFieldValue(OdGePoint2d(0.5, 0.5))),
      QV_FIELD(OdDbViewportTableRecord, "gridIncrements", 15, kPoint2d, gridIncrements, setGridIncrements,
               OdDbFieldValue(OdGePoint2d(0.5, 0.5))),
      QV_FIELD(OdDbViewportTableRecord, "viewDirection", 16, kVector3d, viewDirection, setViewDirection, zAxis()),
      QV_FIELD(OdDbViewportTableRecord, "target", 17, kPoint3d, target, setTarget, p3()),
      QV_FIELD(OdDbViewportTableRecord, "height", 40, kDouble, height, setHeight, d(1.0)),
      QV_FIELD(OdDbViewportTableRecord, "width", 41, kDouble, width, setWidth, d(1.0)),
      QV_FIELD(OdDbViewportTableRecord, "lensLength", 42, kDouble, lensLength, setLensLength, d(50.0)),
      QV_FIELD(OdDbViewportTableRecord, "frontClipDistance", 43, kDouble, frontClipDistance, setFrontClipDistance, d(0.0)),
      QV_FIELD(OdDbViewportTableRecord, "backClipDistance", 44, kDouble, backClipDistance, setBackClipDistance, d(0.0)),
      QV_FIELD(OdDbViewportTableRecord, "snapAngle", 50, kAngle, snapAngle, setSnapAngle, d(0.0)),
      QV_FIELD(OdDbViewportTableRecord, "viewTwist", 51, kAngle, viewTwist, setViewTwist, d(0.0)),
      QV_FIELD(OdDbViewportTableRecord, "viewMode", 71, kInt16, viewMode, setViewMode, i(0)),
      QV_FIELD(OdDbViewportTableRecord, "circleSides", 72, kInt16, circleSides, setCircleSides, i(1000)),
      QV_FIELD(OdDbViewportTableRecord, "snapEnabled", 75, kBool, snapEnabled, setSnapEnabled, b(false)),
      QV_FIELD(OdDbViewportTableRecord, "gridEnabled", 76, kBool, gridEnabled, setGridEnabled, b(false)),
      QV_FIELD(OdDbViewportTableRecord, "renderMode", 281, kInt8, renderMode, setRenderMode, i(0), kOpt | since(OdDb::vAC15)),
      QV_FIELD(OdDbViewportTableRecord, "ucsOrigin", 110, kPoint3d, ucsOrigin, setUcsOrigin, p3(), kOpt | since(OdDb::vAC15)),
      QV_FIELD(OdDbViewportTableRecord, "ucsXAxis", 111, kVector3d, ucsXAxis, setUcsXAxis, OdDbFieldValue(OdGeVector3d::kXAxis), kOpt | since(OdDb::vAC15)),
      QV_FIELD(OdDbViewportTableRecord, "ucsYAxis", 112, kVector3d, ucsYAxis, setUcsYAxis, OdDbFieldValue(OdGeVector3d::kYAxis), kOpt | since(OdDb::vAC15)),
      QV_FIELD(OdDbViewportTableRecord, "elevation", 146, kDouble, elevation, setElevation, d(0.0), kOpt | since(OdDb::vAC15)),
  });
  v.push_back({"OdDbViewportTableRecord", "VPORT", 65, "OdDbSymbolTableRecord", {{"AcDbViewportTableRecord", vport}}});

  // The origin and axes use 10, 11 and 12 here, whereas views and viewports keep their coordinate
  // system in 110, 111 and 112. The elevation is 146 in all three. The default is the X and Y axes
  // at the origin.
  v.push_back({"OdDbUCSTableRecord", "UCS", 63, "OdDbSymbolTableRecord",
               {{"AcDbUCSTableRecord",
                 named<OdDbUCSTableRecord>({
                     QV_FIELD(OdDbUCSTableRecord, "origin", 10, kPoint3d, origin, setOrigin, p3()),
                     QV_FIELD(OdDbUCSTableRecord, "xAxis", 11, kVector3d, xAxis, setXAxis, OdDbFieldValue(OdGeVector3d::kXAxis)),
                     QV_FIELD(OdDbUCSTableRecord, "yAxis", 12, kVector3d, yAxis, setYAxis, OdDbFieldValue(OdGeVector3d::kYAxis)),
                     QV_FIELD(OdDbUCSTableRecord, "elevation", 146, kDouble, elevation, setElevation, d(0.0), kOpt | since(OdDb::vAC15)),
                 })}}});
  return v;
}

// The constructor receives the address of make(), which is how these descriptions reach the
// registrar. Like the function, the object is local to this file, so the same names elsewhere do
// not collide.
qvfield::Registrar g_registrar(&make);

}  // namespace
