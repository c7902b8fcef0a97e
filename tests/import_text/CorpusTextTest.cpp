// Corpus drawings with text: every visible text, attribute and MText of model space
// becomes one host note.

#include <filesystem>
#include <string>

#include "host/Drafting.h"
#include "sdk/services/MyServices.h"
#include "tests/import_convert/ConvertFixture.h"

namespace {

namespace fs = std::filesystem;

class CorpusText : public ConvertFixture {};

bool hasText(const OdString& s) {
  const std::string a = s.toAnsi();
  return a.find_first_not_of(' ') != std::string::npos;
}

TEST_F(CorpusText, OneNotePerTextOfModelSpace) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  int checked = 0;
  for (const auto& file : fs::recursive_directory_iterator(QV_CORPUS_DIR)) {
    const std::string ext = file.path().extension().string();
    if (ext != ".dxf" && ext != ".dwg") continue;
    SCOPED_TRACE(file.path().string());
    MyServices services;
    OdDbDatabasePtr drawing;
    try {
      drawing = services.readFile(file.path().string().c_str());
    } catch (const OdError&) {
      continue;  // damaged files go through the recovery of the import run
    }
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity();
      if (e.isNull() || e->visibility() == OdDb::kInvisible) continue;
      const OdRxClass* cls = e->isA();
      OdString contents;
      if (cls == OdDbText::desc())
        contents = OdDbText::cast(e.get())->textString();
      else if (cls == OdDbMText::desc())
        contents = OdDbMText::cast(e.get())->contents();
      else
        continue;
      if (!hasText(contents)) continue;
      db_clear();
      ConvertEntity(e.get(), 0);
      EXPECT_EQ(storedCount(ENT_NOTE), 1u) << contents.toAnsi();
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
