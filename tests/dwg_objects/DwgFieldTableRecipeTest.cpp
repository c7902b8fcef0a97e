// Fields and table contents of one drawing as DXF files of different releases
// give them: their values carry flags, a unit type, a format and a formatted
// text from 2007 only. Written in an older release such a record gives the
// older form, and an older record written in 2007 and back gives itself: no
// value takes another's groups.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/DwgObjectEnvelope.h"
#include "sdk/dwg/objects/DwgDxfGroups.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "tests/dwg_objects/DwgTestGroups.h"

#include <map>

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

class DwgFieldTableForms : public dwgotest::SdkTest {};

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
    if (g.kind == DwgGroup::Kind::Text && (g.code == 2 || g.code == 301) && g.s.size() >= 4) {
      const int more = g.code == 2 ? 3 : 9;
      const std::size_t third = g.s.size() / 3;
      chunked.fields.push_back(dwgotest::text(g.code, g.s.substr(0, third)));
      chunked.fields.push_back(dwgotest::text(more, g.s.substr(third, third)));
      chunked.fields.push_back(dwgotest::text(more, g.s.substr(2 * third)));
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

} // namespace
