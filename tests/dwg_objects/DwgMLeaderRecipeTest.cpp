// Multileaders and their styles as the database side builds their records
// from DXF groups: several leaders with several lines, breaks, text or block
// content, attribute labels, null handles left out. Written through the
// recipe in every release and read back, each gives the groups it was built
// from, in DXF order; damaged counts lose the object, not the reader.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/dwg/objects/DwgRecipes.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "sdk/rx/OdError.h"
#include "tests/dwg_objects/DwgRecipeStreams.h"
#include "tests/dwg_objects/DwgTestGroups.h"

namespace {

using namespace dwg;
using V = DwgVersion;
using namespace dwgotest;
using Encoded = EncodedFields;

// The cast gives the signed 32-bit form, widened to 64 bits: 0xC0000000 becomes -1073741824. The
// tests compare 64-bit integers, so the unsigned 3221225472 would count as a different colour. The
// top byte tells the kind of colour (C0, C1, C2 or C3) and the low bytes carry its value: index 1
// for kRed, 00 80 80 for kTeal.
constexpr std::int64_t kByLayer = static_cast<std::int32_t>(0xC0000000u);
constexpr std::int64_t kByBlock = static_cast<std::int32_t>(0xC1000000u);
constexpr std::int64_t kRed = static_cast<std::int32_t>(0xC3000001u);
constexpr std::int64_t kTeal = static_cast<std::int32_t>(0xC2008080u);  // a true colour

// The builders below change their groups at 2010 and at 2013, and stored colours change at 2004,
// so the list holds releases on both sides of each step.
const V kReleases[] = {V::R13, V::R14, V::R2000, V::R2004, V::R2007, V::R2010, V::R2013, V::R2018};

Encoded encode(const DwgRecord& rec, V v) { return encodeFields(rec, v); }

// 0x2A is the handle that multileader() and mleaderStyle() give their records. A caller that
// expects damage passes ok to learn whether the fields decoded; the others leave it null and judge
// by the groups.
DwgRecord decode(const Encoded& e, const std::string& dxfName, V v, bool* ok = nullptr) {
  return decodeFields(e, dxfName, 0x2A, v, ok);
}

// ---- records as DXF gives them ----------------------------------------------

std::vector<DwgGroup> operator+(std::vector<DwgGroup> a, const std::vector<DwgGroup>& b) {
  // The left operand is taken by value, so appending here changes a copy and r.fields = r.fields +
  // ... can be chained freely.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The text form of a multileader's content: 290 is 1 and the closing 296 is 0, the reverse of
// blockContent(). The order matters, because the lists are compared group by group after the round
// trip. Code 144 comes twice in a row, so both values must come back, 10.5 before 7.25.
std::vector<DwgGroup> textContent() {
  return {integer(290, 1),    text(304, u"Bore \\P M8 x 1.25"),
          point(11, 0, 0, 1), handle(340, 0x11),
          point(12, 3, 4, 0), point(13, 1, 0, 0),
          real(42, 0),        real(43, 20),
          real(44, 0),        real(45, 1),
          integer(170, 1),    integer(90, kByLayer),
          integer(171, 1),    integer(172, 5),
          integer(91, kRed),  real(141, 1.5),
          integer(92, 0),     integer(291, 0),
          integer(292, 1),    integer(173, 0),
          integer(293, 0),    real(142, 0),
          real(143, 0),       integer(294, 0),
          real(144, 10.5),    real(144, 7.25),
          integer(295, 1),    integer(296, 0)};
}

std::vector<DwgGroup> blockContent() {
  std::vector<DwgGroup> g = {integer(290, 0),    integer(296, 1),      handle(341, 0x50),
                             point(14, 0, 0, 1), point(15, 3, 3, 0),   point(16, 2, 2, 2),
                             real(46, 0.5),      integer(93, kByBlock)};
  // Indexes 0, 5, 10 and 15 get 2.0 and the other twelve 0.0, which is the diagonal of a 4 by 4
  // matrix written as sixteen groups of one code.
  for (int i = 0; i < 16; ++i) g.push_back(real(47, i % 5 == 0 ? 2.0 : 0.0));
  return g;
}

// Two leaders, numbered 0 and 1 by their 90. The first has two lines and the second has one; the
// 91 that ends each line runs on across the leaders as 0, 1, 2.
// LeaderLineStylesFromDxfOrKeptByName finds the last line by that 2, so renumbering the lines
// would break it.
std::vector<DwgGroup> leaders(V v) {
  auto open = [](int code, const char16_t* s) { return text(code, s); };
  std::vector<DwgGroup> g = {
      open(302, u"LEADER{"), integer(290, 1), integer(291, 1), point(10, 5, 5, 0),
      point(11, 1, 0, 0), point(12, 6, 5, 0), point(13, 7, 5, 0), integer(90, 0), real(40, 0.36),
      // A line broken twice in its second segment.
      open(304, u"LEADER_LINE{"), point(10, 20, 20, 0), point(10, 15, 12, 0), point(10, 8, 6, 0),
      integer(90, 1), point(11, 16, 13, 0), point(12, 17, 14, 0), point(11, 17.5, 14.5, 0),
      point(12, 18, 15, 0), integer(91, 0), open(305, u"}"), open(304, u"LEADER_LINE{"),
      point(10, 30, 2, 0), point(10, 9, 5, 0), integer(91, 1), open(305, u"}")};
  // From 2010 a leader has one more group, placed after its last line and before the 303 that
  // closes it. The two leaders give it different values, 0 and 1, so a mix-up between them shows.
  if (v >= V::R2010) g.push_back(integer(271, 0));
  g = g + std::vector<DwgGroup>{
              open(303, u"}"),       open(302, u"LEADER{"), integer(290, 1),
              integer(291, 0),       point(10, -5, 5, 0),   point(11, -1, 0, 0),
              integer(90, 1),        real(40, 0.36),        open(304, u"LEADER_LINE{"),
              point(10, -20, 20, 0), integer(91, 2),        open(305, u"}")};
  if (v >= V::R2010) g.push_back(integer(271, 1));
  g.push_back(open(303, u"}"));
  return g;
}

// Builds the groups a DXF file of release v would give, in their order. Codes recur with other
// roles: 90 numbers a leader inside LEADER{ but is 279552 after the context, and 290, 291 and 40
// recur as well. A group is therefore known by its place and not by its code alone, and a new one
// must go exactly where DXF has it.
DwgRecord multileader(V v, bool withBlock) {
  DwgRecord r;
  r.handle = 0x2A;
  r.dxfName = r.recipeName = "MULTILEADER";
  r.isEntity = true;
  r.fields = {text(100, u"AcDbMLeader")};
  // This value stands first after the subclass marker from 2010 on; the damage test below writes
  // the same 2 as its leading BS.
  if (v >= V::R2010) r.fields.push_back(integer(270, 2));
  r.fields = r.fields + std::vector<DwgGroup>{text(300, u"CONTEXT_DATA{"),
                                              real(40, 1),
                                              point(10, 1, 2, 0),
                                              real(41, 2.5),
                                              real(140, 2.5),
                                              real(145, 1.25),
                                              integer(174, 1),
                                              integer(175, 6),
                                              integer(176, 0),
                                              integer(177, 0)};
  r.fields = r.fields + (withBlock ? blockContent() : textContent());
  r.fields = r.fields + std::vector<DwgGroup>{point(110, 0, 0, 0), point(111, 1, 0, 0),
                                              point(112, 0, 1, 0), integer(297, 0)};
  r.fields = r.fields + leaders(v);
  // These two belong to the context, so they go before the 301 that closes it. The 272 and 273
  // near the end of the record are separate values, 9 and 9 instead of 9 and 8.
  if (v >= V::R2010) r.fields = r.fields + std::vector<DwgGroup>{integer(272, 9), integer(273, 8)};
  r.fields.push_back(text(301, u"}"));
  // Null handles (a linetype, the block of a text multileader) are left out.
  r.fields = r.fields + std::vector<DwgGroup>{handle(340, 0x2AF),
                                              integer(90, 279552),
                                              integer(170, 1),
                                              integer(91, kByBlock),
                                              integer(171, -2),
                                              integer(290, 1),
                                              integer(291, 1),
                                              real(41, 0.36),
                                              handle(342, 0x1A),
                                              real(42, 4),
                                              integer(172, withBlock ? 1 : 2),
                                              handle(343, 0x11),
                                              integer(173, 1),
                                              integer(95, 6),
                                              integer(174, 1),
                                              integer(175, 0),
                                              integer(92, kByBlock),
                                              integer(292, 0)};
  // A text multileader has no block to name, so the group is absent instead of holding a zero
  // handle. With a block it repeats the 0x50 that blockContent() gives as 341.
  if (withBlock) r.fields.push_back(handle(344, 0x50));
  r.fields = r.fields + std::vector<DwgGroup>{integer(93, kByBlock), point(10, 1, 1, 1),
                                              real(43, 0), integer(176, 0), integer(293, 0)};
  // The one part that goes away with a later release: it is present up to 2007, while the other
  // release checks here add groups.
  if (v < V::R2010) r.fields = r.fields + std::vector<DwgGroup>{integer(94, 1), handle(345, 0x1A)};
  // Two labels of four groups each, numbered 0 and 1 by their 177, so that the repetition is
  // tested and not just a single label.
  if (withBlock)
    r.fields = r.fields + std::vector<DwgGroup>{
                              handle(330, 0x51), integer(177, 0), real(44, 5.5), text(302, u"A-1"),
                              handle(330, 0x52), integer(177, 1), real(44, 0),   text(302, u"")};
  r.fields = r.fields +
             std::vector<DwgGroup>{integer(294, 0), integer(178, 0), integer(179, 1), real(45, 1)};
  if (v >= V::R2010)
    r.fields = r.fields + std::vector<DwgGroup>{integer(271, 0), integer(272, 9), integer(273, 9)};
  if (v >= V::R2013) r.fields.push_back(integer(295, 1));
  return r;
}

// The colour under test goes into group 93, which occurs once in the list; the colours in 91 and
// 94 stay by block. A test can therefore pick out 93 without regard to position.
DwgRecord mleaderStyle(V v, std::int64_t textColor) {
  DwgRecord r;
  r.handle = 0x2A;
  r.dxfName = r.recipeName = "MLEADERSTYLE";
  r.fields = {text(100, u"AcDbMLeaderStyle")};
  if (v >= V::R2010) r.fields.push_back(integer(179, 2));
  r.fields =
      r.fields +
      std::vector<DwgGroup>{
          integer(170, 2),       integer(171, 1),  integer(172, 0),      integer(90, 2),
          real(40, 0.25),        real(41, 0.5),    integer(173, 1),      integer(91, kByBlock),
          handle(340, 0x14),     integer(92, -2),  integer(290, 1),      real(42, 2),
          integer(291, 1),       real(43, 0.36),   text(3, u"Balloons"), handle(341, 0x1A),
          real(44, 4),           text(300, u"?"),  handle(342, 0x11),    integer(174, 1),
          integer(178, 6),       integer(175, 1),  integer(176, 0),      integer(93, textColor),
          real(45, 4),           integer(292, 1),  integer(297, 0),      real(46, 4),
          integer(94, kByBlock), real(47, 1),      real(49, 1.5),        real(140, 2),
          integer(293, 1),       real(141, 0.125), integer(294, 1),      integer(177, 0),
          real(142, 1),          integer(295, 1),  integer(296, 0),      real(143, 3.75)};
  if (v >= V::R2010)
    r.fields = r.fields + std::vector<DwgGroup>{integer(271, 1), integer(272, 10), integer(273, 9)};
  if (v >= V::R2013) r.fields.push_back(integer(298, 1));
  return r;
}

struct Case {
  const char* what;
  // A plain function pointer is enough because the lambdas in kCases capture nothing. Each case
  // builds its record afresh per release, since the groups themselves depend on the release.
  DwgRecord (*build)(V);
};

const Case kCases[] = {
    {"text multileader, two leaders, broken lines", [](V v) { return multileader(v, false); }},
    {"block multileader with attribute labels", [](V v) { return multileader(v, true); }},
    {"style, colour by index", [](V v) { return mleaderStyle(v, kRed); }},
};

TEST(DwgMLeaderRecipes, RecordsBuiltFromDxfGroupsReadBackInEveryRelease) {
  for (V v : kReleases) {
    for (const Case& c : kCases) {
      std::string where = std::string(c.what) + " in " + std::string(dwgMagicOf(v));
      DwgRecord rec = c.build(v);
      Encoded bits = encode(rec, v);
      DwgRecord back = decode(bits, rec.dxfName, v);
      // An empty string means that the lists agree; otherwise the text describes the difference
      // and appears in the failure message.
      EXPECT_EQ(groupListDifference(rec.fields, back.fields), "") << where;
      // What was read writes the same bits again.
      Encoded again = encode(back, v);
      // Equal groups would not reveal a lost value that is held outside the fields, such as the
      // leader line styles kept from 2010 on. Comparing the three streams bit for bit does, and
      // shows which stream differs.
      EXPECT_EQ(again.data, bits.data) << where;
      EXPECT_EQ(again.strings, bits.strings) << where;
      EXPECT_EQ(again.handles, bits.handles) << where;
    }
  }
}

// A true colour needs the colour value that files store from 2004; before,
// only an index can be stored and the colour goes by layer.
TEST(DwgMLeaderRecipes, TrueColoursNeedFilesOf2004On) {
  for (V v : kReleases) {
    DwgRecord back = decode(encode(mleaderStyle(v, kTeal), v), "MLEADERSTYLE", v);
    // Zero is neither of the expected colours, so a record that comes back without its 93 fails
    // the comparison below.
    std::int64_t color = 0;
    for (const DwgGroup& g : back.fields)
      if (g.code == 93) color = g.i;
    // For example, 0xC2008080 written in R2000 comes back as 0xC0000000, while in R2004 it comes
    // back unchanged.
    EXPECT_EQ(color, v >= V::R2004 ? kTeal : kByLayer) << dwgMagicOf(v);
  }
}

// From 2010 each leader line stores a style of its own that DXF leaves out
// (some writers give its colour, 92): a record built from DXF takes the
// colour its line gives; a record that was read keeps the style by name.
TEST(DwgMLeaderRecipes, LeaderLineStylesFromDxfOrKeptByName) {
  for (V v : {V::R2010, V::R2018}) {
    DwgRecord rec = multileader(v, false);
    for (std::size_t i = 0; i < rec.fields.size(); ++i)
      if (rec.fields[i].code == 91 && rec.fields[i].i == 2) {  // the last line
        // The colour must follow the line's 91 directly, while the LEADER_LINE{ is still open;
        // after the closing 305 it would no longer belong to that line.
        rec.fields.insert(rec.fields.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                          integer(92, kRed));
        break;
      }
    DwgRecord back = decode(encode(rec, v), rec.dxfName, v);
    std::vector<std::int64_t> colors;
    for (const DwgNamedValue& k : back.kept)
      if (k.name == "lineColor") colors.push_back(k.value.i);
    // One colour per line, in the order of the lines across both leaders. The first two lines gave
    // no 92 and get by block as their default.
    EXPECT_EQ(colors, (std::vector<std::int64_t>{kByBlock, kByBlock, kRed})) << dwgMagicOf(v);
    // Written again from what was read, the kept styles go back as they were.
    DwgRecord again = decode(encode(back, v), rec.dxfName, v);
    // Without this the second pass would append to the first and give six colours instead of
    // three.
    colors.clear();
    for (const DwgNamedValue& k : again.kept)
      if (k.name == "lineColor") colors.push_back(k.value.i);
    EXPECT_EQ(colors, (std::vector<std::int64_t>{kByBlock, kByBlock, kRed})) << dwgMagicOf(v);
  }
}

// A record whose counts say more than its bits hold stops where the bits end
// and is marked malformed (the decoder then leaves the object out).
TEST(DwgMLeaderRecipes, CountsBeyondTheDataMarkTheRecordMalformed) {
  struct Damage {
    const char* what;
    std::size_t countAt;  // which BL of the record is made huge: 0 leaders, 1 root breaks, 2 lines
  };
  const Damage damages[] = {{"leader count", 0}, {"leader break count", 1}, {"line count", 2}};
  for (V v : {V::R2000, V::R2010}) {
    for (const Damage& d : damages) {
      // Leaders, breaks and lines are the first BLs of the record.
      DwgBitWriter data(v), handles(v);
      if (v >= V::R2010) data.writeBS(2);
      // One count at a time is made huge while the other two stay small, so each loop of the
      // reader is tried by itself. The values follow the order of leaders(): two flags, two
      // points, the break count, the index, the length and the line count.
      data.writeBL(d.countAt == 0 ? 50'000'000 : 1);
      data.writeB(true);
      data.writeB(true);
      data.write3BD({1, 2, 3});
      data.write3BD({1, 0, 0});
      data.writeBL(d.countAt == 1 ? 50'000'000 : 0);
      data.writeBL(0);
      data.writeBD(0.36);
      data.writeBL(d.countAt == 2 ? 50'000'000 : 0);
      // The positions give the lengths in bits, as the last byte may be partly filled. There are
      // no strings, hence the empty stream of length 0.
      Encoded e{data.data(), {}, handles.data(), data.position(), 0, handles.position()};
      // Starts as true so that the check below passes only if decoding itself cleared it.
      bool ok = true;
      DwgRecord back = decode(e, "MULTILEADER", v, &ok);
      EXPECT_FALSE(ok) << d.what << " in " << dwgMagicOf(v);
      // A reader that trusted the count could add groups for 50 million items; the bound shows
      // that it stopped soon after the data ran out.
      EXPECT_LT(back.fields.size(), 200u) << d.what;
    }
  }
}

TEST(DwgMLeaderRecipes, AMultileaderWithoutItsContextIsRefused) {
  DwgRecord rec = multileader(V::R2000, false);
  rec.fields.resize(1);  // the subclass marker alone
  // The whole object is encoded here, not just its fields, so the record needs a type number,
  // which multileader() does not set.
  rec.type = 500;
  try {
    dwgEncodeObject(rec, V::R2000, 30);
    // Reached only when the encoder did not throw, which means that the incomplete record was
    // written after all.
    ADD_FAILURE() << "written";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotImplementedYet) << e.what();
  }
}

}  // namespace
