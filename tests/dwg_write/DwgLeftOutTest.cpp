// Objects a DWG file has no form for are left out with a word: the rest of the
// drawing is written, no record links to what was left out, the file reads back
// with no audit finding, and the caller learns which classes and how many.

#include <gtest/gtest.h>

#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dwg/write/DwgDatabaseWriter.h"
#include "sdk/rx/OdStreamBuf.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdDbAuditInfo.h"

namespace {

// Each test builds one drawing holding dictionary objects made of raw DXF groups, plus a line
// whose persistent reactor is the object expected to be dropped. That drawing is written for three
// releases in turn; the warning text and the DwgLeftOut report are checked first, then the bytes
// are read into a new database with an audit. Object ids belong to the source database, so the two
// sides are matched by handle. The fixture's services object collects the warnings, so it must be
// cleared before each write for the count of one to hold.
class DwgLeftOut : public ::testing::Test {
 protected:
  // The databases are locals of the test bodies, so they are released before TearDown
  // uninitializes the library; services_ is a member and outlives both.
  void SetUp() override { odInitialize(&services_); }
  void TearDown() override { odUninitialize(); }
  OdStaticRxObject<MyServices> services_;
};

// Makes an object known just by its DXF class name and its groups, and files it in the dictionary
// under the entry name. Groups keep the order given, which matters because codes such as 90 repeat
// and are told apart by position. The returned id supplies the handle used to look for the object
// after reading back.
OdDbObjectId addGeneric(OdDbDictionary* in, const char* entry, const char* dxfName,
                        const std::vector<OdDbTypedValue>& groups) {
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
  // A second object of the same class, so that the report has to give one class with a count of 2
  // and two handles.
  addGeneric(nod.get(), "A2", "APPCUSTOMDATA", {{90, OdInt64(3)}});
  const OdDbObjectId variables = addGeneric(nod.get(), "ACAD_WIPEOUT_VARS", "WIPEOUTVARIABLES",
                                            {{100, OdString("AcDbWipeoutVariables")}, {70, OdInt64(1)}});
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(1, 2, 0));
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite).get());
  const OdDbObjectId lineId = model->appendOdDbEntity(line.get());
  // This gives the first object two incoming links of different kinds, the dictionary entry A1 and
  // this reactor; both must be gone in the file.
  line->addPersistentReactor(custom);

  // The same database is written in each pass, so a write must not remove anything from it:
  // otherwise the second release would have fewer objects to report.
  for (OdDb::DwgVersion version : {OdDb::vAC15, OdDb::vAC18, OdDb::vAC21}) {
    SCOPED_TRACE(version);
    services_.clearWarnings();
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    db->writeFile(out.get(), OdDb::kDwg, version);
    // Checked before the second write below, which can add a warning of its own.
    ASSERT_EQ(services_.warnings().size(), 1u);
    // The message gives the total over all classes first, then a count beside each class name.
    EXPECT_NE(services_.warnings()[0].toUtf8().find("without 2 objects"), std::string::npos)
        << services_.warnings()[0].toUtf8();
    EXPECT_NE(services_.warnings()[0].toUtf8().find("APPCUSTOMDATA 2"), std::string::npos);

    // Written again through the direct call, since that is the one taking a report to fill. The
    // bytes read back further down are still those of writeFile.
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
    // Handles survive the round trip, so the kept entry must lead to the same handle as in the
    // source drawing.
    EXPECT_EQ(backNod->getAt(OdString("ACAD_WIPEOUT_VARS")).getHandle(), variables.getHandle());
    OdDbObjectPtr backLine = back->getOdDbObjectId(lineId.getHandle()).openObject();
    ASSERT_FALSE(backLine.isNull());
    // The line itself stays; its reactor list is emptied rather than left holding a handle with no
    // object behind it.
    EXPECT_TRUE(backLine->getPersistentReactors().isEmpty());
    // The object with a recipe comes back as the groups it was written from.
    OdDbObjectPtr backVariables = back->getOdDbObjectId(variables.getHandle()).openObject();
    ASSERT_FALSE(backVariables.isNull());
    EXPECT_EQ(backVariables->dxfName(), OdString("WIPEOUTVARIABLES"));
    ASSERT_EQ(backVariables->unhandledDxfGroups().size(), 2u);
    // Index 0 is the 100 marker and index 1 the 70 group, whose value was 1.
    EXPECT_EQ(odFieldAsInt(backVariables->unhandledDxfGroups()[1].value), 1);
  }
}

