// The bit writer against the bit reader: every value code written and read back
// in each release family, the exact bits of the shortest forms, values a code
// cannot hold, and the start of every object of the corpus files re-encoded.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "BitPattern.h"
#include "CorpusFiles.h"
#include "sdk/dwg/DwgBitReader.h"
#include "sdk/dwg/DwgBitWriter.h"
#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgObjectEnvelope.h"

using dwg::DwgBitReader;
using dwg::DwgBitWriter;
using dwg::DwgColor;
using dwg::DwgHandleRef;
using dwg::DwgPoint2d;
using dwg::DwgPoint3d;
using dwg::DwgVersion;
using dwgtest::BitPattern;

namespace {

// Doubles are equal when their bits are (so -0.0 is not 0.0).
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// Points are compared by the bits of each coordinate, so a lost sign of zero is noticed here too.
bool same(const DwgPoint2d& a, const DwgPoint2d& b) { return same(a.x, b.x) && same(a.y, b.y); }
bool same(const DwgPoint3d& a, const DwgPoint3d& b) {
  return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}
// Takes integers, strings and byte vectors. For doubles and points the plain overloads above win
// over the template, which keeps their comparison by bits; with == a -0.0 read back as 0.0 would
// pass.
template <class T>
bool same(const T& a, const T& b) {
  return a == b;
}

// The counter is the number of value bytes and is taken as given, so a test can ask for more bytes
// than the value needs or for an impossible count such as 9.
DwgHandleRef ref(std::uint8_t code, std::uint8_t counter, std::uint64_t value) {
  DwgHandleRef h;
  h.code = code;
  h.counter = counter;
  h.value = value;
  return h;
}

// One value code: writes its value, then reads it back and says what differs.
struct Case {
  std::string name;
  std::function<void(DwgBitWriter&)> write;
  // Returns an empty string when the value came back, otherwise a word for what differs. It must
  // consume just the bits that write produced, because the cases share one buffer.
  std::function<std::string(DwgBitReader&)> readBack;
};

// Builds a case from one value and its pair of calls. The lambdas capture copies, so the case
// stays usable after the loop variables it was made from are gone. The cast brings the result of
// the read to the type of v before the two are compared.
template <class T, class Write, class Read>
Case value(std::string name, T v, Write write, Read read) {
  return {std::move(name), [=](DwgBitWriter& w) { write(w, v); },
          [=](DwgBitReader& r) { return same(static_cast<T>(read(r)), v) ? "" : "differs"; }};
}

// Names the first part in which two colours differ, or returns an empty string when they agree for
// that release.
std::string colorDiff(const DwgColor& got, const DwgColor& want, DwgVersion v) {
  if (got.index != want.index) return "index " + std::to_string(got.index);
  // Earlier releases store the index alone, so the remaining fields of want cannot come back and
  // are not compared.
  if (v < DwgVersion::R2004) return "";
  if (got.hasRgb != want.hasRgb || got.rgb != want.rgb) return "colour value";
  if (got.flags != want.flags) return "flags " + std::to_string(got.flags);
  if (got.hasColorHandle != want.hasColorHandle) return "colour handle";
  if (got.hasTransparency != want.hasTransparency || got.transparency != want.transparency)
    return "transparency";
  if (got.name != want.name || got.bookName != want.bookName) return "names";
  return "";
}

// Colours in the form the reader gives them in 2004+ files.
DwgColor color(std::int16_t index, std::uint32_t rgb, std::uint8_t flags = 0) {
  DwgColor c;
  c.index = index;
  c.rgb = rgb;
  // Set for index colours as well: from 2004 a CMC carries a colour value even for them, such as
  // 0xC3000001 for index 1.
  c.hasRgb = true;
  c.flags = flags;
  return c;
}

// Makes the list that the round-trip test writes one after another into one buffer. Where a result
// depends on the release, the case asks the reader for its version when it runs, so the same list
// serves each release.
std::vector<Case> allCodes() {
  using W = DwgBitWriter;
  using R = DwgBitReader;
  const double inf = std::numeric_limits<double>::infinity();
  const double tiny = std::numeric_limits<double>::denorm_min();
  std::vector<Case> cases;
  auto add = [&](Case c) { cases.push_back(std::move(c)); };

  for (bool b : {false, true})
    add(value(
        "B", b, [](W& w, bool x) { w.writeB(x); }, [](R& r) { return r.readB(); }));
  for (std::uint8_t v : {0, 1, 2, 3})
    add(value(
        "BB " + std::to_string(v), v, [](W& w, std::uint8_t x) { w.writeBB(x); },
        [](R& r) { return r.readBB(); }));
  // These are the values a 3B can hold; the codes 0, 10, 110 and 111 are the values themselves in
  // binary.
  for (std::uint8_t v : {0, 2, 6, 7})
    add(value(
        "3B " + std::to_string(v), v, [](W& w, std::uint8_t x) { w.write3B(x); },
        [](R& r) { return r.read3B(); }));
  add(value(
      "4BITS", std::uint8_t(0xA), [](W& w, std::uint8_t x) { w.write4Bits(x); },
      [](R& r) { return r.read4Bits(); }));
  // 0 and 256 have two-bit codes, 1 and 255 use the byte form, and the others need the raw short.
  // -1 and -256 end in the bytes 0xFF and 0x00, so choosing the form by the low byte alone would
  // fail here.
  for (int v : {0, 1, 255, 256, 257, -1, -256, 32767, -32768})
    add(value(
        "BS " + std::to_string(v), static_cast<std::int16_t>(v),
        [](W& w, std::int16_t x) { w.writeBS(x); }, [](R& r) { return r.readBS(); }));
  // BL has no short code for 256, unlike BS, so that value takes all four bytes.
  for (std::int32_t v : {0, 1, 255, 256, -1, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max()})
    add(value(
        "BL " + std::to_string(v), v, [](W& w, std::int32_t x) { w.writeBL(x); },
        [](R& r) { return r.readBL(); }));
  // The byte count has three bits, so seven bytes are the limit; the last value, 2^56 - 1, fills
  // them.
  for (std::uint64_t v : {0ull, 1ull, 256ull, 0xFFFFFFFFFFFFFFull})
    add(value(
        "BLL " + std::to_string(v), v, [](W& w, std::uint64_t x) { w.writeBLL(x); },
        [](R& r) { return r.readBLL(); }));
  // Only 0.0 and 1.0 have short codes. -0.0 equals 0.0 under == but must be stored in full to keep
  // its sign.
  for (double v : {0.0, -0.0, 1.0, -1.0, 256.5, 1e300, tiny, -inf})
    add(value(
        "BD " + std::to_string(v), v, [](W& w, double x) { w.writeBD(x); },
        [](R& r) { return r.readBD(); }));
  // DD: equal to the default, the low four bytes differing, bytes 0-5, all of them.
  const double base = 1234.5678;
  std::uint64_t baseBits;
  std::memcpy(&baseBits, &base, 8);
  // Turns a bit pattern into the double with those bits, so the cases can change chosen bytes of
  // base.
  auto withBits = [](std::uint64_t u) {
    double d;
    std::memcpy(&d, &u, 8);
    return d;
  };
  // The first XOR changes bytes 0-3 only, the second bytes 4-5 and byte 0, and the sign of -base
  // sits in byte 7, which forces the full form.
  for (double v : {base, withBits(baseBits ^ 0x12345678ull),
                   withBits(baseBits ^ 0x0000ABCD00000001ull), -base, 0.0, -0.0})
    add(value(
        "DD " + std::to_string(v), v, [=](W& w, double x) { w.writeDD(x, base); },
        [=](R& r) { return r.readDD(base); }));
  // A default matched with == would take the two-bit form here and read back as 0.0.
  add(value(
      "DD -0.0 against 0.0", -0.0, [](W& w, double x) { w.writeDD(x, 0.0); },
      [](R& r) { return r.readDD(0.0); }));
  // From 2000 a zero thickness is a single bit, so -0.0 must take the long form to keep its sign.
  for (double v : {0.0, -0.0, 2.5})
    add(value(
        "BT " + std::to_string(v), v, [](W& w, double x) { w.writeBT(x); },
        [](R& r) { return r.readBT(); }));
  // The vectors have unit length because reading can normalise them: in R2000 a stored (0,0,-3)
  // comes back as (0,0,-1).
  for (DwgPoint3d e :
       {DwgPoint3d{0, 0, 1}, DwgPoint3d{0, 0, -1}, DwgPoint3d{1, 0, 0}, DwgPoint3d{0.6, 0, 0.8}})
    add(value(
        "BE", e, [](W& w, const DwgPoint3d& x) { w.writeBE(x); }, [](R& r) { return r.readBE(); }));
  add(value(
      "RC", std::uint8_t(0xFE), [](W& w, std::uint8_t x) { w.writeRC(x); },
      [](R& r) { return r.readRC(); }));
  add(value(
      "RS", std::int16_t(-2), [](W& w, std::int16_t x) { w.writeRS(x); },
      [](R& r) { return r.readRS(); }));
  add(value(
      "RL", std::int32_t(0x12345678), [](W& w, std::int32_t x) { w.writeRL(x); },
      [](R& r) { return r.readRL(); }));
  add(value(
      "RLL", 0x0102030405060708ull, [](W& w, std::uint64_t x) { w.writeRLL(x); },
      [](R& r) { return r.readRLL(); }));
  add(value(
      "RD", -0.1, [](W& w, double x) { w.writeRD(x); }, [](R& r) { return r.readRD(); }));
  add(value(
      "bytes", std::vector<std::uint8_t>{0, 0xFF, 0x80, 1},
      [](W& w, const std::vector<std::uint8_t>& x) { w.writeBytes(x); },
      [](R& r) { return r.readBytes(4); }));
  // The largest MC value. Nine bytes hold 8 x 7 bits and, beside the sign in the last byte, 6
  // more, which makes 62.
  const std::int64_t mcMax = (std::int64_t(1) << 62) - 1;
  // 63 is the last value that fits one byte. 64 would set bit 6, which is the sign, so it needs a
  // second byte; -64 does too.
  for (std::int64_t v : {std::int64_t(0), std::int64_t(1), std::int64_t(63), std::int64_t(64),
                         std::int64_t(-64), std::int64_t(130), std::int64_t(-130),
                         std::int64_t(1) << 31, -(std::int64_t(1) << 31), mcMax, -mcMax})
    add(value(
        "MC " + std::to_string(v), v, [](W& w, std::int64_t x) { w.writeMC(x); },
        [](R& r) { return r.readMC(); }));
  // Without a sign all seven bits of a byte count, so 127 takes one byte and 128 two. ~0 needs
  // ten: nine bytes hold 63 bits and the tenth the last one.
  for (std::uint64_t v : {0ull, 127ull, 128ull, ~0ull})
    add(value(
        "UMC " + std::to_string(v), v, [](W& w, std::uint64_t x) { w.writeUMC(x); },
        [](R& r) { return r.readUMC(); }));
  // Each word carries 15 bits and a continuation bit, so the values stand on both sides of the
  // steps to two words at 0x8000 and to three at 2^30.
  for (std::uint32_t v : {0u, 0x7FFFu, 0x8000u, (1u << 30) - 1, 1u << 30, ~0u})
    add(value(
        "MS " + std::to_string(v), v, [](W& w, std::uint32_t x) { w.writeMS(x); },
        [](R& r) { return r.readMS(); }));
  add(value(
      "2RD", DwgPoint2d{1.5, -2}, [](W& w, const DwgPoint2d& p) { w.write2RD(p); },
      [](R& r) { return r.read2RD(); }));
  add(value(
      "3RD", DwgPoint3d{1.5, -2, 0}, [](W& w, const DwgPoint3d& p) { w.write3RD(p); },
      [](R& r) { return r.read3RD(); }));
  add(value(
      "2BD", DwgPoint2d{1, 0}, [](W& w, const DwgPoint2d& p) { w.write2BD(p); },
      [](R& r) { return r.read2BD(); }));
  add(value(
      "3BD", DwgPoint3d{7, 1, 0}, [](W& w, const DwgPoint3d& p) { w.write3BD(p); },
      [](R& r) { return r.read3BD(); }));
  // The default for the two DD cases below. Reading must use the same point as writing, because
  // bytes equal to the default are not stored: x = 10 takes two bits and no bytes.
  const DwgPoint3d near{10, 20, 30};
  add(value(
      "2DD", DwgPoint2d{10, 20.000001},
      [=](W& w, const DwgPoint2d& p) {
        w.write2DD(p, {near.x, near.y});
      },
      [=](R& r) {
        return r.read2DD({near.x, near.y});
      }));
  add(value(
      "3DD", DwgPoint3d{10, -20, 1e-9}, [=](W& w, const DwgPoint3d& p) { w.write3DD(p, near); },
      [=](R& r) { return r.read3DD(near); }));

  // Handles: every code; the stored byte count is the shortest one.
  struct HandleCase {
    std::uint8_t code;
    std::uint64_t value;
    // The byte count the writer should pick: 0 for the value 0, 2 for 0x100, 8 for ~0.
    std::uint8_t counter;
  };
  // Codes 6 and 8 carry their offset of +1 or -1 in the code itself, so their value is 0 and no
  // bytes follow.
  for (HandleCase h : {HandleCase{0, 0x1F, 1},
                       {2, 0, 0},
                       {3, 0x100, 2},
                       {4, 0, 0},
                       {5, ~0ull, 8},
                       {6, 0, 0},
                       {8, 0, 0},
                       {0xA, 198, 1},
                       {0xC, 0x1234, 2}}) {
    DwgHandleRef want = ref(h.code, h.counter, h.value);
    // writeHandle is given no byte count, so the counter read back shows which length it chose.
    add({"H code " + std::to_string(h.code), [=](W& w) { w.writeHandle(h.code, h.value); },
         [=](R& r) {
           DwgHandleRef got = r.readH();
           return got.code == want.code && got.counter == want.counter && got.value == want.value
                      ? ""
                      : "differs";
         }});
  }
  // A stored reference keeps a longer byte count than it needs.
  add({"H as stored", [](W& w) { w.writeH(ref(5, 3, 0x42)); },
       [](R& r) { return r.readH().counter == 3 ? "" : "byte count"; }});

  // Text: the code page (characters it lacks escaped), UTF-16, the release's form.
  for (const char16_t* s : {u"", u"Schraube M8 \u00D8\u00C4", u"\u65E5\u672C \u2205 \U0001F527"}) {
    // U+1F527 is a surrogate pair and counts as two units in TU; in TV it has to survive being
    // escaped and read again.
    std::u16string text(s);
    add(value(
        "TV", text, [](W& w, const std::u16string& x) { w.writeTV(x); },
        [](R& r) { return r.readTV(); }));
    add(value(
        "TU", text, [](W& w, const std::u16string& x) { w.writeTU(x); },
        [](R& r) { return r.readTU(); }));
    add(value(
        "T", text, [](W& w, const std::u16string& x) { w.writeT(x); },
        [](R& r) { return r.readT(); }));
  }
  // These are the edges of the 2010 forms: one byte up to 0xFF, a byte after subtracting 0x1F0 for
  // 0x1F0 to 0x2EF, a raw short otherwise. 0x2EF - 0x1F0 = 0xFF just fits, 0x2F0 no longer does.
  for (std::uint16_t t : {0, 0x1F, 255, 256, 0x1F0, 0x2EF, 0x2F0, 500, 0xFFFF})
    add(value(
        "type " + std::to_string(t), t, [](W& w, std::uint16_t x) { w.writeObjectType(x); },
        [](R& r) { return r.readObjectType(); }));

  // The flags must agree with the strings: 1 goes with a name alone, 3 with a name and a book
  // name.
  DwgColor named = color(0, 0xC2123456, 3);
  named.name = u"Blau";
  named.bookName = u"Katalog";
  DwgColor trueWithAlpha = color(0x70, 0xC21AE464, 0xA0);
  trueWithAlpha.hasTransparency = true;
  trueWithAlpha.transparency = 0x020000E5;
  DwgColor byObject;
  byObject.index = 0x101;  // bit 8 of the index word is the flag bit 0 as well
  // Index and flags share one word: 0x101 | 0xC300 = 0xC301. Its high byte gives back 0xC3 and its
  // low nine bits 0x101, so both fields survive the overlap.
  byObject.flags = 0xC3;
  byObject.hasColorHandle = true;
  byObject.name = u"Rot";
  byObject.bookName = u"B";
  for (const DwgColor& c :
       {color(1, 0xC3000001), color(256, 0xC0000000), color(0, 0xC1000000), named}) {
    add({"CMC " + std::to_string(c.index), [=](W& w) { w.writeCMC(c); },
         [=](R& r) { return colorDiff(r.readCMC(), c, r.version()); }});
  }
  DwgColor plainIndex;
  plainIndex.index = 5;
  for (const DwgColor& c : {plainIndex, trueWithAlpha, byObject}) {
    add({"ENC " + std::to_string(c.index), [=](W& w) { w.writeENC(c); },
         [=](R& r) {
           DwgColor got = r.readENC();
           // Before 2004 an entity colour is a CMC: its index alone.
           return colorDiff(got, c, r.version());
         }});
  }
  // One call writes two values, so this case checks the day and the milliseconds together.
  add({"TIMEBLL", [](W& w) { w.writeTimeBLL(2461030, 43200000); },
       [](R& r) {
         std::int32_t day = 0, ms = 0;
         r.readTimeBLL(day, ms);
         return day == 2461030 && ms == 43200000 ? "" : "differs";
       }});
  return cases;
}

}  // namespace

