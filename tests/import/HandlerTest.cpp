/*
 * Checks which handler each entity class gets, and which entities reach the converter, and in what
 * order, when one entity is dispatched. The fixture starts the SDK, registers the handlers and
 * makes an empty drawing. A test puts entities into model space and passes their ids to the
 * walker, which finds the handler through the class. The recorder stands at the converter's end
 * and keeps the calls in order, so the tests compare lists of ids. Set-up and tear-down mirror
 * each other, because the handlers hang on classes that exist only while the SDK runs.
 */
#include <gtest/gtest.h>

#include "sdk/db/OdDbAll.h"
#include "import/DrawingWalker.h"
#include "import/DumperSet.h"
#include "import/EntityDumper.h"
#include "import/ExProtocolExtension.h"
#include "plugin/OdIdBlockReference.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "tests/import/ConvertEntityRecorder.h"

namespace {

// The SDK running with the handlers registered, and a new drawing to put entities in.
class HandlerTest : public ::testing::Test {
 protected:
  // The order matters: the SDK comes first, then the block reference class that one of the handler
  // cases needs, then the handlers, and the drawing last. The recorder is emptied at the end so
  // that each test starts with no calls.
  void SetUp() override {
    odInitialize(&services_);
    OdIdBlockReference::rxInit();
    handlers_.initialize();
    db_ = oddbCreateDatabase(true, OdDb::kEnglish);
    resetRecorder();
  }
  void TearDown() override {
    // Let go here and not by the destructor, which would run only after odUninitialize, when the
    // SDK is already down.
    db_.release();
    // A test may have taken the handlers back itself, as the registration test does, so this is
    // asked first.
    if (handlers_.isInitialized()) handlers_.uninitialize();
    OdIdBlockReference::rxUninit();
    odUninitialize();
  }

