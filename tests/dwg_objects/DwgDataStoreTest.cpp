// From 2013 the bodies of solids and regions are kept in the data-store
// section under the entity's handle; they must reach the entities, the same
// bytes the DXF twin carries in its ACDSDATA section.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/rx/OdStreamBuf.h" // before the modeler classes, which use it
#include "sdk/db/OdDbModelerEntities.h"
#include "sdk/dwg/DwgDataStore.h"
#include "sdk/rx/OdError.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace {

// The ASM_Data records of a DXF file's ACDSDATA section, by entity handle.
std::map<std::uint64_t, std::string> dxfBodies(const std::filesystem::path& p) {
  std::map<std::uint64_t, std::string> out;
  std::ifstream in(p);
  std::string code, value;
  auto trim = [](std::string& s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    std::size_t b = s.find_first_not_of(' ');
    s.erase(0, b == std::string::npos ? s.size() : b);
  };
  std::uint64_t handle = 0;
  std::string* body = nullptr;
  while (std::getline(in, code) && std::getline(in, value)) {
    trim(code);
    trim(value);
    if (code == "0") {
      handle = 0;
      body = nullptr;
    } else if (code == "320") {
      handle = std::stoull(value, nullptr, 16);
    } else if (code == "2" && value == "ASM_Data" && handle) {
      body = &out[handle];
    } else if (code == "310" && body) {
      for (std::size_t i = 0; i + 1 < value.size(); i += 2)
        body->push_back(static_cast<char>(std::stoi(value.substr(i, 2), nullptr, 16)));
    } else if (code != "94" && code != "280") {
      body = nullptr;
    }
  }
  return out;
}

class DwgDataStore : public dwgotest::SdkTest {};

TEST_F(DwgDataStore, BodiesReachTheirEntitiesAsTheDxfTwinHasThem) {
  REQUIRE_CORPUS();
  struct Case {
    const char* file;
    std::uint64_t handle;
    const char* signature;
    // The modeler renumbered some vertex use counts when the 2018 DXF twin
    // was saved: those bodies match in layout and size only.
    bool sameBytes;
  };
  const Case cases[] = {
      {"example_2013", 0x176, "ACIS BinaryFile", true}, // region
      {"example_2013", 0x2E1, "ACIS BinaryFile", true}, // solid
      {"example_2013", 0x37D, "ACIS BinaryFile", true}, // region
      {"example_2018", 0x176, "ASM BinaryFile4", true},
      {"example_2018", 0x2E1, "ASM BinaryFile4", false},
      {"example_2018", 0x37D, "ASM BinaryFile4", false},
  };
  std::map<std::string, OdDbDatabasePtr> dbs, dxfDbs;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + OdDbHandle(c.handle).ascii().toUtf8());
    OdDbDatabasePtr& db = dbs[c.file];
    if (db.isNull())
      db = decode(dwgotest::readBytes(dwgotest::corpus(std::string(c.file) + ".dwg")));
    OdDbDatabasePtr& dxfDb = dxfDbs[c.file];
    if (dxfDb.isNull())
      dxfDb = readDxfFile(dwgotest::corpus(std::string(c.file) + ".dxf"));
    OdDbObjectPtr obj = db->getOdDbObjectId(OdDbHandle(c.handle)).openObject();
    auto* body = dynamic_cast<OdDbModelerData*>(obj.get());
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isBinary());
    EXPECT_EQ(body->satData().rfind(c.signature, 0), 0u);
    OdDbObjectPtr dxfObj = dxfDb->getOdDbObjectId(OdDbHandle(c.handle)).openObject();
    auto* dxfEntityBody = dynamic_cast<OdDbModelerData*>(dxfObj.get());
    ASSERT_NE(dxfEntityBody, nullptr);
    EXPECT_TRUE(dxfEntityBody->isBinary());
    std::map<std::uint64_t, std::string> twin = dxfBodies(dwgotest::corpus(std::string(c.file) + ".dxf"));
    ASSERT_TRUE(twin.count(c.handle));
    // The DXF reader gives the twin's ACDSDATA record as it stands.
    EXPECT_TRUE(dxfEntityBody->satData() == twin[c.handle]);
    // The twins were saved apart: their modeler headers carry other save
    // stamps; the body itself, from the modeler header record on, is the same.
    const std::string& dwgBody = body->satData();
    const std::string& dxfBody = dxfEntityBody->satData();
    std::size_t a = dwgBody.find("asmheader"), b = dxfBody.find("asmheader");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_EQ(dwgBody.size() - a, dxfBody.size() - b);
    if (c.sameBytes) {
      EXPECT_TRUE(dwgBody.compare(a, std::string::npos, dxfBody, b, std::string::npos) == 0);
    }
  }
}

