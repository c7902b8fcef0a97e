// Every DWG of the corpus that has a DXF twin (the same drawing saved both
// ways: same name, same folder) must give the same drawing: the same layers,
// layouts and entities of each type, and each entity (found by its handle)
// the same described fields and common properties, to 1e-9 relative.
// Where a twin differs because the DXF file itself lacks or adds something,
// the table below says so.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbAll.h"
#include "sdk/dxf/DxfReader.h"
#include "tests/support/DrawingCompare.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {

using drawcmp::Drawing;
using drawcmp::drawingOf;
using drawcmp::narrow;
using drawcmp::upper;

// What a DXF twin carries differently from its DWG: by file (corpus path
// without extension, "*" for every pair) and what it concerns: "Class.field",
// "Class" for all of a class's fields, or "layers" / "counts" for the census.
struct KnownDifference {
  // Compared with the corpus name after its extension is cut off. A star at the end matches any
  // path that begins with the text before it; a star anywhere else is an ordinary character.
  const char* file;
  // Matched whole or up to a dot: "OdDbLeader" also covers "OdDbLeader.annoWidth", while
  // "OdDbLeader.anno" would cover nothing. The class may be a base class of the object compared,
  // since differences() asks again for each ancestor.
  const char* what;
  // Must not be null: knownDifference() returns this pointer, and its callers take null to mean
  // that no entry matched. The text itself is not printed.
  const char* why;
};

