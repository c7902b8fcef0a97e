// The export from end to end, through the host program: host databases with every kind the
// export writes (loaded from JSON, and imported from corpus drawings) are exported in each
// release as DXF and as DWG, the DXF files audited by ezdxf, and every file read back by our
// readers and imported again.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "import/host/HostColors.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/services/MyServices.h"

namespace fs = std::filesystem;

namespace {

const char* const kReleases[] = {"R12", "R13", "R14", "2000", "2004", "2007"};

std::string python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// Runs a command; its standard output (and error, when asked) in *out.
int shell(const std::string& cmd, std::string* out = nullptr) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((cmd + " 2>&1").c_str(), "r"), pclose);
  if (!pipe) return -1;
  char buf[4096];
  std::string text;
  while (std::fgets(buf, sizeof buf, pipe.get())) text += buf;
  if (out) *out = text;
  int status = pclose(pipe.release());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class ExportRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ::testing::TempDir() + "qv_export_" + std::to_string(::getpid()) + "/";
    fs::create_directories(dir_);
    // A host colour comes back as the host colour of its drawing colour: the comparison
    // compares drawing colours.
    std::ofstream aci(dir_ + "aci.json");
    aci << "[";
    for (int c = 0; c < 256; ++c)
      aci << (c ? "," : "") << host_color_to_aci(static_cast<uint8_t>(c));
    aci << "]";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string qvhost(const std::string& args, int* rc = nullptr) {
    std::string out;
    int code = shell(std::string(QV_BIN_DIR) + "/qvhost " + args, &out);
    if (rc) *rc = code;
    return out;
  }
  bool haveEzdxf() {
    std::string out;
    return shell(python() + " -c 'import ezdxf'", &out) == 0;
  }
  std::string audit(const std::string& dxf) {
    std::string out;
    shell(python() + " " + QV_SOURCE_DIR + "/tests/dxf_write/ezdxf_audit.py '" + dxf + "'", &out);
    return out;
  }
  // The comparison of the two host databases; "" when they agree.
  std::string compare(const std::string& before, const std::string& after, const char* release) {
    std::string out;
    int rc = shell(python() + " " + QV_SOURCE_DIR + "/tests/export/compare_hosts.py '" + before +
                       "' '" + after + "' " + release + " '" + dir_ + "aci.json'",
                   &out);
    return rc == 0 ? std::string() : (out.empty() ? "compare failed" : out);
  }

  // Exports the host database that `source` (load or import commands) makes, in every
  // release, and checks each file.
  void roundTrip(const std::string& source, const std::string& name, bool groups,
                 std::vector<const char*> releases = {std::begin(kReleases), std::end(kReleases)}) {
    int rc = 0;
    std::string before = dir_ + name + "_before.json";
    qvhost(source + " --json " + before, &rc);
    ASSERT_EQ(rc, 0);
    for (const char* release : releases)
      for (const char* type : {".dxf", ".dwg"}) {
        SCOPED_TRACE(std::string(release) + type);
        std::string dxf = dir_ + name + "_" + release + type;
        std::string after = dir_ + name + "_" + release + type + ".json";
        std::string log = qvhost(source + " export " + dxf + " --release " + release, &rc);
        ASSERT_EQ(rc, 0) << log;
        if (haveEzdxf() && std::string(type) == ".dxf") {
          std::string report = audit(dxf);
          EXPECT_NE(report.find("audit 0 0"), std::string::npos) << report;
          if (groups) {
            bool upper = std::string(release) == "R12";
            EXPECT_NE(report.find(upper ? "entity block:ODAG1 LINE" : "entity block:OdaG1 LINE"),
                      std::string::npos);
            EXPECT_NE(report.find(upper ? "entity block:ODAG1 ARC" : "entity block:OdaG1 ARC"),
                      std::string::npos);
            EXPECT_NE(report.find(upper ? "entity block:ODAG2 LINE" : "entity block:OdaG2 LINE"),
                      std::string::npos);
            // a group's name decides nothing: its entities go to its own block
            EXPECT_NE(report.find(upper ? "block:ODAMODEL_SPACE_PARTS POINT"
                                        : "block:Odamodel_space_parts POINT"),
                      std::string::npos)
                << report;
            EXPECT_EQ(report.find("ODAOFF"), std::string::npos);
            EXPECT_EQ(report.find("OdaOff"), std::string::npos);
          }
        }
        log = qvhost("import " + dxf + " --json " + after, &rc);
        ASSERT_EQ(rc, 0) << log;
        EXPECT_EQ(compare(before, after, release), "");
      }
  }

  std::string dir_;
};

TEST_F(ExportRoundTrip, HandWrittenHostDatabaseComesBackInEveryRelease) {
  roundTrip("load " + std::string(QV_SOURCE_DIR) + "/tests/export/data/every_kind.json",
            "every_kind", true);
}

TEST_F(ExportRoundTrip, ImportedCorpusDrawingComesBackInEveryRelease) {
  const std::string corpus = QV_CORPUS_DIR;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus";
  roundTrip("import " + corpus + "/r13/v.dxf", "v", false);
}

// A larger drawing with dimensions, a solid and surfaces, in the newest release (R12 holds no
// bodies).
TEST_F(ExportRoundTrip, CorpusDrawingWithBodiesAndDimensionsComesBack) {
  const std::string corpus = QV_CORPUS_DIR;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus";
  roundTrip("import " + corpus + "/example_2000.dwg", "example_2000", false, {"2007"});
}

