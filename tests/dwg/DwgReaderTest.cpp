// The DWG read entry: header values into the database, the errors of files it
// cannot read, and recovery counted in the audit.

#include <gtest/gtest.h>

#include <algorithm>

#include "CorpusFiles.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgObjectEnvelope.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/OdDbAuditInfo.h"

using namespace dwg;

namespace {

// Starts the SDK services before each test body and stops them after it. The databases are locals
// of the bodies or of errorOf, so their smart pointers are gone before odUninitialize runs.
class DwgReader : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&m_services); }
  void TearDown() override { odUninitialize(); }

  // Reads the bytes into a new database and turns the outcome into a code, so success and failure
  // compare alike. Only an OdError is translated; another exception leaves the helper and fails
  // the test. The database is dropped on return, so a test that must look at its objects calls
  // readDwgDatabase itself.
  OdResult errorOf(const std::vector<std::uint8_t>& bytes, OdDbAuditInfo* audit = nullptr) {
    OdDbDatabasePtr db = oddbCreateDatabase(false);
    try {
      readDwgDatabase(bytes, *db, audit);
    } catch (const OdError& e) {
      return e.code();
    }
    return eOk;
  }

  OdStaticRxObject<OdRxSystemServices> m_services;
};

}  // namespace

TEST_F(DwgReader, HeaderValuesReachTheDatabase) {
  REQUIRE_CORPUS();
  struct Case {
    const char* file;
    OdDb::DwgVersion version;
  } cases[] = {{"example_r13.dwg", OdDb::vAC13},  {"example_r14.dwg", OdDb::vAC14},
               {"example_2000.dwg", OdDb::vAC15}, {"example_2004.dwg", OdDb::vAC18},
               {"example_2007.dwg", OdDb::vAC21}, {"example_2010.dwg", OdDb::vAC24},
               {"example_2013.dwg", OdDb::vAC27}, {"example_2018.dwg", OdDb::vAC32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::uint8_t> bytes = dwgtest::corpusFile(c.file);
    DwgFile file;
    // The container reader supplies the expected values: the same bytes go through it here and
    // through readDwgDatabase below, so the checks need no table of numbers per file.
    ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, file).ok);
    OdDbDatabasePtr db = oddbCreateDatabase(false);
    readDwgDatabase(bytes, *db, nullptr);

    EXPECT_EQ(db->originalFileVersion(), c.version);
    EXPECT_EQ(db->getDWGCODEPAGE(), CP_ANSI_1252);
    EXPECT_EQ(db->getPDMODE(), file.header.intValue("$PDMODE"));
    EXPECT_EQ(db->getPDSIZE(), file.header.doubleValue("$PDSIZE"));
    EXPECT_EQ(db->getLTSCALE(), file.header.doubleValue("$LTSCALE"));
    EXPECT_EQ(db->getEXTMIN().x, file.header.point("$EXTMIN").x);
    EXPECT_EQ(db->getEXTMAX().y, file.header.point("$EXTMAX").y);
    EXPECT_EQ(db->getMEASUREMENT(), file.measurement);
    EXPECT_EQ(db->dimscale(), file.header.doubleValue("$DIMSCALE"));
    EXPECT_EQ(db->dimtxt(), file.header.doubleValue("$DIMTXT"));
    // The fraction may differ by a few units in the last place, while the doubles above must match
    // exactly.
    EXPECT_DOUBLE_EQ(db->getTDUCREATE().julianFraction(), file.header.doubleValue("$TDUCREATE"));
    // Standard objects a file lacks are added above the file's seed.
    EXPECT_GE(db->handseed().value(), file.handseed);
    if (file.version >= DwgVersion::R2000) {
      EXPECT_EQ(db->getINSUNITS(), file.header.intValue("$INSUNITS"));
    }
    // Variables without accessors keep their DXF group codes.
    const OdDbTypedValueArray* segs = db->getHeaderVar("$SPLINESEGS");
    ASSERT_NE(segs, nullptr);
    ASSERT_EQ(segs->size(), 1u);
    EXPECT_EQ((*segs)[0].code, 70);
    EXPECT_EQ(odFieldAsInt((*segs)[0].value), file.header.intValue("$SPLINESEGS"));
    // Handles resolve once the objects are read.
    if (db->numObjects() > 0) {
      EXPECT_EQ(db->getCLAYER().getHandle().value(), file.header.handle("$CLAYER"));
      EXPECT_EQ(db->getBlockTableId().getHandle().value(), file.header.handle(hv::kBlockControl));
    }
  }
}

