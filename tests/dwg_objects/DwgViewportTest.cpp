// Paper-space viewports keep their view, from every release: releases before 2000 store
// it in the viewport's extended data, later ones in the record itself.

#include "DwgObjectTestSupport.h"
#include "sdk/db/OdDbAll.h"

namespace {

using dwgotest::corpus;

// The viewports of every layout, in block-table order.
std::vector<OdDbViewportPtr> viewports(OdDbDatabase* db) {
  std::vector<OdDbViewportPtr> out;
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr block = it->getRecordId().safeOpenObject();
    for (auto e = block->newIterator(); !e->done(); e->step())
      if (OdDbViewportPtr vp = OdDbViewport::cast(e->entity().get()); !vp.isNull()) out.push_back(vp);
  }
  return out;
}

class Viewports : public dwgotest::SdkTest {};

// The example drawing saved by one program in every release: the active layout's
// viewport looks straight down at view centre (133.35, 101.6) with view height 228.42.
TEST_F(Viewports, ViewOfEveryRelease) {
  REQUIRE_CORPUS();
  const char* files[] = {"example_r12.dxf", "example_r13.dxf", "example_r14.dxf", "example_r13.dwg",
                         "example_r14.dwg", "example_2000.dxf", "example_2000.dwg", "example_2018.dwg"};
  for (const char* name : files) {
    SCOPED_TRACE(name);
    const std::string file(name);
    OdDbDatabasePtr db = file.ends_with(".dwg") ? decode(dwgotest::readBytes(corpus(file)))
                                                : readDxfFile(corpus(file));
    ASSERT_FALSE(db.isNull());
    bool found = false;
    for (const OdDbViewportPtr& vp : viewports(db.get())) {
      if (std::fabs(vp->height() - 228.4221935) > 1e-4) continue;
      found = true;
      EXPECT_NEAR(vp->viewHeight(), 228.4221935, 1e-4);
      EXPECT_NEAR(vp->viewCenter().x, 133.3499908, 1e-4);
      EXPECT_NEAR(vp->viewCenter().y, 101.5999970, 1e-4);
      EXPECT_NEAR(vp->viewDirection().z, 1.0, 1e-12);
      EXPECT_NEAR(vp->lensLength(), 50.0, 1e-9);
      EXPECT_NEAR(vp->twistAngle(), 0.0, 1e-12);
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
