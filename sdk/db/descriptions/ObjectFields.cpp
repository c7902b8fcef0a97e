// Field descriptions: dictionaries, layouts and the other objects.
#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbDictionary.h"
#include "sdk/db/OdDbLayout.h"
#include "sdk/db/OdDbObjects.h"
#include "sdk/db/OdDbViewTables.h"
#include "sdk/db/codecs/FieldCodecs.h"
#include "sdk/db/descriptions/DescriptionCommon.h"

using namespace qvspec;

namespace {

// Describes the non-graphical objects, from dictionaries and xrecords to layouts, multiline styles
// and image definitions, as rows of group code, value kind, accessors and default. Data that one
// getter and setter cannot carry, such as dictionary entries, goes through a codec instead. Where
// DWG keeps a field differently from release to release, a dwgForm function attached just after
// the class picks the value from the object and the version. The finished list is built by a
// function given to the registrar at the end.
#define QV_MARGIN(i, code)                                                                      \
  QV_FIELD_FN(OdDbPlotSettings, "margin" #i, code, kDouble, c->marginAt(i), c->setMarginAt(i, odFieldAsDouble(v)), d(0.0))

// A point kept whole in the object but split over two codes gets two rows, and each setter
// rebuilds the point with the other coordinate as it stands. Reading 46 = 5 and then 47 = 7 gives
// (5, y) and then (5, 7); the reverse order ends the same, and a missing code leaves its
// coordinate alone. QV_MARGIN(2, 42) makes the row "margin2" on marginAt(2). Its parameter is
// called i, so the helper i() cannot be used inside that macro; the default there is made with
// d().
std::vector<OdDbFieldSpec> plotSettingsFields() {
  return {QV_FIELD(OdDbPlotSettings, "pageSetupName", 1, kString, getPlotSettingsName, setPlotSettingsName, s("")),
          QV_FIELD(OdDbPlotSettings, "plotCfgName", 2, kString, getPlotCfgName, setPlotCfgName, s("")),
          QV_FIELD(OdDbPlotSettings, "canonicalMediaName", 4, kString, getCanonicalMediaName, setCanonicalMediaName, s("")),
          QV_FIELD(OdDbPlotSettings, "plotViewName", 6, kString, getPlotViewName, setPlotViewName, s("")),
          QV_MARGIN(0, 40), QV_MARGIN(1, 41), QV_MARGIN(2, 42), QV_MARGIN(3, 43),
          QV_FIELD(OdDbPlotSettings, "paperWidth", 44, kDouble, paperWidth, setPaperWidth, d(0.0)),
          QV_FIELD(OdDbPlotSettings, "paperHeight", 45, kDouble, paperHeight, setPaperHeight, d(0.0)),
          QV_FIELD_FN(OdDbPlotSettings, "plotOriginX", 46, kDouble, c->plotOrigin().x,
                      c->setPlotOrigin(OdGePoint2d(odFieldAsDouble(v), c->plotOrigin().y)), d(0.0)),
          QV_FIELD_FN(OdDbPlotSettings, "plotOriginY", 47, kDouble, c->plotOrigin().y,
                      c->setPlotOrigin(OdGePoint2d(c->plotOrigin().x, odFieldAsDouble(v))), d(0.0)),
          QV_FIELD_FN(OdDbPlotSettings, "windowMinX", 48, kDouble, c->plotWindowMin().x,
                      c->setPlotWindowMin(OdGePoint2d(odFieldAsDouble(v), c->plotWindowMin().y)), d(0.0)),
          QV_FIELD_FN(OdDbPlotSettings, "windowMinY", 49, kDouble, c->plotWindowMin().y,
                      c->setPlotWindowMin(OdGePoint2d(c->plotWindowMin().x, odFieldAsDouble(v))), d(0.0)),
          QV_FIELD_FN(OdDbPlotSettings, "windowMaxX", 140, kDouble, c->plotWindowMax().x,
                      c->setPlotWindowMax(OdGePoint2d(odFieldAsDouble(v), c->plotWindowMax().y)), d(0.0)),
          QV_FIELD_FN(OdDbPlotSettings, "windowMaxY", 141, kDouble, c->plotWindowMax().y,
                      c->setPlotWindowMax(OdGePoint2d(c->plotWindowMax().x, odFieldAsDouble(v))), d(0.0)),
          QV_FIELD(OdDbPlotSettings, "customScaleNumerator", 142, kDouble, customScaleNumerator, setCustomScaleNumerator, d(1.0)),
          QV_FIELD(OdDbPlotSettings, "customScaleDenominator", 143, kDouble, customScaleDenominator, setCustomScaleDenominator, d(1.0)),
          QV_FIELD(OdDbPlotSettings, "plotLayoutFlags", 70, kInt16, plotLayoutFlags, setPlotLayoutFlags, i(688)),
          QV_FIELD(OdDbPlotSettings, "plotPaperUnits", 72, kInt16, plotPaperUnits, setPlotPaperUnits, i(0)),
          QV_FIELD(OdDbPlotSettings, "plotRotation", 73, kInt16, plotRotation, setPlotRotation, i(0)),
          QV_FIELD(OdDbPlotSettings, "plotType", 74, kInt16, plotType, setPlotType, i(5)),
          QV_FIELD(OdDbPlotSettings, "currentStyleSheet", 7, kString, getCurrentStyleSheet, setCurrentStyleSheet, s("")),
          QV_FIELD(OdDbPlotSettings, "stdScaleType", 75, kInt16, stdScaleType, setStdScaleType, i(16)),
          QV_FIELD(OdDbPlotSettings, "shadePlot", 76, kInt16, shadePlot, setShadePlot, i(0), kOpt),
          QV_FIELD(OdDbPlotSettings, "shadePlotResLevel", 77, kInt16, shadePlotResLevel, setShadePlotResLevel, i(2), kOpt),
          QV_FIELD(OdDbPlotSettings, "shadePlotCustomDpi", 78, kInt16, shadePlotCustomDpi, setShadePlotCustomDpi, i(300), kOpt),
          QV_FIELD(OdDbPlotSettings, "stdScale", 147, kDouble, stdScale, setStdScale, d(1.0)),
          QV_FIELD_FN(OdDbPlotSettings, "paperImageOriginX", 148, kDouble, c->paperImageOrigin().x,
                      c->setPaperImageOrigin(OdGePoint2d(odFieldAsDouble(v), c->paperImageOrigin().y)), d(0.0)),
          QV_FIELD_FN(OdDbPlotSettings, "paperImageOriginY", 149, kDouble, c->paperImageOrigin().y,
                      c->setPaperImageOrigin(OdGePoint2d(c->paperImageOrigin().x, odFieldAsDouble(v))), d(0.0)),
          QV_FIELD(OdDbPlotSettings, "shadePlotId", 333, kSoftPointer, shadePlotId, setShadePlotId, none(), kOpt)};
}

// The dwgForm calls act on v.back(), so each has to stay behind the push_back of its own class and
// ahead of the next one. A class inserted between them would receive the function in its place.
std::vector<OdDbClassSpec> make() {
  std::vector<OdDbClassSpec> v;
  // Names and ids come in repeated pairs, so one codec takes codes 3, 350 and 360 together, while
  // the two flags are plain rows.
  v.push_back({"OdDbDictionary", "DICTIONARY", 42, nullptr,
               {{"AcDbDictionary",
                 {QV_FIELD(OdDbDictionary, "hardOwner", 280, kBool, isTreatElementsAsHard, setTreatElementsAsHard, b(false), kOpt),
                  QV_FIELD(OdDbDictionary, "mergeStyle", 281, kInt8, mergeStyle, setMergeStyle, i(1)),
                  // Entries: 3 name, then 350 (or 360 when hard-owned) id.
                  QV_FIELD_CODEC("entries", 3, "3 350 360", qvcodec::dictionaryEntries())}}}});
  // R13 dictionaries keep neither the cloning flag nor the hard-owner byte (R13
  // entries say hard ownership by their codes), R14 ones no cloning flag; a
  // dictionary with a default has both always.
  qvfield::dwgForm(v.back(), "hardOwner", [](const OdDbObject* o, OdDb::DwgVersion version) {
    // The cast is unchecked: the function relies on being called for an OdDbDictionary or a class
    // derived from it.
    auto* d = static_cast<const OdDbDictionary*>(o);
    // An empty value stands for a field the release does not have. A plain dictionary gives it for
    // R13 and the flag for R14; one with a default gives the flag for both. The comparison needs
    // the version constants to rise with the releases.
    return version < OdDb::vAC14 && !OdDbDictionaryWithDefault::cast(o).get()
               ? OdDbFieldValue()
               : qvfield::wrap(d->isTreatElementsAsHard());
  });
  // The same test with the limit one step later: for R14 a plain dictionary gives its hard-owner
  // flag but an empty value here, and from 2000 on it gives both.
  qvfield::dwgForm(v.back(), "mergeStyle", [](const OdDbObject* o, OdDb::DwgVersion version) {
    auto* d = static_cast<const OdDbDictionary*>(o);
    return version < OdDb::vAC15 && !OdDbDictionaryWithDefault::cast(o).get() ? OdDbFieldValue()
                                                                                : qvfield::wrap(d->mergeStyle());
  });
  // Only the default entry is described here; the flags and entries belong to the parent,
  // OdDbDictionary. The cast in the two functions above is what picks out this class.
  v.push_back({"OdDbDictionaryWithDefault", "ACDBDICTIONARYWDFLT", 0, "OdDbDictionary",
               {{"AcDbDictionaryWithDefault",
                 {QV_FIELD(OdDbDictionaryWithDefault, "defaultId", 340, kHardPointer, defaultId, setDefaultId, none())}}}});
  // The data codec accepts any code, so the flag's row stands ahead of it. With a flag of 1 and
  // data that opens with 280 = 5, the groups run 280 = 1, 280 = 5, and the first is taken as the
  // flag.
  v.push_back({"OdDbXrecord", "XRECORD", 79, nullptr,
               {{"AcDbXrecord",
                 {// Always written where the release has it: a reader takes the first 280 for it,
                  // so data opening with a 280 of its own would otherwise be misread.
                  QV_FIELD(OdDbXrecord, "mergeStyle", 280, kInt8, mergeStyle, setMergeStyle, i(1), since(OdDb::vAC15)),
                  // Every further group is data, in order (rbChain()).
                  QV_FIELD_CODEC("data", 1, "any", qvcodec::xrecordData())}}}});
  // The cloning flag came with 2000.
  qvfield::dwgForm(v.back(), "mergeStyle", [](const OdDbObject* o, OdDb::DwgVersion version) {
    // Keep this limit equal to the since() in the row above, or the two would disagree on which
    // releases have the flag.
    if (version < OdDb::vAC15) return OdDbFieldValue();
    return OdDbFieldValue(static_cast<OdInt64>(static_cast<const OdDbXrecord*>(o)->mergeStyle()));
  });
  // The members share code 340, repeated once for each, so they need a codec rather than a row
  // with accessors.
  v.push_back({"OdDbGroup", "GROUP", 72, nullptr,
               {{"AcDbGroup",
                 {QV_FIELD(OdDbGroup, "description", 300, kString, description, setDescription, s("")),
                  QV_FIELD(OdDbGroup, "anonymous", 70, kBool, isAnonymous, setAnonymous, b(false)),
                  QV_FIELD(OdDbGroup, "selectable", 71, kBool, isSelectable, setSelectable, b(true)),
                  QV_FIELD_CODEC("entities", 340, "340", qvcodec::groupEntities())}}}});
  // The layout below names this class as its parent instead of calling plotSettingsFields() again,
  // so a new plot setting is added in one place.
  v.push_back({"OdDbPlotSettings", "PLOTSETTINGS", 0, nullptr, {{"AcDbPlotSettings", plotSettingsFields()}}});
  // From 2004 DWG names the plot view by handle.
  qvfield::dwgForm(v.back(), "plotViewName", [](const OdDbObject* o, OdDb::DwgVersion version) {
    const OdString name = static_cast<const OdDbPlotSettings*>(o)->getPlotViewName();
    // The kind of the value changes with the release: text before 2004, an object id from then on,
    // though the row itself says kString. Code that takes this value must expect both.
    if (version < OdDb::vAC18) return OdDbFieldValue(name);
    OdDbDatabase* db = o->database();
    // An object that is in no database has no view table to search; the null pointer made here
    // carries that case to the test below.
    OdDbViewTablePtr views = db ? OdDbViewTable::cast(db->getViewTableId().openObject().get()) : OdDbViewTablePtr();
    // An empty name or a missing table gives a null id. The table is searched only when both are
    // there, so views is not used while null.
    return OdDbFieldValue(name.isEmpty() || views.isNull() ? OdDbObjectId() : views->getAt(name));
  });
  // Codes 1, 70 and 76 also occur in the plot settings with other meanings, 1 being the page setup
  // name there and the layout name here, so the AcDbLayout marker must keep the two sets apart.
  // The default extents are inverted on purpose of being empty: growing them by the point (3, 4,
  // 0) takes the smaller of 1e20 and 3 and the larger of -1e20 and 3, so both x values become 3.
  v.push_back({"OdDbLayout", "LAYOUT", 82, "OdDbPlotSettings",
               {{"AcDbLayout",
                 {QV_FIELD(OdDbLayout, "layoutName", 1, kString, getLayoutName, setLayoutName, s("")),
                  QV_FIELD(OdDbLayout, "layoutFlags", 70, kInt16, layoutFlags, setLayoutFlags, i(1)),
                  QV_FIELD(OdDbLayout, "tabOrder", 71, kInt16, getTabOrder, setTabOrder, i(0)),
                  QV_FIELD(OdDbLayout, "limMin", 10, kPoint2d, getLimMin, setLimMin, p2()),
                  QV_FIELD(OdDbLayout, "limMax", 11, kPoint2d, getLimMax, setLimMax, OdDbFieldValue(OdGePoint2d(12, 9))),
                  QV_FIELD(OdDbLayout, "insBase", 12, kPoint3d, getINSBASE, setINSBASE, p3()),
                  QV_FIELD(OdDbLayout, "extMin", 14, kPoint3d, getEXTMIN, setEXTMIN, OdDbFieldValue(OdGePoint3d(1e20, 1e20, 1e20))),
                  QV_FIELD(OdDbLayout, "extMax", 15, kPoint3d, getEXTMAX, setEXTMAX, OdDbFieldValue(OdGePoint3d(-1e20, -1e20, -1e20))),
                  QV_FIELD(OdDbLayout, "elevation", 146, kDouble, getELEVATION, setELEVATION, d(0.0)),
                  QV_FIELD(OdDbLayout, "ucsOrigin", 13, kPoint3d, getUCSORG, setUCSORG, p3()),
                  QV_FIELD(OdDbLayout, "ucsXAxis", 16, kVector3d, getUCSXDIR, setUCSXDIR, OdDbFieldValue(OdGeVector3d::kXAxis)),
                  QV_FIELD(OdDbLayout, "ucsYAxis", 17, kVector3d, getUCSYDIR, setUCSYDIR, OdDbFieldValue(OdGeVector3d::kYAxis)),
                  QV_FIELD(OdDbLayout, "ucsOrthoView", 76, kInt16, getUCSORTHOVIEW, setUCSORTHOVIEW, i(0)),
                  // Within AcDbLayout, 330 is the block record (the owner's 330 came earlier).
                  QV_FIELD(OdDbLayout, "blockTableRecord", 330, kSoftPointer, getBlockTableRecordId, setBlockTableRecordId, none()),
                  QV_FIELD(OdDbLayout, "activeViewport", 331, kSoftPointer, activeViewportId, setActiveViewportId, none(), kOpt),
                  QV_FIELD(OdDbLayout, "namedUcs", 345, kHardPointer, namedUcsId, setNamedUcsId, none(), kOpt),
                  QV_FIELD(OdDbLayout, "baseUcs", 346, kHardPointer, baseUcsId, setBaseUcsId, none(), kOpt)}}}});
  // This class has no fields; the entry still ties its class name to its DXF name.
  v.push_back({"OdDbPlaceHolder", "ACDBPLACEHOLDER", 80, nullptr, {}});
  // The marker is "DictionaryVariables", without the AcDb prefix the other classes have. DXF
  // spells it so, and it must not be changed to match them.
  v.push_back({"OdDbDictionaryVar", "DICTIONARYVAR", 0, nullptr,
               {{"DictionaryVariables",
                 {QV_FIELD(OdDbDictionaryVar, "schema", 280, kInt8, schema, setSchema, i(0)),
                  QV_FIELD(OdDbDictionaryVar, "value", 1, kString, value, setValue, s(""))}}}});
  // Code 62 is the fill colour before the count in 71 and an element's colour after it, so the
  // elements row has to stay last. The default angles are π/2 radians, 90 degrees, which cuts the
  // ends square.
  v.push_back({"OdDbMlineStyle", "MLINESTYLE", 73, nullptr,
               {{"AcDbMlineStyle",
                 {QV_FIELD(OdDbMlineStyle, "name", 2, kString, name, setName, s("")),
                  QV_FIELD(OdDbMlineStyle, "flags", 70, kInt16, flags, setFlags, i(0)),
                  QV_FIELD(OdDbMlineStyle, "description", 3, kString, description, setDescription, s("")),
                  QV_FIELD(OdDbMlineStyle, "fillColor", 62, kInt16, fillColorIndex, setFillColorIndex, i(256)),
                  QV_FIELD(OdDbMlineStyle, "startAngle", 51, kAngle, startAngle, setStartAngle, d(1.5707963267948966)),
                  QV_FIELD(OdDbMlineStyle, "endAngle", 52, kAngle, endAngle, setEndAngle, d(1.5707963267948966)),
                  // 71 element count; per element 49 offset, 62 colour, 6 linetype.
                  QV_FIELD_CODEC("elements", 71, "71 49 62 420 6", qvcodec::mlineStyleElements())}}}});
  // The class version has no accessors here and goes through the keptAsRead codec. Pixel size
  // starts at 1 by 1 rather than the zero point that p2() would give.
  v.push_back({"OdDbRasterImageDef", "IMAGEDEF", 0, nullptr,
               {{"AcDbRasterImageDef",
                 {QV_FIELD_CODEC("classVersion", 90, "90", qvcodec::keptAsRead()),
                  QV_FIELD(OdDbRasterImageDef, "sourceFileName", 1, kString, sourceFileName, setSourceFileName, s("")),
                  QV_FIELD(OdDbRasterImageDef, "size", 10, kPoint2d, size, setSize, p2()),
                  QV_FIELD(OdDbRasterImageDef, "pixelSize", 11, kPoint2d, pixelSize, setPixelSize, OdDbFieldValue(OdGePoint2d(1, 1))),
                  QV_FIELD(OdDbRasterImageDef, "loaded", 280, kBool, isLoaded, setLoaded, b(true)),
                  QV_FIELD(OdDbRasterImageDef, "resolutionUnits", 281, kInt8, resolutionUnits, setResolutionUnits, i(0))}}}});
  return v;
}

// Initialization order between source files is not fixed, so this list should not count on the
// entity list being registered first. It has no need to: each parent named in it is described
// earlier in the same list.
qvfield::Registrar g_registrar(&make);

}  // namespace
