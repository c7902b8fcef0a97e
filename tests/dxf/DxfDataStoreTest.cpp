// Bodies kept in the ACDSDATA section (2013 and later) reach their solids and
// regions; a damaged section fails a plain read and loses only the bodies it
// damages in a recovery.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "sdk/db/OdDbAll.h"
#include "sdk/rx/OdError.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdRdFileBuf.h"

namespace fs = std::filesystem;

namespace {

std::string corpus(const std::string& name) { return std::string(QV_CORPUS_DIR) + "/" + name; }

// Returns an empty string when the file can't be opened, which the callers then notice because
// "ACDSDATA" isn't found. Binary mode keeps line endings as they are on disk, and the edits below
// depend on them.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Handles of one solid and two regions, valid in both the 2013 and the 2018 ASCII example.
constexpr OdUInt64 kSolid = 0x2E1, kRegionA = 0x176, kRegionB = 0x37D;

class DxfDataStore : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus at " << QV_CORPUS_DIR;
    odInitialize(&svcs_);
    // Set only after odInitialize. GoogleTest runs TearDown even when SetUp skips, so without this
    // flag a missing corpus would uninitialize services that were never started.
    started_ = true;
    // The process id keeps test processes running at the same time out of each other's files.
    dir_ = ::testing::TempDir() + "qv_dxfds_" + std::to_string(::getpid()) + "/";
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (started_) odUninitialize();
  }

  std::string write(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + name;
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the caller reads the path. An existing file of that name is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  OdDbDatabasePtr read(const std::string& path) { return svcs_.readFile(OdString(path.c_str())); }
  OdDbDatabasePtr recover(const std::string& path, OdDbAuditInfo& audit) {
    audit.setFixErrors(true);
    OdRdFileBuf file(path.c_str());
    return svcs_.recoverFile(&file, &audit);
  }
  // Gives null when the object is absent or is no modeler entity. The caller must hold the
  // database for as long as it uses the pointer.
  static const OdDbModelerData* body(OdDbDatabase* db, OdUInt64 handle) {
    OdDbObjectPtr obj = db->getOdDbObjectId(OdDbHandle(handle)).openObject();
    return dynamic_cast<const OdDbModelerData*>(obj.get());  // the database keeps the object
  }

  OdStaticRxObject<MyServices> svcs_;
  std::string dir_;
  bool started_ = false;
};

TEST_F(DxfDataStore, SolidAndRegionsGetTheirBodiesInAsciiAndBinaryFiles) {
  struct Case {
    const char* file;
    const char* signature;
  };
  for (const Case& c :
       {Case{"example_2013.dxf", "ACIS BinaryFile"}, Case{"example_2018.dxf", "ASM BinaryFile4"}}) {
    SCOPED_TRACE(c.file);
    OdDbDatabasePtr db = read(corpus(c.file));
    for (OdUInt64 h : {kSolid, kRegionA, kRegionB}) {
      const OdDbModelerData* b = body(db.get(), h);
      ASSERT_NE(b, nullptr) << std::hex << h;
      EXPECT_TRUE(b->isBinary()) << std::hex << h;
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(b->satData().rfind(c.signature, 0), 0u) << std::hex << h;
      EXPECT_NE(b->satData().find("End"), std::string::npos) << std::hex << h;
    }
  }
  // A binary file keeps its chunks as raw bytes (this one holds the region only).
  OdDbDatabasePtr binary = read(corpus("example_2018.dxfb"));
  const OdDbModelerData* region = body(binary.get(), kRegionA);
  ASSERT_NE(region, nullptr);
  EXPECT_TRUE(region->isBinary());
  EXPECT_EQ(region->satData().size(), 0x6ADu);  // as its size group says
  EXPECT_EQ(region->satData().rfind("ASM BinaryFile4", 0), 0u);
}

