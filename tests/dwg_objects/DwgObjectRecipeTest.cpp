// The non-graphical objects (tables, dictionaries, xrecords, layouts, ...) in
// the writing direction, as the database side builds their records: without
// the values a read record keeps by name and without stored forms, the
// derived values (flags, counts, text areas, split points) are worked out
// from the filed groups, and the object reads back as the same record.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/dwg/DwgObjectEnvelope.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/objects/DwgRecipes.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "sdk/rx/OdError.h"
#include "tests/dwg_objects/DwgTestGroups.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

using namespace dwg;
using V = DwgVersion;
using namespace dwgotest;

// Objects that cannot be compared, and why; null for the others.
const char* notComparable(const DwgRecord& r) {
  if (!r.known)
    return "type without a recipe";
  if (r.dxfName == "ACAD_PROXY_OBJECT")
    return "proxy: its data is kept as opaque bits";
  if (r.unreadDataBits != 0 || r.overrun || r.badCrc)
    return "damaged record";
  return nullptr;
}

// Whether the object at `loc` is an entity, told by its type alone (entities
// are not this test's business, and decoding them costs most of the time).
bool isEntityAt(const DwgFile& file, const DwgObjectLocation& loc) {
  DwgObjectEnvelope env = readDwgObjectEnvelope(file.objectData, loc.offset, file.version, false);
  if (!env.valid)
    return false;
  DwgBitReader r = dwgObjectReader(file.objectData, env, file.version, file.codePage);
  int type = r.readObjectType();
  if (type >= 500) {
    const DwgClassDef* cls = file.classForType(type);
    return cls && cls->isEntity();
  }
  return dwgFixedTypeName(type).isEntity;
}

// A drawing of the release and classes of `original` that holds one object.
DwgFile scratchFileLike(const DwgFile& original) {
  DwgFile file;
  file.version = original.version;
  file.codePage = original.codePage;
  file.classes = original.classes;
  return file;
}

// A record encoded and decoded again, through a drawing that holds just it.
DwgRecord readBack(DwgFile& scratch, std::vector<std::uint8_t> bytes, std::uint64_t handle) {
  scratch.objectData = std::move(bytes);
  DwgRecord back;
  DwgParseResult pr = parseDwgObject(scratch, {handle, 0}, back);
  EXPECT_EQ(pr.status, DwgParseStatus::Ok) << pr.detail;
  return back;
}

// What differs between two records of one object, or empty.
std::string recordDifference(const DwgRecord& a, const DwgRecord& b) {
  std::ostringstream s;
  if (a.name != b.name)
    s << "name; ";
  if (a.tableFlags != b.tableFlags)
    s << "flags " << a.tableFlags << " / " << b.tableFlags << "; ";
  if (a.fields.size() != b.fields.size())
    s << a.fields.size() << " / " << b.fields.size() << " groups; ";
  for (std::size_t i = 0; i < std::min(a.fields.size(), b.fields.size()); ++i)
    if (!sameGroup(a.fields[i], b.fields[i], 1e-12)) {
      s << "group " << i << " (code " << a.fields[i].code << "/" << b.fields[i].code << "); ";
      break;
    }
  const DwgLinks &x = a.links, &y = b.links;
  if (x.entries != y.entries || x.names != y.names || x.owned != y.owned || x.first != y.first ||
      x.last != y.last || x.blockEntity != y.blockEntity || x.endBlock != y.endBlock || x.layout != y.layout ||
      x.blockRecord != y.blockRecord || x.modelSpace != y.modelSpace || x.paperSpace != y.paperSpace ||
      x.byBlock != y.byBlock || x.byLayer != y.byLayer || x.defaultEntry != y.defaultEntry || x.extra != y.extra)
    s << "links; ";
  return s.str();
}

// The record as the database side builds it: the values kept by name and the
// stored forms, which only a read record has, are gone.
DwgRecord withoutStoredForms(DwgRecord r) {
  r.kept.clear();
  r.forms = nullptr;
  return r;
}

