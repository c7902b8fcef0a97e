// Damaged drawings: truncated and byte-flipped copies of corpus files are
// refused with a message by the strict read and read as far as they go by the
// recovering read; a lost object map is rebuilt from the object data.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "CorpusFiles.h"
#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgContainers.h"
#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/DwgObjectEnvelope.h"

namespace fs = std::filesystem;
using namespace dwg;
using dwgtest::corpusFile;

namespace {

bool hasProblem(const DwgFile& f, const std::string& whereStart) {
  for (const DwgProblem& p : f.problems)
    if (p.where.rfind(whereStart, 0) == 0) return true;
  return false;
}

std::uint32_t rl(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

// The strict read refuses the file naming `where`; the recovering read succeeds
// and reports a problem there. Returns what the recovering read gave.
DwgFile refusedThenRecovered(const std::vector<std::uint8_t>& damaged, const std::string& where) {
  DwgFile strict;
  DwgContainerResult r =
      readDwgContainer(damaged.data(), damaged.size(), DwgReadMode::Strict, strict);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(where), std::string::npos) << r.error;
  DwgFile recovered;
  r = readDwgContainer(damaged.data(), damaged.size(), DwgReadMode::Recover, recovered);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(hasProblem(recovered, where));
  return recovered;
}

const char* const kExamples[] = {"example_r13.dwg",  "example_r14.dwg",  "example_2000.dwg",
                                 "example_2004.dwg", "example_2007.dwg", "example_2010.dwg",
                                 "example_2013.dwg", "example_2018.dwg"};

}  // namespace

TEST(DwgContainerDamage, TruncatedFilesFailWithAMessage) {
  REQUIRE_CORPUS();
  for (const char* name : kExamples) {
    std::vector<std::uint8_t> whole = corpusFile(name);
    for (double keep : {0.0001, 0.1, 0.5, 0.9}) {
      SCOPED_TRACE(std::string(name) + " keeping " + std::to_string(keep));
      std::vector<std::uint8_t> cut(whole.begin(),
                                    whole.begin() + static_cast<long>(whole.size() * keep));
      for (DwgReadMode mode : {DwgReadMode::Strict, DwgReadMode::Recover}) {
        DwgFile f;
        DwgContainerResult r = readDwgContainer(cut.data(), cut.size(), mode, f);
        if (!r.ok) {
          EXPECT_FALSE(r.error.empty());
        }
        if (mode == DwgReadMode::Strict && keep <= 0.5) {
          EXPECT_FALSE(r.ok);
        }
      }
    }
  }
}

TEST(DwgContainerDamage, ScanFindsEveryObjectOfTheMap) {
  REQUIRE_CORPUS();
  // The scan that recovery falls back on finds exactly the objects the map lists.
  for (const char* name : kExamples) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes = corpusFile(name);
    DwgFile f;
    ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, f).ok);
    std::uint64_t start = f.version >= DwgVersion::R2004 ? 4 : 0x19;
    std::vector<DwgObjectLocation> scanned = scanDwgObjects(f, start, f.objectData.size());
    ASSERT_EQ(scanned.size(), f.objectMap.size());
    for (std::size_t i = 0; i < scanned.size(); ++i) {
      EXPECT_EQ(scanned[i].handle, f.objectMap[i].handle);
      EXPECT_EQ(scanned[i].offset, f.objectMap[i].offset);
    }
  }
}

TEST(DwgContainerDamage, BrokenObjectMapIsRebuilt) {
  REQUIRE_CORPUS();
  std::vector<std::uint8_t> bytes = corpusFile("example_2000.dwg");
  DwgFile original;
  ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, original).ok);

  // Locator record 2 is the object map; spoil the first page's size field.
  std::uint32_t mapOffset = rl(bytes, 0x19 + 2 * 9 + 1);
  std::vector<std::uint8_t> damaged = bytes;
  damaged[mapOffset] = 0xFF;
  DwgFile recovered = refusedThenRecovered(damaged, "object map");
  ASSERT_EQ(recovered.objectMap.size(), original.objectMap.size());
  for (std::size_t i = 0; i < recovered.objectMap.size(); ++i)
    EXPECT_EQ(recovered.objectMap[i].handle, original.objectMap[i].handle);
}

TEST(DwgContainerDamage, FlippedBytesAreReportedAndTheRestRead) {
  REQUIRE_CORPUS();
  std::vector<std::uint8_t> bytes = corpusFile("example_2000.dwg");
  DwgFile original;
  ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, original).ok);

  struct Case {
    const char* name;
    std::size_t offset;        // byte to flip
    const char* problemWhere;  // the part that must be reported; null: none
    std::size_t objectsLost;   // objects missing from the recovered map
  };
  // Header variables: locator 0; a byte inside its data (after sentinel and size).
  std::size_t headerData = rl(bytes, 0x19 + 1) + 16 + 4 + 10;
  // An object in the middle of the map: the last byte of its own handle, and a
  // byte of its data further on.
  const DwgObjectLocation& victim = original.objectMap[original.objectMap.size() / 2];
  DwgObjectEnvelope env =
      readDwgObjectEnvelope(original.objectData, victim.offset, original.version);
  DwgBitReader rd = dwgObjectReader(original.objectData, env, original.version, original.codePage);
  rd.readObjectType();
  rd.readRL();
  rd.readH();
  std::size_t handleByte = static_cast<std::size_t>((rd.position() - 1) / 8);
  ASSERT_LT(handleByte + 4, env.dataStart + env.size);
  const Case cases[] = {
      {"header variables", headerData, "header variables", 0},
      // The map entry no longer matches and the CRC keeps the scan from taking it.
      {"an object's handle", handleByte, "object map", 1},
      // The frame and handle still match: the object stays, its CRC is the
      // object decoder's to report.
      {"an object's data", handleByte + 4, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> damaged = bytes;
    damaged[c.offset] ^= 0xFF;
    DwgFile f;
    DwgContainerResult r =
        readDwgContainer(damaged.data(), damaged.size(), DwgReadMode::Recover, f);
    ASSERT_TRUE(r.ok) << r.error;
    if (c.problemWhere) {
      EXPECT_TRUE(hasProblem(f, c.problemWhere));
    } else {
      EXPECT_TRUE(f.problems.empty());
    }
    EXPECT_EQ(f.objectMap.size() + c.objectsLost, original.objectMap.size());
  }
}

