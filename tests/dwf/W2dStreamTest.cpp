// The graphics stream reader on small streams built here: operand forms, the current
// point, extended opcodes, the compressed runs and where reading stops.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "sdk/dwf/W2dDictionary.h"
#include "sdk/dwf/W2dGraphics.h"
#include "sdk/rx/OdError.h"
#include "tests/dwf/DwfImportTestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
void add(Bytes& b, std::initializer_list<int> v) {
  for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
}
void addI16(Bytes& b, int v) { add(b, {v & 0xFF, (v >> 8) & 0xFF}); }
void addI32(Bytes& b, std::int64_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

dwf::W2dGraphics read(const Bytes& b) { return dwf::readW2d(b.data(), b.size()); }

TEST(W2dStream, DictionaryIsTheOneTheWritersUse) {
  const Bytes& d = dwf::w2dZlibDictionary();
  ASSERT_EQ(d.size(), 11476u);
  EXPECT_EQ(adler32(1L, d.data(), static_cast<uInt>(d.size())), 0x5CBC15B9u);
  const std::filesystem::path stored = std::filesystem::path(QV_SOURCE_DIR) / "../shared/formats/dwf-w2d-zlib-dictionary.bin";
  if (std::filesystem::exists(stored)) {
    EXPECT_EQ(dwftest::readBytes(stored), d);
  }
}

// Binary points are deltas from the current point, across opcodes; a count byte 0 is
// followed by 256 + a 16-bit value; 0x18 text moves the current point through its box.
TEST(W2dStream, RelativePointsCountsAndTextBoxes) {
  Bytes s = bytes("(W2D V06.01)");
  add(s, {0x0C});  // line (10,20) -> (13,24)
  addI16(s, 10), addI16(s, 20), addI16(s, 3), addI16(s, 4);
  add(s, {0x10, 0x00});  // polyline of 256 + 44 points, each one to the right
  addI16(s, 44);
  for (int i = 0; i < 300; ++i) addI16(s, 1), addI16(s, 0);
  add(s, {0x18});  // text at +(100,0), "A", no lists, a box of four deltas, the fourth list
  addI32(s, 100), addI32(s, 0);
  for (char c : std::string("'A'")) s.push_back(static_cast<std::uint8_t>(c));
  add(s, {0x01, 0x01});
  for (int v : {0, -5, 50, 0, 0, 60, -50, 0}) addI32(s, v);
  add(s, {0x01});
  add(s, {0x0C});  // a line from where the box left the current point
  addI16(s, 0), addI16(s, 0), addI16(s, 1), addI16(s, 1);
  for (char c : std::string("(EndOfDWF)")) s.push_back(static_cast<std::uint8_t>(c));

  const dwf::W2dGraphics g = read(s);
  EXPECT_TRUE(g.reachedEnd);
  EXPECT_TRUE(g.warnings.empty());
  ASSERT_EQ(g.primitives.size(), 4u);
  EXPECT_EQ(g.primitives[0].points[1].x, 13);
  EXPECT_EQ(g.primitives[0].points[1].y, 24);
  ASSERT_EQ(g.primitives[1].points.size(), 300u);
  EXPECT_EQ(g.primitives[1].points.back().x, 313);
  EXPECT_EQ(g.primitives[2].kind, dwf::W2dKind::kText);
  EXPECT_EQ(g.primitives[2].points[0].x, 413);
  EXPECT_EQ(g.primitives[2].text, OdString("A"));
  // The box ended at (413, 24 - 5 + 60) = (413, 79).
  EXPECT_EQ(g.primitives[3].points[0].x, 413);
  EXPECT_EQ(g.primitives[3].points[0].y, 79);
}

// Unknown extended opcodes are skipped (by size, by parentheses with quotes and nested
// groups); an unknown single-byte opcode ends the reading and keeps what came before.
TEST(W2dStream, UnknownOpcodesAreSkippedOrEndTheReading) {
  Bytes s = bytes("(W2D V06.00)(Whatever 'a ) quoted' (nested (deeper)) x)");
  add(s, {'{'});
  addI32(s, 5), add(s, {0x34, 0x12, 0xAA, 0xBB, '}'});
  for (char c : std::string("L 1,2 3,4 (Layer 3 'Walls (new)')L 5,6 7,8")) s.push_back(static_cast<std::uint8_t>(c));
  add(s, {0x02, 0x0C, 0, 0, 0, 0, 1, 0, 1, 0});  // a Bezier: not readable
  const dwf::W2dGraphics g = read(s);
  ASSERT_EQ(g.primitives.size(), 2u);
  EXPECT_EQ(g.primitives[1].rendition.layer, 3);
  EXPECT_EQ(g.layerNames.at(3), OdString("Walls (new)"));
  ASSERT_EQ(g.warnings.size(), 1u);
  EXPECT_EQ(g.warnings[0], "unknown opcode 0x02 in the graphics at byte 107; the rest of the sheet is not read");
}

// A compressed run: zlib with the preset dictionary, then "}" and the raw bytes after it.
TEST(W2dStream, CompressedRunWithThePresetDictionary) {
  const std::string inner = "L 10,10 20,20 (Color 255,0,0,255)L 30,30 40,40";
  const Bytes& dict = dwf::w2dZlibDictionary();
  z_stream z{};
  ASSERT_EQ(deflateInit(&z, Z_BEST_COMPRESSION), Z_OK);
  ASSERT_EQ(deflateSetDictionary(&z, dict.data(), static_cast<uInt>(dict.size())), Z_OK);
  Bytes packed(1024);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(inner.data()));
  z.avail_in = static_cast<uInt>(inner.size());
  z.next_out = packed.data();
  z.avail_out = static_cast<uInt>(packed.size());
  ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  packed.resize(z.total_out);
  deflateEnd(&z);

  Bytes s = bytes("(DWF V00.42)");
  add(s, {'{', 0, 0, 0, 0, 0x11, 0x00});
  s.insert(s.end(), packed.begin(), packed.end());
  for (char c : std::string("}L 50,50 60,60(EndOfDWF)")) s.push_back(static_cast<std::uint8_t>(c));
  const dwf::W2dGraphics g = read(s);
  EXPECT_TRUE(g.reachedEnd);
  ASSERT_EQ(g.primitives.size(), 3u);
  EXPECT_EQ(g.primitives[1].rendition.argb, 0xFFFF0000u);
  EXPECT_EQ(g.primitives[2].points[1].x, 60);
}

TEST(W2dStream, HeadersThatAreNotGraphicsAreRefused) {
  for (const char* head : {"(W2D V07.00)L 1,1 2,2", "(PDF V06.00)", "(W2D V6.00)", ""}) {
    SCOPED_TRACE(head);
    EXPECT_THROW(read(bytes(head)), OdError);
  }
}

}  // namespace
