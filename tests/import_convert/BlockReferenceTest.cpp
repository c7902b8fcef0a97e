// Blocks placed through their references, nested, mirrored, and containing themselves.

#include <numbers>
#include <string>

#include "ConvertFixture.h"
#include "import/ExpansionLimits.h"
#include "import/host/HostColors.h"
#include "import/host/ViewMatrices.h"
#include "plugin/OdIdBlockReference.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Blocks, references and lines: the fixture's block helpers.
class Blocks : public ConvertFixture {};

// Three blocks nested in each other, rotated, scaled unevenly, mirrored and tilted; every
// line lands where the composed block transforms of the drawing put it.
TEST_F(Blocks, NestedReferencesPlaceEveryPiece) {
  OdDbBlockTableRecordPtr inner = block("INNER", OdGePoint3d(1, 1, 0));
  OdDbBlockTableRecordPtr middle = block("MIDDLE", OdGePoint3d(0, 2, 0));
  OdDbBlockTableRecordPtr outer = block("OUTER", OdGePoint3d(-3, 0, 1));
  const OdGePoint3d a(1, 1, 0), b(4, 2, 0.5), c(-2, 3, 0), d(0, 0, 0);
  line(inner.get(), a, b);
  line(middle.get(), c, d);
  OdDbBlockReferencePtr r3 = reference(middle.get(), inner.get(), OdGePoint3d(2, -1, 0),
                                       OdGeScale3d(2, 3, 1), kPi / 3, OdGeVector3d::kZAxis);
  line(outer.get(), d, b);
  OdDbBlockReferencePtr r2 = reference(outer.get(), middle.get(), OdGePoint3d(5, 5, 0),
                                       OdGeScale3d(-1, 1, 1), 0.4, OdGeVector3d(0, 0, -1));
  OdDbBlockReferencePtr r1 =
      reference(modelSpace.get(), outer.get(), OdGePoint3d(100, 50, 2), OdGeScale3d(1.5, 1.5, 1.5),
                -kPi / 4, OdGeVector3d(0.6, 0, 0.8));
  convertModelSpace();

  const OdGeMatrix3d m1 = r1->blockTransform();
  const OdGeMatrix3d m2 = m1 * r2->blockTransform();
  const OdGeMatrix3d m3 = m2 * r3->blockTransform();
  auto at = [](OdGePoint3d p, const OdGeMatrix3d& m) { return p.transformBy(m); };
  const std::pair<OdGePoint3d, OdGePoint3d> want[] = {
      {at(d, m1), at(b, m1)},  // outer's own line
      {at(c, m2), at(d, m2)},  // middle's
      {at(a, m3), at(b, m3)},  // inner's
  };
  const std::vector<ent> lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& [s, e] : want) {
    bool found = false;
    for (const ent& l : lines)
      found = found || (dist3(l.geom.line.start, s) < 1e-9 && dist3(l.geom.line.end, e) < 1e-9);
    EXPECT_TRUE(found) << s.x << " " << s.y << " " << s.z;
  }
}

// Every entity of a placed block, at any depth, has the outermost reference's colour.
TEST_F(Blocks, NestedEntitiesKeepTheOutermostProperties) {
  OdDbBlockTableRecordPtr inner = block("IN", OdGePoint3d(0, 0, 0));
  OdDbBlockTableRecordPtr outer = block("OUT", OdGePoint3d(0, 0, 0));
  line(inner.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0))->setColorIndex(3);
  OdDbBlockReferencePtr ri = reference(outer.get(), inner.get(), OdGePoint3d(0, 0, 0),
                                       OdGeScale3d(1, 1, 1), 0, OdGeVector3d::kZAxis);
  ri->setColorIndex(5);
  line(outer.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0))->setColorIndex(5);
  reference(modelSpace.get(), outer.get(), OdGePoint3d(0, 0, 0), OdGeScale3d(1, 1, 1), 0,
            OdGeVector3d::kZAxis)
      ->setColorIndex(1);
  convertModelSpace();
  const std::vector<ent> lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 2u);
  for (const ent& l : lines) EXPECT_EQ(l.color, aci_to_host_color(1));
}