// All codes in a row, in every release family, unaligned after the first; 2007+
// with their strings in a string stream behind the data.
TEST(DwgBitWriter, EveryCodeReadsBackInEveryRelease) {
  const std::vector<Case> cases = allCodes();
  for (DwgVersion v : {DwgVersion::R13, DwgVersion::R14, DwgVersion::R2000, DwgVersion::R2004,
                       DwgVersion::R2007, DwgVersion::R2010, DwgVersion::R2018}) {
    SCOPED_TRACE(std::string(dwg::dwgMagicOf(v)));
    DwgBitWriter w(v, 30);
    // Takes the texts in 2007+ files. It has to stay alive until it is appended, because w holds a
    // pointer to it.
    DwgBitWriter strings(v, 30);
    if (v >= DwgVersion::R2007) w.setStringStream(&strings);
    // The data position after each case, to be compared with the reader's position at the same
    // case.
    std::vector<std::uint64_t> ends;
    for (const Case& c : cases) {
      c.write(w);
      ends.push_back(w.position());
    }
    // Must follow the last case: it puts the strings, their size and the flag behind the data, and
    // nothing may come after the flag.
    if (v >= DwgVersion::R2007) dwg::dwgAppendStringStream(w, strings);
    ASSERT_TRUE(w.ok());
    const std::uint64_t dataEnd = w.position();
    std::vector<std::uint8_t> bytes = w.takeData();

    DwgBitReader r(bytes, v, 30);
    // The bytes are padded to a whole number; this limit keeps the padding out of what can be
    // read.
    r.setEndBit(dataEnd);
    DwgBitReader stringReader = dwg::dwgStringStreamOf(r, 0, dataEnd);
    if (v >= DwgVersion::R2007) {
      // An end bit of 0 means that no string stream was found.
      ASSERT_GT(stringReader.endBit(), 0u);
      r.setStringStream(&stringReader);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
      std::string diff = cases[i].readBack(r);
      EXPECT_EQ(diff, "") << cases[i].name;
      // Stops the test at once, since after a wrong position the later cases would all read from
      // the wrong bit and their messages would mislead.
      ASSERT_EQ(r.position(), ends[i]) << cases[i].name;
    }
    EXPECT_TRUE(r.ok());
    if (v >= DwgVersion::R2007) {
      // The text cases must use up the string stream exactly; bits left over would mean that some
      // text was read from the data instead.
      EXPECT_EQ(stringReader.remainingBits(), 0u);
      EXPECT_TRUE(stringReader.ok());
    }
  }
}

