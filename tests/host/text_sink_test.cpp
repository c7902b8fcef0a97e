#include "host/qvhost/TextSink.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

namespace {

std::string viaSink(double v, int decimals) {
  std::ostringstream os;
  {
    qvhost::TextSink sink(os);
    sink.fixed(v, decimals);
  }
  return os.str();
}

std::string viaToChars(double v, int decimals) {
  char b[400];
  auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals);
  return std::string(b, r.ptr);
}

// Fixed-point numbers must read exactly as to_chars writes them, whichever path formats
// them: halfway cases, signed zeros, values that round to zero, large and tiny magnitudes.
TEST(TextSinkTest, FixedMatchesToChars) {
  const double listed[] = {0.0,    -0.0,    0.005,  -0.004,  0.015,  2.675,   1.005,
                           999.995, -999.995, 0.125, 1e-300, -1e-300, 123456789.125,
                           1e11,   -1e11,   9.99999e12, 1e13,  1e20,   5e-3,    0.49999999};
  for (int decimals : {1, 2, 4, 6})
    for (double v : listed) EXPECT_EQ(viaSink(v, decimals), viaToChars(v, decimals)) << v;

  std::mt19937_64 rnd(7);
  std::uniform_real_distribution<double> page(-3000.0, 3000.0), bits(-1.0, 1.0);
  for (int i = 0; i < 200000; ++i) {
    double v = page(rnd);
    if (i % 4 == 1) v = std::round(v * 200.0) / 200.0;  // exactly or nearly halfway
    if (i % 4 == 2) v = bits(rnd) * 0.02;
    if (i % 4 == 3) {
      const std::uint64_t raw = rnd();
      std::memcpy(&v, &raw, sizeof v);
      if (!std::isfinite(v)) continue;
    }
    const int decimals = 1 + i % 6;
    ASSERT_EQ(viaSink(v, decimals), viaToChars(v, decimals)) << v << " " << decimals;
  }
}

}  // namespace