// A block that holds references to itself, directly and through another block, is
// expanded once per chain: twice-self-inserting blocks would otherwise give 2^50 copies.
TEST_F(Blocks, SelfInsertingBlocksAreExpandedOncePerChain) {
  OdDbBlockTableRecordPtr loop = block("LOOP", OdGePoint3d(0, 0, 0));
  OdDbBlockTableRecordPtr other = block("OTHER", OdGePoint3d(0, 0, 0));
  line(loop.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  for (int k = 0; k < 2; ++k)
    reference(loop.get(), loop.get(), OdGePoint3d(0, 1, 0), OdGeScale3d(1, 1, 1), 0,
              OdGeVector3d::kZAxis);
  reference(loop.get(), other.get(), OdGePoint3d(0, 5, 0), OdGeScale3d(1, 1, 1), 0,
            OdGeVector3d::kZAxis);
  reference(other.get(), loop.get(), OdGePoint3d(0, 0, 0), OdGeScale3d(1, 1, 1), 0,
            OdGeVector3d::kZAxis);
  reference(modelSpace.get(), loop.get(), OdGePoint3d(0, 0, 0), OdGeScale3d(1, 1, 1), 0,
            OdGeVector3d::kZAxis);
  reference(modelSpace.get(), loop.get(), OdGePoint3d(10, 0, 0), OdGeScale3d(1, 1, 1), 0,
            OdGeVector3d::kZAxis);
  convertModelSpace();
  EXPECT_EQ(storedCount(ENT_LINE), 2u);  // one per top-level reference
  EXPECT_EQ(insertXformStack.depth, 0);
}

// Blocks fanning out ten references per level, without any cycle, stop at the walk's
// conversion budget instead of making ten million lines.
TEST_F(Blocks, FanOutStopsAtTheConversionBudget) {
  OdDbBlockTableRecordPtr levels[7];
  for (int k = 0; k < 7; ++k) levels[k] = block(("FAN" + std::to_string(k)).c_str(), OdGePoint3d());
  line(levels[6].get(), OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  for (int k = 0; k < 6; ++k)
    for (int j = 0; j < 10; ++j)
      reference(levels[k].get(), levels[k + 1].get(), OdGePoint3d(j, 0, 0), OdGeScale3d(1, 1, 1), 0,
                OdGeVector3d::kZAxis);
  reference(modelSpace.get(), levels[0].get(), OdGePoint3d(), OdGeScale3d(1, 1, 1), 0,
            OdGeVector3d::kZAxis);
  reset_conversion_budget(5000);
  convertModelSpace();
  EXPECT_GT(storedCount(ENT_LINE), 0u);
  EXPECT_LT(storedCount(ENT_LINE), 5000u);
  EXPECT_EQ(insertXformStack.depth, 0);
  reset_conversion_budget();
}

TEST_F(Blocks, LayoutBlocksAreNotExpanded) {
  line(modelSpace.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
  reference(paper.get(), modelSpace.get(), OdGePoint3d(0, 0, 0), OdGeScale3d(1, 1, 1), 0,
            OdGeVector3d::kZAxis);
  for (OdDbObjectIteratorPtr it = paper->newIterator(); !it->done(); it->step())
    ConvertEntity(it->entity().get(), 0);
  EXPECT_EQ(storedCount(ENT_LINE), 0u);
}

// An Inventor reference shows its block through the viewport it names: placed on paper
// and clipped there, with the viewport's state gone afterwards. Met while model space is
// already shown through another viewport, it leaves that viewport's state in force.
TEST_F(Blocks, InventorReferenceThroughItsViewport) {
  OdIdBlockReference::rxInit();
  OdDbBlockTableRecordPtr peg = block("PEG", OdGePoint3d(0, 0, 0));
  line(peg.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  line(peg.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(0, 80, 0));  // leaves the viewport
  OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  viewport->setDatabaseDefaults(db.get());
  viewport->setOn();
  viewport->setCenterPoint(OdGePoint3d(50, 50, 0));
  viewport->setWidth(100);
  viewport->setHeight(100);
  viewport->setViewHeight(100);
  viewport->setViewCenter(OdGePoint2d(0, 0));
  viewport->setViewTarget(OdGePoint3d(0, 0, 0));
  viewport->setViewDirection(OdGeVector3d::kZAxis);
  paper->appendOdDbEntity(viewport.get());

  OdSmartPtr<OdIdBlockReference> ref = OdIdBlockReference::pseudoConstructor();
  ref->setDatabaseDefaults(db.get());
  ref->setBlockTableRecord(peg->objectId());
  ref->setPosition(OdGePoint3d(5, 5, 0));
  ref->viewportId = viewport->objectId();
  modelSpace->appendOdDbEntity(ref.get());

  ConvertEntity(ref.get(), 0);
  EXPECT_EQ(in_viewport_xform(), 0);
  EXPECT_EQ(clipWindow.on, 0);
  EXPECT_EQ(get_in_paper_space(), 0);
  std::vector<ent> lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 1u);
  const double start[3] = {55, 55, 0}, end[3] = {65, 55, 0};
  EXPECT_PT_NEAR(lines[0].geom.line.start, start, 1e-9);
  EXPECT_PT_NEAR(lines[0].geom.line.end, end, 1e-9);

  db_clear();
  set_viewport_xform(AddViewMatrix(OdGeMatrix3d()), 1, 1, 1, 0);
  ConvertEntity(ref.get(), 0);
  EXPECT_EQ(in_viewport_xform(), 1);
  clear_viewport_xform();
  lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 2u);
  const double outer[3] = {15, 5, 0};
  EXPECT_PT_NEAR(lines[0].geom.line.end, outer, 1e-9);
  ref = nullptr;
  OdIdBlockReference::rxUninit();
}

}  // namespace