  OdSmartPtr<OdDbBlockTableRecord> modelSpace() {
    return OdSmartPtr<OdDbBlockTableRecord>(db_->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
  }
  OdDbObjectId addToModelSpace(OdDbEntity* entity) { return modelSpace()->appendOdDbEntity(entity); }
  OdDbObjectId newBlock(const char* name) {
    OdSmartPtr<OdDbBlockTable> table(db_->getBlockTableId().safeOpenObject(OdDb::kForWrite));
    OdSmartPtr<OdDbBlockTableRecord> block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    return table->add(block);
  }
  // Hands one model-space entity to its handler, as the walk does.
  void dispatch(const OdDbObjectId& id) { DrawingWalker().dispatchEntity(id, 1); }

  // Keeps the order of the calls, so comparing with a list checks the sequence as well as the set,
  // and a second call for the same entity shows as an extra id.
  std::vector<OdDbObjectId> recordedIds() const {
    std::vector<OdDbObjectId> ids;
    for (const RecordedCall& c : recordedCalls()) ids.push_back(c.id);
    return ids;
  }

  OdStaticRxObject<OdRxSystemServices> services_;
  ExProtocolExtension handlers_;
  OdDbDatabasePtr db_;
};

// Handlers are compared by address with the members of the one registered set, so a row fails even
// if it gets another handler of the same type. An attribute has none of its own and ends at
// m_Text; a large radial dimension finds nothing nearer than m_Entity. The rows marked as own
// handler guard the opposite case, where an ancestor's handler must not win.
TEST_F(HandlerTest, ClassWithoutHandlerGetsItsNearestAncestorsHandler) {
  DumperSet& set = *handlers_.dumpers();
  const struct {
    const char* what;
    OdRxObjectPtr object;
    const OdRxObject* handler;
  } cases[] = {
      {"attribute definition", OdDbAttributeDefinition::createObject(), &set.m_Text},
      {"attribute", OdDbAttribute::createObject(), &set.m_Text},
      {"helix", OdDbHelix::createObject(), &set.m_Spline},
      {"large radial dimension", OdDbRadialDimensionLarge::createObject(), &set.m_Entity},
      {"surface", OdDbSurface::createObject(), &set.m_Entity},
      {"surface body", OdAsSurfBody::createObject(), &set.m_Body},
      {"Inventor block reference", OdIdBlockReference::pseudoConstructor(), &set.m_BlockReference},
      {"table (own handler, not the block reference's)", OdDbTable::createObject(), &set.m_Table},
      {"wipeout (own handler)", OdDbWipeout::createObject(), &set.m_Wipeout},
      {"line", OdDbLine::createObject(), &set.m_Line},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdRxObjectPtr handler = c.object->queryX(OdDbEntity_Dumper::desc());
    EXPECT_EQ(handler.get(), c.handler);
  }
}

TEST_F(HandlerTest, RegistrationIsTakenBackAndMadeAgain) {
  OdRxObjectPtr line = OdDbLine::createObject();
  handlers_.uninitialize();
  EXPECT_EQ(OdDbEntity_Dumper::desc(), nullptr);
  // Only the handlers are gone: the line's own class still answers, with the object itself.
  EXPECT_TRUE(line->queryX(OdDbLine::desc()).get() == line.get());
  // The second round shows that registering works again after a full removal, as two imports in
  // one process need.
  for (int run = 0; run < 2; ++run) {
    handlers_.initialize();
    ASSERT_NE(OdDbEntity_Dumper::desc(), nullptr);
    EXPECT_EQ(line->queryX(OdDbEntity_Dumper::desc()).get(),
              static_cast<OdRxObject*>(&handlers_.dumpers()->m_Line));
    // Remembered before the removal, since desc() gives null afterwards and could not be used to
    // ask whether the line class still holds a handler.
    const OdRxClass* registered = OdDbEntity_Dumper::desc();
    handlers_.uninitialize();
    EXPECT_EQ(OdDbEntity_Dumper::desc(), nullptr);
    EXPECT_TRUE(OdDbLine::desc()->getX(registered).isNull());
  }
}

TEST_F(HandlerTest, ReferenceThenItsAttributesSkippingErasedOnes) {
  OdSmartPtr<OdDbBlockReference> ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(newBlock("B"));
  const OdDbObjectId refId = addToModelSpace(ref);
  OdDbObjectId attIds[3];
  for (OdDbObjectId& id : attIds) id = ref->appendAttribute(OdDbAttribute::createObject());
  // The middle one is erased, so the expected list has a gap: the reference, then attributes 0 and
  // 2.
  OdDbObjectPtr(attIds[1].safeOpenObject(OdDb::kForWrite))->erase();

  dispatch(refId);
  EXPECT_EQ(recordedIds(), (std::vector<OdDbObjectId>{refId, attIds[0], attIds[2]}));
  for (const RecordedCall& c : recordedCalls()) EXPECT_EQ(c.nested, 0);
}

// Neither reference has a block record set. The plain one is dropped together with its attribute,
// while the multiple insert and its attribute both arrive.
TEST_F(HandlerTest, ReferenceWithoutBlockRecordYieldsNothingButAMultipleInsertsAttributesPass) {
  OdSmartPtr<OdDbBlockReference> ref = OdDbBlockReference::createObject();
  const OdDbObjectId refId = addToModelSpace(ref);
  ref->appendAttribute(OdDbAttribute::createObject());
  dispatch(refId);
  EXPECT_TRUE(recordedCalls().empty());

  OdSmartPtr<OdDbMInsertBlock> minsert = OdDbMInsertBlock::createObject();
  const OdDbObjectId minsertId = addToModelSpace(minsert);
  const OdDbObjectId attId = minsert->appendAttribute(OdDbAttribute::createObject());
  dispatch(minsertId);
  EXPECT_EQ(recordedIds(), (std::vector<OdDbObjectId>{minsertId, attId}));
}

TEST_F(HandlerTest, PolyFaceMeshRecordsComeBeforeTheMesh) {
  OdSmartPtr<OdDbPolyFaceMesh> mesh = OdDbPolyFaceMesh::createObject();
  const OdDbObjectId meshId = addToModelSpace(mesh);
  // Filled in the order the converter should see: four vertices, two face records, then the mesh
  // itself, seven ids in all.
  std::vector<OdDbObjectId> expected;
  for (int i = 0; i < 4; ++i) expected.push_back(mesh->appendVertex(OdDbPolyFaceMeshVertex::createObject()));
  for (int i = 0; i < 2; ++i) expected.push_back(mesh->appendFaceRecord(OdDbFaceRecord::createObject()));
  expected.push_back(meshId);

  dispatch(meshId);
  EXPECT_EQ(recordedIds(), expected);
}

// Unlike the polyface mesh, its four vertices are not passed on one by one; the mesh id alone is
// recorded.
TEST_F(HandlerTest, PolygonMeshReachesTheConverterOnce) {
  OdSmartPtr<OdDbPolygonMesh> mesh = OdDbPolygonMesh::createObject();
  const OdDbObjectId meshId = addToModelSpace(mesh);
  for (int i = 0; i < 4; ++i) mesh->appendVertex(OdDbPolygonMeshVertex::createObject());
  dispatch(meshId);
  EXPECT_EQ(recordedIds(), (std::vector<OdDbObjectId>{meshId}));
}

TEST_F(HandlerTest, DimensionWithoutBlockIsPassedOverExceptTheLargeRadialOne) {
  // Neither the rotated nor the large radial dimension is given a block, yet only the large one is
  // recorded. The aligned one has a block and shows that the ordinary road is open.
  const OdDbObjectId rotated = addToModelSpace(OdDbRotatedDimension::createObject());
  const OdDbObjectId large = addToModelSpace(OdDbRadialDimensionLarge::createObject());
  OdSmartPtr<OdDbAlignedDimension> withBlock = OdDbAlignedDimension::createObject();
  withBlock->setDimBlockId(newBlock("*D1"));
  const OdDbObjectId aligned = addToModelSpace(withBlock);
  for (const OdDbObjectId& id : {rotated, large, aligned}) dispatch(id);
  EXPECT_EQ(recordedIds(), (std::vector<OdDbObjectId>{large, aligned}));
}

TEST_F(HandlerTest, DimensionWhoseBlockIsNotABlockEndsTheWalk) {
  OdSmartPtr<OdDbRotatedDimension> dim = OdDbRotatedDimension::createObject();
  // A layer's id is not null, so this is not the case of a missing block: the id opens an object
  // of the wrong class. The error leaves dispatchEntity uncaught, before anything is recorded.
  dim->setDimBlockId(db_->getLayerZeroId());
  const OdDbObjectId id = addToModelSpace(dim);
  EXPECT_THROW(dispatch(id), OdError);
  EXPECT_TRUE(recordedCalls().empty());
}

}  // namespace
