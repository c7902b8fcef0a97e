// Table styles and cell style maps as DXF files give them (the groups in DXF
// order, with the texts DXF writes between a cell style's parts), written in
// every release the DWG writer makes and read back: the same groups.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/objects/DwgDxfGroups.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "tests/dwg_objects/DwgTestGroups.h"

#include <map>
#include <sstream>

namespace {

using namespace dwg;
using V = DwgVersion;

constexpr int kTableStyleType = 500, kCellStyleMapType = 501;

// A drawing of the release that holds one object at a time.
DwgFile scratchFile(V v) {
  DwgFile file;
  file.version = v;
  file.codePage = 30;
  for (auto [number, name] : {std::pair{kTableStyleType, u"TABLESTYLE"}, std::pair{kCellStyleMapType, u"CELLSTYLEMAP"}}) {
    DwgClassDef c;
    c.number = number;
    c.dxfName = name;
    c.cppName = name;
    c.appName = u"ObjectDBX Classes";
    c.itemClassId = 0x1F3;
    file.classes.push_back(c);
  }
  return file;
}

// The record a DXF-kept object makes: its groups, the row styles' text style
// named in DXF referred to by handle, as a DWG record holds it.
DwgRecord recordOf(const OdDbObject& object, OdDbDatabase& db) {
  DwgRecord r;
  r.handle = object.handle().value();
  r.owner = 0xC;
  r.dxfName = object.dxfName().toUtf8().c_str();
  r.type = r.dxfName == "TABLESTYLE" ? kTableStyleType : kCellStyleMapType;
  r.fields = dwgGroupsFromDxf(object.unhandledDxfGroups(), [](std::uint64_t h) { return h; });
  OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(db.getTextStyleTableId().openObject().get());
  for (DwgGroup& g : r.fields)
    if (g.code == 7 && g.kind == DwgGroup::Kind::Text) {
      g.kind = DwgGroup::Kind::Handle;
      g.i = static_cast<std::int64_t>(styles->getAt(OdString(g.utf16())).getHandle().value());
    }
  return r;
}

// What a table style gives back in release `v`: without the version byte
// (280) of the 2010-on DXF form, which these releases do not store; each row
// with the data type, unit type and format (90, 91, 1) that DXF of 2007 on
// gives after its fill flag (283) from 2007, without them before.
std::vector<DwgGroup> expectedIn(const DwgRecord& r, V v) {
  std::vector<DwgGroup> out;
  for (std::size_t i = 0; i < r.fields.size(); ++i) {
    const DwgGroup& g = r.fields[i];
    bool versionByte = i == 1 && g.code == 280 && i + 1 < r.fields.size() && r.fields[i + 1].code == 3;
    bool rowFormat = g.code == 90 || g.code == 91 || g.code == 1;
    if (r.dxfName == "TABLESTYLE" && (versionByte || (rowFormat && v < V::R2007)))
      continue;
    out.push_back(g);
    bool formatFollows = i + 1 < r.fields.size() && r.fields[i + 1].code == 90;
    if (r.dxfName == "TABLESTYLE" && g.code == 283 && v >= V::R2007 && !formatFollows) {
      out.push_back(dwgotest::integer(90, 512));
      out.push_back(dwgotest::integer(91, 0));
      out.push_back(dwgotest::text(1, u""));
    }
  }
  return out;
}

std::string firstDifference(const std::vector<DwgGroup>& want, const std::vector<DwgGroup>& got) {
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i)
    if (i >= want.size() || i >= got.size() || !dwgotest::sameGroup(want[i], got[i], 1e-12)) {
      std::ostringstream s;
      s << "group " << i << " of " << want.size() << "/" << got.size() << ": code "
        << (i < want.size() ? want[i].code : -1) << " / " << (i < got.size() ? got[i].code : -1);
      return s.str();
    }
  return {};
}

class DwgTableStyleFromDxf : public dwgotest::SdkTest {};

