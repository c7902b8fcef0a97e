// The count-only road: a scan of a drawing writes a report whose counts are the
// drawing's top-level entities of model space and the layouts, by kind.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "host/HostApi.h"
#include "sdk/db/OdDbAll.h"
#include "plugin/ImportFront.h"
#include "plugin/ImportState.h"
#include "import/ViewportScope.h"
#include "plugin/OdIdBlockReference.h"
#include "sdk/services/MyServices.h"
#include "tests/import/TestFiles.h"
#include "win/CString.h"

namespace {

// The report's labels are loaded by their string ids, so the parser below follows the string table
// and not a copy of its wording.
std::string text(int id) {
  CString s;
  s.LoadString(id);
  return s.GetString();
}

// Kind of a top-level entity by its class, as the report names them.
const std::map<std::string, std::string>& kindOfClass() {
  // Lookup is by the exact class name, so a derived class needs its own row. Several classes may
  // share a kind: both OdDb2dPolyline and OdDbPolyline count as 2d_Polyline. A class without a row
  // is not counted.
  static const std::map<std::string, std::string> kinds = {
      {"OdDbLine", "Line"},
      {"OdDbPoint", "Point"},
      {"OdDbCircle", "Circle"},
      {"OdDbArc", "Arc"},
      {"OdDbEllipse", "Ellipse"},
      {"OdDb2dPolyline", "2d_Polyline"},
      {"OdDbPolyline", "2d_Polyline"},
      {"OdDb3dPolyline", "3d_Polyline"},
      {"OdDbPolyFaceMesh", "PolyFaceMesh"},
      {"OdDbPolygonMesh", "PolyFaceMesh"},
      {"OdDbSpline", "Spline"},
      {"OdDbLeader", "Leader"},
      {"OdDbText", "Text"},
      {"OdDbAttribute", "Text"},
      {"OdDbFcf", "MText"},
      {"OdDbMText", "MText"},
      {"OdDbTrace", "Trace"},
      {"OdDbSolid", "Solid"},
      {"OdDbFace", "Face"},
      {"OdDbProxyEntity", "Proxy"},
      {"OdDb3dSolid", "3dSolid"},
      {"OdDbBody", "3dSolid"},
      {"OdAsSurfBody", "3dSolid"},
      {"OdDbSurface", "3dSolid"},
      {"OdDbRegion", "3dSolid"},
      {"OdDbBlockReference", "Block_Reference"},
      {"AcIdBlockReference", "Block_Reference"},
      {"OdDbRotatedDimension", "Rotated_Dim"},
      {"OdDbRadialDimension", "Radial_Dim"},
      {"OdDbRadialDimensionLarge", "Radial_Dim"},
      {"OdDbOrdinateDimension", "Ordinate_Dim"},
      {"OdDbDiametricDimension", "Diametric_Dim"},
      {"OdDbAlignedDimension", "Aligned_Dim"},
      {"OdDb3PointAngularDimension", "3_pt_Angular_Dim"},
      {"OdDb2LineAngularDimension", "2_line_Ang_Dim"},
      {"OdDbHelix", "Helix"},
      {"OdDbHatch", "Hatch"},
      {"OdDbTable", "Table"},
      {"OdDbArcDimension", "Arc Dimensions"},
      {"OdDbAttributeDefinition", "Attr Definitions"},
  };
  return kinds;
}

// Compares in upper case and accepts the name anywhere, so "*Paper_Space0" is a layout block too.
bool isLayoutBlock(const OdString& name) {
  OdString upper = name;
  upper.makeUpper();
  return upper.find(OdString("*MODEL_SPACE")) >= 0 || upper.find(OdString("*PAPER_SPACE")) >= 0;
}

// What the report should hold, from the drawing as the drawing SDK reads it.
// A paper-space viewport that shows model space, which a scan then counts again.
bool showsModelSpace(const OdDbEntity* e) {
  // A null cast makes the result false for anything but a viewport. The raw pointer stays good
  // after the temporary is gone because the caller holds the entity.
  const OdDbViewport* vp = OdDbViewport::cast(e).get();
  return vp && vp->isOn() && vp->width() > 0 && vp->height() > 0 && vp->viewHeight() > 0 &&
         !IsOverallViewport(vp);
}

std::map<std::string, int> expectedCounts(OdDbDatabase* db) {
  std::map<std::string, int> counts;
  std::map<std::string, int> modelCounts;
  int modelWalks = 1;
  bool inModel = false;
  auto add = [&](const OdDbEntity* e) {
    // Comes before the viewport check, so an invisible viewport adds no walk of model space.
    if (e->visibility() == OdDb::kInvisible) return;
    if (showsModelSpace(e)) ++modelWalks;
    auto kind = kindOfClass().find(e->isA()->name().toUtf8());
    if (kind != kindOfClass().end()) ++(inModel ? modelCounts : counts)[kind->second];
  };
  OdSmartPtr<OdDbBlockTable> table(db->getBlockTableId().safeOpenObject());
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    OdSmartPtr<OdDbBlockTableRecord> block(it->getRecordId().safeOpenObject());
    if (!isLayoutBlock(block->getName())) continue;
    OdString upper = block->getName();
    upper.makeUpper();
    // Only the exact name sends counts to modelCounts, which are multiplied at the end; other
    // layout blocks are counted once.
    inModel = upper == OdString("*MODEL_SPACE");
    for (auto e = block->newIterator(); !e->done(); e->step()) {
      OdDbEntityPtr entity = e->entity();
      if (entity.isNull()) continue;
      // OdDbRadialDimensionLarge is exempt: it is counted even when its block id is null.
      if (entity->isKindOf(OdDbDimension::desc()) && !entity->isKindOf(OdDbRadialDimensionLarge::desc()) &&
          OdSmartPtr<OdDbDimension>(entity)->dimBlockId().isNull())
        continue;  // a dimension without its block is passed over
      // A table is kept out of this branch and counted as a plain entity below, without a look at
      // attributes.
      if (entity->isKindOf(OdDbBlockReference::desc()) && !entity->isKindOf(OdDbTable::desc())) {
        OdSmartPtr<OdDbBlockReference> ref(entity);
        const bool multiple = entity->isKindOf(OdDbMInsertBlock::desc());
        // A reference without a block is skipped together with its attributes, unless it is an
        // OdDbMInsertBlock.
        if (ref->blockTableRecord().isNull() && !multiple) continue;
        add(entity);
        // Each attribute counts on its own: a visible OdDbBlockReference with three visible
        // attributes of class OdDbAttribute gives one Block_Reference and three Text.
        for (auto a = ref->attributeIterator(); !a->done(); a->step()) {
          OdDbEntityPtr attribute = a->entity();
          if (!attribute.isNull()) add(attribute);
        }
        continue;
      }
      add(entity);
    }
  }
  // Multiplied only now, since viewports are met in blocks that may come after model space. With
  // 10 model lines and two viewports showing them, modelWalks is 3 and Line grows by 30.
  for (const auto& [kind, n] : modelCounts) counts[kind] += n * modelWalks;
  return counts;
}

