/*
 * Runs the drawing walker over small databases built in memory and checks which entities it passes
 * on, in what order and with which paper space flag, and how layers become host levels. A recorder
 * collects the entity calls. The recorder, the level table and the host database are shared
 * between tests, so SetUp resets them after the drawing SDK and the handlers are up. Each test
 * fills db_ first and then calls walkBlocks or importLayers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/HostApi.h"
#include "sdk/db/OdDbAll.h"
#include "import/DrawingWalker.h"
#include "import/ExProtocolExtension.h"
#include "import/host/InsertXformStack.h"
#include "import/host/LevelTable.h"
#include "plugin/ImportState.h"
#include "plugin/OdIdBlockReference.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "tests/import/ConvertEntityRecorder.h"

namespace {

class WalkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&services_);
    handlers_.initialize();
    db_ = oddbCreateDatabase(true, OdDb::kEnglish);
    resetRecorder();
    free_level_table();
    db_clear();
    levels_reset();
  }
  void TearDown() override {
    free_level_table();
    // The database goes while the handlers and the SDK are still initialized; the shutdown then
    // runs in the reverse order of SetUp.
    db_.release();
    handlers_.uninitialize();
    odUninitialize();
  }

  OdDbObjectId addBlock(const char* name) {
    OdSmartPtr<OdDbBlockTable> table(db_->getBlockTableId().safeOpenObject(OdDb::kForWrite));
    OdSmartPtr<OdDbBlockTableRecord> block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    return table->add(block);
  }
  OdDbObjectId addLine(const OdDbObjectId& blockId) {
    OdSmartPtr<OdDbBlockTableRecord> block(blockId.safeOpenObject(OdDb::kForWrite));
    return block->appendOdDbEntity(OdDbLine::createObject());
  }
  // As a reader adds what a file holds: names are not checked.
  OdDbObjectId addLayer(const std::string& name) {
    OdSmartPtr<OdDbLayerTable> table(db_->getLayerTableId().safeOpenObject(OdDb::kForWrite));
    OdSmartPtr<OdDbLayerTableRecord> layer = OdDbLayerTableRecord::createObject();
    layer->setName(name.c_str());
    // The record is first added to the database as a child of the layer table and then entered in
    // the table by its id.
    const OdDbObjectId id = db_->addOdDbObject(layer, db_->getLayerTableId());
    table->appendLoadedRecord(id);
    return id;
  }

  OdStaticRxObject<OdRxSystemServices> services_;
  ExProtocolExtension handlers_;
  OdDbDatabasePtr db_;
};

TEST_F(WalkerTest, LayoutsAreWalkedInTableOrderPastOrdinaryBlocks) {
  const OdDbObjectId model = addLine(db_->getModelSpaceId());
  const OdDbObjectId paper = addLine(db_->getPaperSpaceId());
  addLine(addBlock("ORDINARY"));
  const OdDbObjectId secondLayout = addLine(addBlock("*Paper_Space0"));

  DrawingWalker().walkBlocks(db_.get(), 0);
  const auto& calls = recordedCalls();
  // Four lines were added and three are recorded: the one in ORDINARY is passed over. The flag is
  // 1 only for the current paper space; the line in "*Paper_Space0" comes with 0.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].id, model);
  EXPECT_EQ(calls[0].inPaperSpace, 0);
  EXPECT_EQ(calls[1].id, paper);
  EXPECT_EQ(calls[1].inPaperSpace, 1);
  EXPECT_EQ(calls[2].id, secondLayout);
  EXPECT_EQ(calls[2].inPaperSpace, 0);
}

TEST_F(WalkerTest, ViewportReWalkShowsModelSpaceAsPaperSpaceAndStopsAtThePaperSpace) {
  const OdDbObjectId model = addLine(db_->getModelSpaceId());
  addLine(db_->getPaperSpaceId());
  addLine(addBlock("*Paper_Space0"));
  set_viewport_xform(0, 1.0, 1.0, 1.0, 0.0);
  DrawingWalker().walkBlocks(db_.get(), 0);
  // The viewport state is global, so it is cleared before the first ASSERT, which could leave the
  // test and pass the state on to the next one.
  clear_viewport_xform();
  ASSERT_EQ(recordedCalls().size(), 1u);
  EXPECT_EQ(recordedCalls()[0].id, model);
  EXPECT_EQ(recordedCalls()[0].inPaperSpace, 1);
}

TEST_F(WalkerTest, ErasedEntitiesAreNotWalked) {
  const OdDbObjectId kept = addLine(db_->getModelSpaceId());
  const OdDbObjectId erased = addLine(db_->getModelSpaceId());
  // The temporary pointer closes the line at the end of this statement, so the erase is complete
  // before the walk.
  OdDbObjectPtr(erased.safeOpenObject(OdDb::kForWrite))->erase();
  DrawingWalker().walkBlocks(db_.get(), 0);
  ASSERT_EQ(recordedCalls().size(), 1u);
  EXPECT_EQ(recordedCalls()[0].id, kept);
}

TEST_F(WalkerTest, LayersBecomeLevelsAndTheCurrentLayerTheCurrentLevel) {
  OdSmartPtr<OdDbLayerTableRecord> notPlotted(addLayer("NOPLOT").safeOpenObject(OdDb::kForWrite));
  notPlotted->setIsPlottable(false);
  const OdDbObjectId current = addLayer("CURRENT");
  db_->setCLAYER(current);

  DrawingWalker().importLayers(db_.get(), 0);
  EXPECT_NE(layer_to_level("0"), 255);
  const int noPlot = layer_to_level("NOPLOT");
  ASSERT_NE(noPlot, 255);
  EXPECT_EQ(level_list.isVisible(noPlot), 0);  // on, but not plotted
  EXPECT_EQ(main_level, layer_to_level("CURRENT"));
}

TEST_F(WalkerTest, LongLayerNameReachesTheHostBounded) {
  addLayer(std::string(2500, 'N'));
  DrawingWalker().importLayers(db_.get(), 0);
  // Without this flag the test would pass when no layer starting with N reached the table at all.
  bool found = false;
  for (int i = 0; i < levelTableCount; ++i)
    if (levelTable[i].name[0] == 'N') {
      found = true;
      // 2500 characters are cut to 1999, which with the ending zero makes 2000 bytes.
      EXPECT_EQ(std::strlen(levelTable[i].name), 1999u);
    }
  EXPECT_TRUE(found);
}

TEST_F(WalkerTest, DrawingWithoutCurrentLayerLeavesTheCurrentLevel) {
  // A null id stands for a drawing that names no current layer.
  db_->setCLAYER(OdDbObjectId());
  main_level = 1;
  set_levname(9, "HOSTS");
  // Level 9 is made current before the import, so finding 9 afterwards shows that importing layers
  // alone does not move the current level.
  main_level = 9;
  DrawingWalker().importLayers(db_.get(), 0);
  EXPECT_EQ(main_level, 9);
}

}  // namespace
