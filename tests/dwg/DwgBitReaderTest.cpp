/*
 * Feeds hand-built bit strings to DwgBitReader and compares the decoded values, and often the
 * number of bits consumed, with constants worked out by hand. BitPattern lays out the bits, and a
 * reader over its padded buffer must decode them in the order they were appended. The release
 * given to the reader selects the layout of object types, text, colours, thickness and extrusion.
 * Failing input has to give zero or empty results and leave a flag set. The CRC tests at the end
 * compare the checksums with known values and with slow reference loops.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "BitPattern.h"
#include "sdk/dwg/DwgBitReader.h"
#include "sdk/dwg/DwgCrc.h"

using dwg::DwgBitReader;
using dwg::DwgVersion;
using dwgtest::BitPattern;

namespace {

// memcpy keeps the bit pattern, so it can be split into bytes; a cast would convert the number,
// 2.0 to 2.
std::uint64_t doubleBits(double d) {
  std::uint64_t u;
  std::memcpy(&u, &d, 8);
  return u;
}

// One table row. The bit count is checked beside the value, so a code that decodes properly but
// reads too far still fails.
struct IntCase {
  const char* name;
  std::string pattern;  // bits, spaces ignored
  // Widened to 64 bits so that one table can hold flags, signed and unsigned codes.
  std::function<std::int64_t(DwgBitReader&)> read;
  std::int64_t expected;
  std::uint64_t bitsConsumed;
};

}  // namespace

TEST(DwgBitReader, IntegerCodes) {
  // In the BS rows a two-bit prefix picks the form: 00 a raw short with the low byte first, 01 one
  // unsigned byte, 10 the value 0, 11 the value 256. So 00 with the bytes 0x34 0x12 gives 0x1234
  // after 2 + 16 = 18 bits. In the last byte of an MC, bit 6 is the sign: 01000101 is -5, while
  // UMC reads the same byte as 0x45.
  const IntCase cases[] = {
      {"B one", "1", [](DwgBitReader& r) { return r.readB(); }, 1, 1},
      {"BB high bit first", "10", [](DwgBitReader& r) { return r.readBB(); }, 2, 2},
      {"3B zero", "0", [](DwgBitReader& r) { return r.read3B(); }, 0, 1},
      {"3B two", "10", [](DwgBitReader& r) { return r.read3B(); }, 2, 2},
      {"3B six", "110", [](DwgBitReader& r) { return r.read3B(); }, 6, 3},
      {"3B seven", "111", [](DwgBitReader& r) { return r.read3B(); }, 7, 3},
      {"BS raw short", "00 00110100 00010010", [](DwgBitReader& r) { return r.readBS(); }, 0x1234,
       18},
      {"BS byte", "01 11111111", [](DwgBitReader& r) { return r.readBS(); }, 255, 10},
      {"BS zero", "10", [](DwgBitReader& r) { return r.readBS(); }, 0, 2},
      {"BS 256", "11", [](DwgBitReader& r) { return r.readBS(); }, 256, 2},
      {"BS negative", "00 11111111 11111111", [](DwgBitReader& r) { return r.readBS(); }, -1, 18},
      {"BL raw long", "00 01111000 01010110 00110100 00010010",
       [](DwgBitReader& r) { return r.readBL(); }, 0x12345678, 34},
      {"BL byte", "01 00000111", [](DwgBitReader& r) { return r.readBL(); }, 7, 10},
      {"BL zero", "10", [](DwgBitReader& r) { return r.readBL(); }, 0, 2},
      {"BLL two bytes", "010 00000001 00000010",
       [](DwgBitReader& r) { return static_cast<std::int64_t>(r.readBLL()); }, 0x0201, 19},
      {"MC one byte", "00000101", [](DwgBitReader& r) { return r.readMC(); }, 5, 8},
      {"MC negative", "01000101", [](DwgBitReader& r) { return r.readMC(); }, -5, 8},
      // 0x82 0x01: low 7 bits 2, then 1 << 7.
      {"MC two bytes", "10000010 00000001", [](DwgBitReader& r) { return r.readMC(); }, 130, 16},
      {"MC two bytes negative", "10000010 01000001", [](DwgBitReader& r) { return r.readMC(); },
       -130, 16},
      {"UMC keeps bit 6", "01000101",
       [](DwgBitReader& r) { return static_cast<std::int64_t>(r.readUMC()); }, 0x45, 8},
      {"UMC two bytes", "11111111 01111111",
       [](DwgBitReader& r) { return static_cast<std::int64_t>(r.readUMC()); }, 0x3FFF, 16},
      {"MS one word", "00110100 00010010", [](DwgBitReader& r) { return r.readMS(); }, 0x1234, 16},
      // Words 0x8001 then 0x0002: 1 | 2 << 15.
      {"MS two words", "00000001 10000000 00000010 00000000",
       [](DwgBitReader& r) { return r.readMS(); }, 1 + (2 << 15), 32},
      {"RS unaligned", "101 00110100 00010010",
       [](DwgBitReader& r) {
         // Puts the short at bit 3, so both its bytes cross a byte boundary; 3 skipped and 16 read
         // bits make the 19 expected.
         r.skipBits(3);
         return r.readRS();
       },
       0x1234, 19},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> buf = BitPattern().bits(c.pattern).data();
    DwgBitReader r(buf);
    EXPECT_EQ(c.read(r), c.expected);
    // The buffer is padded with zero bits, so only the position shows where a code stopped: "3B
    // two" must use 2 of the 8 bits there.
    EXPECT_EQ(r.position(), c.bitsConsumed);
    EXPECT_TRUE(r.ok());
  }
}

// From 2010 a two-bit prefix selects the width: 01 with the byte 2 gives 2 + 0x1F0 = 0x1F2, and 10
// with the bytes 0xF4 0x01 gives 0x01F4 = 500. Under R2004 the prefix 01 is the byte form of BS,
// so nothing is added and 19 stays 19.
TEST(DwgBitReader, ObjectTypeDependsOnRelease) {
  struct Case {
    DwgVersion version;
    std::string pattern;
    std::uint16_t expected;
  } cases[] = {
      {DwgVersion::R2004, "01 00010011", 19},            // BS
      {DwgVersion::R2010, "00 00010011", 19},            // OT: RC
      {DwgVersion::R2010, "01 00000010", 0x1F2},         // OT: RC + 0x1F0
      {DwgVersion::R2010, "10 11110100 00000001", 500},  // OT: RS
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> buf = BitPattern().bits(c.pattern).data();
    DwgBitReader r(buf, c.version);
    EXPECT_EQ(r.readObjectType(), c.expected) << c.pattern;
  }
}

TEST(DwgBitReader, DoublesAndDefaults) {
  const double value = 123.456;
  const double def = 10.0;
  std::uint64_t v = doubleBits(value);
  std::uint64_t d = doubleBits(def);
  // DD "01": the low four bytes of the default are replaced.
  std::uint64_t mixed01 = (d & 0xFFFFFFFF00000000ull) | (v & 0xFFFFFFFFull);
  // DD "10": bytes 4-5 and 0-3 replaced, 6-7 kept.
  std::uint64_t mixed10 = (d & 0xFFFF000000000000ull) | (v & 0x0000FFFFFFFFFFFFull);
  BitPattern p;
  // The reads below must follow the order of these appends, since the codes carry no marks of
  // their own.
  p.bits("00").le(v, 8);                                         // BD full
  p.bits("01");                                                  // BD 1.0
  p.bits("10");                                                  // BD 0.0
  p.bits("00");                                                  // DD default
  p.bits("01").le(v & 0xFFFFFFFF, 4);                            // DD 4 bytes
  // The six-byte form stores bytes 4-5 ahead of bytes 0-3, so the high part is appended first.
  p.bits("10").le((v >> 32) & 0xFFFF, 2).le(v & 0xFFFFFFFF, 4);  // DD 6 bytes
  p.bits("11").le(v, 8);                                         // DD full
  // The codes above take 222 bits; the three filler bits, skipped again below, put this double at
  // bit 225, one bit into a byte.
  p.bits("101").le(v, 8);                                        // RD at an odd bit
  std::vector<std::uint8_t> buf = p.data();
  DwgBitReader r(buf);
  EXPECT_EQ(r.readBD(), value);
  EXPECT_EQ(r.readBD(), 1.0);
  EXPECT_EQ(r.readBD(), 0.0);
  EXPECT_EQ(r.readDD(def), def);
  // The result is neither value nor def but a mix of their bytes, so the bit patterns are
  // compared.
  EXPECT_EQ(doubleBits(r.readDD(def)), mixed01);
  EXPECT_EQ(doubleBits(r.readDD(def)), mixed10);
  EXPECT_EQ(r.readDD(def), value);
  r.skipBits(3);
  EXPECT_EQ(r.readRD(), value);
  EXPECT_TRUE(r.ok());
}

TEST(DwgBitReader, ThicknessAndExtrusionByRelease) {
  std::uint64_t two = doubleBits(2.0);
  std::uint64_t minus3 = doubleBits(-3.0);
  {
    // 2000+: single bits for the defaults.
    BitPattern p;
    p.bits("1");                         // BT 0
    p.bits("0").bits("00").le(two, 8);   // BT 2.0
    p.bits("1");                         // BE (0,0,1)
    // The leading 0 says that a vector is stored: two BD zeros, then prefix 00 and the eight bytes
    // of -3.0.
    p.bits("0 10 10 00").le(minus3, 8);  // BE (0,0,-3) normalised to -1
    std::vector<std::uint8_t> buf = p.data();
    DwgBitReader r(buf, DwgVersion::R2000);
    EXPECT_EQ(r.readBT(), 0.0);
    EXPECT_EQ(r.readBT(), 2.0);
    dwg::DwgPoint3d e = r.readBE();
    EXPECT_EQ(e.z, 1.0);
    e = r.readBE();
    EXPECT_EQ(e.x, 0.0);
    EXPECT_EQ(e.z, -1.0);
  }
  {
    // R13/R14: plain BD and 3BD.
    BitPattern p;
    p.bits("00").le(two, 8);
    // There is no flag bit in this release: the six bits are three BD codes for 0.0, 0.0 and 1.0.
    p.bits("10 10 01");
    std::vector<std::uint8_t> buf = p.data();
    DwgBitReader r(buf, DwgVersion::R14);
    EXPECT_EQ(r.readBT(), 2.0);
    dwg::DwgPoint3d e = r.readBE();
    EXPECT_EQ(e.z, 1.0);
    EXPECT_TRUE(r.ok());
  }
}

// The first byte holds the code in its high four bits and the number of value bytes in its low
// four. Codes 6 and 8 mean the reference handle plus or minus 1 and need no value bytes; 0xA and
// 0xC add or subtract the stored value, so 0x100 - 0x10 = 0xF0. The other codes listed hold the
// handle itself.
TEST(DwgBitReader, HandleReferences) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::uint8_t code;
    std::uint64_t resolved;  // against reference handle 0x100
  } cases[] = {
      {{0x01, 0x2A}, 0, 0x2A},
      {{0x52, 0x01, 0x02}, 5, 0x0102},  // value most significant byte first
      {{0x40}, 4, 0},                   // null soft pointer
      {{0x60}, 6, 0x101},
      {{0x80}, 8, 0xFF},
      {{0xA1, 0x10}, 0xA, 0x110},
      {{0xC1, 0x10}, 0xC, 0xF0},
  };
  for (const Case& c : cases) {
    DwgBitReader r(c.bytes);
    dwg::DwgHandleRef h = r.readH();
    EXPECT_EQ(h.code, c.code);
    EXPECT_EQ(h.resolve(0x100), c.resolved);
    EXPECT_TRUE(r.ok());
  }
}

TEST(DwgBitReader, TextByRelease) {
  {
    // TV with a counted trailing NUL and an ANSI 1252 character.
    BitPattern p;
    // The length counts stored bytes: 4 covers three characters and the NUL, which the result
    // leaves out.
    p.bits("01").value(4, 8).bytes({'A', 0xE9, 'B', 0});
    std::vector<std::uint8_t> buf = p.data();
    // The last argument, 30, is the code page under which the byte 0xE9 reads as U+00E9.
    DwgBitReader r(buf, DwgVersion::R2000, 30);
    EXPECT_EQ(r.readT(), u"A\u00e9B");
    EXPECT_TRUE(r.ok());
  }
  {
    // Characters outside the code page are stored escaped, as in DXF.
    BitPattern p;
    // The length is 8 although only two characters come back: the escape takes seven bytes and the
    // exclamation mark one.
    p.bits("01").value(8, 8).bytes({'\\', 'U', '+', '0', '3', 'A', '9', '!'});
    std::vector<std::uint8_t> buf = p.data();
    DwgBitReader r(buf, DwgVersion::R2004, 30);
    EXPECT_EQ(r.readT(), u"\u03a9!");
  }
  {
    // TU, and 2007+ T fields come from the string stream when one is set.
    BitPattern p;
    // Here the length counts UTF-16 units, not bytes: 2 units take 32 bits, each with its low byte
    // first.
    p.bits("01").value(2, 8).le(0x263A, 2).le('x', 2);
    std::vector<std::uint8_t> strBuf = p.data();
    DwgBitReader strings(strBuf, DwgVersion::R2007);
    std::vector<std::uint8_t> dataBuf = BitPattern().bits("10").data();  // would be an empty TU
    DwgBitReader r(dataBuf, DwgVersion::R2007);
    r.setStringStream(&strings);
    EXPECT_EQ(r.readT(), u"\u263Ax");
    // The data reader must not move; a position of 2 would mean the length was taken from its own
    // bits.
    EXPECT_EQ(r.position(), 0u);
  }
}

TEST(DwgBitReader, ColoursByRelease) {
  std::vector<std::uint8_t> cmc2000 = BitPattern().bits("01").value(5, 8).data();
  DwgBitReader r2000(cmc2000, DwgVersion::R2000);
  EXPECT_EQ(r2000.readCMC().index, 5);

  // 2004 CMC: BS 0, BL 0xC3000007 (ACI 7), flags 1 and a name.
  BitPattern cmc;
  // The index word is 0, so the 7 expected below has to come from the low byte of the colour
  // value.
  cmc.bits("10").bits("00").le(0xC3000007u, 4).value(1, 8).bits("01").value(2, 8).bytes({'r', 'd'});
  std::vector<std::uint8_t> cmcBuf = cmc.data();
  DwgBitReader r2004(cmcBuf, DwgVersion::R2004);
  dwg::DwgColor c = r2004.readCMC();
  EXPECT_EQ(c.index, 7);
  EXPECT_EQ(c.rgb, 0xC3000007u);
  EXPECT_EQ(c.name, u"rd");

  // ENC: flags 0xA0 (true colour + transparency), index 0x70.
  BitPattern enc;
  // Flags and index share one 16-bit word, flags in the high byte. The two BL values follow it in
  // a fixed order, colour first and transparency second.
  enc.bits("00").le(0xA070, 2).bits("00").le(0xC21AE464u, 4).bits("00").le(0x020000E5u, 4);
  std::vector<std::uint8_t> encBuf = enc.data();
  DwgBitReader re(encBuf, DwgVersion::R2004);
  dwg::DwgColor e = re.readENC();
  EXPECT_EQ(e.index, 0x70);
  EXPECT_TRUE(e.hasRgb);
  EXPECT_EQ(e.rgb, 0xC21AE464u);
  EXPECT_TRUE(e.hasTransparency);
  EXPECT_EQ(e.transparency, 0x020000E5u);
  EXPECT_TRUE(re.ok());

  // ENC with a colour object: no value in the data stream.
  std::vector<std::uint8_t> encRef = BitPattern().bits("00").le(0xC000, 2).data();
  DwgBitReader rr(encRef, DwgVersion::R2010);
  dwg::DwgColor h = rr.readENC();
  EXPECT_TRUE(h.hasColorHandle);
  EXPECT_FALSE(h.hasRgb);
  // 2 prefix bits and the 16 bits of 0xC000; a reader that went on to look for a colour value
  // would stand further on.
  EXPECT_EQ(rr.position(), 18u);
}

TEST(DwgBitReader, OverrunReturnsZeroAndSticks) {
  // Sixteen set bits: too few for an RL, an RD or three bytes, and both bytes carry the MC
  // continuation bit, so no last byte ever comes.
  std::vector<std::uint8_t> buf = {0xFF, 0xFF};
  struct Case {
    const char* name;
    std::function<void(DwgBitReader&)> read;
  } cases[] = {
      {"RL past end", [](DwgBitReader& r) { EXPECT_EQ(r.readRL(), 0); }},
      {"RD past end", [](DwgBitReader& r) { EXPECT_EQ(r.readRD(), 0.0); }},
      {"bytes past end", [](DwgBitReader& r) { EXPECT_TRUE(r.readBytes(3).empty()); }},
      {"MC never ends", [](DwgBitReader& r) { EXPECT_EQ(r.readMC(), 0); }},
      {"handle past end",
       [](DwgBitReader& r) {
         dwg::DwgHandleRef h = r.readH();  // 0xFF: counter 15 is malformed
         EXPECT_EQ(h.value, 0u);
       }},
      {"position past end", [](DwgBitReader& r) { r.setPosition(17); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DwgBitReader r(buf);
    c.read(r);
    EXPECT_FALSE(r.ok());
    // A failed read or jump may not leave the position behind the 16 bits of the buffer, even when
    // 17 was asked for.
    EXPECT_LE(r.position(), 16u);
    // Sticky: a later read that fits still leaves the reader flagged.
    r.setPosition(0);
    r.readB();
    EXPECT_FALSE(r.ok());
  }

  // A text length far beyond the buffer.
  std::vector<std::uint8_t> text = BitPattern().bits("00").le(0x7FFF, 2).bytes({'a'}).data();
  // The length asks for 32767 bytes where one is present; the result must be empty, not the part
  // that fits.
  DwgBitReader rt(text);
  EXPECT_TRUE(rt.readTV().empty());
  EXPECT_TRUE(rt.overrun());

  // The end limit is honoured like the end of the buffer.
  std::vector<std::uint8_t> four = {1, 2, 3, 4};
  DwgBitReader rl(four);
  // The bytes 3 and 4 stay in the buffer but are now out of reach: the RS takes 1 and 2 as 0x0201,
  // and the RC that would have given 3 fails.
  rl.setEndBit(16);
  EXPECT_EQ(rl.readRS(), 0x0201);
  EXPECT_EQ(rl.readRC(), 0);
  EXPECT_TRUE(rl.overrun());
}

// The prefix 11 has no meaning for BL and BD, unlike BS. The buffer has bits to spare, so
// malformed is set and overrun is not; the two flags tell bad data from missing data.
TEST(DwgBitReader, MalformedPrefixes) {
  struct Case {
    const char* pattern;
    std::function<void(DwgBitReader&)> read;
  } cases[] = {
      {"11", [](DwgBitReader& r) { EXPECT_EQ(r.readBL(), 0); }},
      {"11", [](DwgBitReader& r) { EXPECT_EQ(r.readBD(), 0.0); }},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> buf = BitPattern().bits(c.pattern).data();
    DwgBitReader r(buf);
    c.read(r);
    EXPECT_TRUE(r.malformed());
    EXPECT_FALSE(r.overrun());
  }
}

TEST(DwgBitReader, FindsStringStream) {
  // Data: 5 bits of data, a TU "hi" (2+8+32 = 42 bits), RS size 42, flag 1.
  BitPattern p;
  p.bits("10101");
  p.bits("01").value(2, 8).le('h', 2).le('i', 2);
  p.le(42, 2);
  p.bits("1");
  // The bit after the flag, 5 + 42 + 16 + 1 = 64. The stream is found backwards from it: flag at
  // bit 63, size at 47 to 62, so the strings start at 47 - 42 = 5.
  std::uint64_t end = p.bitCount();
  std::vector<std::uint8_t> buf = p.data();
  DwgBitReader data(buf, DwgVersion::R2007);
  DwgBitReader strings = dwg::dwgStringStreamOf(data, 0, end);
  EXPECT_EQ(strings.position(), 5u);
  EXPECT_EQ(strings.readTU(), u"hi");
  EXPECT_TRUE(strings.ok());
  // The string reader ends at bit 47, where the size begins, so the text uses it up.
  EXPECT_EQ(strings.remainingBits(), 0u);

  // Flag clear: no strings.
  BitPattern q;
  // The 3 before the clear flag looks like a size but must be ignored.
  q.bits("1010").le(3, 2).bits("0");
  std::vector<std::uint8_t> qb = q.data();
  DwgBitReader qd(qb, DwgVersion::R2007);
  DwgBitReader none = dwg::dwgStringStreamOf(qd, 0, q.bitCount());
  EXPECT_EQ(none.remainingBits(), 0u);
  EXPECT_TRUE(none.readTU().empty());

  // A size larger than the data before it is refused.
  BitPattern bad;
  // Only 4 bits lie before the size, so a start 500 bits back would be before bit 0; the result is
  // an empty reader.
  bad.bits("1010").le(500, 2).bits("1");
  std::vector<std::uint8_t> bb = bad.data();
  DwgBitReader bd(bb, DwgVersion::R2007);
  EXPECT_EQ(dwg::dwgStringStreamOf(bd, 0, bad.bitCount()).remainingBits(), 0u);
}

TEST(DwgCrc, KnownCheckValues) {
  const std::uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(dwg::dwgCrc16(0, digits, 9), 0xBB3D);       // CRC-16/ARC check value
  EXPECT_EQ(dwg::dwgCrc32(0, digits, 9), 0xCBF43926u);  // zip CRC-32 check value
  // Page checksum of one byte from seed 0: both sums equal the byte.
  const std::uint8_t one[] = {7};
  EXPECT_EQ(dwg::dwgPageChecksum(0, one, 1), 0x00070007u);
}

// The checksums take several bytes a step; every length and alignment must give
// what one bit (CRC) or one byte (page sums) at a time gives.
TEST(DwgCrc, EveryLengthMatchesTheDefinition) {
  // Reference CRC, lowest bit first, with the reflected polynomial 0xA001. The first argument is
  // the start value, so a running CRC can be continued.
  auto crc16BitByBit = [](std::uint16_t crc, const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      crc = static_cast<std::uint16_t>(crc ^ p[i]);
      for (int k = 0; k < 8; ++k)
        crc = static_cast<std::uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
  };
  // The low half of the seed starts the first sum and the high half the second. Reducing modulo
  // 0xFFF1 after each byte keeps both sums small, which makes the loop slow but easy to check.
  auto pageSumsByteByByte = [](std::uint32_t seed, const std::uint8_t* p, std::size_t n) {
    std::uint64_t s1 = seed & 0xFFFF, s2 = seed >> 16;
    for (std::size_t i = 0; i < n; ++i) {
      s1 = (s1 + p[i]) % 0xFFF1;
      s2 = (s2 + s1) % 0xFFF1;
    }
    return std::uint32_t(s2 << 16 | s1);
  };
  std::vector<std::uint8_t> bytes(20000);
  std::uint32_t x = 12345;
  // A fixed sequence, so each run sees the same bytes. Bits 23 to 30 are taken because the low
  // bits of such a generator repeat after a few steps.
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 23);
  std::vector<std::uint8_t> ones(12000, 0xFF);  // the largest sums the reduction must hold
  // Most lengths lie around multiples of 8 and 16. 5552 is the most 0xFF bytes that 32-bit sums
  // starting at 0xFFF0 can take before they must be reduced; with 5553 the second sum would pass
  // 2^32.
  for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 63u, 5552u, 5553u, 11104u, 20000u}) {
    // Starting 3 bytes further on gives the same length another alignment.
    for (std::size_t start : {0u, 3u}) {
      // Only 20000 bytes from start 3 would run past the end of the buffer.
      if (start + n > bytes.size()) continue;
      const std::uint8_t* p = bytes.data() + start;
      EXPECT_EQ(dwg::dwgCrc16(0xC0C1, p, n), crc16BitByBit(0xC0C1, p, n)) << n << "+" << start;
      EXPECT_EQ(dwg::dwgPageChecksum(0x12345678, p, n), pageSumsByteByByte(0x12345678, p, n))
          << n << "+" << start;
    }
    if (n <= ones.size()) {
      // Both halves of the seed are 0xFFF0, the largest remainder modulo 0xFFF1, so the sums start
      // as high as they can.
      EXPECT_EQ(dwg::dwgPageChecksum(0xFFF0FFF0, ones.data(), n),
                pageSumsByteByByte(0xFFF0FFF0, ones.data(), n))
          << n;
    }
  }
}
