// A DWG of a release before R13 and its DXF twin (the same drawing saved both ways) give
// the same drawing: the same layers, the same entities of each kind in every block and
// space, and each entity, taken in drawing order, the same described fields and
// properties. The twins were written with six decimals; what a twin holds differently
// is listed with its reason.

#include <cmath>
#include <sstream>

#include "tests/dwg_prer13/PreR13Compare.h"

namespace {

using namespace prer13test;

struct Listed {
  const char* file;  // corpus path without extension, "*" for every pair
  const char* what;  // "Class.field"
  const char* why;
};

const Listed kKnown[] = {
    {"*", "OdDbShape.name", "DWG stores the shape's number; its name lives only in the shape file"},
    {"r2.6/entities", "OdDbDimension.dimensionText",
     "DWG stores \" \" (no text; the dimension block has none), the twin an empty line"},
    {"r2.6/dim", "OdDbDimension.dimensionText",
     "DWG stores \" \" (no text; the dimension block has none), the twin an empty line"},
    {"r11/entities-2d", "OdDbDimension.dimensionText",
     "DWG stores \" \" (no text; the dimension block has none), the twin an empty line"},
    {"r11/entities-3d", "OdDbDimension.dimensionText",
     "DWG stores \" \" (no text; the dimension block has none), the twin an empty line"},
};

bool known(const std::string& file, const OdRxClass* cls, const std::string& field) {
  for (const OdRxClass* c = cls; c; c = c->parent())
    for (const Listed& k : kKnown)
      if ((std::string(k.file) == "*" || file == k.file) && className(c) + "." + field == k.what)
        return true;
  return false;
}

TEST_F(PreR13Test, TwinsGiveTheSameDrawing) {
  REQUIRE_CORPUS();
  int pairs = 0;
  for (const std::string& name : preR13Files()) {
    std::filesystem::path dxfPath = corpus(name);
    dxfPath.replace_extension(".dxf");
    if (!std::filesystem::exists(dxfPath) || name.rfind("r1.4/", 0) == 0)
      continue;  // r1.4: a value dump
    const std::string base = name.substr(0, name.size() - 4);
    SCOPED_TRACE(base);
    ++pairs;
    OdDbDatabasePtr dwgDb = readDwg(readBytes(corpus(name)));
    OdDbDatabasePtr dxfDb = readDxfFile(dxfPath);
    ASSERT_FALSE(dxfDb.isNull());
    // The twins carry six decimals.
    DrawingComparison comparison(1e-6, [&](const OdRxClass* cls, const std::string& field) {
      return known(base, cls, field);
    });
    std::vector<std::string> diffs = comparison.run(*dwgDb, *dxfDb);
    EXPECT_TRUE(diffs.empty()) << DrawingComparison::summary(diffs);
  }
  EXPECT_GE(pairs, 6);
}

}  // namespace