TEST_F(DwgTableStyleFromDxf, DxfGroupsWriteInEveryReleaseAndReadBack) {
  REQUIRE_CORPUS();
  std::map<std::string, int> written;
  // Table styles of the R2000, 2007 and 2018 forms; cell styles with and
  // without a background colour.
  for (const char* name : {"example_2000.dxf", "example_2007.dxf", "example_2018.dxf", "2000/PolyLine2D.dxf"}) {
    OdDbDatabasePtr db = readDxfFile(dwgotest::corpus(name));
    ASSERT_FALSE(db.isNull()) << name;
    for (std::uint64_t h = 1; h < db->handseed().value(); ++h) {
      OdDbObjectPtr object = db->getOdDbObjectId(OdDbHandle(h)).openObject();
      if (object.isNull() || (object->dxfName() != L"TABLESTYLE" && object->dxfName() != L"CELLSTYLEMAP"))
        continue;
      DwgRecord rec = recordOf(*object, *db);
      // The title row suppressed: its flag (the last 280 before 281) then
      // differs from the version byte that 2010-on DXF puts first.
      for (std::size_t i = 1; i < rec.fields.size(); ++i)
        if (rec.fields[i].code == 281 && rec.fields[i - 1].code == 280)
          rec.fields[i - 1].i = 1;
      for (V v : {V::R13, V::R14, V::R2000, V::R2004, V::R2007}) {
        DwgFile file = scratchFile(v);
        file.objectData = dwgEncodeObject(rec, v, file.codePage);
        DwgRecord back;
        DwgStoredForms forms;
        back.forms = &forms;
        DwgParseResult pr = parseDwgObject(file, DwgObjectLocation{rec.handle, 0}, back);
        std::string where = std::string(name) + " " + rec.dxfName + " in " + std::string(dwgMagicOf(v));
        ASSERT_EQ(pr.status, DwgParseStatus::Ok) << where << ": " << pr.detail;
        EXPECT_TRUE(back.known && back.unreadDataBits == 0 && !back.badCrc) << where;
        std::string diff = firstDifference(expectedIn(rec, v), back.fields);
        EXPECT_TRUE(diff.empty()) << where << ": " << diff;
        // After the owner (and before 2004 the extension dictionary): text
        // styles and linetypes, referred to, not owned.
        for (std::size_t k = v < V::R2004 ? 2 : 1; k < forms.handles.size(); ++k)
          EXPECT_EQ(forms.handles[k].code, 5) << where << ": reference " << k;
        ++written[rec.dxfName];
      }
    }
  }
  EXPECT_GT(written["TABLESTYLE"], 0);
  EXPECT_GT(written["CELLSTYLEMAP"], 0);
}

// Table styles of 2010 on, read from DWG (the table cell style with and
// without margins and grid lines, rows of another data type): the row styles
// worked out of their cell styles write, from the groups alone, in every
// release the DWG writer makes and read back as they were filed.
TEST_F(DwgTableStyleFromDxf, StylesOf2010OnWriteTheirRowsInEveryOlderRelease) {
  REQUIRE_CORPUS();
  int written = 0;
  for (const char* name : {"2010/Leader.dwg", "2013/Arc.dwg", "2018/Constraints.dwg", "example_2010.dwg"}) {
    std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus(name));
    DwgFile source;
    ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, source).ok) << name;
    for (const DwgObjectLocation& loc : source.objectMap) {
      DwgRecord rec;
      if (parseDwgObject(source, loc, rec).status != DwgParseStatus::Ok || rec.dxfName != "TABLESTYLE")
        continue;
      ASSERT_TRUE(rec.known && rec.unreadDataBits == 0) << name;
      // What a database keeps of it: the groups.
      rec.kept.clear();
      rec.type = kTableStyleType;
      for (V v : {V::R13, V::R14, V::R2000, V::R2004, V::R2007}) {
        DwgFile file = scratchFile(v);
        file.objectData = dwgEncodeObject(rec, v, file.codePage);
        DwgRecord back;
        DwgParseResult pr = parseDwgObject(file, DwgObjectLocation{rec.handle, 0}, back);
        std::string where = std::string(name) + " in " + std::string(dwgMagicOf(v));
        ASSERT_EQ(pr.status, DwgParseStatus::Ok) << where << ": " << pr.detail;
        EXPECT_TRUE(back.known && back.unreadDataBits == 0 && !back.badCrc) << where;
        std::string diff = firstDifference(expectedIn(rec, v), back.fields);
        EXPECT_TRUE(diff.empty()) << where << ": " << diff;
        ++written;
      }
    }
  }
  EXPECT_EQ(written, 4 * 5);
}

// Table-wide settings of a table style of 2010 on that no corpus drawing shows
// (in its table cell style's properties) have no row-style form worked out:
// such a style is read as stored, not with its settings dropped.
TEST_F(DwgTableStyleFromDxf, StyleOf2010OnWithTableSettingsIsKeptAsStored) {
  REQUIRE_CORPUS();
  std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus("2010/Leader.dwg"));
  DwgFile source;
  ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, source).ok);
  for (const DwgObjectLocation& loc : source.objectMap) {
    DwgRecord rec;
    if (parseDwgObject(source, loc, rec).status != DwgParseStatus::Ok || rec.dxfName != "TABLESTYLE")
      continue;
    ASSERT_TRUE(rec.known);
    auto properties = std::find_if(rec.kept.begin(), rec.kept.end(),
                                   [](const DwgNamedValue& k) { return k.name == "cellStyleProperties"; });
    ASSERT_NE(properties, rec.kept.end());
    properties->value.i = 0x10000;
    DwgFile file = source;
    file.objectData = dwgEncodeObject(rec, V::R2010, file.codePage);
    DwgRecord back;
    ASSERT_EQ(parseDwgObject(file, DwgObjectLocation{rec.handle, 0}, back).status, DwgParseStatus::Ok);
    EXPECT_FALSE(back.known);
    return;
  }
  FAIL() << "no table style";
}

} // namespace
