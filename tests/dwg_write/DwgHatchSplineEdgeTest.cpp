// A hatch loop with a spline edge keeps its source objects and the loops after it in every
// DWG release: before 2010 a spline edge has no fit data, and the 97 that follows its
// control points is the loop's count of sources.

#include <gtest/gtest.h>

#include "sdk/db/OdDbAll.h"
#include "sdk/services/MyServices.h"
#include "tests/dwg_write/DwgWrittenAndReadBack.h"

namespace {

class DwgHatchSplineEdge : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&services_); }
  void TearDown() override { odUninitialize(); }
  OdStaticRxObject<MyServices> services_;
};

TEST_F(DwgHatchSplineEdge, SourcesAndLaterLoopsSurviveEveryRelease) {
  OdDbDatabasePtr db = services_.createDatabase(true);
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite).get());
  OdDbLinePtr source = OdDbLine::createObject();
  const OdDbObjectId sourceId = model->appendOdDbEntity(source.get());

  OdDbHatchPtr hatch = OdDbHatch::createObject();
  hatch->setPattern(OdDbHatch::kPreDefined, OdString("SOLID"));
  OdDbHatchLoop edges;
  edges.type = 1;
  OdDbHatchEdge spline;
  spline.type = OdDbHatchEdge::kSpline;
  spline.degree = 3;
  for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) spline.knots.append(k);
  for (int i = 0; i < 4; ++i) spline.controlPoints.append(OdGePoint2d(i, i % 2));
  OdDbHatchEdge line;
  line.start = OdGePoint2d(3, 1);
  line.end = OdGePoint2d(0, 0);
  edges.edges.push_back(line);
  edges.edges.push_back(spline);  // last: the loop's own 97 follows it
  edges.sourceIds.append(sourceId);
  hatch->appendLoop(edges);
  OdDbHatchLoop square;
  square.type = 2;
  for (const OdGePoint2d& p : {OdGePoint2d(5, 5), OdGePoint2d(6, 5), OdGePoint2d(6, 6), OdGePoint2d(5, 6)})
    square.vertices.append(p);
  hatch->appendLoop(square);
  const OdDbObjectId id = model->appendOdDbEntity(hatch.get());

  for (OdDb::DwgVersion version : {OdDb::vAC15, OdDb::vAC18, OdDb::vAC21}) {
    SCOPED_TRACE(version);
    OdDbAuditInfo audit;
    OdDbDatabasePtr back = dwgWrittenAndReadBack(*db, version, &audit);
    OdDbHatchPtr read = OdDbHatch::cast(back->getOdDbObjectId(id.getHandle()).openObject().get());
    ASSERT_FALSE(read.isNull());
    ASSERT_EQ(read->numLoops(), 2);
    const OdDbHatchLoop& first = read->loopAt(0);
    ASSERT_EQ(first.edges.size(), 2u);
    EXPECT_EQ(first.edges[0].end, OdGePoint2d(0, 0));
    EXPECT_EQ(first.edges[1].controlPoints.size(), 4u);
    ASSERT_EQ(first.sourceIds.size(), 1u);
    EXPECT_EQ(first.sourceIds[0].getHandle(), sourceId.getHandle());
    EXPECT_EQ(read->loopAt(1).vertices.size(), 4u);
  }
}

}  // namespace
