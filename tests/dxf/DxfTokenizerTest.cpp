/*
 * Feeds hand-built ASCII and binary DXF data to dxf::Tokenizer and checks the groups, error
 * messages and positions that come out. The ASCII cases are plain strings; the binary ones begin
 * with dxf::kBinarySentinel and append codes and values in little-endian order, mostly through
 * le16 and leDouble. readAll drains a tokenizer into a vector for the tests that look at whole
 * results or expect an exception. The lenient test calls next itself, because it also needs the
 * tokenizer's count of bad values afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/dxf/DxfTokenizer.h"

namespace {

// Nothing is caught here, so a SyntaxError from next reaches the caller and the groups read before
// it are lost; the error tests depend on that.
std::vector<dxf::Group> readAll(const std::string& data, bool lenient = false) {
  dxf::Tokenizer t(data.data(), data.size());
  t.setLenient(lenient);
  std::vector<dxf::Group> out;
  dxf::Group g;
  while (t.next(g)) out.push_back(g);
  return out;
}

// Low byte first. The masks make negative values work too: -2 gives FE FF, and 1040 (0x0410) gives
// 10 04.
std::string le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

// Copies the bytes as they lie in memory, so the result is little-endian only on a little-endian
// host.
std::string leDouble(double d) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &d, 8);
  return s;
}

TEST(DxfTokenizer, AsciiValuesByGroupCode) {
  const std::string text =
      "  0\r\nLINE\r\n  5\r\n1F\r\n 10\r\n1.5\r\n 62\r\n   -3\r\n 90\r\n70000\r\n"
      "160\r\n12345678901\r\n290\r\n1\r\n310\r\n0A0bFF\r\n";
  auto g = readAll(text);
  ASSERT_EQ(g.size(), 8u);
  EXPECT_EQ(g[0].code, 0);
  EXPECT_EQ(g[0].text, "LINE");
  EXPECT_EQ(g[1].text, "1F");
  EXPECT_DOUBLE_EQ(g[2].real, 1.5);
  EXPECT_EQ(g[3].integer, -3);
  EXPECT_EQ(g[4].integer, 70000);
  EXPECT_EQ(g[5].integer, 12345678901LL);
  EXPECT_EQ(g[6].integer, 1);
  std::vector<std::uint8_t> bytes;
  g[7].appendBytes(bytes);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x0A, 0x0B, 0xFF}));
  EXPECT_EQ(g[2].where, 5u);  // line of the group code
}

// Text values of every length around the eight-byte steps of the line scan, with either line
// end, and the last one with none: each value comes back whole and each code keeps its line.
TEST(DxfTokenizer, AsciiTextOfEveryLengthAroundTheScanSteps) {
  for (const std::string eol : {"\n", "\r\n"}) {
    std::string text;
    std::vector<std::string> values;
    for (std::size_t n = 0; n <= 70; ++n) {
      std::string v;
      for (std::size_t k = 0; k < n; ++k) v += static_cast<char>('A' + k % 26);
      values.push_back(v);
      text += "  1" + eol + v + (n < 70 ? eol : "");
    }
    auto g = readAll(text);
    ASSERT_EQ(g.size(), values.size()) << "line end " << eol.size();
    for (std::size_t i = 0; i < g.size(); ++i) {
      EXPECT_EQ(g[i].text, values[i]) << "length " << i << ", line end " << eol.size();
      EXPECT_EQ(g[i].where, 2 * i + 1);
    }
  }
}

// A bad group code is reported on its own line and a bad value on the value's line, but a missing
// value on the line of its code. 99999 is a number and is still refused as a group code.
TEST(DxfTokenizer, AsciiErrorsSayWhereAndWhat) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"  0\nSECTION\nxyz\nHEADER\n", "line 3: group code expected, found \"xyz\""},
      {"  0\nSECTION\n 10\nabc\n", "line 4: number expected for group code 10, found \"abc\""},
      {"  0\nSECTION\n 70\n", "line 3: value of group code 70 missing"},
      {"  0\nSECTION\n99999\nx\n", "line 3: group code expected, found \"99999\""},
  };
  for (const auto& c : cases) {
    try {
      readAll(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const dxf::SyntaxError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(DxfTokenizer, LenientGivesZeroAndCounts) {
  // "abc" and "1x" each give zero and count as bad, so a number with trailing characters is not
  // cut down to its leading digits. "2,5" is read as a number and leaves the count at 2.
  std::string text = " 10\nabc\n 70\n1x\n 20\n2,5\n";
  dxf::Tokenizer t(text.data(), text.size());
  t.setLenient(true);
  dxf::Group g;
  ASSERT_TRUE(t.next(g));
  EXPECT_EQ(g.real, 0.0);
  ASSERT_TRUE(t.next(g));
  EXPECT_EQ(g.integer, 0);
  ASSERT_TRUE(t.next(g));
  EXPECT_DOUBLE_EQ(g.real, 2.5);  // a decimal comma is accepted
  EXPECT_EQ(t.badValues(), 2u);
}

// The group code alone decides how many bytes a value takes: text up to a zero byte for 0, eight
// for 10, two for 70, one for 290, a length byte plus data for 310, four for 90. One wrong width
// would shift every group after it.
TEST(DxfTokenizer, BinaryWithTwoByteCodes) {
  std::string data(dxf::kBinarySentinel);
  data += le16(0) + "SECTION" + '\0';
  data += le16(10) + leDouble(2.25);
  data += le16(70) + le16(-2);
  data += le16(290) + '\1';
  // The explicit length keeps the final zero byte, which a plain C string would drop.
  data += le16(310) + '\3' + std::string("\x01\x02\x00", 3);
  // These bytes are 0x00010001; a reader taking only two of them would return 1.
  data += le16(90) + std::string("\x01\x00\x01\x00", 4);
  auto g = readAll(data);
  ASSERT_EQ(g.size(), 6u);
  EXPECT_EQ(g[0].text, "SECTION");
  EXPECT_EQ(g[1].real, 2.25);
  EXPECT_EQ(g[2].integer, -2);
  EXPECT_EQ(g[3].integer, 1);
  std::vector<std::uint8_t> bytes;
  g[4].appendBytes(bytes);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 0}));
  EXPECT_EQ(g[5].integer, 0x10001);
}

TEST(DxfTokenizer, BinaryWithOneByteCodes) {
  std::string data(dxf::kBinarySentinel);
  // Nine bytes: the one-byte code 0, the seven letters and the closing zero.
  data += std::string("\0SECTION\0", 9);
  data += std::string("\x0a", 1) + leDouble(-1.0);
  data += std::string("\xff", 1) + le16(1040) + leDouble(3.0);  // extended code after 255
  auto g = readAll(data);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].text, "SECTION");
  EXPECT_EQ(g[1].code, 10);
  EXPECT_EQ(g[1].real, -1.0);
  EXPECT_EQ(g[2].code, 1040);
  EXPECT_EQ(g[2].real, 3.0);
}

TEST(DxfTokenizer, BinaryTruncationIsAnErrorAtItsOffset) {
  std::string full(dxf::kBinarySentinel);
  full += le16(0) + "SECTION" + '\0' + le16(10) + leDouble(1.0) + le16(310) + '\x10' + "abc";
  // Every prefix either ends cleanly at a group boundary or throws; none reads past the end.
  for (std::size_t n = dxf::kBinarySentinel.size(); n < full.size(); ++n) {
    std::string part = full.substr(0, n);
    try {
      readAll(part);
    } catch (const dxf::SyntaxError& e) {
      // Binary data has no lines, so the message must begin with a byte offset, and that offset
      // must lie inside the prefix.
      EXPECT_TRUE(std::string(e.what()).rfind("offset ", 0) == 0) << e.what();
      EXPECT_LT(e.where(), n);
    }
  }
  EXPECT_THROW(readAll(full), dxf::SyntaxError);  // the chunk claims 16 bytes, 3 are there
}

}  // namespace