// An entry excuses its field on every object of that class in the file, not on a single handle, so
// keep both columns as narrow as the difference allows. The order of entries does not change which
// differences are excused.
const KnownDifference kKnown[] = {
    {"*", "OdDbViewport.status", "DXF gives the stacking order the program had on screen; DWG does not store it"},
    {"*", "OdDbViewport.number", "DXF numbers the viewports the program had opened; DWG does not store it"},
    {"*", "OdDbText.alignmentPoint", "left-aligned text: DXF leaves out the alignment point it does not use"},
    {"*", "OdDbShape.name", "DWG stores the shape number; the name is in the shape file"},
    {"*", "OdDbOle2Frame", "DWG keeps the OLE frame's user type and corners inside the OLE data"},
    {"2010/Leader", "OdDbLeader.hasHookLine", "the DXF writer adds the hook line (a flag and a vertex)"},
    {"2010/Leader", "OdDbLeader.annoHeight", "from 2010 DWG does not store the annotation box"},
    {"2010/Leader", "OdDbLeader.annoWidth", "from 2010 DWG does not store the annotation box"},
    {"2013/Leader", "OdDbLeader.annoHeight", "from 2010 DWG does not store the annotation box"},
    {"2013/Leader", "OdDbLeader.annoWidth", "from 2010 DWG does not store the annotation box"},
    {"2018/Leader", "OdDbLeader", "the DXF twin was saved later: an extra layer holds the leader"},
    {"2018/Leader", "layers", "the DXF twin was saved later with the extra layer \"0 @ 1\""},
    {"example_2010", "OdDbTable.tableStyle", "from 2010 the table style is inside the table content, not read"},
    {"example_2013", "OdDbTable.tableStyle", "from 2010 the table style is inside the table content, not read"},
    {"example_2018", "OdDbTable.tableStyle", "from 2010 the table style is inside the table content, not read"},
    {"example_2010", "OdDbTable.tableFlags", "from 2010 the table flags are inside the table content, not read"},
    {"example_2013", "OdDbTable.tableFlags", "from 2010 the table flags are inside the table content, not read"},
    {"example_2018", "OdDbTable.tableFlags", "from 2010 the table flags are inside the table content, not read"},
    {"r14/Leader", "OdDbLeader.annoWidth", "the DXF twin's annotation box was measured anew when it was saved"},
    {"example_2010", "OdDbLeader.annoHeight", "from 2010 DWG does not store the annotation box"},
    {"example_2010", "OdDbLeader.annoWidth", "from 2010 DWG does not store the annotation box"},
    {"example_2013", "OdDbLeader.annoHeight", "from 2010 DWG does not store the annotation box"},
    {"example_2013", "OdDbLeader.annoWidth", "from 2010 DWG does not store the annotation box"},
    {"example_2018", "OdDbLeader.annoHeight", "from 2010 DWG does not store the annotation box"},
    {"example_2018", "OdDbLeader.annoWidth", "from 2010 DWG does not store the annotation box"},
    {"2000/PolyLine2D", "OdDbViewport.paperSpace", "the DXF twin's writer leaves out group 67"},
    {"2000/entities-2d", "OdDbDimension.dimensionText", "the DXF twin's writer wrote the text \" \" as an empty line"},
    {"2000/entities-3d", "OdDbDimension.dimensionText", "the DXF twin's writer wrote the text \" \" as an empty line"},
    {"*", "OdDbProxyEntity.proxyClassId", "DXF stores no class numbers: the reader numbers classes in the order of the CLASSES section"},
    {"example_r13", "counts", "the R13 DXF twin has the newer entity kinds broken into lines, arcs and points"},
    {"example_r13", "OdDbBlockReference.blockTableRecord", "the R13 DXF twin numbers its blocks anew"},
    {"example_r14", "counts", "the R14 DXF twin has the newer entity kinds broken into pieces and one proxy"},
    {"r14/Leader", "counts", "the R14 DXF twin keeps the multileader as a proxy"},
    {"2004/material", "OdDbTextStyleTableRecord.fileName", "the DXF twin names the font file in lower case"},
    {"example_2018", "OdDbBlockTableRecord.name", "the DXF twin numbers its anonymous blocks anew"},
    {"example_r14", "OdDbBlockTableRecord.name", "the R14 DXF twin gives handle 1F to another block"},
    {"example_*", "OdDbSpline.controlPoints", "a fit tolerance of 1: the DXF twin has the writer's approximating curve, DWG only the fit points (read as the curve through them)"},
    {"example_*", "OdDbSpline.knots", "a fit tolerance of 1: the DXF twin has the writer's approximating curve, DWG only the fit points (read as the curve through them)"},
    {"2000/PolyLine2D", "OdDb2dVertex.startWidth", "the DXF twin's writer leaves out vertex widths equal to the polyline's"},
    {"2000/PolyLine2D", "OdDb2dVertex.endWidth", "the DXF twin's writer leaves out vertex widths equal to the polyline's"},
    {"2010/Leader", "OdDbLeader.vertices", "the DXF writer adds the hook line (a flag and a vertex)"},
    {"example_r13", "OdDbBlockTableRecord.layout", "the R13 and R14 DXF twins give the layouts other handles"},
    {"example_r14", "OdDbBlockTableRecord.layout", "the R13 and R14 DXF twins give the layouts other handles"},
    {"r14/Leader", "OdDbBlockTableRecord.layout", "the R13 and R14 DXF twins give the layouts other handles"},
    {"example_r13", "layouts", "R13 and R14 DXF files keep one paper-space layout"},
    {"example_r14", "layouts", "R13 and R14 DXF files keep one paper-space layout"},
    {"r14/Leader", "layouts", "R13 and R14 DXF files keep one paper-space layout"},
};

// Gives the reason of the first entry that fits both the file and the subject, or null when the
// difference is not expected.
const char* knownDifference(const std::string& file, const std::string& what) {
  for (const KnownDifference& k : kKnown) {
    std::string pattern = k.file;
    // An entry is passed over only if all three forms fail: the bare star, the exact path, and the
    // prefix. For "example_*" the prefix is the first 8 characters, "example_", so "example_r14"
    // fits and "2010/Leader" does not. The pattern must not be empty, because back() reads its
    // last character.
    if (pattern != "*" && file != pattern &&
        !(pattern.back() == '*' && file.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0))
      continue;
    std::string w = k.what;
    // The dot keeps a class from covering others whose names merely start the same way: "OdDbText"
    // does not excuse "OdDbTextStyleTableRecord.fileName".
    if (what == w || what.rfind(w + ".", 0) == 0)
      return k.why;
  }
  return nullptr;
}

// One DXF twin was written with six decimals.
double toleranceFor(const std::string& file) { return file == "2000/PolyLine2D" ? 1e-6 : 1e-9; }

