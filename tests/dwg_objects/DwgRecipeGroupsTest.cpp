// For every DWG/DXF pair of the corpus (the same drawing saved both ways, with
// the same handles): every object whose type has a DWG recipe and that the
// DXF reader keeps as its groups must come out of its DWG record as those very
// groups (codes, values, order; reals to a tolerance). Types without a recipe
// are skipped. The output lists, per type, how many objects were compared and
// where the first of them parted.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbKeptGroups.h"
#include "sdk/dwg/objects/DwgDxfGroups.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/objects/DwgRecipes.h"
#include "tests/support/DxfGroupsCompare.h"

#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Where a type's DWG record and its DXF twin differ for a reason the file
// gives: by DXF name, with the reason. Keep it short.
struct AcceptedDifference {
  const char* dxfName;
  const char* why;
};
const AcceptedDifference kAccepted[] = {
    {"", ""}, // none so far
};

const char* accepted(const std::string& dxfName) {
  for (const AcceptedDifference& a : kAccepted)
    if (dxfName == a.dxfName)
      return a.why;
  return nullptr;
}

struct TypeTally {
  int compared = 0, differing = 0;
  std::vector<std::string> firstDiffs;
};

class DwgRecipeGroups : public dwgotest::SdkTest {};

TEST_F(DwgRecipeGroups, RecipesFileTheGroupsTheDxfTwinHolds) {
  REQUIRE_CORPUS();
  std::map<std::string, TypeTally> tally;
  for (const std::string& name : dwgotest::corpusDwgFiles()) {
    std::filesystem::path dxfPath = dwgotest::corpus(name);
    dxfPath.replace_extension(".dxf");
    if (!std::filesystem::exists(dxfPath))
      continue;
    std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus(name));
    dwg::DwgFile file;
    if (!dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::Strict, file).ok)
      continue; // the twin tests report it
    OdDbDatabasePtr dxfDb = readDxfFile(dxfPath);
    ASSERT_FALSE(dxfDb.isNull()) << name;
    for (const dwg::DwgObjectLocation& loc : file.objectMap) {
      dwg::DwgRecord rec;
      if (dwg::parseDwgObject(file, loc, rec).status != dwg::DwgParseStatus::Ok || !rec.known ||
          rec.recipeName != rec.dxfName)
        continue;
      OdDbObjectPtr twin = dxfDb->getOdDbObjectId(OdDbHandle(rec.handle)).openObject();
      if (twin.isNull() || !oddbKeptAsDxfGroups(twin->isA()))
        continue;
      TypeTally& t = tally[rec.dxfName];
      ++t.compared;
      std::string diff = groupcmp::firstDifference(dwg::dwgDxfGroupsOf(rec.fields), twin->unhandledDxfGroups(), "DWG", "DXF");
      if (diff.empty())
        continue;
      ++t.differing;
      if (t.firstDiffs.size() < 3)
        t.firstDiffs.push_back(name + " " + twin->handle().ascii().toUtf8() + ": " + diff);
    }
  }
  for (const auto& [type, t] : tally) {
    std::cout << "[recipe groups] " << type << ": " << t.compared << " compared, " << t.differing << " differ"
              << (t.differing && accepted(type) ? std::string(" (accepted: ") + accepted(type) + ")" : "") << "\n";
    for (const std::string& d : t.firstDiffs)
      std::cout << "    " << d << "\n";
    if (!accepted(type)) {
      EXPECT_EQ(t.differing, 0) << type << " (see the listing above)";
    }
  }
}

} // namespace
