// A dimension broken into simple entities: its block's entities, placed; without a
// block, the picture its points and style give, which for the corpus's linear
// dimensions has the lines their blocks have.

#include <filesystem>
#include <string>
#include <vector>

#include "SdkRun.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/services/MyServices.h"

namespace {

namespace fs = std::filesystem;

std::vector<OdDbLinePtr> linesOf(const OdRxObjectPtrArray& pieces) {
  std::vector<OdDbLinePtr> out;
  for (unsigned i = 0; i < pieces.size(); ++i)
    if (OdDbLinePtr l = OdDbLine::cast(pieces[i].get()); !l.isNull()) out.push_back(l);
  return out;
}

bool sameLine(const OdDbLine* a, const OdDbLine* b, double eps) {
  return (a->startPoint().distanceTo(b->startPoint()) <= eps && a->endPoint().distanceTo(b->endPoint()) <= eps) ||
         (a->startPoint().distanceTo(b->endPoint()) <= eps && a->endPoint().distanceTo(b->startPoint()) <= eps);
}

TEST(DimensionExplode, PictureWithoutBlockHasTheLinesOfTheBlock) {
  // The ISO drawing puts the text above the line: the same lines to rounding. The other
  // centres it, breaking the line around a text whose width the picture estimates.
  const struct {
    fs::path file;
    double tolerance;  // relative to the measurement
  } files[] = {{fs::path(QV_CORPUS_DIR) / "example_2000.dxf", 1e-9},
               {fs::path(QV_CORPUS_DIR) / "2000/TS1.dxf", 5e-3}};
  int compared = 0;
  for (const auto& [file, tolerance] : files) {
    if (!fs::exists(file)) GTEST_SKIP() << "no corpus";
    SCOPED_TRACE(file.string());
    MyServices services;
    OdDbDatabasePtr db = services.readFile(file.string().c_str());
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbDimensionPtr dim = OdDbDimension::cast(it->entity().get());
      if (dim.isNull() || !(dim->isKindOf(OdDbRotatedDimension::desc()) || dim->isKindOf(OdDbAlignedDimension::desc())))
        continue;
      OdRxObjectPtrArray fromBlock, drawn;
      ASSERT_EQ(dim->explode(fromBlock), eOk);
      OdDbDimensionPtr bare = OdDbDimension::cast(dim->clone().get());
      bare->setDimBlockId(OdDbObjectId());
      ASSERT_EQ(bare->explode(drawn), eOk);
      const std::vector<OdDbLinePtr> expected = linesOf(fromBlock), got = linesOf(drawn);
      ASSERT_EQ(got.size(), expected.size());
      const double eps = tolerance * std::max(1.0, dim->getMeasurement());
      for (const OdDbLinePtr& g : got) {
        bool found = false;
        for (const OdDbLinePtr& e : expected) found = found || sameLine(g.get(), e.get(), eps);
        EXPECT_TRUE(found) << g->startPoint().x << "," << g->startPoint().y << " - " << g->endPoint().x << ","
                           << g->endPoint().y << "," << g->endPoint().z << " eps " << eps;
      }
      int solids = 0;
      OdString text;
      for (unsigned i = 0; i < drawn.size(); ++i) {
        if (OdDbSolid::cast(drawn[i].get()).get()) ++solids;
        if (OdDbMTextPtr m = OdDbMText::cast(drawn[i].get()); !m.isNull()) text = m->contents();
      }
      EXPECT_EQ(solids, 2);
      EXPECT_FALSE(text.isEmpty());
      ++compared;
    }
  }
  EXPECT_GE(compared, 5);
}

// With the arc point on the reflex side the sector starts at the second point; each
// extension line still runs along its own point's ray.
TEST(DimensionExplode, AngularPictureExtensionLinesStayOnTheirRays) {
  OdDb3PointAngularDimensionPtr d = OdDb3PointAngularDimension::createObject();
  const OdGePoint3d c(0, 0, 0);
  d->setCenterPoint(c);
  d->setXLine1Point({1, 0, 0});
  d->setXLine2Point({0, 1, 0});
  d->setArcPoint({-2, -2, 0});
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(d->explode(pieces), eOk);
  const std::vector<OdDbLinePtr> lines = linesOf(pieces);
  ASSERT_EQ(lines.size(), 2u);
  for (const OdDbLinePtr& l : lines) {
    const OdGeVector3d s = l->startPoint() - c, e = l->endPoint() - c;
    EXPECT_NEAR(s.crossProduct(e).length(), 0.0, 1e-9) << "radial";
    EXPECT_GT(s.dotProduct(e), 0.0) << "on one side of the centre";
  }
}

}  // namespace