// Every record of the corpus stores: also where filler pads the record
// headers up to the records (2018/LiveSection1 keeps previews only).
TEST_F(DwgDataStore, EveryRecordOfTheCorpusStores) {
  REQUIRE_CORPUS();
  struct Case {
    const char* file;
    std::size_t records;
  };
  for (const Case& c : {Case{"example_2013.dwg", 4}, Case{"example_2018.dwg", 4}, Case{"2018/LiveSection1.dwg", 3}}) {
    SCOPED_TRACE(c.file);
    std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus(c.file));
    dwg::DwgFile file;
    ASSERT_TRUE(dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::Strict, file).ok);
    std::vector<dwg::DwgDataStoreRecord> records;
    std::string error;
    EXPECT_TRUE(dwg::readDwgDataStore(file.dataStore.data(), file.dataStore.size(), records, &error)) << error;
    EXPECT_EQ(records.size(), c.records);
    for (const dwg::DwgDataStoreRecord& r : records) {
      EXPECT_NE(r.handle, 0u);
      EXPECT_FALSE(r.data.empty());
    }
  }
}

// The store is read from a file: whatever its bytes, records stay inside it.
TEST_F(DwgDataStore, DamagedStoresGiveAnErrorNotAStrayRead) {
  REQUIRE_CORPUS();
  std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus("example_2013.dwg"));
  dwg::DwgFile file;
  ASSERT_TRUE(dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::Strict, file).ok);
  const std::vector<std::uint8_t>& store = file.dataStore;
  ASSERT_GT(store.size(), 0x200u);

  std::vector<dwg::DwgDataStoreRecord> records;
  ASSERT_TRUE(dwg::readDwgDataStore(store.data(), store.size(), records));
  const std::size_t whole = records.size();
  EXPECT_EQ(whole, 4u); // three bodies and a preview

  // Cut short anywhere: an error, and no record that is not wholly in the store.
  for (std::size_t len = 0; len < store.size(); len += 7) {
    std::vector<std::uint8_t> cut(store.begin(), store.begin() + static_cast<std::ptrdiff_t>(len));
    records.clear();
    std::string error;
    EXPECT_FALSE(dwg::readDwgDataStore(cut.data(), cut.size(), records, &error)) << len;
    EXPECT_FALSE(error.empty()) << len;
    EXPECT_LT(records.size(), whole) << len;
  }
  // Absurd counts and offsets in the store header and the data index.
  struct Poke {
    std::size_t at;
    std::uint32_t value;
  };
  const std::size_t dataIndex = 0x180 + 0x30; // where this store keeps its data index entries
  for (Poke p : {Poke{0x18, 0xFFFFFFF0u}, Poke{0x20, 0xFFFFFFFFu}, Poke{0x28, 0x7FFFFFFFu},
                 Poke{dataIndex, 0xFFFFFFFFu}, Poke{dataIndex + 8 + 12 + 4, 0xFFFFFF00u},
                 Poke{dataIndex + 8 + 12, 0x12345678u}}) {
    std::vector<std::uint8_t> bad = store;
    std::memcpy(bad.data() + p.at, &p.value, 4); // little-endian hosts, as the store is
    records.clear();
    EXPECT_FALSE(dwg::readDwgDataStore(bad.data(), bad.size(), records)) << std::hex << p.at;
  }
}

