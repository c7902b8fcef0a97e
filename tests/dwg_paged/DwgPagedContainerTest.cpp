// The 2004 and 2007 container writers: every corpus drawing of those releases,
// its sections taken from the file and laid out again, reads back strictly
// (every CRC, checksum and parity checked) as the same drawing.

#include <gtest/gtest.h>

#include <filesystem>

#include "../dwg/CorpusFiles.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dwg/write/DwgPagedContainerWriter.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "tools/DrawingCensus.h"

namespace fs = std::filesystem;
using namespace dwg;

namespace {

std::vector<fs::path> corpusOf(std::string_view magic) {
  std::vector<fs::path> out;
  if (!fs::exists(QV_CORPUS_DIR)) return out;
  for (const auto& e : fs::recursive_directory_iterator(QV_CORPUS_DIR)) {
    if (!e.is_regular_file()) continue;
    std::string ext = e.path().extension().string();
    if (ext != ".dwg" && ext != ".DWG") continue;
    std::vector<std::uint8_t> head = dwgtest::readBytes(e.path());
    if (head.size() >= 6 &&
        std::string_view(reinterpret_cast<const char*>(head.data()), 6) == magic)
      out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

DwgWriteContent contentOf(const DwgFile& f) {
  DwgWriteContent c;
  c.version = f.version;
  c.maintenanceVersion = f.maintenanceVersion;
  c.codePage = f.codePage;
  return c;
}

std::vector<std::uint8_t> writeContainer(const DwgWriteContent& c, const DwgPagedSections& s) {
  return c.version == DwgVersion::R2007 ? writeDwgContainer2007(c, s) : writeDwgContainer2004(c, s);
}

void expectSameHeader(const DwgHeaderVars& a, const DwgHeaderVars& b) {
  ASSERT_EQ(a.values.size(), b.values.size());
  for (std::size_t i = 0; i < a.values.size(); ++i) {
    const DwgHeaderValue& x = a.values[i];
    const DwgHeaderValue& y = b.values[i];
    SCOPED_TRACE(x.name);
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.kind, y.kind);
    EXPECT_EQ(x.intValue, y.intValue);
    EXPECT_EQ(x.x, y.x);
    EXPECT_EQ(x.y, y.y);
    EXPECT_EQ(x.z, y.z);
    EXPECT_EQ(x.text, y.text);
    EXPECT_EQ(x.handle, y.handle);
    EXPECT_EQ(x.color.index, y.color.index);
    EXPECT_EQ(x.color.rgb, y.color.rgb);
  }
}

void expectSameClasses(const std::vector<DwgClassDef>& a, const std::vector<DwgClassDef>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].number, b[i].number);
    EXPECT_EQ(a[i].dxfName, b[i].dxfName);
    EXPECT_EQ(a[i].cppName, b[i].cppName);
    EXPECT_EQ(a[i].appName, b[i].appName);
    EXPECT_EQ(a[i].itemClassId, b[i].itemClassId);
    EXPECT_EQ(a[i].instanceCount, b[i].instanceCount);
  }
}

std::string censusOf(const std::vector<std::uint8_t>& bytes) {
  OdDbDatabasePtr db = oddbCreateDatabase(false);
  readDwgDatabase(bytes, *db, nullptr);
  return censusJson(takeCensus(db.get(), "drawing"));
}

class DwgPagedContainer : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&m_services); }
  void TearDown() override { odUninitialize(); }
  OdStaticRxObject<OdRxSystemServices> m_services;
};

}  // namespace

