/*
 * Imports short leaders and reads them back in two parts: the entity from the database, and its
 * vertices from the table item that the entity names. The tests cover the limits on the vertex
 * count, the clip rule, and placement through a block and a tilted plane. Vertices are built as
 * arrays of three doubles and handed to import_leader by way of importLeader.
 */
#include "HostFixture.h"
#include "import/host/LeaderBuilder.h"

namespace {

class Leaders : public HostFixture {
 protected:
  // Vertex i is at (i, i % 2, 0), so the x of a stored vertex tells its index.
  static std::vector<std::array<double, 3>> zigzag(int n) {
    std::vector<std::array<double, 3>> v;
    for (int i = 0; i < n; ++i) v.push_back({double(i), double(i % 2), 0});
    return v;
  }
  static void importLeader(const std::vector<std::array<double, 3>>& v, double size = 0.18,
                           const double* normal = nullptr) {
    static const double up[3] = {0, 0, 1};
    // The cast relies on the std::array elements lying end to end as plain triples of doubles.
    import_leader(reinterpret_cast<const double(*)[3]>(v.data()), int(v.size()),
                  normal ? normal : up, 1, size);
  }
};

TEST_F(Leaders, VertexCountsAndArrow) {
  importLeader(zigzag(1));
  EXPECT_TRUE(stored().empty());
  const struct {
    int count;
    uint16_t kept;
  } cases[] = {{2, 2}, {7, 7}, {150, 100}};
  for (const auto& c : cases) {
    db_clear();
    importLeader(zigzag(c.count));
    const auto leaders = stored(ENT_LEADER);
    ASSERT_EQ(leaders.size(), 1u) << c.count;
    const note_geom& g = leaders[0].geom.leader;
    EXPECT_EQ(g.leaderFlag, 1);
    EXPECT_EQ(g.leaderVertexCount, c.kept);
    // The item is one byte longer than the points it holds.
    ASSERT_EQ(mTableItemSize(g.leaderPointsItem), sizeof(aPoint) * c.kept + 1);
    const auto* pts = static_cast<const aPoint*>(mTableFindData(g.leaderPointsItem));
    // Extra vertices are cut from the end: of 150, the last kept is number 99, at x = 99. Code 75
    // must be on that one, not on the last vertex given.
    EXPECT_EQ(pts[c.kept - 1].code, 75);
    EXPECT_DOUBLE_EQ(pts[c.kept - 1].world[0], c.kept - 1);
    EXPECT_DOUBLE_EQ(g.leader.arrowLength, 0.18);
    EXPECT_DOUBLE_EQ(g.leader.arrowWidth, 0.09);
  }
}

TEST_F(Leaders, ClipTestsTheFirstTwoVertices) {
  const double window[4] = {0, 10, 0, 10};
  set_clip_window(window);
  importLeader({{1, 1, 0}, {2, 2, 0}, {50, 50, 0}});
  EXPECT_EQ(stored(ENT_LEADER).size(), 1u);
  db_clear();
  // The second vertex, at x = 20, drops the leader although the third is inside again.
  importLeader({{1, 1, 0}, {20, 2, 0}, {3, 3, 0}});
  EXPECT_TRUE(stored().empty());
}

TEST_F(Leaders, PlacedThroughBlocksAndViews) {
  const double base[3] = {0, 0, 0}, up[3] = {0, 0, 1}, at[3] = {10, 0, 0};
  ASSERT_EQ(push_insert_xform(base, up, at, 2, 2, 1, 0, 0), 1);
  importLeader({{1, 1, 0}, {2, 2, 0}}, 0.5);
  auto leaders = stored(ENT_LEADER);
  ASSERT_EQ(leaders.size(), 1u);
  const auto* pts =
      static_cast<const aPoint*>(mTableFindData(leaders[0].geom.leader.leaderPointsItem));
  // (1, 1) doubled is (2, 2), then moved by 10 along X.
  const double first[3] = {12, 2, 0};
  EXPECT_PT_NEAR(pts[0].world, first, 1e-12);
  EXPECT_DOUBLE_EQ(leaders[0].geom.leader.leader.arrowLength, 1.0);  // scaled with the block
  clear_insert_xform_stack();
  db_clear();
  const double down[3] = {0, 0, -1};
  importLeader({{1, 1, 0}, {2, 2, 0}}, 0.18, down);
  leaders = stored(ENT_LEADER);
  ASSERT_EQ(leaders.size(), 1u);
  EXPECT_EQ(leaders[0].geom.leader.view, 4);
}

}  // namespace
