// Dynamic block objects built in DXF order, as a DXF file gives them: written
// in every release the writer knows and read back, they come out as the same
// groups, although DWG stores several runs (the expression's node index, an
// action's objects and nodes, the connection points) in another order; a
// count that disagrees with its list does not make the writer run on. An
// expression whose value is of a kind no corpus drawing shows is left to the
// proxy road on reading and refused on writing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/dwg/DwgFile.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "sdk/rx/OdError.h"
#include "tests/dwg_objects/DwgClassRecords.h"

namespace {

using namespace dwg;
using V = DwgVersion;
using namespace dwgotest;

constexpr std::uint64_t kSelf = 0x9D1;

// The evaluation expression and block element parts, with an expression
// value of DXF code `valueCode` (none when 0).
std::vector<DwgGroup> elementOpening(int valueCode, const char16_t* name) {
  std::vector<DwgGroup> g = {text(100, u"AcDbEvalExpr"), integer(90, 5), integer(98, 33),
                             integer(99, 29)};
  if (valueCode == 40)
    g.insert(g.end(), {text(1, u""), integer(70, 40), real(40, 0.25)});
  else if (valueCode == 70)
    g.insert(g.end(), {text(1, u""), integer(70, 70), integer(70, 3)});
  else if (valueCode == 1)
    g.insert(g.end(), {text(1, u""), integer(70, 1), text(1, u"d1*2")});
  g.insert(g.end(), {text(100, u"AcDbBlockElement"), text(300, name), integer(98, 33),
                     integer(99, 29), integer(1071, 0)});
  return g;
}

DwgRecord record(const char* dxfName, std::vector<DwgGroup> fields) {
  return classRecord(dxfName, std::move(fields), kSelf, 0x9C0);
}

DwgRecord rotateAction(int valueCode) {
  std::vector<DwgGroup> g = elementOpening(valueCode, u"Rotation");
  g.insert(g.end(), {text(100, u"AcDbBlockAction"), integer(70, 2), integer(91, 1), integer(91, 4),
                     integer(71, 2), handle(330, 0x9A1), handle(330, 0x9A2), point(1010, 19, 0, 0),
                     text(100, u"AcDbBlockActionWithBasePt"), integer(92, 5), integer(93, 6),
                     text(301, u"UpdatedBaseX"), text(302, u"UpdatedBaseY"), point(1011, 0.5, 0, 0),
                     integer(280, 1), point(1012, 1, 2, 0), text(100, u"AcDbBlockRotateAction"),
                     integer(94, 5), text(303, u"AngleDelta")});
  return record("BLOCKROTATEACTION", g);
}

DwgRecord flipGrip() {
  std::vector<DwgGroup> g = elementOpening(0, u"Grip");
  g.insert(g.end(),
           {text(100, u"AcDbBlockGrip"), integer(91, 10), integer(92, 12), point(1010, 0, 18, 0),
            integer(280, 0), integer(93, -1), text(100, u"AcDbBlockFlipGrip"), real(140, 1.0),
            real(141, 0.0), real(142, 0.0), integer(93, 11)});
  return record("BLOCKFLIPGRIP", g);
}

DwgRecord visibilityParameter() {
  std::vector<DwgGroup> g = elementOpening(70, u"Visibility");
  g.insert(g.end(), {text(100, u"AcDbBlockParameter"),
                     integer(280, 1),
                     integer(281, 0),
                     text(100, u"AcDbBlock1PtParameter"),
                     point(1010, -10, -10, 0),
                     integer(93, 2),
                     integer(170, 1),
                     integer(91, 7),
                     text(301, u"UpdatedX"),
                     integer(171, 0),
                     text(100, u"AcDbBlockVisibilityParameter"),
                     integer(281, 1),
                     text(301, u"Type"),
                     text(302, u"Select the view"),
                     integer(91, 0),
                     integer(93, 2),
                     handle(331, 0x9B1),
                     handle(331, 0x9B2),
                     integer(92, 2),
                     text(303, u"Top"),
                     integer(94, 1),
                     handle(332, 0x9B1),
                     integer(95, 0),
                     text(303, u"Front"),
                     integer(94, 1),
                     handle(332, 0x9B2),
                     integer(95, 1),
                     handle(333, 0x9A1)});
  return record("BLOCKVISIBILITYPARAMETER", g);
}

DwgRecord readBack(const DwgRecord& built, V v) {
  std::vector<std::uint8_t> bytes = dwgEncodeObject(built, v, 30);
  DwgFile file = fileWithObjectClass(v, std::u16string(built.dxfName.begin(), built.dxfName.end()),
                                     u"AcDbObject", bytes);
  DwgRecord read;
  EXPECT_EQ(parseDwgObject(file, {kSelf, 0}, read).status, DwgParseStatus::Ok);
  return read;
}

TEST(DwgDynBlockRecipes, RecordsInDxfOrderReadBackAsTheSameGroups) {
  const DwgRecord built[] = {rotateAction(0), rotateAction(40), rotateAction(70), flipGrip(),
                             visibilityParameter()};
  for (V v : {V::R13, V::R2000, V::R2004, V::R2007}) {
    for (const DwgRecord& r : built) {
      SCOPED_TRACE(r.dxfName + " in release " + std::to_string(static_cast<int>(v)));
      DwgRecord read = readBack(r, v);
      ASSERT_TRUE(read.known);
      EXPECT_EQ(read.unreadDataBits, 0);
      EXPECT_EQ(groupListDifference(r.fields, read.fields), "");
    }
  }
}

// A record whose count disagrees with the list it counts (a damaged DXF file)
// writes the list it holds, counted right, and in bounded time.
TEST(DwgDynBlockRecipes, CountsBeyondTheirListsWriteTheListTheRecordHolds) {
  struct Case {
    DwgRecord record;
    int countCode;
    int nth;  // which group of the code is the count
  };
  Case cases[] = {
      {rotateAction(0), 71, 0}, {rotateAction(0), 70, 0}, {visibilityParameter(), 93, 1}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.record.dxfName + " " + std::to_string(c.countCode));
    const DwgRecord sound = c.record;
    int seen = 0;
    for (DwgGroup& g : c.record.fields)
      if (g.code == c.countCode && seen++ == c.nth) {
        g.i = 2000000000;
        break;
      }
    DwgRecord read = readBack(c.record, V::R2000);
    ASSERT_TRUE(read.known);
    EXPECT_EQ(groupListDifference(sound.fields, read.fields), "");
  }
}

