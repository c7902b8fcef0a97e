// The drawing database: default content, ids and opening, tables in file
// order, snapshot iterators, dictionaries.
#include <gtest/gtest.h>

#include <deque>

#include "sdk/db/OdDbAll.h"
#include "tests/sdk/SdkRun.h"

namespace {

using DatabaseTest = SdkRun;

// Steps the table's own iterator to its end, so the names come back in the order the table yields
// them, with no sorting here; the order tests rest on that. An id that cannot be opened makes
// safeOpenObject throw, which fails the calling test instead of passing for an empty table.
std::vector<std::string> recordNames(const OdDbObjectId& tableId) {
  std::vector<std::string> names;
  OdDbSymbolTablePtr table = tableId.safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    names.push_back(it->getRecord()->getName().toUtf8());
  return names;
}

TEST_F(DatabaseTest, DefaultContentByMeasurement) {
  struct Row {
    OdDb::MeasurementValue measurement;
    OdInt16 insunits;
    double dimasz;
    double textsize;
  } rows[] = {{OdDb::kEnglish, 1, 0.18, 0.2}, {OdDb::kMetric, 4, 2.5, 2.5}};
  for (const Row& r : rows) {
    OdDbDatabasePtr db = oddbCreateDatabase(true, r.measurement);
    EXPECT_EQ(db->getMEASUREMENT(), r.measurement);
    EXPECT_EQ(db->getINSUNITS(), r.insunits);
    EXPECT_DOUBLE_EQ(db->dimasz(), r.dimasz);
    EXPECT_DOUBLE_EQ(db->getTEXTSIZE(), r.textsize);
    EXPECT_EQ(recordNames(db->getLayerTableId()), std::vector<std::string>{"0"});
    EXPECT_EQ(recordNames(db->getLinetypeTableId()), (std::vector<std::string>{"ByBlock", "ByLayer", "Continuous"}));
    EXPECT_EQ(recordNames(db->getTextStyleTableId()), std::vector<std::string>{"Standard"});
    EXPECT_EQ(db->getCLAYER(), db->getLayerZeroId());
    OdDbDimStyleTableRecordPtr dimStyle = db->getDimStyleStandardId().safeOpenObject();
    // The arrow size is held twice, as a header variable of the database and in the Standard
    // dimension style. A new database must start with the two in step, 0.18 or 2.5 in both.
    EXPECT_DOUBLE_EQ(dimStyle->dimasz(), r.dimasz);

    // Model space and one paper-space layout, found through the layout dictionary.
    OdDbDictionaryPtr layouts = db->getLayoutDictionaryId(false).safeOpenObject();
    std::vector<std::string> names;
    // Sorted iteration goes by key, so Layout1 comes before Model whatever order the layouts were
    // made in.
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
      OdDbLayoutPtr layout = it->objectId().safeOpenObject();
      names.push_back(layout->getLayoutName().toUtf8());
      OdDbBlockTableRecordPtr block = layout->getBlockTableRecordId().safeOpenObject();
      // The link runs both ways: the block a layout names must name that same layout in return.
      EXPECT_EQ(block->getLayoutId(), it->objectId());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Layout1", "Model"}));
    EXPECT_FALSE(db->getModelSpaceId().isNull());
    EXPECT_NE(db->getModelSpaceId(), db->getPaperSpaceId());
    // The call returns how much it had to add, so 0 shows that default creation and later repair
    // agree on which objects are standard.
    EXPECT_EQ(db->addMissingStandardObjects(), 0);  // nothing missing
  }
}

TEST_F(DatabaseTest, RecordsAndEntitiesKeepFileOrder) {
  OdDbDatabasePtr db = oddbCreateDatabase();
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
  // These names are in neither kind of sorted order: by character code they would run Mid, Zeta,
  // alpha, and ignoring case alpha, Mid, Zeta. A table that sorted its records would therefore
  // fail the check below.
  for (const char* name : {"Zeta", "alpha", "Mid"}) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    layers->add(layer.get());
  }
  EXPECT_EQ(recordNames(db->getLayerTableId()), (std::vector<std::string>{"0", "Zeta", "alpha", "Mid"}));
  EXPECT_EQ(layers->getAt("ALPHA"), layers->getAt("alpha"));  // names ignore case

  OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
  std::vector<OdDbObjectId> added;
  for (int k = 0; k < 3; ++k) added.push_back(model->appendOdDbEntity(OdDbLine::createObject().get()));
  std::vector<OdDbObjectId> walked;
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) walked.push_back(it->objectId());
  EXPECT_EQ(walked, added);
}

TEST_F(DatabaseTest, AddRefusesBadAndDuplicateNames) {
  OdDbDatabasePtr db = oddbCreateDatabase();
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
  // The first three names are refused for their form, the last because a default database already
  // holds layer "0". The codes differ, so a caller can tell a malformed name from a clash.
  struct Row {
    const char* name;
    OdResult code;
  } rows[] = {{"", eInvalidSymbolTableName}, {"a<b", eInvalidSymbolTableName}, {"*U1", eInvalidSymbolTableName},
              {"0", eDuplicateRecordName}};
  for (const Row& r : rows) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(r.name);
    try {
      layers->add(layer.get());
      // ADD_FAILURE does not leave the function, so the remaining rows still run after one name is
      // wrongly accepted.
      ADD_FAILURE() << "accepted \"" << r.name << "\"";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), r.code) << r.name;
    }
  }
  // Only the default layer "0" is left: a refused record must not stay behind in the table after
  // the throw.
  EXPECT_EQ(layers->numRecords(), 1u);
}

// Of three lines, the first visit appends a circle and erases the second line; the step then
// passes over that line to the third, whose visit appends another circle, and the walk ends. Were
// the live list followed, each circle visited would append one more and the loop would not finish.
TEST_F(DatabaseTest, IteratorWalksASnapshot) {
  OdDbDatabasePtr db = oddbCreateDatabase();
  OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
  model->appendOdDbEntity(OdDbLine::createObject().get());
  // The pointer from createObject ends with this statement, so the database has to keep the line
  // alive for the later opening by id.
  OdDbObjectId second = model->appendOdDbEntity(OdDbLine::createObject().get());
  model->appendOdDbEntity(OdDbLine::createObject().get());
  int visited = 0;
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    ++visited;
    // As an explode does: append pieces to the block being walked.
    model->appendOdDbEntity(OdDbCircle::createObject().get());
    // The erased line is already in the snapshot but not yet reached, so the erased state has to
    // be looked at while stepping and not only when the iterator is made.
    if (visited == 1) second.safeOpenObject()->erase();
  }
  EXPECT_EQ(visited, 2);  // the erased one is skipped, the appended ones not seen
  // The erased line still counts: erasing marks the object and leaves its id in the block.
  EXPECT_EQ(model->entityIds().size(), 5u);  // three lines, two circles
}

// Follows handle 0x7F through its states: referenced only, given an object, erased. Where
// openObject answers null, safeOpenObject throws with a code that tells the reason.
TEST_F(DatabaseTest, OpeningByIdThrowsWhenItCannot) {
  OdDbDatabasePtr db = oddbCreateDatabase(false);
  // With true, asking for an unknown handle makes an id for it. That id is not null, yet not valid
  // while no object stands behind it.
  OdDbObjectId dangling = db->getOdDbObjectId(OdDbHandle(0x7F), true);  // referenced, never read
  EXPECT_FALSE(dangling.isNull());
  EXPECT_FALSE(dangling.isValid());
  EXPECT_TRUE(dangling.openObject().isNull());

  // Adding an object under a handle that was already referenced fills the existing id instead of
  // making another, so ids handed out before their object was read need no later correction.
  OdDbObjectId lineId = db->addOdDbObject(OdDbLine::createObject().get(), OdDbObjectId(), OdDbHandle(0x7F));
  EXPECT_EQ(lineId, dangling);  // the reference now names the object
  struct Row {
    OdDbObjectId id;
    OdResult code;
  } rows[] = {{OdDbObjectId(), eNullObjectId}, {db->getOdDbObjectId(OdDbHandle(0x99), true), eKeyNotFound}};
  for (const Row& r : rows) {
    try {
      r.id.safeOpenObject();
      ADD_FAILURE();
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), r.code);
    }
  }
  EXPECT_THROW(OdDbCirclePtr wrong = lineId.safeOpenObject(), OdError_NotThatKindOfClass);

  // After erasing, the plain opening throws, and only the call that asks for erased objects with
  // true still gets the line.
  lineId.safeOpenObject(OdDb::kForWrite)->erase();
  EXPECT_THROW(lineId.safeOpenObject(), OdError);
  EXPECT_FALSE(lineId.safeOpenObject(OdDb::kForRead, true).isNull());
  // An erased object keeps its handle. Adding another under 0x7F has to throw, or one handle would
  // stand for two objects.
  EXPECT_THROW(db->addOdDbObject(OdDbLine::createObject().get(), OdDbObjectId(), OdDbHandle(0x7F)), OdError);
  // The seed must lie beyond handles given explicitly, or a handle numbered from it later could
  // collide with 0x7F.
  EXPECT_GT(db->handseed().value(), 0x7Fu);
}

