/*
 * Tests the import from its front: first by calling ImportDrawingFile with a filled record, then
 * through DoImport in the loaded library. The file's extension decides the road: a drawing is read
 * with the record's options, a DWF with forced ones, and Inventor and SolidWorks files go through
 * a sibling plug-in first, whose result is then read. The sibling is steered by environment
 * variables, and the outcome is read from globals, the level list and the recorded message boxes.
 * As all of that is shared by the whole process, the fixture resets it before each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "host/HostApi.h"
#include "host/Plugins.h"
#include "import/host/LevelTable.h"
#include "plugin/ImportFront.h"
#include "plugin/ImportState.h"
#include "tests/import/TestFiles.h"
#include "win/CString.h"
#include "win/MessageBox.h"
#include "win/Module.h"

namespace {

namespace fs = std::filesystem;

// Fetches the message from the string table, so the tests name messages by id and do not depend on
// their wording.
std::string text(int id) {
  CString s;
  s.LoadString(id);
  return s.GetString();
}

// The options are the opposite of those a forced run sets, blank_paper_space 0 and break_dims 1,
// so the globals show which of the two was used. The record starts zeroed and one byte less than
// the field is copied, so the path always ends in a null.
dwgRdStruct recordFor(const std::string& path) {
  dwgRdStruct rec{};
  std::strncpy(rec.file, path.c_str(), sizeof rec.file - 1);
  rec.blankPS = 1;
  rec.breakDF = 0;
  const std::uint8_t mask[5] = {0x0F, 0x00, 0xF0, 0x11, 0x00};
  std::memcpy(rec.mask, mask, 5);
  return rec;
}

class ImportFrontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_reset_globals();
    db_clear();
    levels_reset();
    free_level_table();
    qvwin::clearMessageBoxes();
    host_set_plugin_dir(QV_SIBLING_DIR);
    // A mode or source left by an earlier test would change what the sibling does in this one.
    unsetenv("QV_TEST_SIBLING");
    unsetenv("QV_TEST_SIBLING_SOURCE");
    unsetenv("QV_TEST_SIBLING_LOG");
    break_dims = 42;  // a run sets it; 42 shows that none was made
    blank_paper_space = 42;
  }
  void TearDown() override {
    host_set_plugin_dir("");
    unsetenv("QV_TEST_SIBLING");
    unsetenv("QV_TEST_SIBLING_SOURCE");
    free_level_table();
  }

  static std::vector<std::string> messageTexts() {
    std::vector<std::string> texts;
    for (const auto& box : qvwin::messageBoxes()) texts.push_back(box.text);
    return texts;
  }
};

TEST_F(ImportFrontTest, UnknownFileTypeDoesNothing) {
  dwgRdStruct rec = recordFor("/tmp/part.sat");
  UpdateStatusBarText("before");
  // 0 is the answer for a type that is not known at all. A known type whose conversion fails still
  // answers 1, as the sibling cases below show.
  EXPECT_EQ(ImportDrawingFile(0, nullptr, &rec), 0);
  EXPECT_EQ(host_status_text(), "before");
  EXPECT_EQ(break_dims, 42);
}

TEST_F(ImportFrontTest, DrawingImportTakesTheRecordsOptions) {
  dwgRdStruct rec = recordFor(qvtest::sampleDrawing());
  EXPECT_EQ(ImportDrawingFile(0, nullptr, &rec), 1);
  EXPECT_EQ(break_dims, 0);
  EXPECT_EQ(blank_paper_space, 1);
  EXPECT_EQ(std::memcmp(dwg_ent_mask, rec.mask, 5), 0);
  EXPECT_GT(level_list.getLevelCount(), 1);  // the sample's layers arrived
  EXPECT_EQ(levelTable, nullptr);            // freed after the run
  EXPECT_EQ(host_status_text(), " ");
  EXPECT_FALSE(host_cursor_busy());
}

// A single-stream DWF of one line, as a converted Inventor drawing.
std::string writeSmallDwf(const std::string& path) {
  qvtest::writeFile(path, "(DWF V00.34)L 0,0 100,0 (EndOfDWF)");
  return path;
}

// DWF, Inventor and SolidWorks drawings take every type, show paper space and break
// dimensions, whatever the record says; the mask in force before is back afterwards.
TEST_F(ImportFrontTest, ConvertedAndDwfDrawingsForceEveryTypeAndRestoreTheMask) {
  const std::string folder = qvtest::freshFolder("forced");
  const std::string dwf = writeSmallDwf(folder + "part.dwf");
  setenv("QV_TEST_SIBLING", "ok", 1);
  for (const char* name : {"part.dwf", "part.idw", "part.slddrw"}) {
    SCOPED_TRACE(name);
    // The Inventor converter makes a DWF, the SolidWorks one a DWG (here a DXF).
    setenv("QV_TEST_SIBLING_SOURCE", std::strstr(name, ".idw") ? dwf.c_str() : qvtest::sampleDrawing().c_str(), 1);
    // Differs from both the record's mask and a mask with every type on, so whichever of them was
    // left in place would be noticed. It is set in each round because every run changes the global
    // mask.
    const std::uint8_t before[5] = {1, 2, 3, 4, 5};
    std::memcpy(dwg_ent_mask, before, 5);
    break_dims = 42;
    dwgRdStruct rec = recordFor(folder + name);
    EXPECT_EQ(ImportDrawingFile(0, nullptr, &rec), 1);
    EXPECT_EQ(break_dims, 1);
    EXPECT_EQ(blank_paper_space, 0);
    EXPECT_EQ(ent_mask_forced, 0);
    EXPECT_EQ(std::memcmp(saved_ent_mask, before, 5), 0);  // kept while every type was on
    EXPECT_EQ(std::memcmp(dwg_ent_mask, before, 5), 0);    // and back
  }
  EXPECT_TRUE(messageTexts().empty());
}

TEST_F(ImportFrontTest, SiblingRoads) {
  const std::string folder = qvtest::freshFolder("siblings");
  const std::string temp = GetTempDirectory();
  const std::string dwf = writeSmallDwf(folder + "converted.dwf");
  // The answer is 1 in every row, so a run is told from a failed conversion by break_dims: 1 after
  // a forced run, still 42 without one. The two products differ in their messages: an Inventor
  // failure is silent when the program is present and shows 7 when it is missing, while SolidWorks
  // shows 13 and 12. A plug-in that is not installed gives the same message as a missing program.
  const struct {
    const char* what;
    const char* file;
    const char* pluginDir;  // null: no sibling installed
    const char* mode;
    int message;  // string-table text shown, 0 for none
    bool run;
    const char* temporary;
  } cases[] = {
      {"Inventor converts", "a.idw", QV_SIBLING_DIR, "ok", 0, true, "TEMP.DWF"},
      {"Inventor fails, present", "a.idw", QV_SIBLING_DIR, "fail", 0, false, "TEMP.DWF"},
      {"Inventor fails, missing", "a.idw", QV_SIBLING_DIR, "absent", 7, false, "TEMP.DWF"},
      {"Inventor plug-in not installed", "a.idw", nullptr, "ok", 7, false, "TEMP.DWF"},
      {"SolidWorks converts", "a.slddrw", QV_SIBLING_DIR, "ok", 0, true, "TEMP.DWG"},
      {"SolidWorks fails, present", "a.slddrw", QV_SIBLING_DIR, "fail", 13, false, "TEMP.DWG"},
      {"SolidWorks fails, missing", "a.slddrw", QV_SIBLING_DIR, "absent", 12, false, "TEMP.DWG"},
      {"SolidWorks plug-in not installed", "a.slddrw", nullptr, "ok", 12, false, "TEMP.DWG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder "empty" is not created, so no plug-in can be found there.
    host_set_plugin_dir(c.pluginDir ? c.pluginDir : (folder + "empty").c_str());
    setenv("QV_TEST_SIBLING", c.mode, 1);
    setenv("QV_TEST_SIBLING_SOURCE", std::strstr(c.file, ".idw") ? dwf.c_str() : qvtest::sampleDrawing().c_str(), 1);
    // Removed first, so that the file found after a successful row was made by that row and not by
    // an earlier one.
    fs::remove(temp + c.temporary);
    qvwin::clearMessageBoxes();
    levels_reset();
    break_dims = 42;

    dwgRdStruct rec = recordFor(folder + c.file);
    EXPECT_EQ(ImportDrawingFile(0, nullptr, &rec), 1);
    // The caller's record is changed: its path now names the temporary file, also when the
    // conversion failed.
    EXPECT_EQ(std::string(rec.file), temp + c.temporary);
    EXPECT_EQ(break_dims, c.run ? 1 : 42);
    if (c.message) {
      EXPECT_EQ(messageTexts(), std::vector<std::string>{text(c.message)});
    } else {
      EXPECT_TRUE(messageTexts().empty());
    }
    if (c.run) {
      EXPECT_TRUE(fs::exists(temp + c.temporary));
    }
  }
  // The SolidWorks road reads the converted drawing: its layers became levels.
  setenv("QV_TEST_SIBLING", "ok", 1);
  // The last row left the plug-in folder pointing at nothing, so it is set back before this
  // import.
  host_set_plugin_dir(QV_SIBLING_DIR);
  levels_reset();
  dwgRdStruct rec = recordFor(folder + "b.slddrw");
  ImportDrawingFile(0, nullptr, &rec);
  EXPECT_GT(level_list.getLevelCount(), 1);
}

// The conversion replaces the record's path with the temporary file's, so a name taken afterwards
// would be TEMP.doc. The expected part.doc shows that it is taken before.
TEST_F(ImportFrontTest, ScanReportIsNamedAfterTheDrawingBeforeItsConversion) {
  setenv("QV_TEST_SIBLING", "ok", 1);
  setenv("QV_TEST_SIBLING_SOURCE", qvtest::sampleDrawing().c_str(), 1);
  const std::string folder = qvtest::freshFolder("scan-name");
  char report[256] = {};
  dwgRdStruct rec = recordFor(folder + "part.idw");
  EXPECT_EQ(ImportDrawingFile(1, report, &rec), 1);
  EXPECT_EQ(std::string(report), std::string(GetTempDirectory()) + "part.doc");
  EXPECT_TRUE(fs::exists(report));
}

// Through the library itself, as the host calls it.
class DoImportTest : public ImportFrontTest {
 protected:
  void SetUp() override {
    ImportFrontTest::SetUp();
    library_ = LoadLibraryA((std::string(QV_BIN_DIR) + "/libqvdwgin.so").c_str());
    ASSERT_NE(library_, nullptr) << qvwin::lastLoadError();
    // Looked up by its plain name and cast by hand: the compiler cannot check this type against
    // the library, so it must be kept equal to the exported function's.
    doImport_ = reinterpret_cast<char (*)(CString&)>(GetProcAddress(library_, "DoImport"));
    ASSERT_NE(doImport_, nullptr);
    cwd_ = fs::current_path();
    // The mask file is opened by a relative name, so each test gets a folder of its own to work
    // in.
    fs::current_path(qvtest::freshFolder("doimport"));
  }
  void TearDown() override {
    fs::current_path(cwd_);
    if (library_) FreeLibrary(library_);
    ImportFrontTest::TearDown();
  }

  HMODULE library_ = nullptr;
  char (*doImport_)(CString&) = nullptr;
  fs::path cwd_;
};

TEST_F(DoImportTest, DwfImportLeavesTheMaskFileAndTheOptionsAsTheyWere) {
  // The length is given because the third byte is zero; without it the string would end after two
  // bytes.
  const std::string mask("\x0D\x0A\x00\x10\x20\x30", 6);
  qvtest::writeFile("DWG.MSK", mask);
  // Again the opposite of what a DWF run forces, 0 and 1, so a forced value that leaked into the
  // user's options would show.
  convDWGBlankPS = 1;
  convDWGBreakDF = 0;
  CString path((qvtest::freshFolder("dwf") + "drawing.dwf").c_str());
  EXPECT_EQ(doImport_(path), 1);
  EXPECT_EQ(qvtest::readFile("DWG.MSK"), mask);
  EXPECT_EQ(convDWGBlankPS, 1);
  EXPECT_EQ(convDWGBreakDF, 0);
}

TEST_F(DoImportTest, DrawingArrivesAndTheAssistantIsBracketed) {
  ea_active = 1;
  ea_in_converters = 0;
  CString path(qvtest::sampleDrawing().c_str());
  EXPECT_EQ(doImport_(path), 1);
  EXPECT_GT(level_list.getLevelCount(), 1);
  // Zero means that every disabling of the assistant during the import was matched by an enabling.
  EXPECT_EQ(ea_disable_depth(), 0);
}

TEST_F(DoImportTest, OverlongPathIsRefusedWithAMessage) {
  // 5 + 300 + 4 = 309 characters. The extension is a known one, so it is the length that gets the
  // path refused.
  CString path(("/tmp/" + std::string(300, 'x') + ".dxf").c_str());
  EXPECT_EQ(doImport_(path), 1);
  EXPECT_EQ(messageTexts().size(), 1u);
  // One level is what levels_reset leaves, so nothing was read. The answer above is still 1, and
  // only the message tells the user.
  EXPECT_EQ(level_list.getLevelCount(), 1);
}

}  // namespace
