/*
 * Builds and searches the drawing's symbol tables: linetypes, text styles, layers and blocks. The
 * work goes to exportDatabase, so that has to be set first. New linetypes and font text styles are
 * also noted in shared lists for later lookup. Additions run inside RunLogged, so a failure shows
 * up as a false result, a null id or a missing record, not as an exception. SetTargetBlock chooses
 * the block that later entities go to.
 */
#include "export/ExportTables.h"

#include <strings.h>

#include <cstring>

#include "export/ExportState.h"
#include "import/host/HostFonts.h"
#include "plugin/ErrorTrace.h"
#include "plugin/StringConversion.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/rx/OdError.h"

namespace {

OdString narrow(const char* text) { return OdString(text ? text : "", CP_ANSI); }

// Removes blanks at both ends only; blanks inside a name stay.
OdString trimmedBlanks(OdString s) {
  s.trimLeft(' ');
  s.trimRight(' ');
  return s;
}

}  // namespace

// An index without a slot, negative or past the end, gives "Continuous" instead of reading outside
// the list.
OdString ExportLinetypeName(int index) {
  if (index < 0 || index >= static_cast<int>(exportLinetypeNames.size()))
    return OdString("Continuous");
  return exportLinetypeNames[static_cast<std::size_t>(index)];
}

bool AddLinetype(const char* name, const char* comments, int dashCount, double patternLength,
                 const double* dashes, bool scaledToFit) {
  bool made = false;
  RunLogged([&] {
    OdDbLinetypeTablePtr table =
        OdDbLinetypeTable::cast(exportDatabase->getLinetypeTableId().safeOpenObject().get());
    OdDbLinetypeTableRecordPtr rec = OdDbLinetypeTableRecord::createObject();
    rec->setName(narrow(name));
    rec->setComments(narrow(comments));
    rec->setNumDashes(dashCount);
    rec->setPatternLength(patternLength);
    for (int i = 0; i < dashCount; ++i) rec->setDashLengthAt(i, dashes[i]);
    rec->setIsScaledToFit(scaledToFit);
    table->add(rec.get());
    // The name is noted only after the record is in the table. If an earlier step throws, the list
    // does not grow and made stays false, which lets AddStandardLinetypes fill the slot.
    exportLinetypeNames.push_back(narrow(name));
    made = true;
  });
  return made;
}

void AddStandardLinetypes() {
  // Positive values are dashes, negative ones gaps, and the pattern length in the rows below is
  // the sum of their sizes: 0.375 + 0.125 = 0.5 here, 0.625 + 3 x 0.125 = 1.0 for center. A
  // changed dash needs its row's length changed too.
  static const double dashed[] = {0.375, -0.125};
  static const double center[] = {0.625, -0.125, 0.125, -0.125};
  static const double phantom[] = {0.5, -0.1, 0.1, -0.1, 0.1, -0.1};
  struct Row {
    const char* name;
    const char* comments;
    int count;
    double length;
    const double* dashes;
    bool scaled;
  };
  static const Row rows[kExportLinetypeCount] = {
      {"Continuous2", "Solid Line", 0, 0.0, nullptr, false},
      {"DASHED", "__ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __", 2, 0.5, dashed, true},
      {"CENTER", "____ _ ____ _ ____ _ ____ _ ____ _ ____ _ ____ _", 4, 1.0, center, true},
      {"PHANTOM", "___ _ _ ___ _ _ ___ _ _ ___ _ _ ___ _ _ ___ _ _ ", 6, 1.0, phantom, true}};
  // Every slot keeps its index: a linetype that cannot be made gives its slot a solid line.
  for (const Row& r : rows)
    if (!AddLinetype(r.name, r.comments, r.count, r.length, r.dashes, r.scaled))
      exportLinetypeNames.push_back(exportLinetypeNames.empty() ? OdString("Continuous")
                                                                : exportLinetypeNames.front());
}

// Looks for the name, ignoring case, among the styles in fontTextStyleIds, not in the whole table.
// A hit returns that style as it is, and the other arguments have no effect. The id is null if the
// style cannot be made, and adding it to the list is left to the caller.
void FindOrAddTextStyle(OdDbObjectId& id, const OdString& name, double textSize, double xScale,
                        double priorSize, double obliquingAngle, const OdString& fileName,
                        bool shapeFile, bool vertical, const OdString& typeface, bool bold,
                        bool italic, int charset, int pitchAndFamily) {
  id = OdDbObjectId();
  RunLogged([&] {
    for (const OdDbObjectId& known : fontTextStyleIds) {
      if (known.isNull()) continue;  // a style that failed does not stop the search
      OdDbTextStyleTableRecordPtr rec =
          OdDbTextStyleTableRecord::cast(known.safeOpenObject().get());
      if (!rec.isNull() && rec->getName().iCompare(name) == 0) {
        id = known;
        return;
      }
    }
    OdDbTextStyleTablePtr table =
        OdDbTextStyleTable::cast(exportDatabase->getTextStyleTableId().safeOpenObject().get());
    OdDbTextStyleTableRecordPtr rec = OdDbTextStyleTableRecord::createObject();
    rec->setName(name);
    rec->setIsShapeFile(shapeFile);
    rec->setTextSize(textSize);
    rec->setXScale(xScale);
    // Shape files get a fixed prior size; the priorSize argument counts only for other fonts.
    rec->setPriorSize(shapeFile ? 22.45 : priorSize);
    rec->setObliquingAngle(obliquingAngle);
    rec->setFileName(fileName);
    rec->setIsVertical(vertical);
    // Without a typeface the style rests on its file name alone.
    if (!typeface.isEmpty()) rec->setFont(typeface, bold, italic, charset, pitchAndFamily);
    id = table->add(rec.get());
  });
}

