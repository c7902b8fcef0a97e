// Writing the sections and the R13-2000 container: corpus files read, laid out
// again from what was read, and read back strictly (any CRC or frame fault
// fails) to the same header values, classes, object records and thumbnail.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "../../tools/DrawingCensus.h"
#include "ContentFromFile.h"
#include "CorpusFiles.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dwg/DwgSections.h"
#include "sdk/dwg/write/DwgSectionEncoders.h"
#include "sdk/rx/OdError.h"

namespace fs = std::filesystem;
using namespace dwg;
using dwgtest::contentFromFile;
using dwgtest::readBytes;

namespace {

// Corpus DWGs of the releases from `from` to `to`, sorted.
std::vector<fs::path> corpusDwgs(DwgVersion from, DwgVersion to) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(QV_CORPUS_DIR)) {
    std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".dwg" && ext != ".DWG")) continue;
    std::vector<std::uint8_t> bytes = readBytes(e.path());
    if (bytes.size() < 6) continue;
    DwgVersion v =
        dwgVersionFromMagic(std::string_view(reinterpret_cast<const char*>(bytes.data()), 6));
    if (v != DwgVersion::Unknown && v >= from && v <= to) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

DwgFile readStrict(const std::vector<std::uint8_t>& bytes) {
  DwgFile f;
  DwgContainerResult r = readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, f);
  EXPECT_TRUE(r.ok) << r.error;
  return f;
}

// An empty file of the content's release, for reading one section into.
DwgFile emptyFileLike(const DwgFile& f) {
  DwgFile g;
  g.version = f.version;
  g.maintenanceVersion = f.maintenanceVersion;
  g.codePage = f.codePage;
  return g;
}

void expectSameHeader(const DwgHeaderVars& expected, const DwgHeaderVars& actual) {
  ASSERT_EQ(expected.values.size(), actual.values.size());
  for (std::size_t i = 0; i < expected.values.size(); ++i) {
    const DwgHeaderValue& e = expected.values[i];
    const DwgHeaderValue& a = actual.values[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(e.kind, a.kind);
    EXPECT_EQ(e.intValue, a.intValue);
    EXPECT_EQ(e.x, a.x);
    EXPECT_EQ(e.y, a.y);
    EXPECT_EQ(e.z, a.z);
    EXPECT_TRUE(e.text == a.text);
    EXPECT_EQ(e.handle, a.handle);
    EXPECT_EQ(e.color.index, a.color.index);
    EXPECT_EQ(e.color.rgb, a.color.rgb);
    EXPECT_TRUE(e.color.name == a.color.name && e.color.bookName == a.color.bookName);
  }
}

void expectSameClasses(const std::vector<DwgClassDef>& expected,
                       const std::vector<DwgClassDef>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const DwgClassDef& e = expected[i];
    const DwgClassDef& a = actual[i];
    EXPECT_EQ(e.number, a.number);
    EXPECT_EQ(e.proxyFlags, a.proxyFlags);
    EXPECT_TRUE(e.appName == a.appName && e.cppName == a.cppName && e.dxfName == a.dxfName);
    EXPECT_EQ(e.wasProxy, a.wasProxy);
    EXPECT_EQ(e.itemClassId, a.itemClassId);
    EXPECT_EQ(e.instanceCount, a.instanceCount);
    EXPECT_EQ(e.dwgVersion, a.dwgVersion);
    EXPECT_EQ(e.maintenanceVersion, a.maintenanceVersion);
  }
}

void expectSameThumbnail(const DwgThumbnail& e, const DwgThumbnail& a) {
  EXPECT_EQ(e.header, a.header);
  EXPECT_EQ(e.bmp, a.bmp);
  EXPECT_EQ(e.wmf, a.wmf);
  EXPECT_EQ(e.png, a.png);
}

// Every object record of the content, by handle, as its bytes.
std::map<std::uint64_t, std::vector<std::uint8_t>> recordsOf(const DwgWriteContent& c) {
  std::map<std::uint64_t, std::vector<std::uint8_t>> out;
  for (const DwgObjectBytes& o : c.objects) out[o.handle] = o.bytes;
  return out;
}