// The fields the description gives for the entity's class, plus the common
// entity properties.
std::vector<std::string> differences(const std::string& file, const OdDbObject& a, const OdDbObject& b) {
  std::vector<std::string> out;
  // Used only to label the messages. The caller has already made sure that both objects are of the
  // same class.
  std::string cls = narrow(a.isA()->name());
  auto known = [&](std::string field) {
    // The table names whole fields, so "vertices[3]" is looked up as "vertices". Without a
    // bracket, find() gives npos and substr() keeps the full name.
    field = field.substr(0, field.find('[')); // an element of a repeated spot
    // Climbs from the object's own class to the root, where parent() gives null, so that an entry
    // written for a base class also excuses the fields of classes derived from it.
    for (const OdRxClass* c = a.isA(); c; c = c->parent())
      if (knownDifference(file, narrow(c->name()) + "." + field))
        return true;
    return false;
  };
  // The first object must come from the DWG and the second from the DXF, because the message
  // labels the two values in that order.
  drawcmp::fieldDifferences(a, b, toleranceFor(file), [&](const std::string& field, const std::string& va, const std::string& vb) {
    if (!known(field))
      out.push_back(cls + " " + narrow(a.handle().ascii()) + " " + field + ": DWG " + va + ", DXF " + vb);
  });
  return out;
}

class DwgDxfPairs : public dwgotest::SdkTest {};

TEST_F(DwgDxfPairs, TwinsGiveTheSameDrawing) {
  REQUIRE_CORPUS();
  int pairs = 0;
  for (const std::string& name : dwgotest::corpusDwgFiles()) {
    std::filesystem::path dxfPath = dwgotest::corpus(name);
    dxfPath.replace_extension(".dxf");
    // A drawing without a twin is left out before the count, so it does not help to reach the
    // minimum at the end.
    if (!std::filesystem::exists(dxfPath))
      continue;
    // Cuts the four characters of the extension: "2010/Leader.dwg" becomes "2010/Leader", the form
    // the table uses.
    std::string base = name.substr(0, name.size() - 4);
    SCOPED_TRACE(base);
    ++pairs;
    OdDbDatabasePtr dwgDb = decode(dwgotest::readBytes(dwgotest::corpus(name)));
    OdDbDatabasePtr dxfDb = readDxfFile(dxfPath);
    // Ends the whole test rather than this pair, since the pointer is dereferenced next.
    ASSERT_FALSE(dxfDb.isNull());
    Drawing w = drawingOf(*dwgDb), x = drawingOf(*dxfDb);
    if (!knownDifference(base, "layers")) {
      EXPECT_EQ(w.layers, x.layers);
    }
    if (!knownDifference(base, "layouts")) {
      EXPECT_EQ(w.layouts, x.layouts);
    }
    if (!knownDifference(base, "counts")) {
      EXPECT_EQ(w.entityCounts, x.entityCounts);
    }
    std::vector<std::string> diffs;
    // Only the handles of the DWG are walked; an entity found in the twin alone can show up only
    // in the census above.
    for (const auto& [handle, ent] : w.entities) {
      auto twin = x.entities.find(handle);
      if (twin == x.entities.end() || twin->second->isA() != ent->isA())
        continue; // counted above
      for (const std::string& d : differences(base, *ent, *twin->second))
        diffs.push_back(d);
    }
    // Records are paired by handle and class alone, so two different blocks that share a handle
    // are still compared, and their names then need an entry in the table.
    for (const auto& [handle, rec] : w.records) {
      auto twin = x.records.find(handle);
      if (twin == x.records.end() || twin->second->isA() != rec->isA())
        continue;
      for (const std::string& d : differences(base, *rec, *twin->second))
        diffs.push_back(d);
    }
    // Lists the first 20 differences to keep the output readable; the failure message still gives
    // the full number.
    std::ostringstream s;
    for (std::size_t i = 0; i < diffs.size() && i < 20; ++i)
      s << "\n  " << diffs[i];
    // Checked once for each pair and without stopping, so one run reports every pair that differs.
    EXPECT_TRUE(diffs.empty()) << diffs.size() << " differences:" << s.str();
  }
  // Without a minimum, a corpus whose twins were not found would pass with nothing compared.
  EXPECT_GE(pairs, 30);
}

} // namespace
