// The Reed-Solomon encoders of the 2007 container: what they code, the
// reader's decoder gives back, through errors it can correct.

#include <gtest/gtest.h>

#include <random>

#include "sdk/dwg/DwgReedSolomon.h"

using namespace dwg;

TEST(DwgReedSolomonEncode, DecodesBackThroughInjectedErrors) {
  constexpr std::size_t kBlocks = 4;
  std::mt19937 rng(21);
  std::vector<std::uint8_t> data(kBlocks * 239 - 100);  // the last block zero-filled
  for (auto& b : data) b = static_cast<std::uint8_t>(rng());
  std::vector<std::uint8_t> area(kBlocks * 255);
  dwgReedSolomonEncode(data.data(), data.size(), kBlocks, area.data());

  // Up to eight errors per block are corrected (beyond that a block may well
  // decode to another codeword, so there is nothing to promise).
  for (int errors : {0, 3, 8}) {
    SCOPED_TRACE(errors);
    std::vector<std::uint8_t> damaged = area;
    for (std::size_t block = 0; block < kBlocks; ++block)
      for (int e = 0; e < errors; ++e)
        damaged[std::size_t(e * 31 + 7) * kBlocks + block] ^= static_cast<std::uint8_t>(0x11 + e);
    std::vector<std::uint8_t> out;
    std::size_t corrected = 0;
    EXPECT_TRUE(dwgReedSolomonDecode(damaged.data(), kBlocks, out, &corrected));
    EXPECT_EQ(corrected, kBlocks * std::size_t(errors));
    ASSERT_EQ(out.size(), kBlocks * 239);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + std::ptrdiff_t(data.size()), out.end(),
                            [](std::uint8_t b) { return b == 0; }));
  }
}

TEST(DwgReedSolomonEncode, ParityOfTheUnitBlockIsTheGenerator) {
  // Data 1 at x^0 gives parity x^n mod g(x): the low coefficients of g, which
  // the files' own parity was matched against.
  struct Case {
    void (*encode)(const std::uint8_t*, std::size_t, std::size_t, std::uint8_t*);
    std::size_t dataBytes;
    std::vector<std::uint8_t> generator;
  } cases[] = {
      {dwgReedSolomonEncode,
       239,
       {0x6a, 0xe3, 0x63, 0x1f, 0xa1, 0x24, 0x9e, 0x44, 0x13, 0x1e, 0x2f, 0xfc, 0xfd, 0xce, 0xa9,
        0xdb}},
      {dwgReedSolomonEncodeDataPage, 251, {0x74, 0xe7, 0xd8, 0x1e}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataBytes);
    std::uint8_t one = 1;
    std::vector<std::uint8_t> block(255);
    c.encode(&one, 1, 1, block.data());
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + std::ptrdiff_t(c.dataBytes), block.end()),
              c.generator);
  }
}
