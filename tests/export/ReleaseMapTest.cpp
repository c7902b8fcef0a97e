// The export's release list: positions, codes and labels.
#include <gtest/gtest.h>

#include "export/ExportRelease.h"

namespace {

// An option counts by its low 16 bits as a signed short: 0x10005 becomes 5 (R12), while 65535
// becomes -1. Positions outside 0 to 5 still give code 25, the same as position 1, but a null
// label, so the label tells a fallback from a real choice.
TEST(ExportRelease, PositionsMapToTheirReleasesAndEverythingElseTo2004) {
  struct Case {
    int option;
    int code;
    const char* label;
  };
  const Case cases[] = {{0, 27, "2007-2009"}, {1, 25, "2004-2006"}, {2, 23, "2000-2002"},
                        {3, 21, "R14"},       {4, 19, "R13"},       {5, 16, "R12"},
                        {6, 25, nullptr},     {65535, 25, nullptr}, {-1, 25, nullptr},
                        {0x10005, 16, "R12"}, {9, 25, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    short index = OutputVersionIndex(c.option);
    EXPECT_EQ(static_cast<int>(ExportReleaseCode(index)), c.code);
    if (c.label) {
      EXPECT_STREQ(ExportReleaseLabel(index), c.label);
    } else {
      EXPECT_EQ(ExportReleaseLabel(index), nullptr);
    }
  }
  EXPECT_EQ(OutputVersionIndex(65535), -1);
}

// Names match without regard to case, by the whole label or its first year alone. Unknown and null
// names give -1, which ExportReleaseCode would turn into 25, so callers must test for it first.
TEST(ExportRelease, NamesOfTheCommandLineFindTheirPositions) {
  EXPECT_EQ(ExportReleaseIndexByName("R12"), 5);
  EXPECT_EQ(ExportReleaseIndexByName("r13"), 4);
  EXPECT_EQ(ExportReleaseIndexByName("2000"), 2);
  EXPECT_EQ(ExportReleaseIndexByName("2004-2006"), 1);
  EXPECT_EQ(ExportReleaseIndexByName("2007"), 0);
  EXPECT_EQ(ExportReleaseIndexByName("2010"), -1);
  EXPECT_EQ(ExportReleaseIndexByName(nullptr), -1);
}

}  // namespace