TEST_F(DwgReader, FilesItCannotRead) {
  REQUIRE_CORPUS();
  // A release between R10 and R11 that no drawing of ours was written in.
  std::vector<std::uint8_t> r11 = dwgtest::corpusFile("r11/entities-2d.dwg");
  // Replaces just the six version characters and leaves the rest of the R11 file as it was, so the
  // refusal must come from the version.
  std::copy_n("AC1007", 6, r11.begin());
  std::vector<std::uint8_t> text = {'0', '\n', 'E', 'O', 'F', '\n'};
  std::vector<std::uint8_t> cut = dwgtest::corpusFile("example_2004.dwg");
  // The first third keeps the version characters, so the file is recognised as a drawing and fails
  // on its missing data instead.
  cut.resize(cut.size() / 3);
  struct Case {
    const char* name;
    const std::vector<std::uint8_t>* bytes;
    OdResult expected;
  } cases[] = {
      {"unknown older release", &r11, eUnsupportedVersion},
      {"not a drawing", &text, eUnknownFileFormat},
      {"truncated", &cut, eBadFileData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorOf(*c.bytes), c.expected);
  }
}

TEST_F(DwgReader, RecoveryIsCountedInTheAudit) {
  REQUIRE_CORPUS();
  std::vector<std::uint8_t> bytes = dwgtest::corpusFile("example_2000.dwg");
  // Spoil the first object map page (locator record 2).
  std::uint32_t mapOffset = bytes[0x19 + 19] | bytes[0x19 + 20] << 8 | bytes[0x19 + 21] << 16;
  // The index 19 is two nine-byte locator records plus the one-byte record number, which lands on
  // the low byte of the offset. Three bytes, low first, reach any offset below 16 MiB.
  bytes[mapOffset] = 0xFF;
  // The same bytes are read twice: without an audit the damage is an error, with one that fixes
  // errors the read succeeds.
  EXPECT_EQ(errorOf(bytes), eBadFileData);
  OdDbAuditInfo audit;
  audit.setFixErrors(true);
  EXPECT_EQ(errorOf(bytes, &audit), eOk);
  EXPECT_GT(audit.numErrors(), 0);
  EXPECT_GT(audit.numFixes(), 0);
}

TEST_F(DwgReader, AnObjectWithABadCrcIsStillRead) {
  REQUIRE_CORPUS();
  std::vector<std::uint8_t> bytes = dwgtest::corpusFile("example_2000.dwg");
  DwgFile file;
  ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, file).ok);
  // Spoil the CRC of an object in the middle of the map (R2000 objects lie in
  // the file itself), leaving its data as it is.
  const DwgObjectLocation& victim = file.objectMap[file.objectMap.size() / 2];
  DwgObjectEnvelope env = readDwgObjectEnvelope(file.objectData, victim.offset, file.version);
  // The CRC follows the object's data. XOR with 0xFF changes the byte whatever it holds, where
  // storing a constant could leave it as it was.
  bytes[env.dataStart + env.size] ^= 0xFF;
  OdDbAuditInfo audit;
  audit.setFixErrors(true);
  OdDbDatabasePtr db = oddbCreateDatabase(false);
  readDwgDatabase(bytes, *db, &audit);
  EXPECT_GT(audit.numErrors(), 0);
  // A counted error is not enough: the handle must still lead to an object id.
  EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(victim.handle)).isValid());
}
