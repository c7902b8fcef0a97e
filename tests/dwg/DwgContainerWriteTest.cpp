// Writing the sections and the containers of R13 to 2007: corpus files read, laid out
// again from what was read, and read back strictly (any CRC or frame fault
// fails) to the same header values, classes, object records and thumbnail.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "../../tools/DrawingCensus.h"
#include "ContentFromFile.h"
#include "CorpusFiles.h"
#include "WrittenDwgChecks.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dwg/DwgSections.h"
#include "sdk/dwg/write/DwgSectionEncoders.h"
#include "sdk/rx/OdError.h"

namespace fs = std::filesystem;
using namespace dwg;
using namespace dwgtest;

namespace {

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

// The second header's CRC and end sentinel as the corpus files place them:
// its RL size counts from the size field to the end sentinel, the CRC covers
// the bytes from the size field on and is followed (from R14) by 8 bytes.
void expectSoundSecondHeader(const std::vector<std::uint8_t>& file, DwgVersion version) {
  auto begin = std::search(file.begin(), file.end(), std::begin(sentinel::kSecondHeaderBegin),
                           std::end(sentinel::kSecondHeaderBegin));
  ASSERT_NE(begin, file.end());
  std::size_t at = static_cast<std::size_t>(begin - file.begin()) + 16;
  ASSERT_LE(at + 4, file.size());
  std::size_t size =
      file[at] | file[at + 1] << 8 | file[at + 2] << 16 | std::size_t(file[at + 3]) << 24;
  std::size_t trailer = version >= DwgVersion::R14 ? 8 : 0;
  ASSERT_LE(at + size + 16, file.size());
  std::size_t crcAt = at + size - 2 - trailer;
  EXPECT_EQ(dwgCrc16(kDwgCrc16Seed, file.data() + at, crcAt - at),
            file[crcAt] | file[crcAt + 1] << 8);
  EXPECT_TRUE(std::equal(std::begin(sentinel::kSecondHeaderEnd),
                         std::end(sentinel::kSecondHeaderEnd), file.begin() + at + size));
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

TEST(DwgContainerWriter, CorpusFilesWrittenReadBackEqual) {
  REQUIRE_CORPUS();
  std::vector<fs::path> files = corpusDwgs(DwgVersion::R13, DwgVersion::R2007);
  ASSERT_FALSE(files.empty());
  std::set<DwgVersion> deterministicSeen;
  for (const fs::path& p : files) {
    SCOPED_TRACE(p.string());
    std::vector<std::uint8_t> original = readBytes(p);
    DwgFile f = readStrict(original);
    DwgWriteContent c = contentFromFile(f);
    std::vector<std::uint8_t> written = writeDwgContainer(c);
    // Once per release is enough to see the layout depend on nothing but the content.
    if (deterministicSeen.insert(f.version).second) {
      EXPECT_EQ(written, writeDwgContainer(c)) << "not deterministic";
    }

    DwgFile g = readBackAsWritten(f, c, written);
    EXPECT_EQ(g.measurement, c.measurement);

    if (f.version <= DwgVersion::R2000) {
      // The second header alone gives the same handles as the header variables.
      DwgFile s = emptyFileLike(f);
      DwgProblems problems(s, DwgReadMode::Recover);
      ASSERT_TRUE(readDwgSecondHeader(written.data(), written.size(), problems));
      for (const DwgHeaderValue& v : s.header.values)
        EXPECT_EQ(v.handle, g.header.handle(v.name)) << v.name;
      expectSoundSecondHeader(written, f.version);
    }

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
      {"classes out of their numbering", DwgVersion::R2004,
       [](DwgWriteContent& c) {
         c.classes.resize(2);
         c.classes[0].number = 501;
         c.classes[1].number = 500;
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