// A damaged record costs its own body only: a plain read keeps the drawing
// and every other body; a recovery counts what was left out.
TEST_F(DwgDataStore, ARecordRunningPastItsSegmentLosesOnlyItsBody) {
  REQUIRE_CORPUS();
  for (const char* name : {"example_2013.dwg", "example_2018.dwg"}) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus(name));
    dwg::DwgFile file;
    ASSERT_TRUE(dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::Strict, file).ok);
    std::vector<dwg::DwgDataStoreRecord> records;
    ASSERT_TRUE(dwg::readDwgDataStore(file.dataStore.data(), file.dataStore.size(), records));
    const dwg::DwgDataStoreRecord* solid = nullptr;
    for (const dwg::DwgDataStoreRecord& r : records)
      if (r.handle == 0x2E1)
        solid = &r;
    ASSERT_NE(solid, nullptr);
    // The record's length (RL) stands just before its data.
    std::vector<std::uint8_t>& store = file.dataStore;
    auto at = std::search(store.begin(), store.end(), solid->data.begin(), solid->data.end());
    ASSERT_NE(at, store.end());
    const std::size_t lengthAt = static_cast<std::size_t>(at - store.begin()) - 4;
    std::uint32_t length = 0;
    std::memcpy(&length, store.data() + lengthAt, 4);
    ASSERT_EQ(length, solid->data.size());
    const std::uint32_t tooLong = 0x00FFFFF0u;
    std::memcpy(store.data() + lengthAt, &tooLong, 4);

    std::vector<dwg::DwgDataStoreRecord> left;
    std::string error;
    EXPECT_FALSE(dwg::readDwgDataStore(store.data(), store.size(), left, &error));
    EXPECT_EQ(left.size(), records.size() - 1);
    EXPECT_NE(error.find("2E1 runs past its segment"), std::string::npos) << error;

    auto bodyOf = [](OdDbDatabase& db, std::uint64_t h) {
      OdDbObjectPtr obj = db.getOdDbObjectId(OdDbHandle(h)).openObject();
      auto* body = dynamic_cast<OdDbModelerData*>(obj.get());
      return body ? std::optional<bool>(!body->isNull()) : std::nullopt;
    };
    OdDbDatabasePtr plain = oddbCreateDatabase(false);
    ASSERT_NO_THROW(dwg::decodeDwgObjects(file, *plain, nullptr));
    EXPECT_EQ(bodyOf(*plain, 0x2E1), std::optional<bool>(false));
    EXPECT_EQ(bodyOf(*plain, 0x176), std::optional<bool>(true));
    EXPECT_EQ(bodyOf(*plain, 0x37D), std::optional<bool>(true));

    OdDbAuditInfo audit;
    OdDbDatabasePtr recovered = oddbCreateDatabase(false);
    dwg::decodeDwgObjects(file, *recovered, &audit);
    EXPECT_GT(audit.numErrors(), 0);
    EXPECT_EQ(bodyOf(*recovered, 0x2E1), std::optional<bool>(false));
    EXPECT_EQ(bodyOf(*recovered, 0x37D), std::optional<bool>(true));
  }
}

// A store that does not read at all costs the bodies, not the drawing; a
// recovery says why.
TEST_F(DwgDataStore, ABrokenStoreIsReportedAndLeavesTheBodiesEmpty) {
  REQUIRE_CORPUS();
  std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus("example_2013.dwg"));
  dwg::DwgFile file;
  ASSERT_TRUE(dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::Recover, file).ok);
  ASSERT_GT(file.dataStore.size(), 0x200u);
  const std::uint32_t farAway = 0x7FFFFFF0u;
  std::memcpy(file.dataStore.data() + 0x18, &farAway, 4); // the segment index offset
  OdDbDatabasePtr plain = oddbCreateDatabase(false);
  EXPECT_NO_THROW(dwg::decodeDwgObjects(file, *plain, nullptr));
  EXPECT_FALSE(plain->getOdDbObjectId(OdDbHandle(0x2E1)).openObject().isNull());
  OdDbAuditInfo audit;
  OdDbDatabasePtr db = oddbCreateDatabase(false);
  dwg::decodeDwgObjects(file, *db, &audit);
  EXPECT_GT(audit.numErrors(), 0);
  OdDbObjectPtr solid = db->getOdDbObjectId(OdDbHandle(0x2E1)).openObject();
  auto* body = dynamic_cast<OdDbModelerData*>(solid.get());
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isNull());
}

} // namespace