TEST_F(DwgPagedContainer, CorpusDrawingsReadBackStrictlyAsWritten) {
  REQUIRE_CORPUS();
  for (std::string_view magic : {"AC1018", "AC1021"}) {
    std::vector<fs::path> files = corpusOf(magic);
    ASSERT_FALSE(files.empty()) << magic;
    for (const fs::path& p : files) {
      SCOPED_TRACE(p.string());
      std::vector<std::uint8_t> original = dwgtest::readBytes(p);
      DwgFile before;
      ASSERT_TRUE(
          readDwgContainer(original.data(), original.size(), DwgReadMode::Strict, before).ok);
      DwgPagedSections sections;
      DwgContainerResult r = readDwgPagedSections(original.data(), original.size(), sections);
      ASSERT_TRUE(r.ok) << r.error;

      DwgWriteContent content = contentOf(before);
      std::vector<std::uint8_t> written = writeContainer(content, sections);
      EXPECT_EQ(written, writeContainer(content, sections)) << "not deterministic";

      DwgFile after;
      r = readDwgContainer(written.data(), written.size(), DwgReadMode::Strict, after);
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_TRUE(after.problems.empty());
      EXPECT_EQ(after.version, before.version);
      EXPECT_EQ(after.maintenanceVersion, before.maintenanceVersion);
      EXPECT_EQ(after.codePage, before.codePage);
      EXPECT_EQ(after.handseed, before.handseed);
      expectSameHeader(after.header, before.header);
      expectSameClasses(after.classes, before.classes);
      ASSERT_EQ(after.objectMap.size(), before.objectMap.size());
      EXPECT_EQ(after.objectData, before.objectData);
      for (std::size_t i = 0; i < after.objectMap.size(); ++i) {
        EXPECT_EQ(after.objectMap[i].handle, before.objectMap[i].handle);
        EXPECT_EQ(after.objectMap[i].offset, before.objectMap[i].offset);
      }
      EXPECT_EQ(after.thumbnail.header, before.thumbnail.header);
      EXPECT_EQ(after.thumbnail.bmp, before.thumbnail.bmp);
      EXPECT_EQ(after.thumbnail.wmf, before.thumbnail.wmf);
      EXPECT_EQ(after.thumbnail.png, before.thumbnail.png);
      EXPECT_EQ(after.measurement, before.measurement);

      // Every section comes back with its bytes and storage.
      DwgPagedSections again;
      ASSERT_TRUE(readDwgPagedSections(written.data(), written.size(), again).ok);
      ASSERT_EQ(again.sections.size(), sections.sections.size());
      for (const DwgPagedSection& s : sections.sections) {
        SCOPED_TRACE(s.name);
        const DwgPagedSection* back = again.find(s.name);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->data, s.data);
        EXPECT_EQ(back->compressed, s.compressed);
      }

      EXPECT_EQ(censusOf(written), censusOf(original));
    }
  }
}

TEST_F(DwgPagedContainer, SmallAndEmptySections) {
  // Sections of every awkward size: empty, shorter than any stream, one byte
  // over a page, several pages; raw and compressed.
  for (DwgVersion version : {DwgVersion::R2004, DwgVersion::R2007}) {
    SCOPED_TRACE(static_cast<int>(version));
    DwgPagedSections sections;
    std::size_t sizes[] = {0, 1, 3, 7, 0x7401, 0xF801, 0x20000};
    int n = 0;
    for (std::size_t size : sizes) {
      for (bool compressed : {true, false}) {
        DwgPagedSection s;
        s.name = "Test:" + std::to_string(n++);
        s.compressed = compressed;
        for (std::size_t i = 0; i < size; ++i)
          s.data.push_back(static_cast<std::uint8_t>(i * 7 + n));
        sections.sections.push_back(s);
      }
    }
    DwgWriteContent content;
    content.version = version;
    std::vector<std::uint8_t> written = writeContainer(content, sections);
    DwgPagedSections back;
    DwgContainerResult r = readDwgPagedSections(written.data(), written.size(), back);
    ASSERT_TRUE(r.ok) << r.error;
    for (const DwgPagedSection& s : sections.sections) {
      SCOPED_TRACE(s.name);
      const DwgPagedSection* b = back.find(s.name);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->data, s.data);
    }
  }
}

TEST_F(DwgPagedContainer, RefusesWhatItCannotLayOut) {
  DwgWriteContent content;
  DwgPagedSections twice;
  twice.sections.resize(2);
  twice.sections[0].name = twice.sections[1].name = "AcDb:Header";
  DwgPagedSections unnamed;
  unnamed.sections.resize(1);
  for (DwgVersion version : {DwgVersion::R2004, DwgVersion::R2007}) {
    content.version = version;
    for (const DwgPagedSections* s : {&twice, &unnamed}) {
      try {
        writeContainer(content, *s);
        ADD_FAILURE() << "accepted";
      } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eInvalidInput);
      }
    }
  }
  content.version = DwgVersion::R2000;
  EXPECT_THROW(writeDwgContainer2004(content, DwgPagedSections{}), OdError);
  EXPECT_THROW(writeDwgContainer2007(content, DwgPagedSections{}), OdError);
}