// What every exported drawing holds whatever the host has: the header settings, the
// registered application and the four linetypes in their order.
TEST_F(ExportRoundTrip, FixedHeaderValuesAndLinetypes) {
  std::string dxf = dir_ + "empty.dxf";
  int rc = 0;
  qvhost("load " + std::string(QV_SOURCE_DIR) + "/tests/export/data/every_kind.json export " + dxf +
             " --release 2004",
         &rc);
  ASSERT_EQ(rc, 0);
  OdStaticRxObject<MyServices> svcs;
  odInitialize(&svcs);
  {
    OdDbDatabasePtr db = svcs.readFile(OdString(dxf.c_str()));
    EXPECT_EQ(db->originalFileVersion(), OdDb::vAC18);
    EXPECT_EQ(db->getPDMODE(), 2);
    EXPECT_EQ(db->getPDSIZE(), 0.1);
    EXPECT_EQ(db->getMEASUREMENT(), 1);  // the host works in metric units
    EXPECT_FALSE(db->getRegAppAcadId().isNull());
    OdDbSymbolTablePtr regapps = OdDbSymbolTable::cast(db->getRegAppTableId().openObject().get());
    EXPECT_FALSE(regapps->getAt(OdString("Quorvan K5")).isNull());
    // 1 January 2006, 12:00 local time, as universal time
    OdDbDate created = db->getTDUCREATE();
    OdDbDate local;
    local.setDate(1, 1, 2006);
    local.setTime(12, 0, 0, 0);
    local.localToUniversal();
    EXPECT_NEAR(created.julianFraction(), local.julianFraction(), 1e-6);
    OdDbLinetypeTablePtr linetypes =
        OdDbLinetypeTable::cast(db->getLinetypeTableId().openObject().get());
    struct Row {
      const char* name;
      std::vector<double> dashes;
      double length;
    };
    const Row rows[] = {{"Continuous2", {}, 0.0},
                        {"DASHED", {0.375, -0.125}, 0.5},
                        {"CENTER", {0.625, -0.125, 0.125, -0.125}, 1.0},
                        {"PHANTOM", {0.5, -0.1, 0.1, -0.1, 0.1, -0.1}, 1.0}};
    for (const Row& r : rows) {
      SCOPED_TRACE(r.name);
      OdDbLinetypeTableRecordPtr lt =
          OdDbLinetypeTableRecord::cast(linetypes->getAt(OdString(r.name)).openObject().get());
      ASSERT_FALSE(lt.isNull());
      ASSERT_EQ(lt->numDashes(), static_cast<int>(r.dashes.size()));
      for (int i = 0; i < lt->numDashes(); ++i)
        EXPECT_DOUBLE_EQ(lt->dashLengthAt(i), r.dashes[static_cast<std::size_t>(i)]);
      EXPECT_DOUBLE_EQ(lt->patternLength(), r.length);
    }
    // every line of the host database names one of them: host style 3 is CENTER
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get());
    int centre = 0;
    for (const OdDbObjectId& id : model->entityIds()) {
      OdDbEntityPtr e = OdDbEntity::cast(id.openObject().get());
      OdDbLinetypeTableRecordPtr lt =
          OdDbLinetypeTableRecord::cast(e->linetypeId().openObject().get());
      ASSERT_FALSE(lt.isNull());
      if (lt->getName() == OdString("CENTER")) ++centre;
      if (OdDbPoint::cast(e.get()).get() || OdDbText::cast(e.get()).get()) {
        EXPECT_EQ(lt->getName(), OdString("Continuous2"));
      }
    }
    EXPECT_EQ(centre, 1);
  }
  odUninitialize();
}

// Two exports in one session give the same drawing: the same header settings, linetypes in
// the same order and text styles made afresh (only the update time differs).
TEST_F(ExportRoundTrip, TwoExportsInARowGiveTheSameDrawing) {
  int rc = 0;
  qvhost("load " + std::string(QV_SOURCE_DIR) + "/tests/export/data/every_kind.json export " +
             dir_ + "a.dxf export " + dir_ + "b.dxf",
         &rc);
  ASSERT_EQ(rc, 0);
  auto withoutUpdateTimes = [](std::string text) {
    for (const char* name : {"$TDUPDATE", "$TDUUPDATE"}) {
      std::size_t at = text.find(name);
      if (at == std::string::npos) continue;
      std::size_t end = at;
      for (int lines = 0; lines < 3 && end != std::string::npos; ++lines)
        end = text.find('\n', end + 1);
      text.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return text;
  };
  std::string a = readAll(dir_ + "a.dxf"), b = readAll(dir_ + "b.dxf");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(withoutUpdateTimes(a), withoutUpdateTimes(b));
}

// A write that fails leaves the file that was there as it was, and the export says so.
TEST_F(ExportRoundTrip, FailedWriteLeavesTheOldFileUntouched) {
  const std::string load =
      "load " + std::string(QV_SOURCE_DIR) + "/tests/export/data/every_kind.json";
  {
    std::string path = dir_ + "old.dwf";
    std::ofstream(path, std::ios::binary) << "the user's drawing";
    int rc = 0;
    qvhost(load + " export " + path, &rc);
    EXPECT_EQ(rc, 4);  // no file was written (.DWF is no target)
    EXPECT_EQ(readAll(path), "the user's drawing");
  }
  for (const char* name : {"x.dxf", "x.dwg"}) {
    int rc = 0;
    qvhost(load + " export " + dir_ + "no/such/folder/" + name, &rc);
    EXPECT_EQ(rc, 4);
  }
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  // an existing DXF is replaced whole
  std::string dxf = dir_ + "old.dxf";
  std::ofstream(dxf, std::ios::binary) << "the user's drawing";
  int rc = 0;
  qvhost(load + " export " + dxf, &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(readAll(dxf).rfind("  0\r\nSECTION", 0), 0u);
}

}  // namespace
