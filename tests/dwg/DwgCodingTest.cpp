// The byte-level codings of the paged containers: the two decompressors and
// the Reed-Solomon code of 2007 files.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "sdk/dwg/DwgDecompress.h"
#include "sdk/dwg/DwgReedSolomon.h"

using namespace dwg;

namespace {

struct StreamCase {
  const char* name;
  std::vector<std::uint8_t> stream;
  bool ok;
  std::string expected;  // output produced (complete or up to the fault)
};

std::string run(bool (*fn)(const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t,
                           std::size_t*),
                const std::vector<std::uint8_t>& s, bool& ok, std::size_t capacity = 64) {
  std::vector<std::uint8_t> out(capacity, 0);
  std::size_t produced = 0;
  ok = fn(s.data(), s.size(), out.data(), out.size(), &produced);
  return std::string(out.begin(), out.begin() + static_cast<long>(produced));
}

}  // namespace

TEST(DwgDecompress, Stream2004) {
  const StreamCase cases[] = {
      // Literal run of 4, a copy of 4 from 4 back, end.
      {"literal and copy", {0x01, 'A', 'B', 'C', 'D', 0x5C, 0x00, 0x11}, true, "ABCDABCD"},
      // Overlapping copy: distance 1 repeats the last byte.
      {"run", {0x01, 'x', 'y', 'z', 'w', 0x50, 0x00, 0x11}, true, "xyzwwwww"},
      // The two literal bits of a copy carry a short literal run.
      {"copy with literals",
       {0x01, 'A', 'B', 'C', 'D', 0x5E, 0x00, 'E', 'F', 0x11},
       true,
       "ABCDABCDEF"},
      {"copy before the start", {0x01, 'A', 'B', 'C', 'D', 0x5C, 0x05, 0x11}, false, "ABCD"},
      {"literals past the input", {0x05, 'A', 'B'}, false, ""},
      {"no end code", {0x01, 'A', 'B', 'C', 'D'}, false, "ABCD"},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool ok = false;
    EXPECT_EQ(run(dwgDecompress2004, c.stream, ok), c.expected);
    EXPECT_EQ(ok, c.ok);
  }
  // Output never grows past the room given.
  bool ok = true;
  std::vector<std::uint8_t> big = {0x01, 'A', 'B', 'C', 'D', 0x20, 0x00, 0xFF, 0x00, 0x00, 0x11};
  EXPECT_EQ(run(dwgDecompress2004, big, ok, 16).size(), 4u);
  EXPECT_FALSE(ok);
}

TEST(DwgDecompress, Stream2007) {
  const StreamCase cases[] = {
      // Eight literals (op 0: 8 bytes, stored in order), then a 3-byte copy from 8 back.
      {"literals and copy",
       {0x00, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0x37, 0x00},
       true,
       "ABCDEFGHABC"},
      // Literal runs keep their 8-byte groups in reverse order.
      {"reordered run",
       {0x08, 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'},
       true,
       "abcdefghijklmnop"},
      {"copy before the start",
       {0x00, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0x3F, 0xF8},
       false,
       "ABCDEFGH"},
      {"literals past the input", {0x00, 'A', 'B'}, false, ""},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool ok = false;
    EXPECT_EQ(run(dwgDecompress2007, c.stream, ok), c.expected);
    EXPECT_EQ(ok, c.ok);
  }
}

TEST(DwgReedSolomon, CorrectsUpToEightErrorsPerBlock) {
  constexpr std::size_t kBlocks = 3;
  std::mt19937 rng(7);
  std::uint8_t blocks[kBlocks][255];
  for (auto& b : blocks) {
    for (int k = 0; k < 239; ++k) b[k] = static_cast<std::uint8_t>(rng());
    dwgReedSolomonEncodeBlock(b);
  }
  std::vector<std::uint8_t> area(kBlocks * 255);
  for (std::size_t i = 0; i < kBlocks; ++i)
    for (std::size_t k = 0; k < 255; ++k) area[k * kBlocks + i] = blocks[i][k];

  std::vector<std::uint8_t> clean;
  std::size_t corrected = 99;
  ASSERT_TRUE(dwgReedSolomonDecode(area.data(), kBlocks, clean, &corrected));
  EXPECT_EQ(corrected, 0u);
  ASSERT_EQ(clean.size(), kBlocks * 239);
  EXPECT_EQ(std::memcmp(clean.data() + 239, blocks[1], 239), 0);

  struct Case {
    int errors;
    bool correctable;
  } cases[] = {{1, true}, {8, true}, {9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errors);
    std::vector<std::uint8_t> damaged = area;
    // Errors in block 1, spread over data and parity.
    for (int e = 0; e < c.errors; ++e)
      damaged[std::size_t(e * 29 + 3) * kBlocks + 1] ^= static_cast<std::uint8_t>(0x5A + e);
    std::vector<std::uint8_t> out;
    bool ok = dwgReedSolomonDecode(damaged.data(), kBlocks, out, &corrected);
    EXPECT_EQ(ok, c.correctable);
    if (c.correctable) {
      EXPECT_EQ(out, clean);
      EXPECT_EQ(corrected, std::size_t(c.errors));
    }
  }
}

TEST(DwgReedSolomon, HeaderOfARealFileIsACodeword) {
  std::filesystem::path p = std::filesystem::path(QV_CORPUS_DIR) / "example_2007.dwg";
  if (!std::filesystem::exists(p)) GTEST_SKIP() << "no corpus";
  std::ifstream in(p, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 0x480u);
  std::vector<std::uint8_t> out;
  std::size_t corrected = 99;
  EXPECT_TRUE(dwgReedSolomonDecode(bytes.data() + 0x80, 3, out, &corrected));
  EXPECT_EQ(corrected, 0u);
}