// An object whose count claims far more items than it holds (a damaged file,
// a hostile DXF) cannot be written consistently: it is left out with the same
// word, at once rather than written item by empty item, and the one that holds
// what it counts is written.
TEST_F(DwgLeftOut, ObjectsCountingMoreThanTheyHoldAreLeftOut) {
  OdDbDatabasePtr db = services_.createDatabase(true);
  OdDbDictionaryPtr nod = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite).get());
  ASSERT_FALSE(nod.isNull());
  // Class version, four numbers, then a counted list of numbers.
  auto manager = [&](const char* entry, OdInt64 count, std::initializer_list<OdInt64> items) {
    std::vector<OdDbTypedValue> groups = {{100, OdString("AcDbPersSubentManager")}};
    for (OdInt64 v : {2, 0, 2, 3, 0}) groups.push_back({90, OdInt64(v)});
    // The count is passed apart from the items, so the two can disagree: M1 claims 1000000000 and
    // holds one item, M2 claims 2 and holds two.
    groups.push_back({90, count});
    for (OdInt64 v : items) groups.push_back({90, v});
    return addGeneric(nod.get(), entry, "ACDBPERSSUBENTMANAGER", groups);
  };
  const OdDbObjectId damaged = manager("M1", 1000000000, {1});
  // Of the same class as the damaged one, which shows that the choice is made for each object and
  // not for its whole class.
  const OdDbObjectId whole = manager("M2", 2, {1, 7});
  OdDbLinePtr line = OdDbLine::createObject();
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite).get());
  const OdDbObjectId lineId = model->appendOdDbEntity(line.get());
  line->addPersistentReactor(damaged);

  for (OdDb::DwgVersion version : {OdDb::vAC15, OdDb::vAC18, OdDb::vAC21}) {
    SCOPED_TRACE(version);
    services_.clearWarnings();
    dwg::DwgLeftOut leftOut;
    const std::vector<std::uint8_t> bytes = dwg::writeDwgDatabase(db.get(), version, &leftOut);
    ASSERT_EQ(services_.warnings().size(), 1u);
    EXPECT_NE(services_.warnings()[0].toUtf8().find("ACDBPERSSUBENTMANAGER 1"), std::string::npos)
        << services_.warnings()[0].toUtf8();
    // Comparing the whole list proves that M1 was dropped and that M2 was not.
    ASSERT_EQ(leftOut.handles, std::vector<std::uint64_t>{damaged.getHandle().value()});

    OdDbDatabasePtr back = oddbCreateDatabase(false);
    OdDbAuditInfo audit;
    dwg::readDwgDatabase(bytes, *back, &audit);
    EXPECT_EQ(audit.numErrors(), 0);
    EXPECT_TRUE(back->getOdDbObjectId(damaged.getHandle()).openObject().isNull());
    OdDbObjectPtr backLine = back->getOdDbObjectId(lineId.getHandle()).openObject();
    ASSERT_FALSE(backLine.isNull());
    EXPECT_TRUE(backLine->getPersistentReactors().isEmpty());
    OdDbObjectPtr backWhole = back->getOdDbObjectId(whole.getHandle()).openObject();
    ASSERT_FALSE(backWhole.isNull());
    const OdDbTypedValueArray& groups = backWhole->unhandledDxfGroups();
    ASSERT_FALSE(groups.isEmpty());
    // The last group is the second item of M2's list {1, 7}, so a 7 here means the counted list
    // came back to its end.
    EXPECT_EQ(odFieldAsInt(groups[groups.size() - 1].value), 7);
  }
}