// The row lines of a report: kind name (blanks cut) and count.
std::map<std::string, int> reportedCounts(const std::string& report) {
  std::map<std::string, int> counts;
  const std::string entity = text(3) + " ";
  const std::string number = " " + text(4) + " ";
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.compare(0, entity.size(), entity) != 0) continue;
    // The kind name fills a field of 17 characters. The search for the count label starts behind
    // it, and the padding is cut afterwards, so "Line" and 13 blanks become "Line".
    const std::string name = line.substr(entity.size(), 17);
    const size_t at = line.find(number, entity.size() + 17);
    if (at == std::string::npos) continue;
    counts[name.substr(0, name.find_last_not_of(' ') + 1)] = std::stoi(line.substr(at + number.size()));
  }
  return counts;
}

TEST(ScanCorpus, ReportCountsTheTopLevelEntitiesByKind) {
  const auto files = qvtest::corpusDxfFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  int compared = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::map<std::string, int> expected;
    {
      MyServices services;
      odInitialize(&services);
      OdIdBlockReference::rxInit();
      try {
        // db lives inside the try block, so it is released before the class is removed and the SDK
        // shut down. Only the plain counts outlive this scope.
        OdDbDatabasePtr db = services.readFile(file.c_str());
        if (!db.isNull()) expected = expectedCounts(db.get());
      } catch (const OdError&) {
        expected.clear();  // a damaged file: the scan reads it through the recovery
      }
      OdIdBlockReference::rxUninit();
      odUninitialize();
    }
    // Passes over files that could not be read here and files with nothing to count; the check on
    // compared at the end fails if that was all of them.
    if (expected.empty()) continue;

    db_clear();
    levels_reset();
    // Comes back holding the path of the written report, which readFile opens below.
    char report[256] = {};
    dwgRdStruct rec{};
    // rec starts zeroed and the copy leaves the last byte alone, so a long path is cut but still
    // terminated.
    std::strncpy(rec.file, file.c_str(), sizeof rec.file - 1);
    std::memset(rec.mask, 0xFF, 5);
    ASSERT_EQ(ImportDrawingFile(1, report, &rec), 1);
    const std::string written = qvtest::readFile(report);
    EXPECT_EQ(written.compare(0, 1 + text(1).size(), " " + text(1)), 0);
    // Whole maps are compared, so a kind missing on either side fails. Expected counts are never
    // 0, so a report row with 0 would fail too.
    EXPECT_EQ(reportedCounts(written), expected);
    EXPECT_EQ(db_entity_count(), 0);  // counted, not converted
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
