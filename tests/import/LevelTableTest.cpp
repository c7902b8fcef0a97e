/*
 * Drives the table that maps drawing layers to host levels: import_layer fills it, layer_to_level
 * looks names up in it, and the host's own level list is checked beside it. The table and the host
 * database are globals, so the fixture empties them before each test. The first import_layer into
 * an empty table also seeds it from the levels the host has, so host names and entities must be
 * set up before that call. The linetype test at the end uses none of this state.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/HostApi.h"
#include "import/host/LevelTable.h"

namespace {

class LevelTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    free_level_table();
    db_clear();
    levels_reset();
  }
  void TearDown() override { free_level_table(); }

  // Puts a point into the host database so that the level counts as used. A failed ASSERT here
  // ends only this helper; the calling test records the failure and goes on.
  static void storePointOn(int level) {
    ent e{};
    e.type = ENT_POINT;
    char ok = 0;
    store_ent(&e, nullptr, 1, 1, level, main_attrib, &ok);
    ASSERT_EQ(ok, 1);
  }
};

TEST_F(LevelTableTest, HostLevelsAreSeededAndKnownNamesKeepTheirNumbers) {
  set_levname(1, "WALLS");
  set_levname(2, "DOORS");
  import_layer("DOORS", 7, 1, 0);
  // Seeding took positions 0 and 1 for WALLS and DOORS, so the imported DOORS adds nothing and
  // WINDOWS below gets position 2 and level 3.
  EXPECT_EQ(levelTableCount, 2);  // the seeded DOORS stands for the layer
  import_layer("WINDOWS", 7, 1, 0);

  ASSERT_EQ(levelTableCount, 3);
  EXPECT_STREQ(levelTable[0].name, "WALLS");
  EXPECT_EQ(levelTable[0].level, 1);
  EXPECT_STREQ(levelTable[1].name, "DOORS");
  EXPECT_EQ(levelTable[1].level, 2);
  EXPECT_STREQ(levelTable[2].name, "WINDOWS");
  EXPECT_EQ(levelTable[2].level, 3);
  EXPECT_STREQ(level_list.getName(3), "WINDOWS");
  EXPECT_EQ(level_list.isVisible(3), 1);
  EXPECT_EQ(layer_to_level("DOORS"), 2);
  EXPECT_EQ(layer_to_level("WINDOWS"), 3);
}

TEST_F(LevelTableTest, LayerOffOrFrozenMakesAnInvisibleLevel) {
  const struct {
    const char* name;
    unsigned on, frozen;
    char visible;
  } cases[] = {
      {"ON", 1, 0, 1}, {"OFF", 0, 0, 0}, {"FROZEN", 1, 1, 0}, {"BOTH", 0, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    import_layer(c.name, 1, c.on, c.frozen);
    const int level = layer_to_level(c.name);
    // 255 is the answer for an unknown name, so it is ruled out before the number is used on the
    // host's list.
    ASSERT_NE(level, 255);
    EXPECT_STREQ(level_list.getName(level), c.name);
    EXPECT_EQ(level_list.isVisible(level), c.visible);
  }
}

TEST_F(LevelTableTest, BlankNamedHostLevelIsSeededOnlyWhenItHoldsEntities) {
  set_levname(2, " ");
  import_layer("A", 1, 1, 0);
  EXPECT_EQ(layer_to_level(" "), 255);

  // Seeding happens only into an empty table: without this call the point stored next would not
  // bring level 2 in.
  free_level_table();
  storePointOn(2);
  import_layer("A", 1, 1, 0);
  EXPECT_EQ(layer_to_level(" "), 2);
}

TEST_F(LevelTableTest, NewLayerSkipsALevelTheHostUsesUnderAnotherName) {
  // Level 2 is named: the second table position must not rename it.
  set_levname(3, "KEEP");
  storePointOn(2);
  import_layer("FIRST", 1, 1, 0);   // seeded KEEP -> 3, then FIRST at position 2
  import_layer("SECOND", 1, 1, 0);  // position 3 is KEEP's
  EXPECT_STREQ(level_list.getName(3), "KEEP");
  const int first = layer_to_level("FIRST");
  const int second = layer_to_level("SECOND");
  EXPECT_NE(first, 2);  // level 2 holds an entity
  EXPECT_NE(first, 3);
  EXPECT_NE(second, 3);
  EXPECT_NE(first, second);
  EXPECT_STREQ(level_list.getName(first), "FIRST");
  EXPECT_STREQ(level_list.getName(second), "SECOND");
}

TEST_F(LevelTableTest, LookupComparesEightyCharactersAndUnknownIs255) {
  // The two names agree in their first 80 characters and differ only after them, so a lookup takes
  // them for the same layer.
  const std::string a = std::string(80, 'L') + "-one";
  const std::string b = std::string(80, 'L') + "-two";
  import_layer(a.c_str(), 1, 1, 0);
  import_layer(b.c_str(), 1, 1, 0);
  EXPECT_EQ(layer_to_level(b.c_str()), layer_to_level(a.c_str()));
  EXPECT_EQ(layer_to_level("NOT THERE"), 255);
}

TEST_F(LevelTableTest, LayerWithoutANameMakesNoLevel) {
  import_layer("", 1, 1, 0);
  import_layer("DOORS", 1, 1, 0);
  EXPECT_EQ(layer_to_level(""), 255);
  // The nameless layer used up no number, so DOORS still gets level 1.
  EXPECT_EQ(layer_to_level("DOORS"), 1);
  for (int i = 0; i < level_list.getLevelCount(); ++i)
    EXPECT_STRNE(level_list.getName(level_list.getLevelNum(i)), "") << "level " << i;
}

TEST_F(LevelTableTest, TableGrowsPastItsFirstCapacity) {
  for (int i = 0; i < 250; ++i) import_layer(("L" + std::to_string(i)).c_str(), 1, 1, 0);
  EXPECT_EQ(levelTableCount, 250);
  EXPECT_GE(levelTableCapacity, 250);
  EXPECT_EQ(layer_to_level("L249"), get_level_number_from_name("L249"));
}

TEST_F(LevelTableTest, FreeingEmptiesTheTableAndTheNextRunSeedsAgain) {
  import_layer("A", 1, 1, 0);
  free_level_table();
  EXPECT_EQ(levelTable, nullptr);
  EXPECT_EQ(levelTableCount, 0);
  EXPECT_EQ(levelTableCapacity, 0);
  // The lookup has to cope with a null table here and answer 255.
  EXPECT_EQ(layer_to_level("A"), 255);
  import_layer("B", 1, 1, 0);  // seeds A from the host
  EXPECT_EQ(layer_to_level("A"), get_level_number_from_name("A"));
}

TEST_F(LevelTableTest, CurrentLayerBecomesTheCurrentLevel) {
  import_layer("0", 7, 1, 0);
  import_layer("PARTS", 1, 1, 0);
  set_current_level("PARTS");
  EXPECT_EQ(main_level, get_level_number_from_name("PARTS"));
}

// The order of the tests matters: DASHDOT contains DOT yet gives 2, while DOT alone gives 3. Names
// that match nothing, such as BORDER or the empty name, give 1.
TEST(LinetypeToLineStyle, NameTestsInOrder) {
  const struct {
    const char* name;
    short style;
  } cases[] = {
      {"DASHDOT", 2},        {"hidden2", 2},        {"CENTER", 3},         {"DOT", 3},
      {"PHANTOM2", 4},       {"ZIGZAG", 5},         {"ACAD_ISO02W100", 2}, {"ACAD_ISO03W100", 2},
      {"ACAD_ISO08W100", 2}, {"ACAD_ISO09W100", 2}, {"ACAD_ISO07W100", 4}, {"ACAD_ISO10W100", 3},
      {"CONTINUOUS", 1},     {"BORDER", 1},         {"", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(linetype_to_line_style(c.name), c.style) << c.name;
}

}  // namespace
