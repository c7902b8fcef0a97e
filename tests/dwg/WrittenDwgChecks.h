#pragma once
// Checks of a DWG file that was written: read it back strictly and compare its
// header values, classes, thumbnail, object records and census with what went
// in. Shared by the container writers' tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CorpusFiles.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dwg/write/DwgWriteContent.h"
#include "tools/DrawingCensus.h"

namespace dwgtest {

using namespace dwg;
namespace fs = std::filesystem;

// Corpus DWGs of the releases from `from` to `to`, sorted.
inline std::vector<fs::path> corpusDwgs(DwgVersion from, DwgVersion to) {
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

inline DwgFile readStrict(const std::vector<std::uint8_t>& bytes) {
  DwgFile f;
  DwgContainerResult r = readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, f);
  EXPECT_TRUE(r.ok) << r.error;
  return f;
}

// An empty file of the content's release, for reading one section into.
inline DwgFile emptyFileLike(const DwgFile& f) {
  DwgFile g;
  g.version = f.version;
  g.maintenanceVersion = f.maintenanceVersion;
  g.codePage = f.codePage;
  return g;
}

inline void expectSameHeader(const DwgHeaderVars& expected, const DwgHeaderVars& actual) {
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

inline void expectSameClasses(const std::vector<DwgClassDef>& expected,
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

inline void expectSameThumbnail(const DwgThumbnail& e, const DwgThumbnail& a) {
  EXPECT_EQ(e.header, a.header);
  EXPECT_EQ(e.bmp, a.bmp);
  EXPECT_EQ(e.wmf, a.wmf);
  EXPECT_EQ(e.png, a.png);
}

// Every object record of the content, by handle, as its bytes.
inline std::map<std::uint64_t, std::vector<std::uint8_t>> recordsOf(const DwgWriteContent& c) {
  std::map<std::uint64_t, std::vector<std::uint8_t>> out;
  for (const DwgObjectBytes& o : c.objects) out[o.handle] = o.bytes;
  return out;
}

// Each record of the content lies in the read file's object data where its map
// entry says, and the map has no entry more or less.
inline void expectRecordsWhereTheMapSays(const DwgWriteContent& c, const DwgFile& g) {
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

// Reads the file written from `c` (the content of `f`) strictly and checks
// that it holds what `f` held: release, header values, classes, thumbnail, and
// each record where its map entry says. Returns what was read.
inline DwgFile readBackAsWritten(const DwgFile& f, const DwgWriteContent& c,
                                 const std::vector<std::uint8_t>& written) {
  DwgFile g;
  DwgContainerResult r = readDwgContainer(written.data(), written.size(), DwgReadMode::Strict, g);
  EXPECT_TRUE(r.ok) << r.error;
  if (!r.ok) return g;
  EXPECT_TRUE(g.problems.empty());
  EXPECT_EQ(g.version, f.version);
  EXPECT_EQ(g.maintenanceVersion, f.maintenanceVersion);
  EXPECT_EQ(g.codePage, f.codePage);
  expectSameHeader(f.header, g.header);
  expectSameClasses(f.classes, g.classes);
  expectSameThumbnail(f.thumbnail, g.thumbnail);
  expectRecordsWhereTheMapSays(c, g);
  return g;
}

inline std::string censusOf(const std::vector<std::uint8_t>& bytes) {
  OdDbDatabasePtr db = oddbCreateDatabase(false);
  readDwgDatabase(bytes, *db, nullptr);
  return censusJson(takeCensus(db.get(), "drawing"));
}

}  // namespace dwgtest
