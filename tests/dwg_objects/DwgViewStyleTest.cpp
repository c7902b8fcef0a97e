// The colours of a view style, which DXF files before 2004 do not carry, come
// back ByLayer when such a style is written in a later release, and kept as
// stored in the releases that hold them only as their index.

#include <gtest/gtest.h>

#include "sdk/dwg/DwgFile.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "tests/dwg_objects/DwgTestGroups.h"

#include <vector>

namespace {

using namespace dwg;
using V = DwgVersion;
using namespace dwgotest;

// A detail view style as a 2000 DXF file gives it: no colours.
DwgRecord styleWithoutColours() {
  DwgRecord r;
  r.type = 500;
  r.handle = 0x1AC;
  r.owner = 0x1AB;
  r.dxfName = r.recipeName = "ACDBDETAILVIEWSTYLE";
  r.fields = {text(100, u"AcDbModelDocViewStyle"), integer(70, 0), text(3, u"Imperial24"), integer(290, 0),
              text(100, u"AcDbDetailViewStyle"), integer(70, 0), integer(71, 0), integer(90, 3), integer(71, 1),
              handle(340, 0x11), real(40, 0.24), handle(340, 0), real(40, 0.24), text(300, u""), real(40, 0.36),
              integer(280, 3), integer(71, 2), handle(340, 0x16), integer(90, 25), integer(71, 3),
              handle(340, 0x11), real(40, 0.24), integer(90, 1), real(40, 0.75), integer(90, 1),
              text(300, u"%<\\AcVar ViewDetailId>%"), integer(71, 4), handle(340, 0x16), integer(90, 25),
              handle(340, 0x16), integer(90, 25), integer(280, 0)};
  return r;
}

TEST(DwgViewStyle, ColoursADxfBefore2004LeavesOutReadBackByLayer) {
  for (V v : {V::R13, V::R2000, V::R2004, V::R2007}) {
    SCOPED_TRACE(static_cast<int>(v));
    DwgFile file = fileWithObjectClass(v, u"ACDBDETAILVIEWSTYLE", u"AcDbDetailViewStyle",
                                       dwgEncodeObject(styleWithoutColours(), v, 30));
    DwgRecord back;
    ASSERT_EQ(parseDwgObject(file, {0x1AC, 0}, back).status, DwgParseStatus::Ok);
    ASSERT_TRUE(back.known);
    std::vector<std::int64_t> colours;
    for (const DwgGroup& g : back.fields)
      if (g.code == 62)
        colours.push_back(g.i);
    std::size_t kept = 0;
    for (const DwgNamedValue& k : back.kept)
      if (k.name == "colour") {
        ++kept;
        EXPECT_EQ(k.value.i, 256);
      }
    if (v < V::R2004) {
      EXPECT_TRUE(colours.empty());
      EXPECT_EQ(kept, 6u);
    } else {
      EXPECT_EQ(colours, std::vector<std::int64_t>(6, 256));
    }
  }
}

} // namespace
