// Dimension styles in R13 and R14 files: those releases keep DIMFIT where later ones keep
// DIMATFIT and DIMTMOVE, DIMUNIT where later ones keep DIMLUNIT and DIMFRAC, and name the
// arrow blocks that later ones refer to. Written in those releases (DWG and DXF, style records
// and header), the older values are made from the newer ones; read, the newer from the older.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dwg/write/DwgDatabaseWriter.h"
#include "sdk/dxf/DxfReader.h"
#include "sdk/rx/OdStreamBuf.h"
#include "sdk/services/MyServices.h"

namespace fs = std::filesystem;

namespace {

// What a style holds in the newer variables, what R13/R14 store for it, and what a reader of
// such a file makes of that.
struct FitCase {
  OdInt16 atfit, tmove;
  int dimfit;
  OdInt16 atfitBack, tmoveBack;
};
const FitCase kFits[] = {
    {0, 0, 0, 0, 0}, {1, 0, 1, 1, 0}, {2, 0, 2, 2, 0}, {3, 0, 3, 3, 0},
    {3, 1, 4, 3, 1}, {2, 2, 5, 2, 2},
    {0, 1, 4, 3, 1},  // with the text on a leader DIMFIT holds no arrow fit
};
struct UnitCase {
  OdInt16 lunit, frac;
  int dimunit;
  OdInt16 lunitBack, fracBack;
};
const UnitCase kUnits[] = {
    {1, 0, 1, 1, 0}, {2, 0, 2, 2, 0}, {3, 0, 3, 3, 0}, {4, 0, 4, 4, 0}, {5, 0, 5, 5, 0},
    {4, 2, 6, 4, 2}, {5, 2, 7, 5, 2}, {6, 0, 8, 6, 0},
    {5, 1, 5, 5, 0},  // diagonal stacking is not stored: stacked fractions read back horizontal
};

const OdDb::DwgVersion kOlder[] = {OdDb::vAC13, OdDb::vAC14};

OdString styleName(std::size_t i) { return OdString(("S" + std::to_string(i)).c_str()); }

class DimStyleOlderReleases : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&services_); }
  void TearDown() override { odUninitialize(); }

  // A drawing with a style per fit case, one per unit case, and one with named arrows.
  static OdDbDatabasePtr drawing() {
    OdDbDatabasePtr db = oddbCreateDatabase(true);
    OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(db->getDimStyleTableId().openObject().get());
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject().get());
    const std::size_t n = std::max(std::size(kFits), std::size(kUnits));
    for (std::size_t i = 0; i < n; ++i) {
      OdDbDimStyleTableRecordPtr s = OdDbDimStyleTableRecord::createObject();
      s->setName(styleName(i));
      if (i < std::size(kFits)) {
        s->setDimatfit(kFits[i].atfit);
        s->setDimtmove(kFits[i].tmove);
      }
      if (i < std::size(kUnits)) {
        s->setDimlunit(kUnits[i].lunit);
        s->setDimfrac(kUnits[i].frac);
      }
      styles->add(s.get());
    }
    OdDbBlockTableRecordPtr tick = OdDbBlockTableRecord::createObject();
    tick->setName("_ArchTick");
    OdDbDimStyleTableRecordPtr arrows = OdDbDimStyleTableRecord::createObject();
    arrows->setName("Arrows");
    arrows->setDimblk1(blocks->add(tick.get()));
    styles->add(arrows.get());
    db->setDimatfit(2);
    db->setDimtmove(2);
    db->setDimlunit(4);
    db->setDimfrac(2);
    return db;
  }

  static OdDbDimStyleTableRecordPtr style(OdDbDatabase& db, const OdString& name) {
    OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(db.getDimStyleTableId().openObject().get());
    return OdDbDimStyleTableRecord::cast(styles->getAt(name).openObject().get());
  }

  static OdString blockName(const OdDbObjectId& id) {
    OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(id.openObject().get());
    return r.isNull() ? OdString() : r->getName();
  }

  static std::string dxfText(OdDbDatabase* db, OdDb::DwgVersion version) {
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    db->writeFile(out.get(), OdDb::kDxf, version);
    return std::string(out->data().begin(), out->data().end());
  }

  static OdDbDatabasePtr readDxfText(const std::string& text) {
    dxf::ReadRequest request;
    request.data = text.data();
    request.size = text.size();
    return dxf::readDxf(request);
  }

  OdStaticRxObject<MyServices> services_;
};

// The groups of a DXF text, as (code, value) pairs.
std::vector<std::pair<int, std::string>> groupsOf(const std::string& text) {
  std::vector<std::pair<int, std::string>> out;
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    std::string value = lines[i + 1];
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    out.emplace_back(std::stoi(lines[i]), value);
  }
  return out;
}

// The value of `code` in the DIMSTYLE record named `name` ("" when it has none; "?" when
// there is no such record).
std::string styleGroup(const std::string& text, const std::string& name, int code) {
  auto groups = groupsOf(text);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].first != 0 || groups[i].second != "DIMSTYLE") continue;
    std::size_t end = i + 1;
    while (end < groups.size() && groups[end].first != 0) ++end;
    bool named = false;
    std::string value;
    for (std::size_t k = i + 1; k < end; ++k) {
      if (groups[k].first == 2 && groups[k].second == name) named = true;
      if (groups[k].first == code && value.empty()) value = groups[k].second;
    }
    if (named) return value;
  }
  return "?";
}

