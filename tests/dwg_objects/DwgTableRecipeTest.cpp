// Tables written in another release than the one read keep their grid and
// their cells' texts: a cell of 2007 on holds its text as a value, an older
// one holds it alone. A record whose grid its groups do not fill is refused.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/dwg/objects/DwgObjectParser.h"
#include "tests/dwg_objects/DwgClassRecords.h"
#include "tests/dwg_objects/DwgRecipeStreams.h"

#include <string>
#include <vector>

namespace {

using dwg::DwgGroup;
using dwg::DwgRecord;
using dwg::DwgVersion;

// The drawing's one table, read without its stored forms.
DwgRecord tableOf(const std::string& drawing) {
  std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus(drawing));
  dwg::DwgFile file;
  EXPECT_TRUE(dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::Strict, file).ok);
  for (const dwg::DwgObjectLocation& loc : file.objectMap) {
    DwgRecord r;
    if (dwg::parseDwgObject(file, loc, r).status == dwg::DwgParseStatus::Ok && r.dxfName == "ACAD_TABLE")
      return r;
  }
  ADD_FAILURE() << drawing << ": no table";
  return {};
}

// Rows, columns, their sizes, and each cell's merge width and text (an empty
// one is stored as an empty text or, from 2007, as no value).
std::string tableContents(const DwgRecord& r) {
  std::string out;
  bool inCells = false;
  for (const DwgGroup& g : r.fields) {
    if (g.code == 171) {
      inCells = true;
      out += "\n";
    }
    if ((!inCells && (g.code == 91 || g.code == 92)) || (inCells && g.code == 175))
      out += std::to_string(g.code) + "=" + std::to_string(g.i) + " ";
    else if (!inCells && (g.code == 141 || g.code == 142))
      out += std::to_string(g.code) + "=" + std::to_string(g.p.x) + " ";
    else if (inCells && g.code == 1 && g.kind == DwgGroup::Kind::Text && !g.s.empty())
      out += "'" + std::string(g.s.begin(), g.s.end()) + "'";
  }
  return out;
}

TEST(DwgTableRecipe, ATableWrittenInAnotherReleaseKeepsItsGridAndTexts) {
  REQUIRE_CORPUS();
  struct Case {
    const char* drawing;
    DwgVersion to;
  };
  const Case cases[] = {{"example_2000.dwg", DwgVersion::R2007},
                        {"example_2007.dwg", DwgVersion::R2000},
                        {"example_2007.dwg", DwgVersion::R13},
                        {"2000/TS1.dwg", DwgVersion::R2007}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawing);
    const DwgRecord table = tableOf(c.drawing);
    const DwgRecord back =
        dwgotest::decodeFields(dwgotest::encodeFields(table, c.to), "ACAD_TABLE", table.handle, c.to);
    EXPECT_NE(tableContents(table).find('\''), std::string::npos); // texts to keep
    EXPECT_EQ(tableContents(back), tableContents(table));
  }
}

// A grid of 2 x 2 whose groups hold one cell: the other three would have to
// be made up, so the record is refused rather than written with them.
TEST(DwgTableRecipe, AGridItsGroupsDoNotFillIsRefused) {
  using namespace dwgotest;
  std::vector<DwgGroup> fields = {integer(90, 22), point(11, 1, 0, 0), integer(91, 2),  integer(92, 2),
                                  real(141, 1.0),  real(141, 1.0),     real(142, 2.0), real(142, 2.0),
                                  integer(171, 1), text(1, u"only")};
  DwgRecord r;
  r.type = 0;
  r.isEntity = true;
  r.handle = 0x40;
  r.dxfName = r.recipeName = "ACAD_TABLE";
  r.fields = fields;
  for (DwgVersion v : {DwgVersion::R2000, DwgVersion::R2007}) {
    dwg::DwgBitWriter data(v), strings(v), handles(v);
    if (v >= DwgVersion::R2007)
      data.setStringStream(&strings);
    dwg::DwgHandleFormWriter forms(handles, r);
    dwg::DwgFieldWriter w(data, forms, r);
    dwg::dwgWriteRecipeFor("ACAD_TABLE")(w);
    EXPECT_NE(w.cannotWriteReason(), nullptr);
  }
  // With all four cells (their kind and text alone) it writes, the rest of
  // each cell as a new one has it, and reads back the same texts.
  for (const char16_t* t : {u"b", u"c", u"d"}) {
    r.fields.push_back(integer(171, 1));
    r.fields.push_back(text(1, t));
  }
  for (DwgVersion v : {DwgVersion::R2000, DwgVersion::R2007}) {
    const DwgRecord back = decodeFields(encodeFields(r, v), "ACAD_TABLE", r.handle, v);
    EXPECT_EQ(tableContents(back), "91=2 92=2 141=1.000000 141=1.000000 142=2.000000 142=2.000000 \n"
                                   "175=1 'only'\n175=1 'b'\n175=1 'c'\n175=1 'd'");
  }
}

} // namespace