TEST(DwgContainerDamage, PagedFileWithADamagedHeaderPage) {
  REQUIRE_CORPUS();
  for (const char* name : {"example_2004.dwg", "example_2010.dwg", "example_2018.dwg"}) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes = corpusFile(name);
    // Data pages start on 0x20 boundaries with a masked header; the header
    // variables are section 1.
    std::size_t headerPage = 0;
    for (std::size_t at = 0x100; at + 32 <= bytes.size(); at += 0x20) {
      std::uint32_t mask = 0x4164536B ^ static_cast<std::uint32_t>(at);
      if ((rl(bytes, at) ^ mask) == 0x4163043B && (rl(bytes, at + 4) ^ mask) == 1) {
        headerPage = at;
        break;
      }
    }
    ASSERT_NE(headerPage, 0u);
    std::vector<std::uint8_t> damaged = bytes;
    damaged[headerPage + 32 + 40] ^= 0x01;
    EXPECT_FALSE(refusedThenRecovered(damaged, "AcDb:Header").objectMap.empty());
  }
}

TEST(DwgContainerDamage, LostHeaderVariablesFallBackOnTheSecondHeader) {
  REQUIRE_CORPUS();
  for (const char* name : {"example_r13.dwg", "example_r14.dwg", "example_2000.dwg"}) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes = corpusFile(name);
    DwgFile original;
    ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, original).ok);
    // Locator record 0 is the header variables: point its size past the file.
    std::vector<std::uint8_t> damaged = bytes;
    damaged[0x19 + 5 + 3] = 0x7F;
    // (That also spoils the file header's CRC, the first fault a strict read meets.)
    DwgFile recovered = refusedThenRecovered(damaged, "file header");
    EXPECT_TRUE(hasProblem(recovered, "header variables"));
    for (std::string_view h : {hv::kBlockControl, hv::kLayerControl, hv::kDictionaryNamedObjects})
      EXPECT_EQ(recovered.header.handle(h), original.header.handle(h)) << h;
    EXPECT_EQ(recovered.handseed, original.handseed);
    EXPECT_EQ(recovered.objectMap.size(), original.objectMap.size());
  }
}

TEST(DwgContainerDamage, CodedPagesOf2007Files) {
  REQUIRE_CORPUS();
  std::vector<std::uint8_t> bytes = corpusFile("example_2007.dwg");
  struct Case {
    const char* name;
    std::size_t from;
    std::size_t count;
    bool strictOk;      // the code corrects it in place
    const char* where;  // what the recovering read reports (if anything)
  } cases[] = {
      {"a few bytes of the file header", 0x80 + 7, 3, true, "file header"},
      {"file header beyond correction", 0x80, 300, false, "file header"},
      {"pages map beyond correction", 0x480, 300, false, "pages map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> damaged = bytes;
    for (std::size_t i = 0; i < c.count; ++i) damaged[c.from + i] ^= 0xA5;
    DwgFile strict;
    EXPECT_EQ(readDwgContainer(damaged.data(), damaged.size(), DwgReadMode::Strict, strict).ok,
              c.strictOk);
    DwgFile recovered;
    DwgContainerResult r =
        readDwgContainer(damaged.data(), damaged.size(), DwgReadMode::Recover, recovered);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(hasProblem(recovered, c.where));
    EXPECT_EQ(recovered.objectMap.size(), 540u);
  }
}

TEST(DwgContainerDamage, PagedFilesCutShortKeepTheirObjectPages) {
  REQUIRE_CORPUS();
  // The page and section maps sit at the end of the file: cutting it loses them,
  // and recovery finds the data pages by their own headers instead.
  for (const char* name : {"example_2004.dwg", "example_2010.dwg", "example_2018.dwg"}) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes = corpusFile(name);
    DwgFile original;
    ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, original).ok);
    std::vector<std::uint8_t> cut(bytes.begin(),
                                  bytes.begin() + static_cast<long>(bytes.size() * 0.95));
    DwgFile recovered = refusedThenRecovered(cut, "page map");
    // Most objects come back, each one sound and under its own handle.
    EXPECT_GT(recovered.objectMap.size(), original.objectMap.size() * 9 / 10);
    for (const DwgObjectLocation& loc : recovered.objectMap) {
      ASSERT_TRUE(dwgObjectMatchesMap(recovered, loc));
    }
  }
}
