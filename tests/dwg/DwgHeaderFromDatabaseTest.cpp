// The header variables of a database for a DWG release: a corpus drawing read
// into a database gives back the header values its file holds, and a new
// drawing's header writes in every release and reads back the same.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include "CorpusFiles.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgHeaderApply.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dwg/DwgSections.h"
#include "sdk/dwg/write/DwgHeaderFromDatabase.h"
#include "sdk/dwg/write/DwgSectionEncoders.h"

namespace fs = std::filesystem;
using namespace dwg;
using dwgtest::readBytes;

namespace {

// Values of the file the database does not keep, so the writer gives defaults.
const std::set<std::string> kNotInDatabase = {
    "UNIT_RATIO_1",
    "UNIT_RATIO_2",
    "UNIT_RATIO_3",
    "UNIT_RATIO_4",
    "UNIT_NAME_1",
    "UNIT_NAME_2",
    "UNIT_NAME_3",
    "UNIT_NAME_4",
    "UNKNOWN_BL_1",
    "UNKNOWN_BL_2",
    "UNKNOWN_BS_1",
    "UNKNOWN_B_1",
    "UNKNOWN_BL_3",
    "UNKNOWN_BL_4",
    "UNKNOWN_BL_5",
    "UNKNOWN_BL_6",
    "UNKNOWN_BL_7",
    "UNKNOWN_BL_8",
    "UNKNOWN_BL_9",
    "UNKNOWN_BL_10",
    "UNKNOWN_BD_1",
    "UNKNOWN_H_1",
    "WIREFRAME",
    "VX_CURRENT",
    // R13-2000 viewport entity headers: the database has no table for them.
    "VX_CONTROL",
};

bool same(const DwgHeaderValue& a, const DwgHeaderValue& b) {
  auto close = [](double x, double y) {
    return x == y || std::fabs(x - y) <= 1e-12 * std::max(std::fabs(x), std::fabs(y));
  };
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case DwgHeaderValue::Kind::Int:
      return a.intValue == b.intValue;
    case DwgHeaderValue::Kind::Double:
      return close(a.x, b.x);
    case DwgHeaderValue::Kind::Point2d:
    case DwgHeaderValue::Kind::Point3d:
      return close(a.x, b.x) && close(a.y, b.y) && close(a.z, b.z);
    case DwgHeaderValue::Kind::Text:
      return a.text == b.text;
    case DwgHeaderValue::Kind::Handle:
      return a.handle == b.handle;
    case DwgHeaderValue::Kind::Color:
      return a.color.index == b.color.index && a.color.hasRgb == b.color.hasRgb &&
             (!a.color.hasRgb || a.color.rgb == b.color.rgb);
  }
  return false;
}

std::string show(const DwgHeaderValue& v) {
  std::ostringstream s;
  s << "kind " << int(v.kind) << " int " << v.intValue << " x " << v.x << " y " << v.y << " z "
    << v.z << " handle " << v.handle << " color " << v.color.index << "/" << std::hex << v.color.rgb
    << std::dec << " text " << v.text.size() << " units";
  return s.str();
}

}  // namespace

TEST(DwgHeaderFromDatabase, CorpusHeaderValuesComeBackFromTheDatabase) {
  REQUIRE_CORPUS();
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(QV_CORPUS_DIR)) {
    std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".dwg" && ext != ".DWG")) continue;
    std::vector<std::uint8_t> bytes = readBytes(e.path());
    DwgFile f;
    if (!readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, f).ok) continue;
    if (f.version > DwgVersion::R2007) continue;
    SCOPED_TRACE(e.path().string());
    ++files;
    OdDbDatabasePtr db = oddbCreateDatabase(false);
    readDwgDatabase(bytes, *db, nullptr);
    DwgHeaderVars fromDb = dwgHeaderVarsFromDatabase(db.get(), f.version);
    for (const DwgHeaderValue& v : f.header.values) {
      if (kNotInDatabase.count(v.name)) continue;
      // The database's seed is above every handle it holds, objects the reader
      // added included; it may pass the file's.
      if (v.name == "$HANDSEED") {
        const DwgHeaderValue* d = fromDb.find(v.name);
        ASSERT_TRUE(d);
        EXPECT_GE(d->handle, v.handle);
        continue;
      }
      const DwgHeaderValue* d = fromDb.find(v.name);
      if (!d) {
        ADD_FAILURE() << v.name << " missing; file: " << show(v);
        continue;
      }
      EXPECT_TRUE(same(v, *d)) << v.name << "\n file: " << show(v) << "\n db:   " << show(*d);
    }
  }
  EXPECT_GT(files, 0);
}

TEST(DwgHeaderFromDatabase, NewDrawingHeaderWritesAndReadsBackInEveryRelease) {
  OdDbDatabasePtr db = oddbCreateDatabase(true);
  db->setLTSCALE(2.5);
  db->setCELWEIGHT(OdDb::kLnWt050);
  db->setLWDISPLAY(true);
  OdCmColor trueColor;
  trueColor.setRGB(12, 200, 34);
  db->setCECOLOR(trueColor);
  for (DwgVersion v : {DwgVersion::R13, DwgVersion::R14, DwgVersion::R2000, DwgVersion::R2004,
                       DwgVersion::R2007}) {
    SCOPED_TRACE(int(v));
    DwgWriteContent c;
    c.version = v;
    c.codePage = db->getDWGCODEPAGE();  // the ids are the DWG numbers
    c.header = dwgHeaderVarsFromDatabase(db.get(), v);
    c.handseed = db->handseed().value();
    std::vector<std::uint8_t> section = dwgEncodeHeaderSection(c);

    DwgFile g;
    g.version = v;
    g.codePage = c.codePage;
    DwgProblems problems(g, DwgReadMode::Strict);
    ASSERT_TRUE(readDwgHeaderSection(section.data(), section.size(), problems)) << problems.error();
    for (const DwgHeaderValue& e : c.header.values) {
      const DwgHeaderValue* a = g.header.find(e.name);
      ASSERT_TRUE(a) << e.name;
      EXPECT_TRUE(same(e, *a)) << e.name << "\n written: " << show(e) << "\n read:    " << show(*a);
    }
    EXPECT_EQ(g.header.doubleValue("$LTSCALE"), 2.5);
    if (v >= DwgVersion::R2000) {  // in the FLAGS word
      EXPECT_EQ(g.header.intValue("$CELWEIGHT"), 50);
      EXPECT_EQ(g.header.intValue("$LWDISPLAY"), 1);
    }
    // A true colour is kept whole from 2004 on, and is its index before.
    const DwgHeaderValue* color = g.header.find("$CECOLOR");
    ASSERT_TRUE(color);
    if (v >= DwgVersion::R2004) {
      EXPECT_EQ(color->color.rgb, 0xC20CC822u);
      OdDbDatabasePtr back = oddbCreateDatabase(false);
      applyDwgHeader(g, *back, nullptr);
      EXPECT_TRUE(back->getCECOLOR().isByColor());
      EXPECT_EQ(back->getCECOLOR().color(), trueColor.color());
    } else {
      EXPECT_EQ(color->color.index, trueColor.colorIndex());
    }
    EXPECT_EQ(g.header.handle(hv::kLayerControl),
              db->getTableId(OdDb::kLayerTable).getHandle().value());
    EXPECT_EQ(g.handseed, db->handseed().value());
    // Values the database does not keep get the defaults of a new drawing.
    EXPECT_EQ(g.header.doubleValue("UNIT_RATIO_1"), 412148564080.0);
    EXPECT_TRUE(g.header.text("UNIT_NAME_1") == u"m");
  }
}
