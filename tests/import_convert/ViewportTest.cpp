// Paper-space viewports: model space walked again through the view, its scale and twist,
// clipped to the window, and every piece of state put back afterwards.

#include <cmath>
#include <limits>
#include <numbers>

#include "ConvertFixture.h"
#include "import/ExProtocolExtension.h"
#include "import/host/ViewMatrices.h"

namespace {

class Viewports : public ConvertFixture {
 protected:
  void SetUp() override {
    ConvertFixture::SetUp();
    handlers.initialize();
    paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    sheet = viewport(OdGePoint3d(150, 100, 0), 300, 200, 200);  // the layout's own view
  }
  void TearDown() override {
    sheet = nullptr;
    paper = nullptr;
    handlers.uninitialize();
    ConvertFixture::TearDown();
  }
  OdDbViewportPtr viewport(const OdGePoint3d& centre, double w, double h, double viewHeight) {
    OdDbViewportPtr vp = OdDbViewport::createObject();
    vp->setDatabaseDefaults(db.get());
    vp->setCenterPoint(centre);
    vp->setWidth(w);
    vp->setHeight(h);
    vp->setViewHeight(viewHeight);
    paper->appendOdDbEntity(vp.get());
    return vp;
  }
  void line(const OdGePoint3d& a, const OdGePoint3d& b) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(a);
    l->setEndPoint(b);
    add(l);
  }
  ExProtocolExtension handlers;
  OdDbBlockTableRecordPtr paper;
  OdDbViewportPtr sheet;
};

// Model point (10, 0) at the viewport's centre (100, 100), half size (view height twice
// the viewport's height), twisted by 90 degrees (the view centre is in the twisted view's
// coordinates: (10, 0) turned by 90 degrees); the line that leaves the window is dropped.
TEST_F(Viewports, ModelSpaceThroughViewScaleTwistAndWindow) {
  line(OdGePoint3d(10, 0, 0), OdGePoint3d(30, 0, 0));
  line(OdGePoint3d(10, 0, 0), OdGePoint3d(500, 0, 0));
  OdDbViewportPtr vp = viewport(OdGePoint3d(100, 100, 0), 50, 50, 100);
  vp->setViewCenter(OdGePoint2d(0, 10));
  vp->setTwistAngle(std::numbers::pi / 2);
  in_paper_space = 1;
  ConvertEntity(vp.get(), 0);

  const std::vector<ent> lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 1u);
  const double start[3] = {100, 100, 0}, end[3] = {100, 110, 0};
  EXPECT_PT_NEAR(lines[0].geom.line.start, start, 1e-9);
  EXPECT_PT_NEAR(lines[0].geom.line.end, end, 1e-9);
  EXPECT_EQ(in_viewport_xform(), 0);
  EXPECT_EQ(clipWindow.on, 0);
  EXPECT_EQ(get_in_paper_space(), 1);
}

// The paper-space flag the layout walk set is back after the viewport's walk, so what
// follows the viewport in a layout other than the active one is not hidden.
TEST_F(Viewports, PaperSpaceFlagIsPutBack) {
  line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  OdDbViewportPtr vp = viewport(OdGePoint3d(100, 100, 0), 50, 50, 50);
  in_paper_space = 0;
  ConvertEntity(vp.get(), 0);
  EXPECT_EQ(storedCount(ENT_LINE), 1u);
  EXPECT_EQ(get_in_paper_space(), 0);
}

// Viewports that show nothing: no walk, no matrix, no state left behind.
TEST_F(Viewports, ViewportsThatShowNothing) {
  line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    double viewHeight;
    bool on;
    bool erased;
    int nested;
    bool insideAnotherWalk;
    bool overall;
  } cases[] = {
      {"view height 0", 0.0, true, false, 0, false, false},
      {"view height not a number", nan, true, false, 0, false, false},
      {"negative view height", -5.0, true, false, 0, false, false},
      {"off", 50.0, false, false, 0, false, false},
      {"erased", 50.0, true, true, 0, false, false},
      {"inside a block", 50.0, true, false, 1, false, false},
      {"inside another viewport's walk", 50.0, true, false, 0, true, false},
      {"the layout's overall viewport", 50.0, true, false, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_clear();
    OdDbViewportPtr vp = c.overall ? sheet : viewport(OdGePoint3d(100, 100, 0), 50, 50, c.viewHeight);
    if (!c.on) vp->setOff();
    if (c.erased) vp->erase();
    const int matrices = static_cast<int>(viewMatrices.size());
    if (c.insideAnotherWalk) set_viewport_xform(AddViewMatrix(OdGeMatrix3d()), 1, 1, 1, 0);
    ConvertEntity(vp.get(), c.nested);
    EXPECT_EQ(in_viewport_xform(), c.insideAnotherWalk ? 1 : 0);
    clear_viewport_xform();
    EXPECT_EQ(storedCount(ENT_LINE), 0u);
    EXPECT_EQ(clipWindow.on, 0);
    EXPECT_EQ(static_cast<int>(viewMatrices.size()), matrices + (c.insideAnotherWalk ? 1 : 0));
    if (c.erased) vp->erase(false);
  }
}

// A numbered layout names its overall viewport by number 1, whatever the order.
TEST_F(Viewports, NumberOneIsTheOverallViewport) {
  line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  OdDbViewportPtr vp = viewport(OdGePoint3d(100, 100, 0), 50, 50, 50);
  sheet->setNumber(2);
  vp->setNumber(1);
  ConvertEntity(vp.get(), 0);
  EXPECT_EQ(storedCount(ENT_LINE), 0u);
  ConvertEntity(sheet.get(), 0);
  EXPECT_EQ(storedCount(ENT_LINE), 1u);
}

}  // namespace
