/*
 * Checks a block reference class that carries a viewport id: its registration with the runtime,
 * the state of a new object, and its fields going out to and in from a DWG filer. The fixture
 * registers the class after odInitialize, so each test starts with it registered. A scripted filer
 * takes the place of a file, and what is written to it can be read back from the same list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "plugin/OdIdBlockReference.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/rx/OdRxSystemServices.h"

namespace {

// A DWG filer that plays the file: the block reference's fields give a chosen result,
// and object ids come from and go to a list.
class ScriptedDwgFiler : public OdDbDwgFiler {
 public:
  OdDbDatabase* database() const override { return nullptr; }
  OdDb::DwgVersion dwgVersion() const override { return OdDb::vAC18; }
  // Only notes which class's fields were asked for and returns describedResult, so a test can make
  // this part of the read fail.
  OdResult readDescribedFields(OdDbObject*, const OdRxClass* asClass) override {
    describedAs.push_back(asClass);
    return describedResult;
  }
  void writeDescribedFields(const OdDbObject*, const OdRxClass* asClass) override {
    describedAs.push_back(asClass);
  }
  // Ids come back in the order they were written; at() throws when more are read than the list
  // holds.
  OdDbObjectId rdSoftPointerId() override { return ids.at(nextId++); }
  void wrSoftPointerId(const OdDbObjectId& id) override { ids.push_back(id); }

  OdResult describedResult = eOk;
  std::vector<const OdRxClass*> describedAs;
  std::vector<OdDbObjectId> ids;
  size_t nextId = 0;
};

class OdIdBlockReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&services_);
    OdIdBlockReference::rxInit();
    db_ = oddbCreateDatabase(true, OdDb::kEnglish);
  }
  void TearDown() override {
    // The database has to go before odUninitialize, while the runtime it depends on is still up.
    db_.release();
    // The registration test removes the class itself, and a second rxUninit throws, so desc() is
    // asked first.
    if (OdIdBlockReference::desc()) OdIdBlockReference::rxUninit();
    odUninitialize();
  }
  OdStaticRxObject<OdRxSystemServices> services_;
  OdDbDatabasePtr db_;
};

TEST_F(OdIdBlockReferenceTest, RegisteredUnderItsFileNamesForOneRun) {
  OdRxClass* cls = OdIdBlockReference::desc();
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->name(), OdString("AcIdBlockReference"));
  EXPECT_EQ(cls->dxfName(), OdString("ACIDBLOCKREFERENCE"));
  EXPECT_EQ(cls->parent(), OdDbBlockReference::desc());
  EXPECT_EQ(cls->getDwgVersion(), 27);
  EXPECT_EQ(cls->getMaintenanceVersion(), 1);
  EXPECT_EQ(cls->proxyFlags(), 1);
  // A find result of 0 means the name begins with this text; what follows it is not compared.
  EXPECT_EQ(cls->appName().find(OdString("AcIdViewObj|Product: Inventor Drawing Enabler|")), 0);

  try {
    OdIdBlockReference::rxInit();
    ADD_FAILURE() << "a second registration must fail";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 144);
  }
  OdIdBlockReference::rxUninit();
  EXPECT_EQ(OdIdBlockReference::desc(), nullptr);
  try {
    OdIdBlockReference::rxUninit();
    ADD_FAILURE() << "removing what is not registered must fail";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 117);
  }
}

TEST_F(OdIdBlockReferenceTest, NewObjectIsABlockReferenceWithoutViewport) {
  OdSmartPtr<OdIdBlockReference> ref(OdIdBlockReference::pseudoConstructor());
  EXPECT_EQ(ref->isA(), OdIdBlockReference::desc());
  EXPECT_TRUE(ref->isKindOf(OdDbBlockReference::desc()));
  EXPECT_TRUE(ref->viewportId.isNull());
  // A count of 1 shows that ref is the only holder, so the object goes away with it.
  EXPECT_EQ(ref->numRefs(), 1);
}

TEST_F(OdIdBlockReferenceTest, ViewportIdFollowsTheBlockReferenceFieldsInDwg) {
  const OdDbObjectId viewport = db_->getPaperSpaceId();
  OdSmartPtr<OdIdBlockReference> out(OdIdBlockReference::pseudoConstructor());
  out->viewportId = viewport;
  ScriptedDwgFiler filer;
  out->dwgOutFields(&filer);
  ASSERT_EQ(filer.describedAs.size(), 1u);
  EXPECT_EQ(filer.describedAs[0], OdDbBlockReference::desc());
  ASSERT_EQ(filer.ids.size(), 1u);

  // nextId is still 0, so the read starts at the id just written.
  OdSmartPtr<OdIdBlockReference> in(OdIdBlockReference::pseudoConstructor());
  EXPECT_EQ(in->dwgInFields(&filer), eOk);
  EXPECT_EQ(in->viewportId, viewport);
}

TEST_F(OdIdBlockReferenceTest, FailedBlockReferenceReadIsReported) {
  ScriptedDwgFiler filer;
  filer.describedResult = eBadFileData;
  // With an id waiting in the list, a read that went on past the failure would succeed and show up
  // in nextId and viewportId.
  filer.ids.push_back(db_->getPaperSpaceId());
  OdSmartPtr<OdIdBlockReference> in(OdIdBlockReference::pseudoConstructor());
  EXPECT_EQ(in->dwgInFields(&filer), eBadFileData);
  EXPECT_EQ(filer.nextId, 0u);  // nothing read past the failure
  EXPECT_TRUE(in->viewportId.isNull());
}

}  // namespace
