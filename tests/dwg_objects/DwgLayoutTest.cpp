// Every space of a drawing is one block record with one layout: model space is
// the header's model-space record, shown once, also in files from before
// layouts existed (R13/R14, whose layouts a later program may have added).

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbDictionary.h"
#include "sdk/db/OdDbLayout.h"

#include <map>

namespace {

class DwgLayouts : public dwgotest::SdkTest {};

TEST_F(DwgLayouts, OneLayoutPerSpaceAndModelSpaceFromTheHeader) {
  REQUIRE_CORPUS();
  for (const std::string& rel : dwgotest::corpusDwgFiles()) {
    SCOPED_TRACE(rel);
    OdDbAuditInfo audit; // damaged corpus files read through recovery
    OdDbDatabasePtr db = decode(dwgotest::readBytes(dwgotest::corpus(rel)), &audit);
    OdDbObjectId model = db->getModelSpaceId();
    ASSERT_TRUE(model.isValid());
    OdDbDictionaryPtr dict = OdDbDictionary::cast(db->getLayoutDictionaryId(false).openObject().get());
    if (dict.isNull())
      continue;
    std::map<OdDbObjectId, int> layoutsOfBlock;
    int modelLayouts = 0;
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject().get());
      if (layout.isNull())
        continue;
      OdDbObjectId block = layout->getBlockTableRecordId();
      ++layoutsOfBlock[block];
      if (block == model)
        ++modelLayouts;
      OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject().get());
      ASSERT_FALSE(record.isNull()) << layout->getLayoutName().toUtf8();
      EXPECT_EQ(record->getLayoutId(), layout->objectId()) << layout->getLayoutName().toUtf8();
    }
    EXPECT_EQ(modelLayouts, 1);
    for (const auto& [block, n] : layoutsOfBlock)
      EXPECT_EQ(n, 1) << "block record " << block.getHandle().ascii().toUtf8();
  }
}

} // namespace