// Each record of the content lies in the read file's object data where its map
// entry says, and the map has no entry more or less.
void expectRecordsWhereTheMapSays(const DwgWriteContent& c, const DwgFile& g) {
  ASSERT_EQ(g.objectMap.size(), c.objects.size());
  std::map<std::uint64_t, std::vector<std::uint8_t>> records = recordsOf(c);
  for (const DwgObjectLocation& loc : g.objectMap) {
    const std::vector<std::uint8_t>& r = records[loc.handle];
    ASSERT_FALSE(r.empty()) << "object " << loc.handle << " was not written";
    ASSERT_LE(loc.offset + r.size(), g.objectData.size());
    EXPECT_TRUE(std::equal(r.begin(), r.end(), g.objectData.begin() + loc.offset))
        << "object " << loc.handle;
  }
}

// The sizes of the map's pages, walking their big-endian size fields.
std::vector<std::size_t> mapPageSizes(const std::vector<std::uint8_t>& map) {
  std::vector<std::size_t> sizes;
  for (std::size_t pos = 0; pos + 2 <= map.size();) {
    std::size_t size = std::size_t(map[pos]) << 8 | map[pos + 1];
    sizes.push_back(size);
    pos += size + 2;
  }
  return sizes;
}

std::string censusOf(const std::vector<std::uint8_t>& bytes) {
  OdDbDatabasePtr db = oddbCreateDatabase(false);
  readDwgDatabase(bytes, *db, nullptr);
  return censusJson(takeCensus(db.get(), "drawing"));
}

}  // namespace

TEST(DwgSectionEncoders, CorpusSectionsEncodeAndReadBackEqual) {
  REQUIRE_CORPUS();
  std::vector<fs::path> files = corpusDwgs(DwgVersion::R13, DwgVersion::R2007);
  ASSERT_FALSE(files.empty());
  for (const fs::path& p : files) {
    SCOPED_TRACE(p.string());
    DwgFile f = readStrict(readBytes(p));
    DwgWriteContent c = contentFromFile(f);

    DwgFile g = emptyFileLike(f);
    DwgProblems problems(g, DwgReadMode::Strict);
    std::vector<std::uint8_t> header = dwgEncodeHeaderSection(c);
    ASSERT_TRUE(readDwgHeaderSection(header.data(), header.size(), problems)) << problems.error();
    expectSameHeader(f.header, g.header);
    EXPECT_EQ(g.handseed, f.handseed);

    std::vector<std::uint8_t> classes = dwgEncodeClassesSection(c);
    ASSERT_TRUE(readDwgClassesSection(classes.data(), classes.size(), problems))
        << problems.error();
    expectSameClasses(f.classes, g.classes);

    // Entry offsets are file offsets: the section is placed at 1000 here.
    std::vector<std::uint8_t> preview = dwgEncodePreviewSection(c, 1000);
    readDwgPreviewSection(preview.data(), preview.size(), 1000, problems);
    expectSameThumbnail(f.thumbnail, g.thumbnail);

    DwgEncodedObjects objects = dwgEncodeObjectsAndMap(c, 4);
    g.objectData = {0xCA, 0x0D, 0, 0};
    g.objectData.insert(g.objectData.end(), objects.objects.begin(), objects.objects.end());
    ASSERT_TRUE(readDwgObjectMap(objects.map.data(), objects.map.size(), problems))
        << problems.error();
    expectRecordsWhereTheMapSays(c, g);
    std::vector<std::size_t> pages = mapPageSizes(objects.map);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back(), 2u);
    for (std::size_t s : pages) EXPECT_LE(s, 2032u);
    EXPECT_TRUE(g.problems.empty());
  }
}

