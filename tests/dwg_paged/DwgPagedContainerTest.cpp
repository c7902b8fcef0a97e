// The 2004 and 2007 container writers: every corpus drawing of those releases,
// its sections taken from the file and laid out again, reads back strictly
// (every CRC, checksum and parity checked) as the same drawing.

#include <gtest/gtest.h>

#include <filesystem>

#include "../dwg/ContentFromFile.h"
#include "../dwg/WrittenDwgChecks.h"
#include "sdk/dwg/write/DwgPagedContainerWriter.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxSystemServices.h"

using namespace dwg;
using namespace dwgtest;

namespace {

// Any version other than R2007 goes to the 2004 writer, so a test of unsupported versions has to
// call the two writers directly.
std::vector<std::uint8_t> writeContainer(const DwgWriteContent& c, const DwgPagedSections& s) {
  return c.version == DwgVersion::R2007 ? writeDwgContainer2007(c, s) : writeDwgContainer2004(c, s);
}

// Starts and stops the SDK around each test. The services object is a member because it has to
// exist from odInitialize until odUninitialize has returned; the fixture is destroyed only after
// TearDown.
class DwgPagedContainer : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&m_services); }
  void TearDown() override { odUninitialize(); }
  OdStaticRxObject<OdRxSystemServices> m_services;
};

}  // namespace

TEST_F(DwgPagedContainer, CorpusSectionsRelaidReadBackStrictlyAsTheyWere) {
  REQUIRE_CORPUS();
  for (DwgVersion version : {DwgVersion::R2004, DwgVersion::R2007}) {
    std::vector<fs::path> files = corpusDwgs(version, version);
    // An empty list would skip the loop and pass without having tested a container.
    ASSERT_FALSE(files.empty());
    for (const fs::path& p : files) {
      SCOPED_TRACE(p.string());
      std::vector<std::uint8_t> original = readBytes(p);
      DwgFile f = readStrict(original);
      DwgWriteContent c = contentFromFile(f);

      // The writer's input comes from two readings of the same bytes: the content from the
      // strictly read file, the section data from this direct read of the container.
      DwgPagedSections sections;
      DwgContainerResult r = readDwgPagedSections(original.data(), original.size(), sections);
      ASSERT_TRUE(r.ok) << r.error;
      std::vector<std::uint8_t> relaid = writeContainer(c, sections);
      EXPECT_EQ(relaid, writeContainer(c, sections)) << "not deterministic";
      DwgFile g = readBackAsWritten(f, c, relaid);
      EXPECT_EQ(g.objectData, f.objectData);
      EXPECT_EQ(g.measurement, f.measurement);
      DwgPagedSections again;
      ASSERT_TRUE(readDwgPagedSections(relaid.data(), relaid.size(), again).ok);
      // Equal counts together with finding each name show that no section was lost or added. The
      // order of the sections is not compared.
      ASSERT_EQ(again.sections.size(), sections.sections.size());
      for (const DwgPagedSection& s : sections.sections) {
        SCOPED_TRACE(s.name);
        const DwgPagedSection* back = again.find(s.name);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->data, s.data);
        EXPECT_EQ(back->compressed, s.compressed);
      }
      EXPECT_EQ(censusOf(relaid), censusOf(original));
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
        // Seven sizes with two flags give the names Test:0 to Test:13. n is already increased when
        // the data is filled in, so the one-byte sections Test:2 and Test:3 hold 3 and 4, and
        // swapping them would be noticed.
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

// Two sections sharing a name and a section left without one must both be refused, by both
// writers.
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
      // Written out instead of using EXPECT_THROW because the error code is checked too.
      // ADD_FAILURE only records the failure and throws nothing, so the handler below does not see
      // it.
      try {
        writeContainer(content, *s);
        ADD_FAILURE() << "accepted";
      } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eInvalidInput);
      }
    }
  }
  content.version = DwgVersion::R2000;
  // Called directly because writeContainer would send R2000 to the 2004 writer only. Each writer
  // has to reject a version that isn't its own kind, even with no sections to lay out.
  EXPECT_THROW(writeDwgContainer2004(content, DwgPagedSections{}), OdError);
  EXPECT_THROW(writeDwgContainer2007(content, DwgPagedSections{}), OdError);
}
