// The paged containers' compressors: whatever goes in comes back out of the
// decompressors the readers use, and data that repeats gets shorter.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "../dwg/CorpusFiles.h"
#include "sdk/dwg/DwgDecompress.h"
#include "sdk/dwg/DwgPagedLayout.h"
#include "sdk/dwg/write/DwgCompress.h"

using namespace dwg;

namespace {

using Compressor = std::vector<std::uint8_t> (*)(const std::uint8_t*, std::size_t);
using Decompressor = bool (*)(const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t,
                              std::size_t*);

// Pairs a compressor with the decompressor that has to undo it. Each test here loops over kCodecs,
// so a further format needs only a new row with its shortest input length.
struct Codec {
  const char* name;
  Compressor compress;
  Decompressor decompress;
  std::size_t shortest;  // inputs below this have no stream
};
const Codec kCodecs[] = {{"2004", dwgCompress2004, dwgDecompress2004, 4},
                         {"2007", dwgCompress2007, dwgDecompress2007, 8}};

// Compresses and decompresses; the stream length, or SIZE_MAX on a mismatch.
std::size_t roundTrip(const Codec& codec, const std::vector<std::uint8_t>& input) {
  std::vector<std::uint8_t> stream = codec.compress(input.data(), input.size());
  // The buffer has 64 spare bytes, but the decompressor is told only input.size(). Filling with
  // 0xEE keeps bytes that were never written from passing as decoded zeros, which matters for the
  // zero page.
  std::vector<std::uint8_t> back(input.size() + 64, 0xEE);
  std::size_t produced = 0;
  bool ok = codec.decompress(stream.data(), stream.size(), back.data(), input.size(), &produced);
  EXPECT_TRUE(ok);
  EXPECT_EQ(produced, input.size());
  back.resize(produced);
  // Cutting back to the produced length makes a short output fail by size as well as by content.
  // The EXPECT checks above don't stop the function, so a failed decompression also ends here.
  return back == input ? stream.size() : SIZE_MAX;
}

// Equal arguments give equal bytes, so a failure can be repeated. Values run from 0 to alphabet -
// 1, and alphabet must not be zero. A small one, such as 4, makes short repeats frequent.
std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed, int alphabet = 256) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng() % alphabet);
  return v;
}

}  // namespace

TEST(DwgCompress, RoundTripsThroughTheReadersDecompressors) {
  struct Input {
    std::string name;
    std::vector<std::uint8_t> bytes;
    bool shrinks;
  };
  std::vector<Input> inputs;
  // Sizes 4, 5 and 7 are under the 2007 codec's minimum of 8: there they check for an empty
  // stream, while for 2004 they are full round trips.
  for (std::size_t n : {4, 5, 7, 8, 9, 18, 19, 22, 23, 31, 32, 33, 63, 277, 278, 300, 1000})
    inputs.push_back({"random " + std::to_string(n), randomBytes(n, unsigned(n)), false});
  inputs.push_back({"zero page", std::vector<std::uint8_t>(0x7400, 0), true});
  inputs.push_back({"few symbols", randomBytes(0x7400, 3, 4), true});
  // Text repeated with a period beyond 0x4000 and beyond 0x8000 bytes: far
  // references, in every distance form.
  for (std::size_t period : {0x3000, 0x5000, 0x9000}) {
    std::vector<std::uint8_t> block = randomBytes(period, unsigned(period));
    std::vector<std::uint8_t> v;
    // For period 0x3000 the input is 36864 bytes and its stream must stay under 18432. The first
    // 12288 random bytes hardly shrink, so both later copies have to become references to pass.
    for (int i = 0; i < 3; ++i) v.insert(v.end(), block.begin(), block.end());
    inputs.push_back({"period " + std::to_string(period), v, true});
  }
  // Runs of every length up to 300 between random stretches of 1 to 40 bytes.
  {
    std::mt19937 rng(11);
    std::vector<std::uint8_t> v;
    for (std::size_t run = 1; run <= 300; ++run) {
      std::vector<std::uint8_t> noise = randomBytes(1 + rng() % 40, unsigned(run));
      v.insert(v.end(), noise.begin(), noise.end());
      // The run's byte value is its length modulo 256, so neighbouring runs differ: run 255 is
      // made of 0xFF, run 256 of zeros and run 300 of 44.
      v.insert(v.end(), run, static_cast<std::uint8_t>(run));
    }
    inputs.push_back({"runs", v, true});
  }
  // Matches longer than 0x10000 bytes.
  inputs.push_back({"long run", std::vector<std::uint8_t>(0x30000, 0x41), true});
  for (const Codec& codec : kCodecs) {
    for (const Input& in : inputs) {
      SCOPED_TRACE(std::string(codec.name) + ": " + in.name);
      if (in.bytes.size() < codec.shortest) {
        EXPECT_TRUE(codec.compress(in.bytes.data(), in.bytes.size()).empty());
        continue;
      }
      std::size_t streamSize = roundTrip(codec, in.bytes);
      // Must stop the test, since SIZE_MAX is a failure mark and not a length to compare below.
      ASSERT_NE(streamSize, SIZE_MAX);
      if (in.shrinks) {
        EXPECT_LT(streamSize, in.bytes.size() / 2);
      }
    }
    SCOPED_TRACE(codec.name);
    EXPECT_TRUE(codec.compress(nullptr, 0).empty());
    EXPECT_TRUE(codec.compress(inputs[0].bytes.data(), codec.shortest - 1).empty());
  }
}

TEST(DwgCompress, SameInputSameStream) {
  std::vector<std::uint8_t> input = randomBytes(0x7400, 5, 16);
  for (const Codec& codec : kCodecs) {
    SCOPED_TRACE(codec.name);
    EXPECT_EQ(codec.compress(input.data(), input.size()),
              codec.compress(input.data(), input.size()));
  }
}

TEST(DwgCompress, CorpusSectionsRoundTrip) {
  REQUIRE_CORPUS();
  for (const char* name : {"example_2004.dwg", "example_2007.dwg"}) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes = dwgtest::corpusFile(name);
    DwgPagedSections sections;
    DwgContainerResult r = readDwgPagedSections(bytes.data(), bytes.size(), sections);
    ASSERT_TRUE(r.ok) << r.error;
    // Without this check a reader that returned no sections would let the loop below pass with
    // nothing tested.
    ASSERT_NE(sections.find(section::kObjects), nullptr);
    for (const DwgPagedSection& s : sections.sections) {
      SCOPED_TRACE(s.name);
      // Both codecs run on the sections of both files, whichever release a section came from.
      for (const Codec& codec : kCodecs) {
        if (s.data.size() < codec.shortest) continue;
        EXPECT_NE(roundTrip(codec, s.data), SIZE_MAX) << codec.name;
      }
    }
  }
}
