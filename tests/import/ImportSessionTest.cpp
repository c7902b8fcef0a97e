#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/HostApi.h"
#include "import/EntityDumper.h"
#include "import/host/LevelTable.h"
#include "plugin/ImportRun.h"
#include "plugin/ImportState.h"
#include "plugin/OdIdBlockReference.h"
#include "sdk/dwf/OdDwfImport.h"
#include "sdk/rx/OdRxClass.h"
#include "sdk/rx/OdRxDictionary.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/MyServices.h"
#include "tests/import/ConvertEntityRecorder.h"
#include "tests/import/TestFiles.h"
#include "win/DialogDriver.h"

namespace {

class ImportSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_clear();
    levels_reset();
    free_level_table();
    host_clear_scripted_keys();
    esc_flag = 0;
    scan_only = 0;
    resetRecorder();
  }
  void TearDown() override {
    free_level_table();
    host_clear_scripted_keys();
    scan_only = 0;
  }

  // Entities of the sample drawing that reach the converter in one clean walk.
  static size_t cleanWalkCalls() {
    resetRecorder();
    ImportSession(qvtest::sampleDrawing().c_str(), -1);
    return recordedCalls().size();
  }

  static void expectNothingLeftRegistered() {
    EXPECT_EQ(OdIdBlockReference::desc(), nullptr);
    EXPECT_EQ(OdDbEntity_Dumper::desc(), nullptr);
    EXPECT_FALSE(odIsInitialized());
  }
};

TEST_F(ImportSessionTest, ReadableDrawingIsWalkedOnce) {
  RecorderOptions options;
  options.storeHostPoints = true;
  resetRecorder(options);
  ImportSession(qvtest::sampleDrawing().c_str(), -1);
  ASSERT_GT(recordedCalls().size(), 0u);
  EXPECT_EQ(db_entity_count(), static_cast<int>(recordedCalls().size()));
  EXPECT_GT(levelTableCount, 0);
  expectNothingLeftRegistered();
}

TEST_F(ImportSessionTest, FailedWalkIsWalkedAgainWithoutDuplicates) {
  const size_t clean = cleanWalkCalls();
  ASSERT_GE(clean, 2u);
  db_clear();

  RecorderOptions options;
  options.storeHostPoints = true;
  options.failAtCall = static_cast<int>(clean / 2) + 1;
  resetRecorder(options);
  ImportSession(qvtest::sampleDrawing().c_str(), -1);
  EXPECT_EQ(recordedCalls().size(), static_cast<size_t>(options.failAtCall) + clean);
  EXPECT_EQ(db_entity_count(), static_cast<int>(clean));  // the first walk's are removed
  expectNothingLeftRegistered();
}

TEST_F(ImportSessionTest, FailedScanWalkStartsItsCountsAgain) {
  scan_only = 1;
  for (auto& row : ent_type_table) row.count = 0;
  const size_t clean = cleanWalkCalls();
  const int cleanCount = ent_type_table[1].count;
  ASSERT_EQ(cleanCount, static_cast<int>(clean));

  for (auto& row : ent_type_table) row.count = 0;
  RecorderOptions options;
  options.failAtCall = static_cast<int>(clean);
  resetRecorder(options);
  ImportSession(qvtest::sampleDrawing().c_str(), -1);
  EXPECT_EQ(ent_type_table[1].count, cleanCount);
}

TEST_F(ImportSessionTest, EscapeBeforeTheFailureMeansNoSecondWalk) {
  const size_t clean = cleanWalkCalls();
  ASSERT_GE(clean, 3u);
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape pressed" : "no Escape");
    esc_flag = 0;
    host_clear_scripted_keys();
    if (escape) host_script_key(27, 0);
    RecorderOptions options;
    options.failAtCall = 3;
    resetRecorder(options);
    ImportSession(qvtest::sampleDrawing().c_str(), -1);
    EXPECT_EQ(recordedCalls().size(), escape ? 3u : 3u + clean);
  }
}

TEST_F(ImportSessionTest, DamagedDrawingIsReadThroughTheRecovery) {
  const std::string whole = qvtest::readFile(qvtest::sampleDrawing());
  const std::string damaged = qvtest::freshFolder("damaged") + "cut.dxf";
  qvtest::writeFile(damaged, whole.substr(0, whole.size() * 3 / 4));

  {  // a plain read cannot make sense of it
    MyServices services;
    odInitialize(&services);
    bool plainRead = false;
    try {
      plainRead = !services.readFile(damaged.c_str()).isNull();
    } catch (const OdError&) {
    }
    odUninitialize();
    EXPECT_FALSE(plainRead);
  }

  ImportSession(damaged.c_str(), -1);
  EXPECT_GT(recordedCalls().size(), 0u);
  EXPECT_GT(levelTableCount, 0);
  expectNothingLeftRegistered();
}

TEST_F(ImportSessionTest, MissingFileImportsNothingAndStopsCleanly) {
  ImportSession("/no/such/folder/drawing.dxf", -1);
  EXPECT_TRUE(recordedCalls().empty());
  expectNothingLeftRegistered();
}

// A file of no drawing type reads nothing: the run only sets up and tears down, and there
// is no second attempt.
TEST_F(ImportSessionTest, OtherFilesReadNothing) {
  const std::string folder = qvtest::freshFolder("not-read");
  const std::string name = folder + "drawing.sat";
  // Even a real drawing under such a name is not read.
  qvtest::writeFile(name, qvtest::readFile(qvtest::sampleDrawing()));
  ImportSession(name.c_str(), -1);
  EXPECT_TRUE(recordedCalls().empty());
  EXPECT_EQ(levelTableCount, 0);
  expectNothingLeftRegistered();
}