// The shortest forms, bit for bit, as the format sheets give them.
TEST(DwgBitWriter, ShortestFormsBitForBit) {
  // One value in one release, with the exact bits that writing it must produce.
  struct Pattern {
    const char* name;
    DwgVersion version;
    std::function<void(DwgBitWriter&)> write;
    BitPattern expected;
  };
  auto bits = [](const char* s) { return BitPattern().bits(s); };
  DwgColor hatch;  // an entity colour of a 2004 hatch: true colour with its alpha
  hatch.index = 0x70;
  hatch.flags = 0xA0;
  hatch.hasRgb = true;
  hatch.rgb = 0xC21AE464;
  hatch.hasTransparency = true;
  hatch.transparency = 0x020000E5;
  DwgColor aci;
  // Only the index is set; for 2004 the writer has to form the value 0xC3000001 from it.
  aci.index = 1;
  // Two rows traced: MC 130 is 2 + (1 << 7), so the first byte is 2 with the continuation bit,
  // 0x82, and the second 0x01; for -130 the sign bit 0x40 turns the second into 0x41. MS 0x8000
  // has 15 zero bits in the first word, which leaves its continuation bit alone, stored as 00 80,
  // and then the word 1.
  const Pattern patterns[] = {
      {"BS 0", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeBS(0); }, bits("10")},
      {"BS 256", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeBS(256); }, bits("11")},
      {"BS 255", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeBS(255); }, bits("01 11111111")},
      {"BS 0x1234", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeBS(0x1234); },
       bits("00").le(0x1234, 2)},
      {"BL 7", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeBL(7); }, bits("01 00000111")},
      {"BL 256", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeBL(256); }, bits("00").le(256, 4)},
      {"BLL 0x201", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeBLL(0x201); },
       bits("010 00000001 00000010")},
      {"BD 1.0", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeBD(1.0); }, bits("01")},
      {"BD 0.0", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeBD(0.0); }, bits("10")},
      {"BD -0.0 in full", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeBD(-0.0); },
       bits("00").le(0x8000000000000000ull, 8)},
      {"DD default", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeDD(5.0, 5.0); }, bits("00")},
      // 5.0 is 0x4014000000000000, 5.5 0x4016000000000000: bytes 6-7 differ.
      {"DD full", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeDD(5.5, 5.0); },
       bits("11").le(0x4016000000000000ull, 8)},
      // 2^32 + 1 against 2^32: only byte 0 differs.
      {"DD low four bytes", DwgVersion::R2000,
       [](DwgBitWriter& w) { w.writeDD(4294967297.0, 4294967296.0); },
       bits("01").le(0x00100000, 4)},
      {"BT 0 from 2000", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeBT(0.0); }, bits("1")},
      {"BT 0 in R14", DwgVersion::R14, [](DwgBitWriter& w) { w.writeBT(0.0); }, bits("10")},
      {"BE up from 2000", DwgVersion::R2000,
       [](DwgBitWriter& w) {
         w.writeBE({0, 0, 1});
       },
       bits("1")},
      {"BE up in R13", DwgVersion::R13,
       [](DwgBitWriter& w) {
         w.writeBE({0, 0, 1});
       },
       bits("10 10 01")},
      {"MC 130", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeMC(130); },
       BitPattern().bytes({0x82, 0x01})},
      {"MC -130", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeMC(-130); },
       BitPattern().bytes({0x82, 0x41})},
      {"MC 64 needs a second byte", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeMC(64); },
       BitPattern().bytes({0xC0, 0x00})},
      {"UMC 128", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeUMC(128); },
       BitPattern().bytes({0x80, 0x01})},
      {"MS 0x8000", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeMS(0x8000); },
       BitPattern().bytes({0x00, 0x80, 0x01, 0x00})},
      {"H null soft pointer", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeHandle(4, 0); },
       BitPattern().bytes({0x40})},
      {"H hard pointer", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeHandle(5, 0x1234); },
       BitPattern().bytes({0x52, 0x12, 0x34})},
      {"H relative +198", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeH(ref(0xA, 0, 198)); },
       BitPattern().bytes({0xA1, 0xC6})},
      {"type 0x1F5 from 2010", DwgVersion::R2010, [](DwgBitWriter& w) { w.writeObjectType(0x1F5); },
       bits("01 00000101")},
      {"type 0x1F5 before 2010", DwgVersion::R2007,
       [](DwgBitWriter& w) { w.writeObjectType(0x1F5); }, bits("00").le(0x1F5, 2)},
      {"TV", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeTV(u"AB"); },
       bits("01 00000010").bytes({'A', 'B'})},
      {"TV outside the code page", DwgVersion::R2000, [](DwgBitWriter& w) { w.writeTV(u"\u2205"); },
       bits("01 00000111").bytes({'\\', 'U', '+', '2', '2', '0', '5'})},
      {"CMC R2000", DwgVersion::R2000, [=](DwgBitWriter& w) { w.writeCMC(aci); },
       bits("01 00000001")},
      {"CMC 2004: index word 0, ACI value", DwgVersion::R2004,
       [=](DwgBitWriter& w) { w.writeCMC(aci); }, bits("10 00").le(0xC3000001, 4).bytes({0})},
      {"ENC of a 2004 hatch", DwgVersion::R2004, [=](DwgBitWriter& w) { w.writeENC(hatch); },
       bits("00").le(0xA070, 2).bits("00").le(0xC21AE464, 4).bits("00").le(0x020000E5, 4)},
      // 2007: the T goes to the string stream; the data gets its 26 bits, their size, the flag.
      {"string stream", DwgVersion::R2007,
       [](DwgBitWriter& w) {
         DwgBitWriter strings(DwgVersion::R2007);
         // From here writeT goes to strings while writeB still goes to w. The text takes 2 + 8
         // bits for its length and 16 for one unit, which makes the size 26.
         w.setStringStream(&strings);
         w.writeB(true);
         w.writeT(u"A");
         dwg::dwgAppendStringStream(w, strings);
       },
       bits("1 01 00000001 01000001 00000000").le(26, 2).bits("1")},
      {"no strings", DwgVersion::R2007,
       [](DwgBitWriter& w) {
         DwgBitWriter strings(DwgVersion::R2007);
         // An empty stream adds the clear flag alone, without a size in front.
         dwg::dwgAppendStringStream(w, strings);
       },
       bits("0")},
  };
  for (const Pattern& p : patterns) {
    DwgBitWriter w(p.version, 30);
    p.write(w);
    EXPECT_TRUE(w.ok()) << p.name;
    // The data is padded with zero bits, so the codes 10 and 100 would give the same byte 0x80;
    // the bit count tells them apart.
    EXPECT_EQ(w.position(), p.expected.bitCount()) << p.name;
    EXPECT_EQ(w.data(), p.expected.data()) << p.name;
  }
}

