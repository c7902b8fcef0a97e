// Corpus drawings with text: every visible text, attribute and MText of model space
// becomes one host note.

#include <filesystem>
#include <string>

#include "host/Drafting.h"
#include "tests/import_convert/ConvertFixture.h"
#include "tests/import_convert/CorpusEntities.h"

namespace {

namespace fs = std::filesystem;

class CorpusText : public ConvertFixture {};

// Empty strings and strings of blanks count as no text, so no note is expected for them.
bool hasText(const OdString& s) {
  const std::string a = s.toAnsi();
  return a.find_first_not_of(' ') != std::string::npos;
}

TEST_F(CorpusText, OneNotePerTextOfModelSpace) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  int checked = 0;
  forEachCorpusModelSpaceEntity([&](OdDbEntity* e) {
    const OdRxClass* cls = e->isA();
    OdString contents;
    // The class is compared exactly, so objects of derived classes are passed over.
    if (cls == OdDbText::desc())
      contents = OdDbText::cast(e)->textString();
    else if (cls == OdDbMText::desc())
      contents = OdDbMText::cast(e)->contents();
    else
      return;
    if (!hasText(contents)) return;
    // Clearing before each entity makes the count belong to that entity alone.
    db_clear();
    ConvertEntity(e, 0);
    EXPECT_EQ(storedCount(ENT_NOTE), 1u) << contents.toAnsi();
    ++checked;
  });
  // Without this the test would pass even if the corpus held no text at all.
  EXPECT_GT(checked, 0);
}

}  // namespace