TEST(DwgDynBlockRecipes, AnExpressionValueOfAnUnknownKindIsNeitherReadNorWritten) {
  for (V v : {V::R2000, V::R2007}) {
    SCOPED_TRACE(static_cast<int>(v));
    try {
      dwgEncodeObject(rotateAction(1), v, 30);
      ADD_FAILURE() << "written";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eNotImplementedYet) << e.what();
    }

    // The same record with a known value kind, its stored kind then changed
    // from 40 to 1 (BS 40 is 01 00101000, BS 1 is 01 00000001): the record
    // stays unread, its bits whole for the proxy.
    std::vector<std::uint8_t> bytes = dwgEncodeObject(rotateAction(40), v, 30);
    DwgFile file = fileWithObjectClass(v, u"BLOCKROTATEACTION", u"AcDbBlockRotateAction", bytes);
    DwgRecord read;
    DwgObjectStreams streams;
    ASSERT_EQ(parseDwgObject(file, {kSelf, 0}, read, streams).status, DwgParseStatus::Ok);
    ASSERT_TRUE(read.known);
    // Parent node (BL -1: 00 and 32 ones), major and minor (BL 01 and a byte
    // each), then the value kind.
    const std::uint64_t kindByte = streams.fieldsData + 34 + 10 + 10 + 2;
    bool changed = true;
    for (int bit = 0; bit < 8; ++bit) {
      const std::uint64_t at = kindByte + static_cast<std::uint64_t>(bit);
      const bool want = (0x01 >> (7 - bit)) & 1;
      const bool have = (file.objectData[at / 8] >> (7 - at % 8)) & 1;
      changed = changed && (have == (((40 >> (7 - bit)) & 1) != 0));
      if (have != want) file.objectData[at / 8] ^= static_cast<std::uint8_t>(0x80 >> (at % 8));
    }
    ASSERT_TRUE(changed) << "the value kind is not where it was looked for";
    DwgRecord unread;
    ASSERT_EQ(parseDwgObject(file, {kSelf, 0}, unread).status, DwgParseStatus::Ok);
    EXPECT_FALSE(unread.known);
    EXPECT_TRUE(unread.fields.empty());
  }
}

}  // namespace