// A string stream over 0x7FFF bits stores its size in two words.
TEST(DwgBitWriter, LongStringStreamReadsBack) {
  DwgBitWriter w(DwgVersion::R2018);
  DwgBitWriter strings(DwgVersion::R2018);
  w.setStringStream(&strings);
  // 2100 units of 16 bits are 33600 bits, more than the 32767 that one size word can hold.
  const std::u16string longText(2100, u'x');
  w.writeBL(77);
  w.writeT(longText);
  // A second text after the long one shows that the stream was entered at its proper start and is
  // read on in order.
  w.writeT(u"end");
  dwg::dwgAppendStringStream(w, strings);
  // Guards the test itself: a shorter stream would pass without using the two-word size.
  ASSERT_GT(strings.position(), 0x8000u);
  const std::uint64_t end = w.position();
  std::vector<std::uint8_t> bytes = w.takeData();
  DwgBitReader r(bytes, DwgVersion::R2018);
  DwgBitReader s = dwg::dwgStringStreamOf(r, 0, end);
  r.setStringStream(&s);
  EXPECT_EQ(r.readBL(), 77);
  EXPECT_EQ(r.readT(), longText);
  EXPECT_EQ(r.readT(), u"end");
  EXPECT_TRUE(r.ok() && s.ok());
}