// The text with the value of the first group `code` after the line `after` replaced.
std::string withValue(std::string text, const std::string& after, int code, const std::string& value) {
  std::size_t at = text.find("\r\n" + after + "\r\n");
  EXPECT_NE(at, std::string::npos) << after;
  const std::string head = std::string(code < 10 ? "  " : code < 100 ? " " : "") + std::to_string(code) + "\r\n";
  at = text.find(head, at);
  EXPECT_NE(at, std::string::npos) << after << " " << code;
  const std::size_t from = at + head.size(), to = text.find("\r\n", from);
  return text.replace(from, to - from, value);
}

TEST_F(DimStyleOlderReleases, WrittenAndReadAsDwgTheNewerValuesComeBackFromTheOlder) {
  for (OdDb::DwgVersion version : kOlder) {
    SCOPED_TRACE(OdDb::acadVerOf(version));
    OdDbDatabasePtr db = drawing();
    std::vector<std::uint8_t> bytes = dwg::writeDwgDatabase(db.get(), version);
    OdDbDatabasePtr back = oddbCreateDatabase(false);
    dwg::readDwgDatabase(bytes, *back, nullptr);
    for (std::size_t i = 0; i < std::size(kFits); ++i) {
      SCOPED_TRACE("fit case " + std::to_string(i));
      OdDbDimStyleTableRecordPtr s = style(*back, styleName(i));
      ASSERT_FALSE(s.isNull());
      EXPECT_EQ(s->dimfit(), kFits[i].dimfit);
      EXPECT_EQ(s->dimatfit(), kFits[i].atfitBack);
      EXPECT_EQ(s->dimtmove(), kFits[i].tmoveBack);
    }
    for (std::size_t i = 0; i < std::size(kUnits); ++i) {
      SCOPED_TRACE("unit case " + std::to_string(i));
      OdDbDimStyleTableRecordPtr s = style(*back, styleName(i));
      ASSERT_FALSE(s.isNull());
      EXPECT_EQ(s->dimunit(), kUnits[i].dimunit);
      EXPECT_EQ(s->dimlunit(), kUnits[i].lunitBack);
      EXPECT_EQ(s->dimfrac(), kUnits[i].fracBack);
    }
    OdDbDimStyleTableRecordPtr arrows = style(*back, "Arrows");
    ASSERT_FALSE(arrows.isNull());
    EXPECT_TRUE(arrows->dimblk().isNull());
    EXPECT_EQ(blockName(arrows->dimblk1()), OdString("_ArchTick"));
    // The header: DIMFIT 5 and DIMUNIT 6.
    EXPECT_EQ(back->dimatfit(), 2);
    EXPECT_EQ(back->dimtmove(), 2);
    EXPECT_EQ(back->dimlunit(), 4);
    EXPECT_EQ(back->dimfrac(), 2);
  }
}

TEST_F(DimStyleOlderReleases, DxfOfR13AndR14HoldsTheOlderValues) {
  OdDbDatabasePtr db = drawing();
  for (OdDb::DwgVersion version : kOlder) {
    SCOPED_TRACE(OdDb::acadVerOf(version));
    const std::string text = dxfText(db.get(), version);
    for (std::size_t i = 0; i < std::size(kFits); ++i)
      EXPECT_EQ(styleGroup(text, styleName(i).toUtf8(), 287), std::to_string(kFits[i].dimfit)) << "fit case " << i;
    for (std::size_t i = 0; i < std::size(kUnits); ++i)
      EXPECT_EQ(styleGroup(text, styleName(i).toUtf8(), 270), std::to_string(kUnits[i].dimunit)) << "unit case " << i;
    EXPECT_EQ(styleGroup(text, "Arrows", 5), "");
    EXPECT_EQ(styleGroup(text, "Arrows", 6), "_ArchTick");
  }
  // From 2000 the style records keep the newer values only.
  const std::string text = dxfText(db.get(), OdDb::vAC15);
  EXPECT_EQ(styleGroup(text, "S1", 287), "");
  EXPECT_EQ(styleGroup(text, "S1", 270), "");
  EXPECT_EQ(styleGroup(text, "Arrows", 6), "");
}

// An R14 DXF file as that release writes it: the older values alone, and an arrow named that
// the drawing has no block for.
TEST_F(DimStyleOlderReleases, ReadFromR14DxfTheOlderValuesGiveTheNewer) {
  const fs::path path = fs::path(QV_CORPUS_DIR) / "example_r14.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "no corpus";
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(styleGroup(text, "ISO-25", 289), "");  // only the older values are there
  const std::string record = "AcDbDimStyleTableRecord\r\n  2\r\nISO-25";
  text = withValue(text, record, 287, "4");
  text = withValue(text, record, 270, "7");
  text = withValue(text, record, 5, "_DOT");
  text = withValue(text, "$DIMFIT", 70, "5");
  text = withValue(text, "$DIMUNIT", 70, "6");
  OdDbDatabasePtr db = readDxfText(text);
  OdDbDimStyleTableRecordPtr s = style(*db, "ISO-25");
  ASSERT_FALSE(s.isNull());
  EXPECT_EQ(s->dimatfit(), 3);
  EXPECT_EQ(s->dimtmove(), 1);
  EXPECT_EQ(s->dimlunit(), 5);
  EXPECT_EQ(s->dimfrac(), 2);
  EXPECT_EQ(blockName(s->dimblk()), OdString("_DOT"));  // an empty block of that name
  EXPECT_TRUE(s->dimblk1().isNull());
  EXPECT_EQ(db->dimatfit(), 2);
  EXPECT_EQ(db->dimtmove(), 2);
  EXPECT_EQ(db->dimlunit(), 4);
  EXPECT_EQ(db->dimfrac(), 2);
}

}  // namespace