// Edits of the solid's record in the section; the regions' records stay sound.
TEST_F(DxfDataStore, DamagedBodyRecordsFailAPlainReadAndAreLostInARecovery) {
  const std::string original = readText(corpus("example_2013.dxf"));
  const std::size_t section = original.find("ACDSDATA");
  ASSERT_NE(section, std::string::npos);
  // Every pattern below is built with the file's own line ending, so whole group lines match in
  // either style.
  const std::string nl = original.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::size_t solidRecord = original.find("320" + nl + "2E1" + nl, section);
  ASSERT_NE(solidRecord, std::string::npos);
  // Returns where the match begins, not where it ends; callers add the length of what they want to
  // step over.
  auto after = [&](const std::string& s, const std::string& what) {
    std::size_t at = s.find(what, solidRecord);
    EXPECT_NE(at, std::string::npos) << what;
    return at;
  };
  const std::string chunk = "310" + nl;
  struct Edit {
    const char* name;
    std::function<void(std::string&)> apply;
  };
  const Edit edits[] = {
      {"a chunk left out",
       [&](std::string& s) {
         // The leading line ending pins 310 to the start of a line. Code line and hex line go
         // together, keeping the group pairs in step: with "\n", "310\nABCD\n" loses 4 + 4 + 1 = 9
         // characters.
         std::size_t at = after(s, nl + chunk) + nl.size();
         s.erase(at, s.find(nl, at + chunk.size()) + nl.size() - at);
       }},
      {"hex garbled",
       [&](std::string& s) { s.replace(after(s, chunk) + chunk.size(), 4, "ZZ41"); }},
      {"absurd size",
       [&](std::string& s) {
         // Steps over the three characters of " 94" and the line ending, so only the size value is
         // replaced.
         std::size_t at = after(s, " 94" + nl) + 3 + nl.size();
         s.replace(at, s.find(nl, at) - at, "2147483647");
       }},
      {"negative size",
       [&](std::string& s) {
         std::size_t at = after(s, " 94" + nl) + 3 + nl.size();
         s.replace(at, s.find(nl, at) - at, "-8798");
       }},
      {"no handle", [&](std::string& s) { s.replace(solidRecord, 3, "330"); }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    // Each edit starts from a fresh copy, so damage doesn't add up and solidRecord stays a correct
    // offset.
    std::string bytes = original;
    e.apply(bytes);
    ASSERT_NE(bytes, original);
    const std::string path = write("damaged.dxf", bytes);
    EXPECT_THROW(read(path), OdError);
    OdDbAuditInfo audit;
    OdDbDatabasePtr db = recover(path, audit);
    ASSERT_FALSE(db.isNull());
    EXPECT_GT(audit.numErrors(), 0);
    ASSERT_NE(body(db.get(), kSolid), nullptr);
    // The solid itself survives the recovery; only its body is empty.
    EXPECT_TRUE(body(db.get(), kSolid)->isNull());
    for (OdUInt64 h : {kRegionA, kRegionB}) {
      ASSERT_NE(body(db.get(), h), nullptr);
      EXPECT_FALSE(body(db.get(), h)->isNull()) << std::hex << h;
    }
  }
}

// Cut anywhere in the section: an error, or a recovery that keeps the bodies
// wholly read before the cut and never one cut short.
TEST_F(DxfDataStore, FilesCutInsideTheSectionRecover) {
  const std::string original = readText(corpus("example_2013.dxf"));
  const std::size_t section = original.find("ACDSDATA");
  ASSERT_NE(section, std::string::npos);
  OdDbDatabasePtr whole = read(corpus("example_2013.dxf"));
  // Adding 1 keeps the step above zero and the cuts to 37 at most: 1000 bytes give 1000 / 37 + 1 =
  // 28, so 36 cuts.
  const std::size_t step = (original.size() - section) / 37 + 1;
  for (std::size_t len = section; len < original.size(); len += step) {
    SCOPED_TRACE(len);
    const std::string path = write("cut.dxf", original.substr(0, len));
    EXPECT_THROW(read(path), OdError);
    OdDbAuditInfo audit;
    OdDbDatabasePtr db = recover(path, audit);
    ASSERT_FALSE(db.isNull());
    EXPECT_GT(audit.numErrors(), 0);
    for (OdUInt64 h : {kSolid, kRegionA, kRegionB}) {
      const OdDbModelerData* b = body(db.get(), h);
      ASSERT_NE(b, nullptr);
      // A body cut short would be neither empty nor equal to the whole one, so it fails here.
      EXPECT_TRUE(b->isNull() || b->satData() == body(whole.get(), h)->satData()) << std::hex << h;
    }
  }
}

}  // namespace