// Sizes patched afterwards and streams joined at odd bit positions.
TEST(DwgBitWriter, PatchesAndJoinsAtAnyBit) {
  DwgBitWriter handles;
  // Three loose bits, so the handle bytes are not aligned in the source stream either.
  handles.writeBits(0x5, 3);
  handles.writeHandle(5, 0x2A);
  DwgBitWriter w;
  w.writeBits(0x3, 5);
  // The size field starts at bit 5, so patching it has to work across byte boundaries and leave
  // the neighbouring bits alone.
  const std::uint64_t sizeAt = w.position();
  // A placeholder, filled in once the length is known.
  w.writeRL(0);
  w.writeBD(2.25);
  // The position is 5 + 32 + 66 = 103 here. Patching must not move it, or the handles would be
  // joined in the wrong place.
  w.overwriteRL(sizeAt, static_cast<std::int32_t>(w.position()));
  w.writeBitsOf(handles);
  ASSERT_TRUE(w.ok());
  // The BD takes 2 + 64 = 66 bits; the handle takes 16, one byte for code and count and one for
  // the value.
  EXPECT_EQ(w.position(), 5 + 32 + 66 + 3 + 16u);

  DwgBitReader r(w.data());
  EXPECT_EQ(r.readBits(5), 3u);
  EXPECT_EQ(r.readRL(), 5 + 32 + 66);
  EXPECT_EQ(r.readBD(), 2.25);
  EXPECT_EQ(r.readBits(3), 5u);
  // Code 5 holds the handle itself, so the reference handle 0 has no effect on the result.
  EXPECT_EQ(r.readHandle(0), 0x2Au);
  EXPECT_TRUE(r.ok());
  // 122 bits were written and 16 bytes hold 128, so the 6 bits left are padding.
  EXPECT_EQ(r.remainingBits(), w.data().size() * 8 - w.position());
}