TEST(DwgSectionEncoders, ObjectMapSortsByHandleAndRefusesDuplicates) {
  DwgWriteContent c;
  c.version = DwgVersion::R2000;
  // Records out of handle order and far apart, over several map pages.
  for (std::uint64_t i = 0; i < 3000; ++i)
    c.objects.push_back(DwgObjectBytes{(i * 7919) % 3001 + 1, std::vector<std::uint8_t>(3, 0)});
  DwgEncodedObjects e = dwgEncodeObjectsAndMap(c, 100);
  DwgFile g;
  g.version = c.version;
  g.objectData.assign(100 + e.objects.size(), 0);
  DwgProblems problems(g, DwgReadMode::Strict);
  ASSERT_TRUE(readDwgObjectMap(e.map.data(), e.map.size(), problems)) << problems.error();
  ASSERT_EQ(g.objectMap.size(), c.objects.size());
  for (std::size_t i = 1; i < g.objectMap.size(); ++i)
    EXPECT_LT(g.objectMap[i - 1].handle, g.objectMap[i].handle);
  for (const DwgObjectLocation& loc : g.objectMap) {
    std::size_t index = (loc.offset - 100) / 3;
    EXPECT_EQ(c.objects[index].handle, loc.handle);
  }
  EXPECT_GT(mapPageSizes(e.map).size(), 2u);

  c.objects.push_back(c.objects.front());
  try {
    dwgEncodeObjectsAndMap(c, 100);
    ADD_FAILURE() << "two records with one handle were laid out";
  } catch (const OdError& err) {
    EXPECT_EQ(err.code(), eInvalidInput);
  }
}

TEST(DwgContainerWriter, CorpusR13To2000FilesWrittenReadBackEqual) {
  REQUIRE_CORPUS();
  std::vector<fs::path> files = corpusDwgs(DwgVersion::R13, DwgVersion::R2000);
  ASSERT_FALSE(files.empty());
  for (const fs::path& p : files) {
    SCOPED_TRACE(p.string());
    std::vector<std::uint8_t> original = readBytes(p);
    DwgFile f = readStrict(original);
    DwgWriteContent c = contentFromFile(f);
    std::vector<std::uint8_t> written = writeDwgContainer(c);
    EXPECT_EQ(written, writeDwgContainer(c)) << "not deterministic";

    DwgFile g;
    DwgContainerResult r = readDwgContainer(written.data(), written.size(), DwgReadMode::Strict, g);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(g.problems.empty());
    EXPECT_EQ(g.version, f.version);
    EXPECT_EQ(g.maintenanceVersion, f.maintenanceVersion);
    EXPECT_EQ(g.codePage, f.codePage);
    EXPECT_EQ(g.measurement, f.measurement < 0 ? 0 : f.measurement);
    expectSameHeader(f.header, g.header);
    expectSameClasses(f.classes, g.classes);
    expectSameThumbnail(f.thumbnail, g.thumbnail);
    expectRecordsWhereTheMapSays(c, g);

    // The second header alone gives the same handles as the header variables.
    DwgFile s = emptyFileLike(f);
    DwgProblems problems(s, DwgReadMode::Recover);
    ASSERT_TRUE(readDwgSecondHeader(written.data(), written.size(), problems));
    for (const DwgHeaderValue& v : s.header.values)
      EXPECT_EQ(v.handle, g.header.handle(v.name)) << v.name;

    EXPECT_EQ(censusOf(written), censusOf(original));
  }
}

TEST(DwgContainerWriter, RefusesContentItCannotLayOut) {
  struct Case {
    const char* what;
    DwgVersion version;
    void (*spoil)(DwgWriteContent&);
  };
  const Case cases[] = {
      {"a release after 2007", DwgVersion::R2010, [](DwgWriteContent&) {}},
      {"a newer release", DwgVersion::R2018, [](DwgWriteContent&) {}},
      {"no release", DwgVersion::Unknown, [](DwgWriteContent&) {}},
      {"a header text longer than a TV holds", DwgVersion::R2000,
       [](DwgWriteContent& c) {
         DwgHeaderValue menu;
         menu.name = "$MENU";
         menu.kind = DwgHeaderValue::Kind::Text;
         menu.text.assign(70000, u'x');
         c.header.values.push_back(menu);
       }},
      {"an object without its record", DwgVersion::R14,
       [](DwgWriteContent& c) {
         c.objects.push_back(DwgObjectBytes{0x20, {}});
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DwgWriteContent c;
    c.version = k.version;
    k.spoil(c);
    try {
      writeDwgContainer(c);
      ADD_FAILURE() << "written";
    } catch (const OdError& err) {
      EXPECT_EQ(err.code(), eInvalidInput);
    }
  }
}