TEST_F(DatabaseTest, SetLayerByNameNeedsAnExistingLayer) {
  OdDbDatabasePtr db = oddbCreateDatabase();
  OdDbLinePtr line = OdDbLine::createObject();
  // The line is not added to the database; its layer comes from the database passed here.
  line->setDatabaseDefaults(db.get());
  EXPECT_EQ(line->layerId(), db->getLayerZeroId());
  EXPECT_THROW(line->setLayer("NoSuchLayer"), OdError);
  // The failed call must leave the layer as it was, not null or half changed.
  EXPECT_EQ(line->layerId(), db->getLayerZeroId());
  // The record is listed as "ByLayer", so this look-up also ignores case.
  line->setLinetype("BYLAYER");
  EXPECT_EQ(line->linetypeId(), db->getLinetypeByLayerId());
}

TEST_F(DatabaseTest, OtherHeaderVariablesAreKeptInOrder) {
  OdDbDatabasePtr db = oddbCreateDatabase(false);
  db->setHeaderVar("$ZVAR", {{70, OdInt64(3)}});
  db->setHeaderVar("$AVAR", {{10, OdGePoint3d(1, 2, 3)}});
  // Setting a variable again replaces its value but keeps its first place, so $ZVAR stays ahead of
  // $AVAR and reads 4.
  db->setHeaderVar("$ZVAR", {{70, OdInt64(4)}});
  EXPECT_EQ(db->otherHeaderVarNames(), (std::vector<OdString>{"$ZVAR", "$AVAR"}));
  ASSERT_NE(db->getHeaderVar("$ZVAR"), nullptr);
  EXPECT_EQ(odFieldAsInt(db->getHeaderVar("$ZVAR")->first().value), 4);
  EXPECT_EQ(db->getHeaderVar("$NONE"), nullptr);
}

TEST_F(DatabaseTest, ExtendedDataIsReplacedPerApplication) {
  OdDbLinePtr line = OdDbLine::createObject();
  OdResBufPtr chain = OdResBuf::newRb(1001, OdString("APP1"));
  // setNext returns the node it was given, so each call extends the tail: APP1, "one", APP2, 7. A
  // group 1001 opens the part of one application, which runs up to the next 1001.
  chain->setNext(OdResBuf::newRb(1000, OdString("one")).get())->setNext(OdResBuf::newRb(1001, OdString("APP2")).get())
      ->setNext(OdResBuf::newRb(1070, OdInt64(7)).get());
  line->setXData(chain.get());
  OdResBufPtr update = OdResBuf::newRb(1001, OdString("APP1"));
  update->setNext(OdResBuf::newRb(1000, OdString("two")).get());
  // The update names only APP1, so only that part is exchanged and APP2 keeps its 7.
  line->setXData(update.get());
  // The part returned starts with its 1001 node, so the first value is one step further on.
  EXPECT_EQ(line->xData("APP1")->next()->getString(), "two");
  EXPECT_EQ(line->xData("app2")->next()->getInt16(), 7);
  EXPECT_TRUE(line->xData("APP3").isNull());
}

