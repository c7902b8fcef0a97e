/*
 * Exercises the entity database: storing, reading back, walking, rewriting, deleting and cutting
 * back to an earlier end. The list is global and begins with a marker, db_start, that is not an
 * entity; db_end is the last stored entity, or the marker when there is none. Entities are reached
 * through handles, which a stored record also carries in its eptr field. The helpers store lines
 * told apart by their start x and collect those values by walking, so a test can compare order and
 * content with a short list of numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/EntityDb.h"
#include "host/Globals.h"

namespace {

// The database outlives a test, so it is emptied on both sides: before, to start from a known
// state, and after, to leave nothing to tests outside this fixture.
class EntityDbTest : public ::testing::Test {
protected:
  void SetUp() override { db_clear(); }
  void TearDown() override { db_clear(); }
};

ent make_line(double x0, double x1) {
  ent e{};
  e.type = ENT_LINE;
  e.geom.line.start[0] = x0;
  e.geom.line.end[0] = x1;
  return e;
}

// Takes the record by reference because storing writes the new handle into e.eptr, which some
// tests use afterwards.
db_list_ent_type* store(ent& e, short flags = 1, int level = 1) {
  char ok = 0;
  db_list_ent_type* h = store_ent(&e, nullptr, flags, 7, level, main_attrib, &ok);
  EXPECT_EQ(ok, 1);
  return h;
}

// Collects the start x of each line, or the x of a point, in walking order. Whatever is not a line
// is read as a point, so the mask should admit only these two types.
std::vector<double> walk_x(long mask, short selection = 1) {
  std::vector<double> xs;
  db_list_ent_type* cursor = db_start;
  db_list_ent_type* eptr = nullptr;
  ent e{};
  char ok = 1;
  for (;;) {
    // The cursor begins at the marker and moves to each entity as it is returned; ok turns 0 when
    // no further one matches, which ends the loop.
    get_raw_ent(0, &cursor, &eptr, &e, selection, mask, &ok);
    if (!ok) break;
    EXPECT_EQ(e.eptr, eptr);
    xs.push_back(e.type == ENT_LINE ? e.geom.line.start[0] : e.geom.point.position[0]);
  }
  return xs;
}

TEST_F(EntityDbTest, StoreCopiesTheRecordAndHeaderArguments) {
  ent e = make_line(1, 2);
  e.color = 99; // the arguments decide the stored header
  db_list_ent_type* out = nullptr;
  char ok = 0;
  attributes a{2.5, 3, 1, 2, 0};
  // The handle comes back in three places that must agree: the return value, the out parameter and
  // the caller's eptr.
  db_list_ent_type* h = store_ent(&e, &out, 0x101, 12, 4, a, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(h, out);
  EXPECT_EQ(e.eptr, h);
  EXPECT_EQ(db_end, h);
  EXPECT_EQ(e.color, 99); // the caller's record keeps its own header
  e.geom.line.start[0] = 50; // later changes of the caller's record do not leak in

  ent back{};
  ASSERT_EQ(get_ent_from_eptr(h, &back), 0);
  EXPECT_EQ(back.flags, 0x101);
  EXPECT_EQ(back.color, 12);
  EXPECT_EQ(back.level, 4);
  EXPECT_EQ(back.attribs.lineStyle, 3);
  EXPECT_DOUBLE_EQ(back.attribs.width, 2.5);
  EXPECT_DOUBLE_EQ(back.geom.line.start[0], 1);
  EXPECT_EQ(back.eptr, h);
}

TEST_F(EntityDbTest, StoreRefusesUnknownTypesAndNullRecords) {
  ent e{};
  // Types are single bits, so that they can serve as walk masks; 3 has two bits set and names no
  // type.
  e.type = 3; // not one code
  char ok = 1;
  EXPECT_EQ(store_ent(&e, nullptr, 1, 1, 1, main_attrib, &ok), nullptr);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(store_ent(nullptr, nullptr, 1, 1, 1, main_attrib, &ok), nullptr);
  EXPECT_EQ(db_entity_count(), 0);
  // A refused store must not link anything in, so the end still stands at the marker.
  EXPECT_EQ(db_end, db_start);
}

TEST_F(EntityDbTest, WalkFollowsStoringOrderAndTypeMask) {
  ent l1 = make_line(1, 2), l2 = make_line(3, 4);
  ent p{};
  p.type = ENT_POINT;
  p.geom.point.position[0] = 9;
  store(l1);
  store(p);
  store(l2);
  EXPECT_EQ(walk_x(0x1F1FFF), (std::vector<double>{1, 9, 3}));
  EXPECT_EQ(walk_x(ENT_LINE), (std::vector<double>{1, 3}));
  EXPECT_EQ(walk_x(ENT_POINT), (std::vector<double>{9}));
  EXPECT_TRUE(walk_x(ENT_ARC).empty());
}

TEST_F(EntityDbTest, SelectionBitsBeyondTheUsualOnesFilterByFlags) {
  ent a = make_line(1, 2), b = make_line(3, 4);
  store(a, 0x001);
  store(b, 0x101);
  EXPECT_EQ(walk_x(ENT_LINE, 1).size(), 2u);
  EXPECT_EQ(walk_x(ENT_LINE, 4).size(), 2u);
  // Both lines pass with selection 1 and with 4, but 0x100 is matched against the stored flags,
  // and only the second line, 0x101, has that bit.
  EXPECT_EQ(walk_x(ENT_LINE, 0x100), (std::vector<double>{3}));
}

TEST_F(EntityDbTest, RewriteReplacesTheStoredEntity) {
  ent e = make_line(1, 2);
  db_list_ent_type* h = store(e);
  ent back{};
  ASSERT_EQ(get_ent_from_eptr(h, &back), 0);
  back.geom.line.end[1] = 7;
  back.flags = 0x101;
  // No handle is passed: the record finds its stored entity through the eptr that
  // get_ent_from_eptr() filled in. A record built from scratch would have none.
  EXPECT_EQ(rewrite_ent(&back, 0), 1);
  ent again{};
  ASSERT_EQ(get_ent_from_eptr(h, &again), 0);
  EXPECT_DOUBLE_EQ(again.geom.line.end[1], 7);
  EXPECT_EQ(again.flags, 0x101);

  again.flags = 1;
  // A changed coordinate that must not arrive: after write_ent_sel() the stored end is still 7
  // while the flags have changed.
  again.geom.line.end[1] = 100;
  EXPECT_EQ(write_ent_sel(&again), 1); // flags only
  ASSERT_EQ(get_ent_from_eptr(h, &back), 0);
  EXPECT_EQ(back.flags, 1);
  EXPECT_DOUBLE_EQ(back.geom.line.end[1], 7);
}

// The database leaves zero words of a record's geometry out; whatever the pattern of
// zeros, and whatever the record it replaces, the record reads back byte for byte.
TEST_F(EntityDbTest, GeometryReadsBackExactlyWhateverItsZeros) {
  constexpr size_t kWords = sizeof(ent_geom) / sizeof(uint64_t);
  using Pattern = std::vector<size_t>; // the words that are not zero
  Pattern dense;
  for (size_t i = 0; i < kWords; ++i) dense.push_back(i);
  const std::vector<Pattern> patterns = {
      {},                  // all zero, stored first into an empty database
      {0},         {kWords - 1}, {3, 5, 7, 9, 11, 13, 15, 17, 19, 21},
      {1, 2, 40},  {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 60},
      dense,
  };
  auto record = [&](const Pattern& words, uint64_t seed) {
    ent e{};
    e.type = ENT_DIMENSION;
    auto* g = reinterpret_cast<unsigned char*>(&e.geom);
    for (size_t w : words) {
      // Adding 1 keeps the word from being zero even for seed 0 and word 0. The value tells both
      // seed and position, so seed 102 at word 3 gives 102004, and a misplaced or stale word
      // shows.
      const uint64_t v = seed * 1000 + w + 1;
      std::memcpy(g + w * sizeof v, &v, sizeof v);
    }
    return e;
  };
  auto expectSame = [](db_list_ent_type* h, const ent& want) {
    ent back{};
    // Filled with a non-zero byte so that reading has to write the zeros as well; in a cleared
    // buffer, words left out would look right by accident.
    std::memset(&back.geom, 0xAB, sizeof back.geom);
    ASSERT_EQ(get_ent_from_eptr(h, &back), 0);
    EXPECT_EQ(std::memcmp(&back.geom, &want.geom, sizeof want.geom), 0);
  };

  std::vector<db_list_ent_type*> stored;
  for (size_t i = 0; i < patterns.size(); ++i) {
    ent e = record(patterns[i], i);
    stored.push_back(store(e));
  }
  for (size_t i = 0; i < patterns.size(); ++i) expectSame(stored[i], record(patterns[i], i));

  // Each record rewritten with every other pattern, larger and smaller, leaves its
  // neighbours as they were.
  for (size_t i = 0; i < patterns.size(); ++i)
    for (size_t j = 0; j < patterns.size(); ++j) {
      // Seeds from 100 up differ from the first round's 0 to 6, so data left from the first store
      // cannot pass for the new record.
      ent e = record(patterns[j], 100 + j);
      ASSERT_EQ(write_ent(&e, stored[i], 0), 1);
      expectSame(stored[i], record(patterns[j], 100 + j));
      // The next record has not been rewritten yet at this point, so it must still hold its first
      // pattern and seed. A larger record spilling over would show here.
      if (i + 1 < patterns.size()) expectSame(stored[i + 1], record(patterns[i + 1], i + 1));
    }
}

TEST_F(EntityDbTest, BadHandlesFailCleanly) {
  ent e = make_line(1, 2);
  db_list_ent_type* h = store(e);
  ent out{};
  int local = 0;
  // A valid address that was never stored, so being non-null is not enough to be accepted as a
  // handle.
  auto* foreign = reinterpret_cast<db_list_ent_type*>(&local);
  EXPECT_NE(get_ent_from_eptr(nullptr, &out), 0);
  EXPECT_NE(get_ent_from_eptr(foreign, &out), 0);
  EXPECT_NE(get_ent_from_eptr(db_start, &out), 0); // the start marker is no entity
  EXPECT_EQ(write_ent(&e, foreign, 0), 0);
  ASSERT_EQ(delete_ent(h), 1);
  EXPECT_NE(get_ent_from_eptr(h, &out), 0);
  EXPECT_EQ(eptr_valid(h), 0);
  EXPECT_EQ(delete_ent(h), 0);
  // e.eptr still holds the deleted handle from store(), so a rewrite through the record has to be
  // refused as well.
  EXPECT_EQ(rewrite_ent(&e, 0), 0);
}

TEST_F(EntityDbTest, DeleteAndCutBackToAMark) {
  ent a = make_line(1, 2), b = make_line(3, 4), c = make_line(5, 6), d = make_line(7, 8);
  store(a);
  // A mark is simply the last entity at that moment. It stays when the list is cut back, and only
  // what was stored after it counts as new.
  db_list_ent_type* mark = db_end;
  db_list_ent_type* hb = store(b);
  store(c);
  EXPECT_EQ(db_stored_since(mark).size(), 2u);
  EXPECT_EQ(db_stored_since(mark).front(), hb);

  // A walk whose cursor entity is deleted goes on with the next one.
  db_list_ent_type* cursor = db_start;
  ent e{};
  char ok = 0;
  get_raw_ent(0, &cursor, nullptr, &e, 1, ENT_LINE, &ok);
  get_raw_ent(0, &cursor, nullptr, &e, 1, ENT_LINE, &ok);
  // Two steps have returned a and then b, so the walk stands on the very entity that is deleted
  // next.
  ASSERT_EQ(cursor, hb);
  delete_ent(hb);
  get_raw_ent(0, &cursor, nullptr, &e, 1, ENT_LINE, &ok);
  ASSERT_TRUE(ok);
  EXPECT_DOUBLE_EQ(e.geom.line.start[0], 5);

  // Removes c, since b is gone already. Storing d afterwards shows that the list can grow again
  // from the mark.
  EXPECT_EQ(ResetDbEnd(mark), 1);
  EXPECT_EQ(db_end, mark);
  EXPECT_EQ(walk_x(ENT_LINE), (std::vector<double>{1}));
  EXPECT_EQ(db_entity_count(), 1);
  store(d);
  EXPECT_EQ(walk_x(ENT_LINE), (std::vector<double>{1, 7}));
}

TEST_F(EntityDbTest, DeletingTheLastEntityMovesTheEnd) {
  ent a = make_line(1, 2), b = make_line(3, 4);
  db_list_ent_type* ha = store(a);
  db_list_ent_type* hb = store(b);
  delete_ent(hb);
  // The end falls back to the previous entity, and to the marker once the list is empty. A stale
  // end would make the next store link to a deleted entity.
  EXPECT_EQ(db_end, ha);
  delete_ent(ha);
  EXPECT_EQ(db_end, db_start);
}

TEST_F(EntityDbTest, NurbsArraysBelongToTheStoredCurve) {
  double knots[] = {0, 0, 1, 1};
  double pts[] = {0, 0, 0, 1, 1, 0};
  nb_type nb{};
  nb.degree = 1;
  nb.dimension = 3;
  nb.pointCount = 2;
  // Two points of degree 1 need 2 + 1 + 1 = 4 knots; the 5 set later breaks that rule.
  nb.knotCount = 4;
  nb.nbFlags = NB_NON_RATIONAL;
  nb.knots = knots;
  nb.points = pts;
  db_list_ent_type* h = nullptr;
  attributes a = main_attrib;
  put_nurbs_in_db(&nb, 3, 2, &a, 1, &h);
  ASSERT_NE(h, nullptr);
  pts[3] = 42; // the caller's array is the caller's; the stored curve has a copy
  ent back{};
  ASSERT_EQ(get_ent_from_eptr(h, &back), 0);
  EXPECT_EQ(back.type, ENT_NURBS);
  EXPECT_EQ(back.flags, 0x101);
  // Without weights a point takes three numbers, so index 3 is the second point's x, stored as 1
  // before the caller's array changed to 42.
  EXPECT_DOUBLE_EQ(back.geom.nurbs.points[3], 1);

  nb.knotCount = 5; // inconsistent counts: no handle
  // Starts as a non-null value, so the null afterwards proves that the failed call cleared it.
  h = reinterpret_cast<db_list_ent_type*>(1);
  put_nurbs_in_db(&nb, 3, 2, &a, 0, &h);
  EXPECT_EQ(h, nullptr);
}

} // namespace

#include "host/Drafting.h"

namespace {

TEST_F(EntityDbTest, RemovedNotesReleaseTheirText) {
  long id = 0;
  ASSERT_NE(mTableAlloc(8, &id), nullptr);
  ent n{};
  InitNOTE(&n);
  // The note holds only the id of its text, which lives in a separate table, so removing the note
  // has to release that entry too.
  n.geom.note.textItem = int32_t(id);
  // Taken before the note is stored, so cutting back to it removes exactly that note.
  db_list_ent_type* mark = db_end;
  store(n);
  EXPECT_NE(mTableFindData(id), nullptr);
  ResetDbEnd(mark);
  EXPECT_EQ(mTableFindData(id), nullptr);
}

} // namespace