// Values a code cannot hold are refused, nothing is written for them, and the
// writer says so.
TEST(DwgBitWriter, RefusesWhatACodeCannotHold) {
  struct Refusal {
    const char* name;
    std::function<void(DwgBitWriter&)> write;
  };
  // The patch case starts 4 bits before the end and covers 8, so it would run 4 bits past it. The
  // 3B case uses 5, which is binary 101 and none of the codes; the handle case asks for 9 value
  // bytes.
  const Refusal refusals[] = {
      {"BLL over 56 bits", [](DwgBitWriter& w) { w.writeBLL(std::uint64_t(1) << 56); }},
      {"MC over 62 bits",
       [](DwgBitWriter& w) { w.writeMC(std::numeric_limits<std::int64_t>::min()); }},
      {"3B value 5", [](DwgBitWriter& w) { w.write3B(5); }},
      {"TV over 65535 bytes", [](DwgBitWriter& w) { w.writeTVBytes(std::string(70000, 'a')); }},
      {"TU over 65535 units", [](DwgBitWriter& w) { w.writeTU(std::u16string(70000, u'a')); }},
      {"handle over 8 bytes", [](DwgBitWriter& w) { w.writeH(ref(5, 9, 1)); }},
      {"bits over 64", [](DwgBitWriter& w) { w.writeBits(0, 65); }},
      {"patch past the end", [](DwgBitWriter& w) { w.overwriteBits(w.position() - 4, 0, 8); }},
  };
  for (const Refusal& f : refusals) {
    DwgBitWriter w;
    // A good byte goes first, so the checks below can show that a refusal neither changes earlier
    // output nor adds to it.
    w.writeRC(0x5A);
    f.write(w);
    EXPECT_FALSE(w.ok()) << f.name;
    EXPECT_EQ(w.position(), 8u) << f.name;
    EXPECT_EQ(w.data(), std::vector<std::uint8_t>{0x5A}) << f.name;
  }
}