// What few objects carry is kept apart from them; copies must still get their own data, and
// never the resident object's links (id, extension dictionary, reactors).
TEST_F(DatabaseTest, CopiesOwnTheirRareDataButNotTheResidentLinks) {
  OdDbDatabasePtr db = oddbCreateDatabase(true, OdDb::kMetric);
  OdDbLinePtr line = OdDbLine::createObject();
  db->addOdDbObject(line.get(), db->getModelSpaceId());
  line->setXData(OdResBuf::newRb(1001, OdString("APP1")).get()->setNext(OdResBuf::newRb(1000, OdString("one")).get()));
  line->setXData(OdResBuf::newRb(1001, OdString("APP1")));  // removes the application's part again
  EXPECT_TRUE(line->xData().isNull());
  OdResBufPtr chain = OdResBuf::newRb(1001, OdString("APP1"));
  chain->setNext(OdResBuf::newRb(1000, OdString("one")).get());
  line->setXData(chain.get());
  line->addUnhandledDxfGroup(999, OdString("kept"));
  line->addPersistentReactor(db->getLayerZeroId());
  // The same reactor is added twice on purpose: the list must hold it once, so that the single
  // removal further down empties it.
  line->addPersistentReactor(db->getLayerZeroId());
  ASSERT_TRUE(line->createExtensionDictionary());
  line->setPlotStyleName("Thin");
  line->setMaterial(db->getLayerZeroId());
  OdBinaryData graphics;
  graphics.append(7);
  line->setProxyGraphics(graphics);
  OdCmColor named;
  named.setRGB(1, 2, 3);
  named.setNames("Red-ish", "Book");
  line->setColor(named);

  OdDbLine copy(*line);
  // The original changes right after the copy is made. If the two shared their rare data, the copy
  // would now read "Other" and show no graphics, groups or colour names.
  line->setPlotStyleName("Other");
  line->setProxyGraphics(OdBinaryData());
  line->clearUnhandledDxfGroups();
  line->setColor(OdCmColor());
  EXPECT_TRUE(copy.isNewObject());
  EXPECT_TRUE(copy.extensionDictionary().isNull());
  EXPECT_TRUE(copy.getPersistentReactors().isEmpty());
  EXPECT_EQ(copy.xData("APP1")->next()->getString(), "one");
  ASSERT_EQ(copy.unhandledDxfGroups().size(), 1u);
  EXPECT_EQ(copy.plotStyleName(), "Thin");
  EXPECT_EQ(copy.materialId(), db->getLayerZeroId());
  EXPECT_EQ(copy.proxyGraphics().size(), 1u);
  EXPECT_EQ(copy.color().colorName(), "Red-ish");
  EXPECT_EQ(copy.color().bookName(), "Book");

  EXPECT_FALSE(line->extensionDictionary().isNull());
  EXPECT_EQ(line->getPersistentReactors().size(), 1u);
  EXPECT_EQ(line->plotStyleName(), "Other");
  EXPECT_TRUE(line->proxyGraphics().isEmpty());
  EXPECT_TRUE(line->unhandledDxfGroups().isEmpty());
  EXPECT_TRUE(line->color().colorName().isEmpty());
  line->removePersistentReactor(db->getLayerZeroId());
  EXPECT_TRUE(line->getPersistentReactors().isEmpty());

  // Assignment keeps the target's own links and takes the data.
  copy = *line;
  // Assignment has to carry emptiness too: the copy held one group and the source has none, so
  // merging the two would leave the old group behind.
  EXPECT_TRUE(copy.unhandledDxfGroups().isEmpty());
  EXPECT_EQ(copy.plotStyleName(), "Other");
  EXPECT_EQ(copy.xData("APP1")->next()->getString(), "one");
}