// A DWF goes through the DWF importer into a new database, which is walked once: its sheet
// layouts reach the converter. A file the importer refuses leaves the new database as it
// was made, so only its layer "0" is walked; nothing is read a second time.
TEST_F(ImportSessionTest, DwfIsImportedIntoANewDatabaseAndWalkedOnce) {
  const std::string folder = qvtest::freshFolder("dwf-walk");
  qvtest::writeFile(folder + "drawing.dwf", qvtest::readFile(qvtest::sampleDrawing()));
  ImportSession((folder + "drawing.dwf").c_str(), -1);
  EXPECT_TRUE(recordedCalls().empty());
  EXPECT_EQ(levelTableCount, 1);
  expectNothingLeftRegistered();

  const std::string ship = std::string(QV_CORPUS_DIR) + "/dwf/spaceship.dwf";
  if (!std::filesystem::exists(ship)) GTEST_SKIP() << "no corpus";
  free_level_table();
  resetRecorder();
  ImportSession(ship.c_str(), -1);
  EXPECT_EQ(recordedCalls().size(), 482u);  // 258 lines, 142 polylines, 71 arcs, 5 circles, 6 dots
  EXPECT_EQ(levelTableCount, 8);            // "0" and the seven named layers
  expectNothingLeftRegistered();
}

// Without a DWF import module there is no importer: nothing is walked.
TEST_F(ImportSessionTest, DwfWithoutImporterReadsNothing) {
  odrxRegisterBuiltInModule(OdString(kDwfImportModuleName), [](const OdString&) { return OdRxModulePtr(); });
  const std::string ship = std::string(QV_CORPUS_DIR) + "/dwf/spaceship.dwf";
  ImportSession(ship.c_str(), -1);
  odrxRegisterBuiltInModule(OdString(kDwfImportModuleName),
                            [](const OdString&) { return OdRxModulePtr(new OdDwfImportModule); });
  EXPECT_TRUE(recordedCalls().empty());
  EXPECT_EQ(levelTableCount, 0);
  expectNothingLeftRegistered();
}

// The run lets the user pick one of several DWF layouts: the picker's row goes to the
// importer; Cancel imports every sheet; one layout, or a scan, shows no picker.
TEST_F(ImportSessionTest, DwfLayoutPickerChoosesWhatIsImported) {
  // Two sheets, PushPin and PushPin - Blue, of one filled area each.
  const std::string pins = std::string(QV_CORPUS_DIR) + "/dwf/basic_symbols.dwf";
  const std::string ship = std::string(QV_CORPUS_DIR) + "/dwf/spaceship.dwf";
  if (!std::filesystem::exists(pins)) GTEST_SKIP() << "no corpus";
  const std::uint8_t mask[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const struct {
    const char* what;
    std::string file;
    std::uint8_t scan;
    const char* script;
    size_t entities;
    size_t scriptLeft;  // commands the run did not take
  } rows[] = {
      {"second row only", pins, 0, "dialog 902\nexpect 2215 count 2\nkey down\nok\n", 1, 0},
      {"cancelled: every sheet", pins, 0, "dialog 902\ncancel\n", 2, 0},
      {"one layout: no picker", ship, 0, "dialog 902\ncancel\n", 482, 2},
      {"a scan: no picker", pins, 1, "dialog 902\ncancel\n", 2, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    resetRecorder();
    free_level_table();
    qvwin::setDialogInput(qvwin::DialogInput::Script);
    qvwin::setDialogScript(row.script);
    RunImport(row.file.c_str(), row.scan, 0, 1, mask, nullptr);
    EXPECT_EQ(recordedCalls().size(), row.entities);
    EXPECT_EQ(qvwin::dialogScriptLeft(), row.scriptLeft);
    EXPECT_TRUE(qvwin::dialogScriptProblems().empty());
    qvwin::clearDialogScript();
    qvwin::setDialogInput(qvwin::DialogInput::Automatic);
    expectNothingLeftRegistered();
  }
  scan_only = 0;
}

TEST_F(ImportSessionTest, TwoImportsInARowRegisterAndRemoveEverythingTwice) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    resetRecorder();
    ImportSession(qvtest::sampleDrawing().c_str(), -1);
    EXPECT_GT(recordedCalls().size(), 0u);
    expectNothingLeftRegistered();
  }
}

TEST_F(ImportSessionTest, SetUpThatFailsIsUndoneSoTheNextImportWorks) {
  // The handler class already registered makes the set-up fail at its last step.
  OdStaticRxObject<OdRxSystemServices> services;
  odInitialize(&services);
  OdDbEntity_Dumper::rxInit();
  ImportSession(qvtest::sampleDrawing().c_str(), -1);
  EXPECT_TRUE(recordedCalls().empty());
  EXPECT_EQ(OdIdBlockReference::desc(), nullptr);
  EXPECT_FALSE(odrxServiceDictionary()->has("OdCrypt"));
  EXPECT_EQ(odrxFindClass("OdWinNTCrypt"), nullptr);
  OdDbEntity_Dumper::rxUninit();
  odUninitialize();

  resetRecorder();
  ImportSession(qvtest::sampleDrawing().c_str(), -1);
  EXPECT_GT(recordedCalls().size(), 0u);
  expectNothingLeftRegistered();
}

}  // namespace
