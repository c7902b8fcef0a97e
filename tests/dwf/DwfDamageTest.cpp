// Damaged DWF files: refused with a reason, or imported as far as they read; never a
// crash, a hang or a read outside the data (the sanitizer build checks that).
#include <gtest/gtest.h>

#include "sdk/dwf/W2dGraphics.h"
#include "sdk/rx/OdError.h"
#include "tests/dwf/DwfImportTestSupport.h"

namespace {

using dwftest::DwfRun;

TEST_F(DwfRun, DamagedPackageIsRefusedAndTheDatabaseKeepsItsLayouts) {
  REQUIRE_DWF_CORPUS();
  const dwftest::Imported run = dwftest::importDwf(dwftest::corpus("spaceship_corrupted.dwf"));
  EXPECT_TRUE(run.threw);
  EXPECT_EQ(run.error, "DWF: the package's zip directory lies outside the file");
  EXPECT_EQ(dwftest::layouts(run.db.get()).size(), 2u);  // Model and Layout1, as created
}

TEST_F(DwfRun, FilesThatAreNoDwfAreRefused) {
  const struct {
    const char* name;
    std::string content;
    const char* error;
  } rows[] = {
      {"empty.dwf", "", "DWF: the file does not start with a DWF header"},
      {"text.dwf", "0\nSECTION\n", "DWF: the file does not start with a DWF header"},
      {"dwfx.dwf", "PK\x03\x04rest", "DWF: the file is a DWFx package (XPS), which is not read"},
      {"nozip.dwf", "(DWF V06.00)no zip here", "DWF: the DWF package is damaged: no zip archive after its header"},
      {"future.dwf", "(DWF V07.00)", "DWF: DWF version 07.00 is not supported"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto path = dwftest::scratchFile(row.name);
    dwftest::writeBytes(path, std::vector<std::uint8_t>(row.content.begin(), row.content.end()));
    const dwftest::Imported run = dwftest::importDwf(path);
    EXPECT_TRUE(run.threw);
    EXPECT_EQ(run.error, row.error);
  }
  const dwftest::Imported missing = dwftest::importDwf(dwftest::scratchFile("no-such.dwf"));
  EXPECT_TRUE(missing.threw);
  EXPECT_NE(missing.error.find("cannot open"), std::string::npos) << missing.error;
}

// Cut short anywhere: a clear refusal or the part before the cut.
TEST_F(DwfRun, FilesCutShortAnywhere) {
  REQUIRE_DWF_CORPUS();
  for (const char* name : {"spaceship.dwf", "basic_symbols.dwf", "legacy_ascii_v0034.dwf", "ocean_90.w2d"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> whole = dwftest::readBytes(dwftest::corpus(name));
    const auto path = dwftest::scratchFile(std::string("cut-") + name);
    for (int k = 1; k < 24; ++k) {
      const std::size_t cut = whole.size() * static_cast<std::size_t>(k) / 24;
      dwftest::writeBytes(path, std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
      const dwftest::Imported run = dwftest::importDwf(path);
      if (run.threw) {
        EXPECT_EQ(run.error.rfind("DWF: ", 0), 0u) << run.error;
      }
    }
  }
}

// A package whose directory announces an entry far larger than any could be.
TEST_F(DwfRun, OversizedPackageEntryIsRefused) {
  REQUIRE_DWF_CORPUS();
  std::vector<std::uint8_t> file = dwftest::readBytes(dwftest::corpus("basic_symbols.dwf"));
  // Every central header: uncompressed size (offset 24) set to 3 GB.
  for (std::size_t i = 0; i + 46 <= file.size(); ++i)
    if (file[i] == 0x50 && file[i + 1] == 0x4B && file[i + 2] == 0x01 && file[i + 3] == 0x02) {
      file[i + 24] = 0;
      file[i + 25] = 0;
      file[i + 26] = 0;
      file[i + 27] = 0xC0;
    }
  const auto path = dwftest::scratchFile("oversized.dwf");
  dwftest::writeBytes(path, file);
  const dwftest::Imported run = dwftest::importDwf(path);
  EXPECT_TRUE(run.threw);
  EXPECT_EQ(run.error, "DWF: a package entry is too large");
}

// Changed bytes in a graphics stream: the reader keeps what it could read.
TEST(W2dDamage, FlippedBytesNeverEscapeTheStream) {
  REQUIRE_DWF_CORPUS();
  const std::vector<std::uint8_t> whole = dwftest::readBytes(dwftest::corpus("legacy_ascii_v0034.dwf"));
  for (std::size_t at = 12; at < whole.size(); ++at) {
    for (std::uint8_t value : {std::uint8_t(0x00), std::uint8_t(0x7B), std::uint8_t(0x28), std::uint8_t(0xFF)}) {
      std::vector<std::uint8_t> copy = whole;
      copy[at] = value;
      EXPECT_NO_THROW(dwf::readW2d(copy.data(), copy.size()));
    }
  }
}

}  // namespace
