/*
 * Checks the global state an import works with: the five-byte mask of entity types, the table of
 * type names and counts, the current colour, level and line style, and the latched Escape key. No
 * fixture resets these globals, so the tests write the values they depend on before calling. The
 * start values are the exception: they are compared as found and hold only while no earlier test
 * has changed them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/Globals.h"
#include "host/Session.h"
#include "plugin/ImportState.h"

namespace {

TEST(EntityTypeMask, BitNOfTheMaskIsRowN) {
  // Row n is bit n % 8 of byte n / 8, lowest bit first: row 36 is byte 4, bit 4, hence 0x10.
  struct Case {
    std::int16_t type;
    int byte;
    std::uint8_t bit;
  } cases[] = {{0, 0, 0x01},  {7, 0, 0x80},  {8, 1, 0x01},
               {15, 1, 0x80}, {36, 4, 0x10}, {39, 4, 0x80}};
  for (const auto& c : cases) {
    std::uint8_t mask[5] = {};
    mask[c.byte] = c.bit;
    EXPECT_NE(is_ent_type_on(c.type, mask), 0u) << c.type;
    // With a single bit set, the remaining masked rows must read as off, which catches rows that
    // share a bit.
    for (std::int16_t other = 0; other < kMaskedEntTypeRows; ++other)
      if (other != c.type) {
        EXPECT_EQ(is_ent_type_on(other, mask), 0u) << c.type << " " << other;
      }
  }
  // No mask given: the running import's.
  std::memset(dwg_ent_mask, 0, sizeof dwg_ent_mask);
  dwg_ent_mask[1] = 0x01;
  EXPECT_NE(is_ent_type_on(8, nullptr), 0u);
  EXPECT_EQ(is_ent_type_on(9, nullptr), 0u);
}

// Rows without a mask bit are on and never read past the five bytes.
TEST(EntityTypeMask, TypesWithoutABitAreOn) {
  std::uint8_t* mask = new std::uint8_t[5]();  // heap, so that a stray read is caught
  // The mask is all zero, so a result of "on" can only come from the range check. Row 1000 would
  // otherwise be looked up in byte 125.
  for (std::int16_t type : {-1, 40, 41, 1000, -32768})
    EXPECT_NE(is_ent_type_on(type, mask), 0u) << type;
  delete[] mask;
}

// Forcing keeps the user's mask aside and sets every bit; the first restore brings it back and
// ends the forced state. A second restore must therefore leave the 9 alone instead of writing the
// saved 1 over it.
TEST(EntityTypeMask, ForcingAllTypesDoesNotNest) {
  std::uint8_t user[5] = {1, 2, 3, 4, 5};
  std::memcpy(dwg_ent_mask, user, 5);
  force_all_ent_types();
  EXPECT_EQ(std::memcmp(dwg_ent_mask, "\xFF\xFF\xFF\xFF\xFF", 5), 0);
  restore_ent_types();
  EXPECT_EQ(std::memcmp(dwg_ent_mask, user, 5), 0);
  dwg_ent_mask[0] = 9;
  restore_ent_types();  // not forced: nothing to put back
  EXPECT_EQ(dwg_ent_mask[0], 9);
}

// Padded names are 17 characters wide and then filled with zero bytes to 20, while END_DTR has no
// blanks. Giving the length 20 explicitly makes the comparison include those zero bytes.
TEST(EntityTypeTable, NamesAsTheReportWritesThem) {
  EXPECT_EQ(std::string(ent_type_table[0].name, 20), std::string("ENT_HEADER       \0\0\0", 20));
  EXPECT_EQ(std::string(ent_type_table[8].name, 20), std::string("Block_Reference  \0\0\0", 20));
  EXPECT_EQ(std::string(ent_type_table[40].name, 20), std::string("Attr Definitions \0\0\0", 20));
  EXPECT_EQ(std::string(ent_type_table[41].name, 20),
            std::string("END_DTR\0\0\0\0\0\0\0\0\0\0\0\0\0", 20));
  EXPECT_STREQ(ent_type_table[1].name, "Line             ");
  EXPECT_STREQ(ent_type_table[7].name, "Arc              ");
  EXPECT_STREQ(ent_type_table[17].name, "3_pt_Angular_Dim ");
  EXPECT_STREQ(ent_type_table[39].name, "Arc Dimensions   ");

  for (auto& row : ent_type_table) row.count = 0;
  count_ent_type(7);
  count_ent_type(7);
  count_ent_type(41);
  count_ent_type(42);
  // A negative type has no row; the call must leave the counts checked below as they are.
  count_ent_type(-1);
  EXPECT_EQ(ent_type_table[7].count, 2);
  EXPECT_EQ(ent_type_table[41].count, 1);
}

TEST(ImportFlags, StartValuesAndFallbackAttributes) {
  EXPECT_EQ(get_blank_paper_space(), 1);
  EXPECT_EQ(importLineStyle, 1);

  importColor = 3;
  main_color = 42;
  // The setter returns the previous value, here 3, and -1 selects main_color, so 42 becomes
  // current. The next call returns that 42.
  EXPECT_EQ(set_import_color(-1), 3);
  EXPECT_EQ(importColor, 42);
  EXPECT_EQ(set_import_color(7), 42);
  EXPECT_EQ(importColor, 7);
  importLevel = 1;
  EXPECT_EQ(set_import_level(5), 1);
  EXPECT_EQ(importLevel, 5);
  EXPECT_EQ(set_import_line_style(4), 1);
  EXPECT_EQ(set_import_line_style(1), 4);
}

TEST(ImportFlags, EscapeStaysLatchedUntilCleared) {
  // Both the scripted keys and the latch are cleared, since either could make the first query
  // report Escape.
  host_clear_scripted_keys();
  esc_flag = 0;
  EXPECT_EQ(esc_pressed(), 0);
  host_script_key(27, 0);
  EXPECT_NE(esc_pressed(), 0);
  int polls = host_keypress_polls();
  EXPECT_NE(esc_pressed(), 0);  // the key is up again, the latch holds, the host is not asked
  EXPECT_EQ(host_keypress_polls(), polls);
  // Clearing the flag makes the next query ask the host again, where the scripted key press is
  // already used up.
  esc_flag = 0;
  EXPECT_EQ(esc_pressed(), 0);
}

}  // namespace
