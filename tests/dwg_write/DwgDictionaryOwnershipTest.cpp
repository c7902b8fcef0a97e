// R13 DWG dictionaries have no hard-owner flag: a dictionary that owns its entries hard
// says so in its extended data (ACAD TREAT_AS_HARD). Read, it owns them hard, as its DXF
// twin (360 entries) says; written and read again, in R13 or a later release, it still does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dxf/DxfReader.h"
#include "sdk/rx/OdStreamBuf.h"
#include "sdk/services/MyServices.h"
#include "tests/dwg_write/DwgWrittenAndReadBack.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each dictionary of the drawing by handle: whether it owns its entries hard.
std::map<OdUInt64, bool> dictionaryOwnership(OdDbDatabase& db) {
  std::map<OdUInt64, bool> out;
  for (OdUInt64 h = 1; h < db.handseed().value(); ++h) {
    OdDbObjectId id = db.getOdDbObjectId(OdDbHandle(h));
    if (id.isNull()) continue;
    OdDbDictionaryPtr dict = OdDbDictionary::cast(id.openObject().get());
    if (!dict.isNull() && dict->numEntries() > 0) out[h] = dict->isTreatElementsAsHard();
  }
  return out;
}

std::size_t hardOnes(const std::map<OdUInt64, bool>& m) {
  std::size_t n = 0;
  for (const auto& [h, hard] : m) n += hard ? 1 : 0;
  return n;
}

class DwgDictionaryOwnership : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&services_); }
  void TearDown() override { odUninitialize(); }
  OdStaticRxObject<MyServices> services_;
};

TEST_F(DwgDictionaryOwnership, R13EntriesHeldHardStayHardReadAndWritten) {
  const fs::path dwgPath = fs::path(QV_CORPUS_DIR) / "example_r13.dwg";
  const fs::path dxfPath = fs::path(QV_CORPUS_DIR) / "example_r13.dxf";
  if (!fs::exists(dwgPath) || !fs::exists(dxfPath)) GTEST_SKIP() << "no corpus";

  OdDbDatabasePtr fromDwg = oddbCreateDatabase(false);
  dwg::readDwgDatabase(fileBytes(dwgPath), *fromDwg, nullptr);
  const std::vector<std::uint8_t> text = fileBytes(dxfPath);
  dxf::ReadRequest request;
  request.data = reinterpret_cast<const char*>(text.data());
  request.size = text.size();
  OdDbDatabasePtr fromDxf = dxf::readDxf(request);

  const std::map<OdUInt64, bool> read = dictionaryOwnership(*fromDwg);
  const std::map<OdUInt64, bool> twin = dictionaryOwnership(*fromDxf);
  // The twin marks this dictionary hard (360 and the extended data); its DWG record holds
  // neither the mark nor hard-owned entries.
  const OdUInt64 kMarkedInTheTwinOnly = 0x1F4F;
  std::size_t hardInBoth = 0;
  for (const auto& [h, hard] : twin) {
    auto it = read.find(h);
    if (it == read.end() || h == kMarkedInTheTwinOnly) continue;  // the twin gives some objects other handles
    EXPECT_EQ(it->second, hard) << OdDbHandle(h).ascii().toUtf8();
    hardInBoth += hard && it->second ? 1 : 0;
  }
  EXPECT_GT(hardInBoth, 0u) << "no hard-owning dictionary compared";

  for (OdDb::DwgVersion version : {OdDb::vAC13, OdDb::vAC14, OdDb::vAC15, OdDb::vAC21}) {
    SCOPED_TRACE(version);
    OdDbDatabasePtr back = dwgWrittenAndReadBack(*fromDwg, version);
    const std::map<OdUInt64, bool> written = dictionaryOwnership(*back);
    for (const auto& [h, hard] : read) {
      auto it = written.find(h);
      if (it == written.end()) continue;  // a dictionary a release leaves out
      EXPECT_EQ(it->second, hard) << OdDbHandle(h).ascii().toUtf8();
    }
    EXPECT_EQ(hardOnes(written), hardOnes(read));
  }
}

}  // namespace