TEST(DwgObjectRecipes, CorpusObjectsWithoutKeptValuesReadBackAsTheSameRecord) {
  REQUIRE_CORPUS();
  std::vector<std::string> files = dwgotest::corpusDwgFiles();
  ASSERT_FALSE(files.empty());
  std::size_t compared = 0;
  std::map<std::string, std::size_t> skipped;
  for (const std::string& name : files) {
    std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus(name));
    DwgFile file;
    DwgContainerResult res = readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Recover, file);
    ASSERT_TRUE(res.ok) << name << ": " << res.error;
    DwgFile scratch = scratchFileLike(file);
    std::map<std::string, std::string> notBack; // type -> first object that failed
    for (const DwgObjectLocation& loc : file.objectMap) {
      if (isEntityAt(file, loc))
        continue;
      DwgRecord rec;
      if (parseDwgObject(file, loc, rec).status != DwgParseStatus::Ok)
        continue;
      if (const char* why = notComparable(rec)) {
        ++skipped[why];
        continue;
      }
      ++compared;
      std::ostringstream where;
      where << std::hex << loc.handle;
      std::vector<std::uint8_t> plain = dwgEncodeObject(withoutStoredForms(rec), file.version, file.codePage);
      std::string diff = recordDifference(rec, readBack(scratch, std::move(plain), loc.handle));
      if (!diff.empty())
        notBack.emplace(rec.dxfName, where.str() + ": " + diff);
    }
    auto list = [](const std::map<std::string, std::string>& m) {
      std::string s;
      for (const auto& [type, first] : m)
        s += " " + type + " (" + first + ")";
      return s;
    };
    EXPECT_TRUE(notBack.empty()) << name << ": not read back:" << list(notBack);
  }
  for (const auto& [why, n] : skipped)
    std::printf("not compared: %zu objects (%s)\n", n, why.c_str());
  EXPECT_GT(compared, 5000u);
}

// ---- records as the database side builds them -------------------------------

DwgRecord objectRecord(const char* dxfName, int type) {
  DwgRecord r;
  r.handle = 0x2A;
  r.owner = 0x2;
  r.type = type;
  r.dxfName = dxfName;
  return r;
}

// A layer with every state DXF spreads over 70, the sign of 62, 290 and 370,
// in the order the reader files them for the release.
DwgRecord layerRecord(V v, int flags, int colour, bool plots, int lineweight) {
  DwgRecord r = objectRecord("LAYER", 51);
  r.name = u"Cut-outs";
  r.tableFlags = flags;
  if (v >= V::R2000) {
    r.fields.push_back(integer(290, plots ? 1 : 0));
    r.fields.push_back(integer(370, lineweight));
  }
  r.fields.push_back(integer(62, colour));
  if (v >= V::R2000)
    r.fields.push_back(handle(390, 0x0F));
  if (v >= V::R2007)
    r.fields.push_back(handle(347, 0));
  r.fields.push_back(handle(6, 0x16));
  return r;
}

// A linetype whose text dash says "NO" while the text area kept from the file
// it came from still holds "GAS": the area is laid out again.
DwgRecord linetypeRecord(V v) {
  DwgRecord r = objectRecord("LTYPE", 57);
  r.name = u"GAS_LINE";
  r.fields = {text(3, u"Gas line ----NO----"), real(40, 1.5), integer(72, 65), integer(73, 2)};
  auto dash = [&](double length, int flags, int shape, std::uint64_t style) {
    r.fields.push_back(real(49, length));
    r.fields.push_back(integer(74, flags));
    r.fields.push_back(integer(75, shape));
    r.fields.push_back(handle(340, style));
    r.fields.push_back(real(46, 0.1));
    r.fields.push_back(real(50, 0.0, DwgGroup::Kind::Angle));
    r.fields.push_back(real(44, -0.1));
    r.fields.push_back(real(45, -0.05));
  };
  dash(0.5, 2, 0, 0x11);
  r.fields.push_back(text(9, u"NO"));
  dash(-0.2, 4, 131, 0x12);
  std::vector<std::uint8_t> area(v >= V::R2007 ? 512 : 256, 0);
  if (v >= V::R2007) {
    area[0] = 'G', area[2] = 'A', area[4] = 'S';
  } else {
    area[0] = 'G', area[1] = 'A', area[2] = 'S';
  }
  r.kept.push_back({"textArea", binary(0, area)});
  r.kept.push_back({"dashShape", integer(0, 0)});
  return r;
}

