// A multiline's element parameters are written as counts each followed by its values: a
// count never says more than the values that follow, so that a short parameter list
// cannot make the record take the next vertex's values as its own.

#include <gtest/gtest.h>

#include "sdk/db/OdDbAll.h"
#include "sdk/services/MyServices.h"
#include "tests/dwg_write/DwgWrittenAndReadBack.h"

namespace {

class DwgMlineWrite : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&services_); }
  void TearDown() override { odUninitialize(); }
  OdStaticRxObject<MyServices> services_;
};

TEST_F(DwgMlineWrite, ShortParameterListsAreWrittenWithTheCountsTheyHold) {
  struct Case {
    const char* what;
    std::vector<double> params;    // as the drawing holds them
    std::vector<double> readBack;  // as the written file gives them
  };
  const std::vector<Case> cases = {
      {"whole", {2, 0.0, 5.0, 0, 2, 0.0, 7.0, 0}, {2, 0.0, 5.0, 0, 2, 0.0, 7.0, 0}},
      {"last count says more than is left", {2, 0.0, 5.0, 0, 2, 0.0}, {2, 0.0, 5.0, 0, 1, 0.0, 0}},
      {"a count below zero", {-3, 1, 4.0, 0, 0}, {0, 1, 4.0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbDatabasePtr db = services_.createDatabase(true);
    OdDbMlinePtr mline = OdDbMline::createObject();
    mline->setNumElements(1);
    mline->appendVertex(OdGePoint3d(0, 0, 0));
    mline->appendSegmentData(OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0));
    mline->appendVertex(OdGePoint3d(10, 0, 0));
    mline->appendSegmentData(OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0));
    for (double p : c.params) mline->elementParameters().append(p);
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite).get());
    const OdDbObjectId id = model->appendOdDbEntity(mline.get());

    for (OdDb::DwgVersion version : {OdDb::vAC15, OdDb::vAC18, OdDb::vAC21}) {
      SCOPED_TRACE(version);
      OdDbAuditInfo audit;
      OdDbDatabasePtr back = dwgWrittenAndReadBack(*db, version, &audit);
      EXPECT_EQ(audit.numErrors(), 0);
      OdDbMlinePtr read = OdDbMline::cast(back->getOdDbObjectId(id.getHandle()).openObject().get());
      ASSERT_FALSE(read.isNull());
      ASSERT_EQ(read->numVertices(), 2);
      EXPECT_EQ(read->vertexAt(1), OdGePoint3d(10, 0, 0));
      const OdGeDoubleArray& got = read->elementParameters();
      EXPECT_EQ(std::vector<double>(got.begin(), got.end()), c.readBack);
    }
  }
}

}  // namespace
