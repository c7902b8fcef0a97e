// Fields, field lists and table contents written from the records DXF files
// give. Their values carry flags, a unit type, a format and a formatted text
// from 2007 only: written in an older release a record of a later file gives
// the older form, and an older record written in 2007 and back gives itself
// (no value takes another's groups). Texts in chunks, variants no corpus
// drawing shows, absurd counts and damaged records are covered too.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/DwgObjectEnvelope.h"
#include "sdk/dwg/objects/DwgDxfGroups.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "tests/dwg_objects/DwgTestGroups.h"

#include <map>
#include <string>
#include <utility>

namespace {

using namespace dwg;
using V = DwgVersion;

// The records of a type that a DXF file holds, by handle.
std::map<std::uint64_t, DwgRecord> recordsOf(OdDbDatabase& db, const char* dxfName) {
  std::map<std::uint64_t, DwgRecord> out;
  for (std::uint64_t h = 1; h < db.handseed().value(); ++h) {
    OdDbObjectPtr object = db.getOdDbObjectId(OdDbHandle(h)).openObject();
    if (object.isNull() || object->dxfName() != OdString(dxfName))
      continue;
    DwgRecord& r = out[h];
    r.handle = h;
    r.owner = object->ownerId().getHandle().value();
    r.type = 500;
    r.dxfName = r.recipeName = dxfName;
    r.fields = dwgGroupsFromDxf(object->unhandledDxfGroups(), [](std::uint64_t v) { return v; });
  }
  return out;
}

// The record written in a release and read back.
DwgRecord throughRelease(const DwgRecord& r, V v, const std::string& where) {
  std::u16string name(r.dxfName.begin(), r.dxfName.end());
  DwgFile file = dwgotest::fileWithObjectClass(v, name, name, dwgEncodeObject(r, v, 30));
  DwgRecord back;
  DwgParseResult pr = parseDwgObject(file, {r.handle, 0}, back);
  EXPECT_EQ(pr.status, DwgParseStatus::Ok) << where << ": " << pr.detail;
  EXPECT_TRUE(back.known && back.unreadDataBits == 0 && !back.badCrc) << where << " in " << dwgMagicOf(v);
  back.dxfName = back.recipeName = r.dxfName;
  return back;
}

// The index of the first group of `code` after the first text `anchor`
// (before it, for a negative code).
std::size_t groupNear(const DwgRecord& r, const char16_t* anchor, int code) {
  std::size_t i = 0;
  while (i < r.fields.size() && !(r.fields[i].kind == DwgGroup::Kind::Text && r.fields[i].utf16() == anchor))
    ++i;
  if (i == r.fields.size())
    return i;
  if (code < 0) {
    while (i > 0 && r.fields[i].code != -code)
      --i;
    return i;
  }
  while (i < r.fields.size() && r.fields[i].code != code)
    ++i;
  return i;
}

// One value of a corpus record changed: the first record of a type a DXF file
// holds, its group of `code` near the text `anchor` (see groupNear).
struct ValueCase {
  const char* what;
  const char* drawing;
  const char* dxfName;
  const char16_t* anchor;
  int code;
  std::int64_t value;
};

class DwgFieldTableForms : public dwgotest::SdkTest {
protected:
  // The record as read, and with the value changed.
  std::pair<DwgRecord, DwgRecord> withValue(const ValueCase& c) {
    OdDbDatabasePtr db = readDxfFile(dwgotest::corpus(c.drawing));
    std::map<std::uint64_t, DwgRecord> records;
    if (!db.isNull())
      records = recordsOf(*db, c.dxfName);
    if (records.empty()) {
      ADD_FAILURE() << "no " << c.dxfName << " in " << c.drawing;
      return {};
    }
    DwgRecord stored = records.begin()->second, changed = stored;
    std::size_t at = groupNear(changed, c.anchor, c.code);
    if (at < changed.fields.size())
      changed.fields[at].i = c.value;
    else
      ADD_FAILURE() << c.what << ": no group near the anchor";
    return {stored, changed};
  }
};

TEST_F(DwgFieldTableForms, EachReleaseGetsItsFormAndOlderFormsComeBackThrough2007) {
  REQUIRE_CORPUS();
  struct Pair {
    const char* dxfName;
    const char* older; // the drawing as a 2000 DXF file
    const char* newer; // the same drawing as a DXF file of 2007 or later
    bool sameHandles;
  };
  const Pair pairs[] = {
      {"FIELD", "2000/TS1.dxf", "2018/TS1.dxf", true},
      {"FIELDLIST", "2000/TS1.dxf", "2018/TS1.dxf", true},
      {"TABLECONTENT", "example_2000.dxf", "example_2007.dxf", false},
  };
  for (const Pair& p : pairs) {
    OdDbDatabasePtr olderDb = readDxfFile(dwgotest::corpus(p.older));
    OdDbDatabasePtr newerDb = readDxfFile(dwgotest::corpus(p.newer));
    ASSERT_FALSE(olderDb.isNull() || newerDb.isNull()) << p.older << " " << p.newer;
    std::map<std::uint64_t, DwgRecord> older = recordsOf(*olderDb, p.dxfName), newer = recordsOf(*newerDb, p.dxfName);
    ASSERT_FALSE(older.empty()) << p.older;
    ASSERT_EQ(older.size(), newer.size()) << p.dxfName;
    for (auto o = older.begin(), n = newer.begin(); o != older.end(); ++o, ++n) {
      const DwgRecord& old = o->second;
      const DwgRecord& recent = p.sameHandles ? newer.at(o->first) : n->second;
      std::string where = std::string(p.dxfName) + " " + std::to_string(old.handle);
      for (V v : {V::R13, V::R14, V::R2000, V::R2004}) {
        EXPECT_EQ(dwgotest::groupListDifference(old.fields, throughRelease(recent, v, where).fields, 1e-12), "")
            << where << " of " << p.newer << " written in " << dwgMagicOf(v);
        EXPECT_EQ(dwgotest::groupListDifference(
                      old.fields, throughRelease(throughRelease(old, V::R2007, where), v, where).fields, 1e-12),
                  "")
            << where << " of " << p.older << " written in 2007, then in " << dwgMagicOf(v);
      }
      EXPECT_EQ(dwgotest::groupListDifference(recent.fields, throughRelease(recent, V::R2007, where).fields, 1e-12), "")
          << where << " of " << p.newer << " written in 2007";
    }
  }
}

// A field code or value text DXF gives in chunks (2 then 3, 301 then 9) is
// written whole.
TEST_F(DwgFieldTableForms, TextsInChunksAreWrittenWhole) {
  REQUIRE_CORPUS();
  OdDbDatabasePtr db = readDxfFile(dwgotest::corpus("2000/TS1.dxf"));
  ASSERT_FALSE(db.isNull());
  std::map<std::uint64_t, DwgRecord> fields = recordsOf(*db, "FIELD");
  ASSERT_TRUE(fields.count(0x15F));
  const DwgRecord& whole = fields.at(0x15F);
  DwgRecord chunked = whole;
  chunked.fields.clear();
  for (const DwgGroup& g : whole.fields) {
    if (g.kind == DwgGroup::Kind::Text && (g.code == 2 || g.code == 301) && g.utf16().size() >= 4) {
      const int more = g.code == 2 ? 3 : 9;
      const std::size_t third = g.utf16().size() / 3;
      chunked.fields.push_back(dwgotest::text(g.code, std::u16string(g.utf16().substr(0, third))));
      chunked.fields.push_back(dwgotest::text(more, std::u16string(g.utf16().substr(third, third))));
      chunked.fields.push_back(dwgotest::text(more, std::u16string(g.utf16().substr(2 * third))));
    } else {
      chunked.fields.push_back(g);
    }
  }
  for (V v : {V::R13, V::R2000, V::R2004})
    EXPECT_EQ(dwgotest::groupListDifference(whole.fields, throughRelease(chunked, v, "FIELD 15F").fields), "")
        << dwgMagicOf(v);
}

// Damaged records (a bit flipped every 397 bits through the data of each
// corpus field, field list and table content): parsing ends, within the
// record, whatever the counts the damaged bits give.
TEST(DwgFieldTableDamage, FlippedBitsNeverReadOutsideTheRecord) {
  REQUIRE_CORPUS();
  std::size_t parsed = 0;
  for (const char* name : {"2000/TS1.dwg", "example_2000.dwg", "example_2007.dwg"}) {
    std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus(name));
    DwgFile file;
    ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Recover, file).ok) << name;
    for (const DwgObjectLocation& loc : file.objectMap) {
      DwgRecord rec;
      if (parseDwgObject(file, loc, rec).status != DwgParseStatus::Ok ||
          (rec.dxfName != "FIELD" && rec.dxfName != "FIELDLIST" && rec.dxfName != "TABLECONTENT"))
        continue;
      DwgObjectEnvelope env = readDwgObjectEnvelope(file.objectData, loc.offset, file.version, false);
      ASSERT_TRUE(env.valid);
      // Past the type field, so that the record stays one of its type.
      for (std::uint64_t bit = env.dataStartBit() + 24; bit < env.dataEndBit(); bit += 397) {
        std::uint8_t& byte = file.objectData[bit / 8];
        const std::uint8_t stored = byte;
        byte ^= static_cast<std::uint8_t>(0x80 >> (bit % 8));
        DwgRecord damaged;
        parseDwgObject(file, loc, damaged);
        byte = stored;
        ++parsed;
      }
    }
  }
  EXPECT_GT(parsed, 100u);
}