// An xrecord whose data ends in an item of a code nothing decodes: it is kept
// as stored and written back.
DwgRecord xrecordRecord(V v) {
  DwgRecord r = objectRecord("XRECORD", 79);
  if (v >= V::R2000)
    r.fields.push_back(integer(280, 1));
  r.fields.push_back(text(1, u"Fixture 12"));
  r.fields.push_back(integer(70, -3));
  r.fields.push_back(point(10, 1.5, -2.0, 0.25));
  r.fields.push_back(handle(330, 0x1F));
  r.kept.push_back({"undecodedData", binary(0, {0x99, 0x03, 1, 2, 3})});
  return r;
}

// A record of a case, as it is built for a release.
struct Case {
  const char* what;
  DwgRecord (*build)(V);
};

TEST(DwgObjectRecipes, DerivedAndKeptValuesSurviveWritingInEveryRelease) {
  const Case cases[] = {
      {"layer frozen, locked, off, not plotted, 0.50 mm",
       [](V v) { return layerRecord(v, 1 | 4, -5, false, 50); }},
      {"layer frozen in new viewports, xref-dependent, by-block lineweight",
       [](V v) { return layerRecord(v, 2 | 16, 3, true, -2); }},
      {"linetype with a changed text dash", linetypeRecord},
      {"xrecord with data that does not decode", xrecordRecord},
  };
  for (V v : {V::R13, V::R14, V::R2000, V::R2004, V::R2007, V::R2010, V::R2013, V::R2018}) {
    DwgFile file;
    file.version = v;
    for (const Case& c : cases) {
      DwgRecord rec = c.build(v);
      DwgRecord back = readBack(file, dwgEncodeObject(rec, v, file.codePage), rec.handle);
      std::string where = std::string(c.what) + " in " + std::string(dwgMagicOf(v));
      if (rec.dxfName == "LTYPE") {
        // The text comes back from the new area; the shape keeps its number.
        ASSERT_EQ(back.fields.size(), rec.fields.size()) << where;
        EXPECT_EQ(recordDifference(rec, back), "") << where;
        continue;
      }
      EXPECT_EQ(recordDifference(rec, back), "") << where;
      if (rec.dxfName == "XRECORD") {
        const DwgNamedValue* tail = nullptr;
        for (const DwgNamedValue& k : back.kept)
          if (k.name == "undecodedData")
            tail = &k;
        ASSERT_NE(tail, nullptr) << where;
        EXPECT_TRUE(std::ranges::equal(tail->value.bytes(), rec.kept[0].value.bytes())) << where;
      }
    }
  }
}

// What the format cannot hold is refused, not cut short.
TEST(DwgObjectRecipes, ValuesTheFormatCannotHoldAreRefused) {
  const Case cases[] = {
      {"linetype texts beyond the text area",
       [](V v) {
         DwgRecord r = linetypeRecord(v);
         r.kept.clear();
         for (DwgGroup& g : r.fields)
           if (g.code == 9)
             g.setUtf16(std::u16string(300, u'X'));
         return r;
       }},
      {"xrecord binary chunk over 255 bytes",
       [](V v) {
         DwgRecord r = xrecordRecord(v);
         r.fields.push_back(binary(310, std::vector<std::uint8_t>(300, 0xAB)));
         return r;
       }},
  };
  for (V v : {V::R14, V::R2000, V::R2007}) {
    for (const Case& c : cases) {
      std::string where = std::string(c.what) + " in " + std::string(dwgMagicOf(v));
      try {
        dwgEncodeObject(c.build(v), v, 30);
        ADD_FAILURE() << where << ": written";
      } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eInvalidInput) << where;
      }
    }
  }
}

} // namespace