void AddFontTextStyles() {
  for (int f = first_truetype_font(); f < font_number_end(); ++f) {
    char face[256] = {0};
    uint8_t bold = 0, italic = 0, vertical = 0;
    int charset = 0;
    if (!truetype_font_info(f, face, &bold, &italic, &charset, &vertical, sizeof face)) continue;
    RunLogged([&] {
      // Leading @ signs, which Windows puts before faces for vertical writing, are stripped below,
      // so both forms of a face lead to the same style name.
      OdString name = AnsiToOdString(face);
      while (!name.isEmpty() && name[0] == u'@') name = name.mid(1);
      OdString fileName, typeface;
      // Either form of face gives both names: "ARIAL.TTF" yields that file and the typeface
      // "ARIAL", while a bold "Arial" yields the file "Arial.TTF" and the style "QVArial_B".
      if (name.find(OdString(".TTF")) >= 0) {
        fileName = name;
        typeface = name;
        typeface.replace(OdString(".TTF"), OdString(""));
      } else {
        fileName = name + OdString(".TTF");
        typeface = name;
      }
      OdString styleName = OdString("QV") + typeface;
      if (bold) styleName += OdString("_B");
      if (italic) styleName += OdString("_I");
      OdDbObjectId id;
      FindOrAddTextStyle(id, styleName, 0.0, 1.0, 0.2, 0.0, fileName, false, vertical != 0,
                         typeface, bold != 0, italic != 0, charset, 0);
      // Two fonts with the same style name enter the same id twice, since the second finds the
      // style made for the first.
      fontTextStyleIds.push_back(id);
    });
  }
}

// The ids belong to one drawing, so the lists are emptied before a new one is filled and again
// when the session ends.
void ClearTextStyleLists() {
  fontTextStyleIds.clear();
  textStyleCache.clear();
}

bool LayerExists(const OdString& name) {
  bool found = false;
  RunLogged([&] {
    OdDbLayerTablePtr table =
        OdDbLayerTable::cast(exportDatabase->getLayerTableId().openObject().get());
    // Without a layer table the answer is false, as it is when an error occurs before a match.
    if (table.isNull()) return;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
      if (it->getRecord()->getName() == name) {
        found = true;
        return;
      }
  });
  return found;
}

void AddLayer(bool on, const char* name) {
  RunLogged([&] {
    OdString layerName = trimmedBlanks(AnsiToOdString(name));
    // The first level with a name decides the layer's visibility; a later one with the same
    // trimmed name changes nothing. "Walls " and "Walls" therefore share one layer.
    if (LayerExists(layerName)) return;
    OdDbLayerTablePtr table =
        OdDbLayerTable::cast(exportDatabase->getLayerTableId().safeOpenObject().get());
    OdDbLayerTableRecordPtr rec = OdDbLayerTableRecord::createObject();
    rec->setName(layerName);
    rec->setIsOff(!on);
    rec->setIsFrozen(false);
    rec->setIsLocked(false);
    rec->setColorIndex(1);
    OdDbLinetypeTablePtr linetypes =
        OdDbLinetypeTable::cast(exportDatabase->getLinetypeTableId().safeOpenObject().get());
    rec->setLinetypeObjectId(linetypes->getAt(OdString("CONTINUOUS")));
    table->add(rec.get());
  });
}

// Model space stands for "not found": id starts with it and changes only on a match. The search
// has no RunLogged of its own, so errors pass to the caller, and SetTargetBlock catches them in
// its own.
void FindBlockRecord(OdDbObjectId& id, const char* name) {
  id = exportDatabase->getModelSpaceId();
  OdString wanted = narrow(name);
  OdDbBlockTablePtr table =
      OdDbBlockTable::cast(exportDatabase->getBlockTableId().safeOpenObject().get());
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    if (it->getRecord()->getName() == wanted) id = it->getRecordId();
}

// Leaves id null when the record cannot be added.
void CreateBlockRecord(OdDbObjectId& id, OdDbDatabase* db, const char* name) {
  id = OdDbObjectId();
  RunLogged([&] {
    OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().safeOpenObject().get());
    OdDbBlockTableRecordPtr rec = OdDbBlockTableRecord::createObject();
    rec->setName(narrow(name));
    id = table->add(rec.get());
  });
}

void SetTargetBlock(const char* name) {
  RunLogged([&] {
    // Model space is set first, so an exception that FindBlockRecord lets through leaves it as the
    // target rather than the previous block.
    exportBlockId = exportDatabase->getModelSpaceId();
    const char* n = name ? name : "";
    // Only the loop's own words select the spaces: a group named "model_space_parts" still
    // gets a block of its own.
    if (*n == '\0' || strcasecmp(n, "MODEL_SPACE") == 0) return;
    if (strcasecmp(n, "PAPER_SPACE") == 0) {
      exportBlockId = exportDatabase->getPaperSpaceId();
      return;
    }
    OdDbObjectId id;
    FindBlockRecord(id, n);
    // Getting model space back means no block has this name yet. The first entity of a group
    // "Bracket" creates "OdaBracket"; later ones find it and are added to it.
    if (id == exportDatabase->getModelSpaceId()) CreateBlockRecord(id, exportDatabase.get(), n);
    exportBlockId = id;
  });
}