// Variants no corpus drawing shows are not written, and the writer says
// which: each case changes one value of a corpus record to such a variant.
TEST_F(DwgFieldTableForms, VariantsOfAnUnknownLayoutAreNotWritten) {
  REQUIRE_CORPUS();
  const ValueCase cases[] = {
      {"a field referring to objects", "2000/TS1.dxf", "FIELD", u"AcDbField", 97, 1},
      {"a table value of a data type other than a number or a text", "2000/TS1.dxf", "FIELD", u"ACFD_FIELD_VALUE", 90,
       64},
      {"a table cell holding a field or a block", "example_2000.dxf", "TABLECONTENT", u"CELLCONTENT_BEGIN", 90, 2},
      {"a table cell linked to a data link", "example_2000.dxf", "TABLECONTENT", u"DATAMAP_END", 92, 1},
      {"a table cell with geometry of its own", "example_2000.dxf", "TABLECONTENT", u"TABLECELL_BEGIN", 91, 1},
      {"a table content referring to fields", "example_2000.dxf", "TABLECONTENT", u"AcDbFormattedTableData", -92, 1},
  };
  for (const ValueCase& c : cases) {
    auto [stored, r] = withValue(c);
    EXPECT_NO_THROW(dwgEncodeObject(stored, V::R2000, 30)) << c.what;
    for (V v : {V::R13, V::R2000, V::R2007}) {
      try {
        dwgEncodeObject(r, v, 30);
        ADD_FAILURE() << c.what << " written in " << dwgMagicOf(v);
      } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotImplementedYet) << c.what << ": " << e.what();
        EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
      }
    }
  }
}

