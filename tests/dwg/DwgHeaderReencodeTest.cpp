// The header variables of every corpus DWG, as read, encode back to the bits
// the file stores: the one layout that reads them also writes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ContentFromFile.h"
#include "CorpusFiles.h"
#include "WrittenDwgChecks.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dwg/write/DwgSectionEncoders.h"

namespace fs = std::filesystem;
using namespace dwg;
using namespace dwgtest;

TEST(DwgHeaderReencode, CorpusHeadersEncodeToTheStoredBits) {
  REQUIRE_CORPUS();
  std::vector<fs::path> files = corpusDwgs(DwgVersion::R13, DwgVersion::R2018);
  ASSERT_FALSE(files.empty());
  for (const fs::path& p : files) {
    SCOPED_TRACE(p.string());
    DwgFile f = readStrict(readBytes(p));
    ASSERT_FALSE(f.headerData.empty());
    DwgWriteContent c;
    c.version = f.version;
    c.codePage = f.codePage;
    c.header = f.header;
    c.handseed = f.handseed;
    // The encoded section: begin sentinel, RL size, data, RS CRC, end sentinel.
    std::vector<std::uint8_t> section = dwgEncodeHeaderSection(c);
    ASSERT_GE(section.size(), 16u + 4u + 2u + 16u);
    std::vector<std::uint8_t> data(section.begin() + 20, section.end() - 18);
    auto [mine, theirs] = std::mismatch(data.begin(), data.end(), f.headerData.begin(),
                                        f.headerData.end());
    EXPECT_TRUE(mine == data.end() && theirs == f.headerData.end())
        << "first differing byte " << (mine - data.begin()) << " of " << data.size()
        << " written, " << f.headerData.size() << " stored";
    if (getenv("HDRDBG")) { for (std::size_t i = 0; i < 14 && i < f.header.values.size(); ++i) { const auto& v = f.header.values[i]; std::printf("%s k%d i%lld x%g t%zu h%llx\n", v.name.c_str(), int(v.kind), (long long)v.intValue, v.x, v.text.size(), (unsigned long long)v.handle);} for (int i=0;i<24;++i) std::printf("%02x/%02x ", data[i], f.headerData[i]); std::printf("\n"); }
  }
}
