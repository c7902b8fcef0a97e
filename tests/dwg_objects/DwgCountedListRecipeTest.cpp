// Objects kept as their DXF groups that hold lists: a record built from a DXF
// file whose count group disagrees with the items that follow it (a damaged or
// hand-made file) is written with the items it holds, and reads back so; a
// block of bytes DXF gives in chunks is written whole and read back in them.

#include <gtest/gtest.h>

#include "tests/dwg_objects/DwgRecipeStreams.h"
#include "tests/dwg_objects/DwgTestGroups.h"

#include <string>
#include <vector>

namespace {

using namespace dwg;
using namespace dwgotest;
using V = DwgVersion;

struct Case {
  const char* dxfName;
  std::vector<DwgGroup> built; // as a DXF file gives them
  std::vector<DwgGroup> back;  // as the written record reads back
};

std::vector<Case> cases() {
  const DwgGroup leaderHead[] = {text(100, u"AcDbObjectContextData"), integer(70, 3), integer(290, 1),
                                 text(100, u"AcDbAnnotScaleObjectContextData"), handle(340, 0xB7)};
  const DwgGroup leaderTail[] = {point(11, 1, 0, 0), integer(290, 0), point(12, 0, 0, 0), point(13, 0, -0.09, 0)};
  auto leader = [&](std::int64_t count) {
    std::vector<DwgGroup> g(std::begin(leaderHead), std::end(leaderHead));
    g.push_back(integer(70, count));
    g.push_back(point(10, 9.5, 10, 0));
    g.push_back(point(10, 12.5, 12.75, 0));
    g.insert(g.end(), std::begin(leaderTail), std::end(leaderTail));
    return g;
  };
  auto settings = [](std::int64_t types, std::int64_t sources, std::int64_t kinds) {
    return std::vector<DwgGroup>{
        text(100, u"AcDbSectionSettings"), integer(90, 4), integer(91, types), text(1, u"SectionTypeSettings"),
        integer(90, 4), integer(91, 17), integer(92, sources), handle(331, 0), text(1, u""), integer(93, kinds),
        text(2, u"SectionGeometrySettings"), integer(90, 4), integer(91, 1), integer(92, 1), integer(62, 1),
        text(8, u"Defpoints"), text(6, u"Continuous"), real(40, 1.1), text(1, u"ByColor"), integer(370, 40),
        integer(70, 0), integer(71, 0), integer(72, 1), text(2, u"ANGLE"), real(41, 0), real(42, 21), real(43, 1),
        text(3, u"SectionGeometrySettingsEnd"), text(3, u"SectionTypeSettingsEnd")};
  };
  std::vector<std::uint8_t> options(142);
  for (std::size_t i = 0; i < options.size(); ++i)
    options[i] = static_cast<std::uint8_t>(i * 7);
  const std::vector<std::uint8_t> first(options.begin(), options.begin() + 127), rest(options.begin() + 127,
                                                                                       options.end());
  return {
      {"ACDB_LEADEROBJECTCONTEXTDATA_CLASS", leader(1000), leader(2)},
      {"SECTION_MANAGER",
       {text(100, u"AcDbSectionManager"), integer(70, 0), integer(90, 2000000000), handle(330, 0x228)},
       {text(100, u"AcDbSectionManager"), integer(70, 0), integer(90, 1), handle(330, 0x228)}},
      {"SECTION_SETTINGS", settings(99999999, 5, 7), settings(1, 0, 1)},
      // Chunks of other sizes than the writer's come back as 127-byte chunks.
      {"CSACDOCUMENTOPTIONS", {binary(310, std::vector<std::uint8_t>(first.begin(), first.begin() + 100)),
                               binary(310, std::vector<std::uint8_t>(first.begin() + 100, first.end())),
                               binary(310, rest)},
       {binary(310, first), binary(310, rest)}},
      {"CSACDOCUMENTOPTIONS", {}, {}},
  };
}

TEST(DwgCountedListRecipe, RecordsAreWrittenWithTheItemsTheyHold) {
  for (V v : {V::R13, V::R2000, V::R2007}) {
    for (const Case& c : cases()) {
      DwgRecord rec;
      rec.handle = 0x2A;
      rec.dxfName = c.dxfName;
      rec.fields = c.built;
      DwgRecord back = decodeFields(encodeFields(rec, v), c.dxfName, rec.handle, v);
      EXPECT_EQ(groupListDifference(c.back, back.fields), "") << c.dxfName << " in " << dwgMagicOf(v);
    }
  }
}

} // namespace
