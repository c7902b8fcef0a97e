/*
 * Checks that GetDrawingType goes by the whole last extension in any letter case, and returns -1
 * for other endings, for an extension on a folder name, and for an empty or null path.
 */
#include <gtest/gtest.h>

#include "plugin/DrawingType.h"

namespace {

TEST(DrawingType, ExtensionsWithoutRegardToCase) {
  const struct {
    const char* path;
    int type;
  } cases[] = {
      {"drawing.dwg", 0},
      {"DRAWING.Dwg", 0},
      {"/a/b/x.DWG", 0},
      {"C:\\parts\\x.dxf", 1},
      {"x.Dwf", 2},
      {"x.idw", 3},
      {"x.SLDDRW", 4},
      {"x.dwgx", -1},
      {"x.dw", -1},
      {"noextension", -1},
      {"x.sat", -1},
      {"dir.dwg/file", -1},
      {"x.dwf.bak", -1},
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(GetDrawingType(c.path), c.type) << c.path;
  EXPECT_EQ(GetDrawingType(nullptr), -1);
}

}  // namespace
