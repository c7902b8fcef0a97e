// The DWF layout listing and the import through the DWF importer.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "plugin/DwfLayouts.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/dwf/OdDwfImport.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/MyServices.h"
#include "tests/import/TestFiles.h"

namespace {

// An empty name gives the corpus folder itself, with its closing slash; the corpus check below
// relies on that.
std::string corpusDwf(const char* name) { return std::string(QV_CORPUS_DIR) + "/dwf/" + name; }

// A macro and not a function, because GTEST_SKIP returns from the function it stands in. In a
// helper it would leave only the helper, and the test would go on without its files.
#define REQUIRE_DWF_CORPUS() \
  if (!std::filesystem::exists(corpusDwf(""))) GTEST_SKIP() << "no corpus"

// Compared by address, never by its text: a pointer still equal to this array shows that the
// listing did not write to its output argument. It is not heap memory, so it must not reach free.
char kUntouched[] = "untouched";

TEST(ListDwfLayouts, NonEmptyLayoutsSortedAndJoined) {
  REQUIRE_DWF_CORPUS();
  const struct {
    const char* file;
    int count;
    const char* names;  // null: *names is not touched
  } rows[] = {
      {"ird_addition.dwf", 11,
       "A-01 MAIN AND SECOND FLOOR PLAN~A-02 ELEVATIONS~A-03 DOORS WINDOWS AND ROOMS~A-04 REFLECTED CEILING "
       "PLANS~A-05 SECTIONS AND DETAILS~AS-01 ARCH SITE PLAN~S-01 FOUNDATION PLAN~S-02 STRUCTURAL SECTIONS AND "
       "DETAILS~S-03 FLOOR FRAMING PLAN AND SECTIONS~S-04 STRUCTURAL SECTIONS~T-01 TITLE SHEET"},
      {"basic_symbols.dwf", 2, "PushPin~PushPin - Blue"},
      {"spaceship.dwf", 1, "Shuttle"},
      {"lathe.dwf", 0, nullptr},                 // a 3-D model only
      {"spaceship_corrupted.dwf", 0, nullptr},   // refused by the importer
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    // Set again for each row, so that a list from the row before cannot pass for this row's
    // answer.
    char* names = kUntouched;
    EXPECT_EQ(ListDwfLayouts(corpusDwf(row.file).c_str(), &names), row.count);
    if (row.names) {
      // An ASSERT, since going on with the pointer unchanged would hand a static array to free
      // below.
      ASSERT_NE(names, kUntouched);
      EXPECT_STREQ(names, row.names);
      // The list is handed over to the caller, who releases it with free; with a count of 0 there
      // is nothing to release.
      std::free(names);
    } else {
      EXPECT_EQ(names, kUntouched);
    }
    // The listing starts and stops the SDK within the call, also for the refused file.
    EXPECT_FALSE(odIsInitialized());
  }
}

// Only the extension decides: a DWF kept as x.dwf.bak is not listed, even one that exists.
TEST(ListDwfLayouts, OtherFileTypesGiveNothing) {
  const std::string folder = qvtest::freshFolder("dwf-bak");
  // Without the corpus the copy is left out and x.dwf.bak names no file. The expected answer is
  // the same, so this test needs no skip.
  if (std::filesystem::exists(corpusDwf("spaceship.dwf")))
    std::filesystem::copy_file(corpusDwf("spaceship.dwf"), folder + "x.dwf.bak");
  for (const std::string& path : {folder + "x.dwf.bak", folder + "x.dwg", std::string("")}) {
    char* names = kUntouched;
    EXPECT_EQ(ListDwfLayouts(path.c_str(), &names), 0);
    EXPECT_EQ(names, kUntouched);
  }
}

// The listing sets the user's default locale and "C" numbers while it runs, and gives the
// caller's locale back afterwards.
TEST(ListDwfLayouts, GivesTheCallersLocaleBack) {
  REQUIRE_DWF_CORPUS();
  if (!std::setlocale(LC_ALL, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  // One category now differs from the rest, so putting back a single name for all of them would
  // not give the same string.
  std::setlocale(LC_TIME, "C");
  // Copied into a string at once, because a later setlocale call may overwrite the buffer it
  // returns.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  char* names = nullptr;
  ListDwfLayouts(corpusDwf("spaceship.dwf").c_str(), &names);
  std::free(names);
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
  std::setlocale(LC_ALL, "C");
}

class ImportDwfTest : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&services_); }
  void TearDown() override { odUninitialize(); }
  OdStaticRxObject<MyServices> services_;
};

TEST_F(ImportDwfTest, ImportsIntoTheDatabaseAndAnswersTrueWhateverTheImportDid) {
  REQUIRE_DWF_CORPUS();
  OdDbDatabasePtr db = services_.createDatabase(true, OdDb::kEnglish);
  // The last argument counts from 0 in the order of the listing: 0 would be PushPin, 1 is PushPin
  // - Blue. The checks below find only the second.
  EXPECT_TRUE(ImportDwf(db, OdString(corpusDwf("basic_symbols.dwf").c_str()), 1));
  OdDbDictionaryPtr layouts = db->getLayoutDictionaryId(true).safeOpenObject();
  OdDbLayoutPtr chosen = layouts->getAt(OdString("PushPin - Blue")).safeOpenObject();
  EXPECT_FALSE(IsLayoutEmpty(chosen));
  EXPECT_TRUE(layouts->getAt(OdString("PushPin")).isNull());

  OdDbDatabasePtr refused = services_.createDatabase(true, OdDb::kEnglish);
  // True does not mean that anything arrived: the refused file leaves Layout1 empty and the answer
  // is the same.
  EXPECT_TRUE(ImportDwf(refused, OdString(corpusDwf("spaceship_corrupted.dwf").c_str()), -1));
  OdDbLayoutPtr layout1 =
      OdDbDictionaryPtr(refused->getLayoutDictionaryId(true).safeOpenObject())->getAt(OdString("Layout1")).safeOpenObject();
  EXPECT_TRUE(IsLayoutEmpty(layout1));
}

TEST_F(ImportDwfTest, WithoutAnImporterItAnswersFalse) {
  odrxRegisterBuiltInModule(OdString(kDwfImportModuleName), [](const OdString&) { return OdRxModulePtr(); });
  OdDbDatabasePtr db = services_.createDatabase(true, OdDb::kEnglish);
  // The result is kept and checked only after the real module is registered again, because the
  // registration outlives this test and later DWF imports need it.
  const bool result = ImportDwf(db, OdString(corpusDwf("spaceship.dwf").c_str()), -1);
  odrxRegisterBuiltInModule(OdString(kDwfImportModuleName),
                            [](const OdString&) { return OdRxModulePtr(new OdDwfImportModule); });
  EXPECT_FALSE(result);
}

}  // namespace