namespace {

// Whether the bits written equal those stored from bit `at` on.
::testing::AssertionResult storedAs(const DwgBitWriter& w, const std::vector<std::uint8_t>& file,
                                    std::uint64_t at) {
  // The bytes of w are padded, so only w.position() bits are compared; the padding has no
  // counterpart in the file.
  DwgBitReader written(w.data());
  DwgBitReader stored(file);
  stored.setPosition(at);
  for (std::uint64_t done = 0; done < w.position();) {
    // Up to 64 bits are compared at a time and the last step takes the rest: 150 bits go as 64, 64
    // and 22.
    unsigned n = static_cast<unsigned>(std::min<std::uint64_t>(64, w.position() - done));
    // Running out of the file counts as a difference, because the zeros read past its end could
    // otherwise match written zeros.
    if (written.readBits(n) != stored.readBits(n) || !stored.ok())
      return ::testing::AssertionFailure() << "differs within bits " << done << ".." << done + n;
    done += n;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

// The start of every object as the corpus files store it (size, handle-stream
// size, type, bit size, own handle, extended data) is written back to the same
// bits from its values alone: the files use the shortest forms the writer picks.
// In 2007+ files the strings of each object, with their size and flag, come out
// as stored too.
TEST(DwgBitWriter, ReencodesTheStartOfEveryCorpusObject) {
  REQUIRE_CORPUS();
  for (const char* name :
       {"example_r13.dwg", "example_r14.dwg", "example_2000.dwg", "example_2004.dwg",
        "example_2007.dwg", "example_2010.dwg", "example_2013.dwg", "example_2018.dwg"}) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> file = dwgtest::corpusFile(name);
    dwg::DwgFile f;
    ASSERT_TRUE(dwg::readDwgContainer(file.data(), file.size(), dwg::DwgReadMode::Strict, f).ok);
    const DwgVersion v = f.version;
    std::size_t checked = 0, withStrings = 0;
    for (const dwg::DwgObjectLocation& loc : f.objectMap) {
      DwgBitReader r = f.objectReader();
      // Map offsets count bytes, reader positions count bits.
      r.setPosition(loc.offset * 8);
      DwgBitWriter w(v, f.codePage);
      w.writeMS(r.readMS());
      if (v >= DwgVersion::R2010) w.writeUMC(r.readUMC());
      // Kept because the bit size counts from the type and the search for the strings must not go
      // back before it.
      const std::uint64_t typeBit = r.position();
      w.writeObjectType(r.readObjectType());
      std::uint64_t handleStart = 0;
      // In these releases the stored bit size leads from the type to the start of the handle
      // stream.
      if (v >= DwgVersion::R2000 && v < DwgVersion::R2010) {
        std::int32_t bitSize = r.readRL();
        w.writeRL(bitSize);
        handleStart = typeBit + static_cast<std::uint32_t>(bitSize);
      }
      // Copies one handle by code and value alone, so the bits agree only if the file used the
      // shortest byte count.
      auto sameHandle = [&] {
        DwgHandleRef h = r.readH();
        w.writeHandle(h.code, h.value);
      };
      sameHandle();
      // Extended data is a run of blocks, each a size, a handle and that many bytes, closed by a
      // size of 0. The closing 0 is written before the loop ends because the file stores it too. A
      // failed read also ends the loop and is reported below.
      for (std::int16_t size = r.readBS(); r.ok(); size = r.readBS()) {
        w.writeBS(size);
        if (size == 0) break;
        sameHandle();
        // readBS is signed, so a size above 32767 arrives negative; the cast restores it.
        w.writeBytes(r.readBytes(static_cast<std::uint16_t>(size)));
      }
      ASSERT_TRUE(r.ok()) << "object " << loc.handle;
      // Both lengths count from the start of the record. This is checked ahead of the bits because
      // storedAs compares only what was written and would accept a start that is too short.
      ASSERT_EQ(w.position(), r.position() - loc.offset * 8) << "object " << loc.handle;
      ASSERT_TRUE(storedAs(w, f.objectData, loc.offset * 8)) << "object " << loc.handle;
      ++checked;

      // Before 2007 the texts lie in the data itself, so there is no string stream to compare.
      if (v < DwgVersion::R2007) continue;
      // From 2010 no bit size follows the type, so the envelope supplies the start of the handle
      // stream.
      if (v >= DwgVersion::R2010)
        handleStart =
            dwg::readDwgObjectEnvelope(f.objectData, loc.offset, v, false).handleStreamStartBit();
      // The flag is the last bit before the handle stream, and the strings are found backwards
      // from it.
      DwgBitReader strings = dwg::dwgStringStreamOf(r, typeBit, handleStart);
      const bool hasStrings = strings.endBit() > 0;
      DwgBitWriter stringBits(v), trailer(v);
      // Copies the strings as raw bits without decoding them, so what is tested is the size and
      // flag that the writer puts behind them.
      for (std::uint64_t left = strings.remainingBits(); left > 0;) {
        unsigned n = static_cast<unsigned>(std::min<std::uint64_t>(64, left));
        stringBits.writeBits(strings.readBits(n), n);
        left -= n;
      }
      dwg::dwgAppendStringStream(trailer, stringBits);
      // With strings the trailer starts at their first bit; without them it is just the clear
      // flag, one bit before the handle stream.
      const std::uint64_t from =
          hasStrings ? strings.endBit() - stringBits.position() : handleStart - 1;
      // The trailer must end where the handles begin: 42 bits of strings, for example, need 42 +
      // 16 + 1 = 59 bits.
      ASSERT_EQ(from + trailer.position(), handleStart) << "object " << loc.handle;
      ASSERT_TRUE(storedAs(trailer, f.objectData, from)) << "object " << loc.handle;
      if (hasStrings) ++withStrings;
    }
    // Keeps the test from passing on an empty object map; the count of objects with strings does
    // the same for the string streams.
    EXPECT_GT(checked, 10u);
    if (v >= DwgVersion::R2007) {
      EXPECT_GT(withStrings, 10u);
    }
  }
}