// An object whose recipe declines its variant (here a geometry dependency
// keeping no persistent sub-entity id) is left out with the same word rather
// than failing the whole file, and nothing links to it.
TEST_F(DwgLeftOut, ObjectsOfAVariantTheirRecipeDeclinesAreLeftOut) {
  OdDbDatabasePtr db = services_.createDatabase(true);
  OdDbDictionaryPtr nod = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite).get());
  ASSERT_FALSE(nod.isNull());
  // The order of the groups is the object's layout: the base dependency section comes first, with
  // null ids for its links, then the AcDbAssocGeomDependency section, which stops after a 90 and a
  // 290 of 0.
  std::vector<OdDbTypedValue> groups = {{100, OdString("AcDbAssocDependency")}, {90, OdInt64(2)}, {90, OdInt64(0)}};
  for (int i = 0; i < 4; ++i) groups.push_back({290, OdInt64(0)});
  groups.push_back({90, OdInt64(0)});
  // Both branches are wrapped in OdDbFieldValue because a conditional expression needs one common
  // type for a number and an id.
  for (int code : {330, 290, 330, 330, 360}) groups.push_back({code, code == 290 ? OdDbFieldValue(OdInt64(0)) : OdDbFieldValue(OdDbObjectId())});
  groups.push_back({90, OdInt64(0)});
  for (OdDbTypedValue g : std::vector<OdDbTypedValue>{
           {100, OdString("AcDbAssocGeomDependency")}, {90, OdInt64(0)}, {290, OdInt64(0)}})
    groups.push_back(g);
  const OdDbObjectId dependency = addGeneric(nod.get(), "D1", "ACDBASSOCGEOMDEPENDENCY", groups);
  OdDbLinePtr line = OdDbLine::createObject();
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite).get());
  const OdDbObjectId lineId = model->appendOdDbEntity(line.get());
  line->addPersistentReactor(dependency);

  for (OdDb::DwgVersion version : {OdDb::vAC15, OdDb::vAC18, OdDb::vAC21}) {
    SCOPED_TRACE(version);
    services_.clearWarnings();
    dwg::DwgLeftOut leftOut;
    std::vector<std::uint8_t> bytes;
    // The buffer is declared outside the macro so that it can be read back below; a recipe that
    // declines must not surface as an exception from the writer.
    ASSERT_NO_THROW(bytes = dwg::writeDwgDatabase(db.get(), version, &leftOut));
    ASSERT_EQ(services_.warnings().size(), 1u);
    EXPECT_NE(services_.warnings()[0].toUtf8().find("ACDBASSOCGEOMDEPENDENCY 1"), std::string::npos)
        << services_.warnings()[0].toUtf8();
    ASSERT_EQ(leftOut.handles, std::vector<std::uint64_t>{dependency.getHandle().value()});
    // The report keeps a reason beside the count of each class, here the words of the recipe that
    // declined.
    EXPECT_NE(leftOut.classes["ACDBASSOCGEOMDEPENDENCY"].reason.find("without a persistent sub-entity id"),
              std::string::npos);

    OdDbDatabasePtr back = oddbCreateDatabase(false);
    OdDbAuditInfo audit;
    dwg::readDwgDatabase(bytes, *back, &audit);
    EXPECT_EQ(audit.numErrors(), 0);
    EXPECT_TRUE(back->getOdDbObjectId(dependency.getHandle()).openObject().isNull());
    OdDbObjectPtr backLine = back->getOdDbObjectId(lineId.getHandle()).openObject();
    ASSERT_FALSE(backLine.isNull());
    EXPECT_TRUE(backLine->getPersistentReactors().isEmpty());
    OdDbDictionaryPtr backNod = OdDbDictionary::cast(back->getNamedObjectsDictionaryId().openObject().get());
    ASSERT_FALSE(backNod.isNull());
    // The dictionary entry is dropped along with the object, so looking up D1 gives a null id.
    EXPECT_TRUE(backNod->getAt(OdString("D1")).isNull());
  }
}

}  // namespace
