// Objects a DWG file has no form for are left out with a word: the rest of the
// drawing is written, no record links to what was left out, the file reads back
// with no audit finding, and the caller learns which classes and how many.

#include <gtest/gtest.h>

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dwg/write/DwgDatabaseWriter.h"
#include "sdk/rx/OdStreamBuf.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdDbAuditInfo.h"

namespace {

class DwgLeftOut : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&services_); }
  void TearDown() override { odUninitialize(); }
  OdStaticRxObject<MyServices> services_;
};

OdDbObjectId addGeneric(OdDbDictionary* in, const char* entry, const char* dxfName,
                        std::initializer_list<OdDbTypedValue> groups) {
  OdDbGenericObjectPtr g = OdDbGenericObject::createObject();
  g->setDxfName(OdString(dxfName));
  for (const OdDbTypedValue& v : groups) g->addUnhandledDxfGroup(v.code, v.value);
  return in->setAt(OdString(entry), g.get());
}

TEST_F(DwgLeftOut, ObjectsWithoutAFormAreLeftOutAndNamedAndNothingLinksToThem) {
  OdDbDatabasePtr db = services_.createDatabase(true);
  OdDbDictionaryPtr nod = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite).get());
  ASSERT_FALSE(nod.isNull());
  // Two objects of a class no recipe writes, one of a class one does.
  const OdDbObjectId custom = addGeneric(nod.get(), "A1", "APPCUSTOMDATA", {{90, OdInt64(2)}});
  addGeneric(nod.get(), "A2", "APPCUSTOMDATA", {{90, OdInt64(3)}});
  const OdDbObjectId variables = addGeneric(nod.get(), "ACAD_WIPEOUT_VARS", "WIPEOUTVARIABLES",
                                            {{100, OdString("AcDbWipeoutVariables")}, {70, OdInt64(1)}});
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(1, 2, 0));
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite).get());
  const OdDbObjectId lineId = model->appendOdDbEntity(line.get());
  line->addPersistentReactor(custom);

  for (OdDb::DwgVersion version : {OdDb::vAC15, OdDb::vAC18, OdDb::vAC21}) {
    SCOPED_TRACE(version);
    services_.clearWarnings();
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    db->writeFile(out.get(), OdDb::kDwg, version);
    ASSERT_EQ(services_.warnings().size(), 1u);
    EXPECT_NE(services_.warnings()[0].toUtf8().find("without 2 objects"), std::string::npos)
        << services_.warnings()[0].toUtf8();
    EXPECT_NE(services_.warnings()[0].toUtf8().find("APPCUSTOMDATA 2"), std::string::npos);

    dwg::DwgLeftOut leftOut;
    dwg::writeDwgDatabase(db.get(), version, &leftOut);
    ASSERT_EQ(leftOut.classes.size(), 1u);
    EXPECT_EQ(leftOut.classes.begin()->first, "APPCUSTOMDATA");
    EXPECT_EQ(leftOut.classes.begin()->second.count, 2);
    EXPECT_EQ(leftOut.handles.size(), 2u);

    OdDbDatabasePtr back = oddbCreateDatabase(false);
    OdDbAuditInfo audit;
    dwg::readDwgDatabase(out->data(), *back, &audit);
    EXPECT_EQ(audit.numErrors(), 0);
    EXPECT_TRUE(back->getOdDbObjectId(custom.getHandle()).openObject().isNull());
    OdDbDictionaryPtr backNod = OdDbDictionary::cast(back->getNamedObjectsDictionaryId().openObject().get());
    ASSERT_FALSE(backNod.isNull());
    EXPECT_TRUE(backNod->getAt(OdString("A1")).isNull());
    EXPECT_TRUE(backNod->getAt(OdString("A2")).isNull());
    EXPECT_EQ(backNod->getAt(OdString("ACAD_WIPEOUT_VARS")).getHandle(), variables.getHandle());
    OdDbObjectPtr backLine = back->getOdDbObjectId(lineId.getHandle()).openObject();
    ASSERT_FALSE(backLine.isNull());
    EXPECT_TRUE(backLine->getPersistentReactors().isEmpty());
    // The object with a recipe comes back as the groups it was written from.
    OdDbObjectPtr backVariables = back->getOdDbObjectId(variables.getHandle()).openObject();
    ASSERT_FALSE(backVariables.isNull());
    EXPECT_EQ(backVariables->dxfName(), OdString("WIPEOUTVARIABLES"));
    ASSERT_EQ(backVariables->unhandledDxfGroups().size(), 2u);
    EXPECT_EQ(odFieldAsInt(backVariables->unhandledDxfGroups()[1].value), 1);
  }
}

}  // namespace