TEST_F(DatabaseTest, MissingStandardObjectsAreAddedAndCounted) {
  // What a reader of a bare R12 file or a damaged one is left with.
  OdDbDatabasePtr db = oddbCreateDatabase(false);
  EXPECT_GT(db->addMissingStandardObjects(), 10);
  EXPECT_FALSE(db->getLayerZeroId().isNull());
  EXPECT_FALSE(db->getLinetypeContinuousId().isNull());
  EXPECT_FALSE(db->getModelSpaceId().isNull());
  EXPECT_FALSE(db->getLayoutDictionaryId(false).isNull());
  EXPECT_EQ(db->getCLAYER(), db->getLayerZeroId());
  EXPECT_EQ(db->addMissingStandardObjects(), 0);

  // A current layer that was erased is put back on layer "0".
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName("Gone");
  // The layer becomes current before it is erased, which leaves CLAYER pointing at an erased
  // record.
  db->setCLAYER(layers->add(layer.get()));
  layer->erase();
  // No object is missing this time, so the 1 counts the redirected current layer: a repaired
  // reference adds to the result as a created object does.
  EXPECT_EQ(db->addMissingStandardObjects(), 1);
  EXPECT_EQ(db->getCLAYER(), db->getLayerZeroId());
}

TEST_F(DatabaseTest, AbsurdCountsFromDamagedFilesAreCapped) {
  OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
  // 1 << 30 is over a thousand million dashes; the count is cut to kMaxDashes, and a negative one
  // to 0, before storage could be sized by it.
  linetype->setNumDashes(1 << 30);
  EXPECT_EQ(linetype->numDashes(), OdDbLinetypeTableRecord::kMaxDashes);
  linetype->setNumDashes(-5);
  EXPECT_EQ(linetype->numDashes(), 0);
  EXPECT_DOUBLE_EQ(linetype->dashLengthAt(99), 0.0);  // out of range reads as nothing

  OdDbTablePtr table = OdDbTable::createObject();
  table->setSize(4000000000u, 4000000000u);
  // Widened before multiplying, since a 32-bit product can wrap and pass the check by accident:
  // 65536 times 65536 would come out as 0.
  EXPECT_LE(static_cast<unsigned long long>(table->numRows()) * table->numColumns(), 1000000ull);
  table->setSize(2, 3);
  table->setTextString(1, 2, "x");
  table->setSize(3, 3);  // growing keeps the texts
  EXPECT_EQ(table->textString(1, 2), "x");
  // A cell outside the 3 by 3 table reads as an empty text and does not throw.
  EXPECT_EQ(table->textString(7, 7), "");
}

}  // namespace

// Objects found by handle, for the numbering of ordinary files (one after another) and for
// handles that all land in one place of the table (a hostile file), which must not make
// every insert walk the whole pile.
TEST(HandleMap, FindsEveryHandleWhateverTheirPattern) {
  struct Pattern {
    const char* name;
    OdUInt64 first, step;
  };
  // With a step of 1 << 20 the low 20 bits of each handle are zero, so a table that picks its slot
  // from low bits puts them all in one. The last handle, 50000 times 2^20, also needs more than 32
  // bits.
  const Pattern patterns[] = {{"consecutive", 0x20, 1}, {"piled up", 1u << 20, 1u << 20}};
  for (const Pattern& p : patterns) {
    SCOPED_TRACE(p.name);
    // The map is given pointers to the stubs. A deque does not move its elements when it grows at
    // the end, while a vector would reallocate and leave those pointers dangling.
    std::deque<OdDbStub> stubs;
    OdDbHandleMap map;
    // Large enough for a slow insert to show: walking the whole pile each time would take about
    // 50000 * 50000 / 2, or 1.25 thousand million steps.
    const int n = 50000;
    for (int i = 0; i < n; ++i) {
      stubs.emplace_back(nullptr, OdDbHandle(p.first + p.step * OdUInt64(i)));
      map.insert(&stubs.back());
    }
    EXPECT_EQ(map.size(), std::size_t(n));
    // ASSERT stops at the first miss, which spares the log up to 50000 failures.
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(map.find(p.first + p.step * OdUInt64(i)), &stubs[std::size_t(i)]) << i;
    // One step past the last handle inserted, so a search along the same pattern must end with
    // null and not at a neighbour.
    EXPECT_EQ(map.find(p.first + p.step * OdUInt64(n)), nullptr);
    EXPECT_FALSE(map.contains(p.first + 1 + p.step * OdUInt64(n)));
  }
}