// Counts a DXF file gives beyond the items its record holds: writing ends,
// with the items there are (a field's children and child values, a field
// list's fields, exactly; a table's columns and merged ranges, as many as
// the groups could hold).
TEST_F(DwgFieldTableForms, AbsurdCountsEndWithTheItemsTheRecordHolds) {
  REQUIRE_CORPUS();
  constexpr std::int64_t kAbsurd = 1000000000;
  const ValueCase cases[] = {
      {"field children", "2000/TS1.dxf", "FIELD", u"AcDbField", 90, kAbsurd},
      {"field child values", "2000/TS1.dxf", "FIELD", u"AcDbField", 93, kAbsurd},
      {"field list fields", "2000/TS1.dxf", "FIELDLIST", u"AcDbIdSet", 90, kAbsurd},
      {"table columns", "example_2000.dxf", "TABLECONTENT", u"AcDbLinkedTableData", 90, kAbsurd},
      {"merged ranges", "example_2000.dxf", "TABLECONTENT", u"AcDbTableContent", -90, kAbsurd},
  };
  for (const ValueCase& c : cases) {
    // A field's and a field list's items are counted exactly.
    const bool sameBack = std::string(c.dxfName) != "TABLECONTENT";
    auto [stored, r] = withValue(c);
    for (V v : {V::R2000, V::R2007}) {
      if (sameBack) {
        DwgRecord back = throughRelease(r, v, c.what);
        if (v == V::R2000)
          EXPECT_EQ(dwgotest::groupListDifference(stored.fields, back.fields), "") << c.what;
        continue;
      }
      // The items then take groups of the parts after them: the record is
      // written as best it can be, or refused.
      try {
        throughRelease(r, v, c.what);
      } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotImplementedYet) << c.what << ": " << e.what();
      }
    }
  }
}

} // namespace
