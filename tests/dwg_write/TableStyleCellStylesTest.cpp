// A table style of 2010 on written in an older release keeps its cell styles:
// they go into a cell style map under the style's extension dictionary, as
// the program that saved the corpus's drawing in 2007 put them, and the file
// read back holds that map.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dwg/write/DwgDatabaseWriter.h"
#include "sdk/services/MyServices.h"
#include "tests/support/DxfGroupsCompare.h"

namespace {

const OdString kKey(u"ACAD_ROUNDTRIP_2008_TABLESTYLE_CELLSTYLEMAP");
const OdDbHandle kStyle(0x29B); // the drawing's one table style

OdDbDatabasePtr readDwg(const std::vector<std::uint8_t>& bytes) {
  OdDbDatabasePtr db = oddbCreateDatabase(false);
  dwg::readDwgDatabase(bytes, *db, nullptr);
  return db;
}

std::vector<std::uint8_t> corpusBytes(const char* name) {
  std::ifstream in(std::filesystem::path(QV_CORPUS_DIR) / name, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The groups of the cell style map under the style's key, one a line; empty
// when the style has none.
std::string cellStyleMapOf(OdDbDatabase* db) {
  OdDbObjectPtr style = db->getOdDbObjectId(kStyle).openObject();
  if (style.isNull()) return {};
  OdDbDictionaryPtr dict = OdDbDictionary::cast(style->extensionDictionary().openObject().get());
  if (dict.isNull() || !dict->has(kKey)) return {};
  OdDbObjectPtr map = dict->getAt(kKey).openObject();
  if (map.isNull() || map->dxfName() != OdString("CELLSTYLEMAP")) return "not a cell style map";
  std::string out;
  for (const OdDbTypedValue& g : map->unhandledDxfGroups()) out += groupcmp::show(g) + "\n";
  return out;
}

std::size_t cellStyleMapsIn(OdDbDatabase* db) {
  std::size_t n = 0;
  for (const OdDbObjectId& id : db->allObjectIds())
    if (OdDbObjectPtr o = id.openObject(); !o.isNull() && o->dxfName() == OdString("CELLSTYLEMAP")) ++n;
  return n;
}

class TableStyleCellStyles : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&services_); }
  void TearDown() override { odUninitialize(); }
  OdStaticRxObject<MyServices> services_;
};

TEST_F(TableStyleCellStyles, AStyleOf2010OnWrittenOlderKeepsThemInTheMapTheSavingProgramMakes) {
  if (!std::filesystem::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  // The same drawing as its saving program wrote it in 2007, map and all.
  OdDbDatabasePtr saved2007 = readDwg(corpusBytes("example_2007.dwg"));
  const std::string expected = cellStyleMapOf(saved2007.get());
  ASSERT_NE(expected.find("_TITLE"), std::string::npos);
  for (const char* drawing : {"example_2010.dwg", "example_2013.dwg"}) {
    for (OdDb::DwgVersion version : {OdDb::vAC15, OdDb::vAC21}) {
      SCOPED_TRACE(std::string(drawing) + " as release " + std::to_string(int(version)));
      OdDbDatabasePtr db = readDwg(corpusBytes(drawing));
      ASSERT_EQ(cellStyleMapOf(db.get()), "");
      const std::vector<std::uint8_t> bytes = dwg::writeDwgDatabase(db.get(), version);
      OdDbDatabasePtr back = readDwg(bytes);
      EXPECT_EQ(cellStyleMapOf(back.get()), expected);
      // Written again, the style has its map: no second one is made.
      const std::size_t maps = cellStyleMapsIn(db.get());
      readDwg(dwg::writeDwgDatabase(db.get(), version));
      EXPECT_EQ(cellStyleMapsIn(db.get()), maps);
      EXPECT_EQ(cellStyleMapsIn(back.get()), 1u);
    }
  }
}

}  // namespace
