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
// gives: by DXF name and, when only some objects differ, where (space-separated
// handles, or DWG files of the corpus, for every object of the type there;
// empty for every object), with the reason. Keep it short.
struct AcceptedDifference {
  const char* dxfName;
  const char* where;
  const char* why;
};
const AcceptedDifference kAccepted[] = {
    {"VISUALSTYLE", "A3 28B 2E8 181",
     "some DXF twins were saved with other values than their DWG: 'Realistic' (A3, 28B, 2E8) with face lighting "
     "quality 3 and edge style bits, 'Shaded with edges' (181) with edge style 2 where the DWG holds 10"},
    {"MATERIAL", "example_r13.dwg example_r14.dwg r14/Leader.dwg 2000/PolyLine2D.dwg 2000/PolyLine3D.dwg",
     "these DXF twins come from another writer, which lists the maps' projection, tiling and transform bytes"},
    {"MATERIAL", "2018/Constraints.dwg 2018/Leader.dwg",
     "these DXF twins come from another writer, which lists the diffuse map's source when it is a file"},
    {"MULTILEADER", "732",
     "2018/Leader.dxf gives a leader line's colour (92) that no override asks for; the DWG keeps it "
     "with the line's style"},
    {"MLEADERSTYLE", "13B",
     "2000/PolyLine2D.dxf (by a writer that also gives null handles) has the annotative style's "
     "bits as 'changed' (295), not 'annotative' (296), unlike every other twin"},
    {"SUN", "2010/gh209_1.dwg", "the DXF twin of 2010/gh209_1 gives shadow type 0 where its DWG holds 2"},
    {"TABLESTYLE", "2000/PolyLine3D.dwg",
     "the twins give a fill colour that is switched off (283 0) as 7 in DWG and as none in DXF"},
    {"TABLESTYLE", "2018/Constraints.dwg 2018/Leader.dwg",
     "these DXF twins come from another writer, which gives the style without the version (280) that DXF of "
     "2010 on leads with, and a fill that is switched off as none (257) where the 2010 twins give 7"},
    {"SORTENTSTABLE", "2000/TS1.dwg", "the DXF twin lists the same (entity, sort handle) pairs in another order"},
    {"LAYOUTPRINTCONFIG", "2000/PolyLine2D.dwg",
     "this drawing's class section (by another writer) declares the class an entity: its DXF twin lists the "
     "entity's layer and empty graphics, and leaves out the configuration's version and bytes"},
    {"CSACDOCUMENTOPTIONS", "2000/PolyLine2D.dwg", "the DXF twin comes from another writer, which leaves out the options' bytes"},
};

const char* accepted(const std::string& dxfName, const std::string& file, const std::string& handle) {
  for (const AcceptedDifference& a : kAccepted) {
    if (dxfName != a.dxfName)
      continue;
    std::istringstream where(a.where);
    std::string w;
    bool listed = !*a.where;
    while (where >> w)
      listed = listed || w == handle || w == file;
    if (listed)
      return a.why;
  }
  return nullptr;
}

// A palette index that DXF lists beside a true colour (62 to 69 before 420
// to 427) is derived from it, and DXF writers disagree on the nearest entry
// (black is 18 in some, 178 in others): such indexes are not compared.
bool derivedIndex(const OdDbTypedValueArray& groups, std::size_t k) {
  return groups[k].code >= 62 && groups[k].code <= 69 && k + 1 < groups.size() &&
         groups[k + 1].code == groups[k].code + 358;
}

// A text group of the DXF twin that names the symbol table record a DWG
// handle refers to (DXF gives a table style's text styles by name).
bool namesRecord(const OdDbTypedValue& fromDwg, const OdDbTypedValue& fromDxf, OdDbDatabase* twinDb) {
  const auto* h = std::get_if<OdDbHandle>(&fromDwg.value);
  const auto* name = std::get_if<OdString>(&fromDxf.value);
  if (!h || !name || !twinDb || fromDwg.code != fromDxf.code)
    return false;
  OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(twinDb->getOdDbObjectId(*h).openObject().get());
  return !rec.isNull() && rec->getName().iCompare(*name) == 0;
}

// Where the groups part: empty when they agree.
// DXF writers differ on writing a null handle or leaving it out: both mean no link.
OdDbTypedValueArray withoutNullHandles(const OdDbTypedValueArray& groups) {
  OdDbTypedValueArray out;
  for (const OdDbTypedValue& g : groups)
    if (dwg::dwgDxfValueOf(g.code) != dwg::DwgDxfValue::Handle ||
        dwg::dwgGroupsFromDxf(OdDbTypedValueArray{g}, {})[0].i != 0)
      out.append(g);
  return out;
}

std::string firstDifference(const OdDbTypedValueArray& dwgGroups, const OdDbTypedValueArray& dxfGroups,
                            OdDbDatabase* twinDb) {
  const OdDbTypedValueArray fromDwg = withoutNullHandles(dwgGroups);
  const OdDbTypedValueArray fromDxf = withoutNullHandles(dxfGroups);
  std::size_t k = 0;
  auto agree = [&](std::size_t j) {
    return groupcmp::sameValue(fromDwg[j], fromDxf[j]) || namesRecord(fromDwg[j], fromDxf[j], twinDb) ||
           (fromDwg[j].code == fromDxf[j].code && derivedIndex(fromDwg, j) && derivedIndex(fromDxf, j) &&
            groupcmp::sameValue(fromDwg[j + 1], fromDxf[j + 1]));
  };
  while (k < fromDwg.size() && k < fromDxf.size() && agree(k))
    ++k;
  if (k == fromDwg.size() && k == fromDxf.size())
    return {};
  std::ostringstream s;
  s << "group " << k << " of " << fromDwg.size() << " (DWG) / " << fromDxf.size() << " (DXF):";
  for (std::size_t j = k; j < k + 4; ++j)
    s << "\n      DWG " << (j < fromDwg.size() ? groupcmp::show(fromDwg[j]) : "-") << "   DXF "
      << (j < fromDxf.size() ? groupcmp::show(fromDxf[j]) : "-");
  return s.str();
}

struct TypeTally {
  int compared = 0, differing = 0, accepted = 0;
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
      if (twin.isNull() || (!oddbKeptAsDxfGroups(twin->isA()) && !dwg::dwgProxyKeptAsGroups(twin.get())))
        continue;
      TypeTally& t = tally[rec.dxfName];
      ++t.compared;
      std::string diff = firstDifference(dwg::dwgDxfGroupsOf(rec.fields), twin->unhandledDxfGroups(), dxfDb.get());
      if (diff.empty())
        continue;
      if (accepted(rec.dxfName, name, twin->handle().ascii().toUtf8())) {
        ++t.accepted;
        continue;
      }
      ++t.differing;
      if (t.firstDiffs.size() < 3)
        t.firstDiffs.push_back(name + " " + twin->handle().ascii().toUtf8() + ": " + diff);
    }
  }
  for (const auto& [type, t] : tally) {
    std::cout << "[recipe groups] " << type << ": " << t.compared << " compared, " << t.differing << " differ"
              << (t.accepted ? ", " + std::to_string(t.accepted) + " accepted" : std::string()) << "\n";
    for (const std::string& d : t.firstDiffs)
      std::cout << "    " << d << "\n";
    EXPECT_EQ(t.differing, 0) << type << " (see the listing above)";
  }
}

} // namespace
