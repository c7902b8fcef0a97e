/*
 * Turns a packed bit buffer into integers, doubles, points, handles, text and colours. Compound
 * decoders call simpler ones, which take their bits through readBits and readBytes; both advance
 * the shared position m_pos and respect the limit m_end. Running out parks m_pos at the limit and
 * sets m_overrun, while an impossible prefix, count or length chain sets m_malformed, so results
 * count only while both flags are clear. Version and code page must be right before the fields
 * that depend on them are read. For strings stored apart from the data, dwgStringStreamOf builds a
 * second reader to be passed to setStringStream.
 */
#include "sdk/dwg/DwgBitReader.h"

#include <cmath>
#include <cstring>

#include "sdk/dwg/DwgCodePage.h"

namespace dwg {

// Codes 6 and 8 mean the next and previous handle and ignore the stored value; 0xA and 0xC use it
// as an offset. With reference 0x50, code 0xC and value 3 give 0x4D. Other codes already hold the
// absolute handle.
std::uint64_t DwgHandleRef::resolve(std::uint64_t referenceHandle) const {
  switch (code) {
    case 0x6:
      return referenceHandle + 1;
    case 0x8:
      return referenceHandle - 1;
    case 0xA:
      return referenceHandle + value;
    case 0xC:
      return referenceHandle - value;
    default:
      return value;
  }
}

// A null buffer gets size 0, so the bounds checks reject reads before m_data is dereferenced.
// m_end is computed from m_size, which works because m_size is declared first in the class.
DwgBitReader::DwgBitReader(const std::uint8_t* data, std::size_t size, DwgVersion version,
                           int codePage)
    : m_data(data),
      m_size(data ? size : 0),
      m_pos(0),
      m_end(std::uint64_t(m_size) * 8),
      m_version(version),
      m_codePage(codePage) {}

// The limit itself is a valid position (nothing left to read); one bit further counts as an
// overrun.
void DwgBitReader::setPosition(std::uint64_t bit) {
  if (bit > m_end) {
    m_pos = m_end;
    m_overrun = true;
    return;
  }
  m_pos = bit;
}

// Pulling the position back to a lower limit does not set the overrun flag; only a later read or
// move past the limit does.
void DwgBitReader::setEndBit(std::uint64_t bit) {
  std::uint64_t limit = std::uint64_t(m_size) * 8;
  m_end = bit < limit ? bit : limit;
  if (m_pos > m_end) m_pos = m_end;
}

// Comparing with the bits left, not with m_pos + n, keeps a huge n from wrapping around.
void DwgBitReader::skipBits(std::uint64_t n) {
  if (n > remainingBits()) {
    m_pos = m_end;
    m_overrun = true;
    return;
  }
  m_pos += n;
}

bool DwgBitReader::canRead(std::uint64_t bits) {
  if (bits <= remainingBits()) return true;
  m_pos = m_end;
  m_overrun = true;
  return false;
}

// Near the end of the buffer, past 57 bits, and every failure.
std::uint64_t DwgBitReader::readBitsSlowly(unsigned count) {
  // A count of 0 arrives here because count - 1u wraps in the inline path and fails its range
  // test.
  if (count == 0) return 0;
  if (count > 64) {
    m_malformed = true;
    return 0;
  }
  if (!canRead(count)) return 0;
  std::uint64_t value = 0;
  unsigned left = count;
  // Takes as many bits per round as the current byte still has. Reading 5 bits at bit position 6
  // takes the low 2 bits of byte 0, then the top 3 of byte 1, and appends them below the first 2.
  while (left > 0) {
    std::size_t byteIndex = static_cast<std::size_t>(m_pos >> 3);
    unsigned bitInByte = static_cast<unsigned>(m_pos & 7);
    unsigned avail = 8 - bitInByte;
    unsigned take = left < avail ? left : avail;
    unsigned bits = (m_data[byteIndex] >> (avail - take)) & ((1u << take) - 1);
    value = (value << take) | bits;
    left -= take;
    m_pos += take;
  }
  return value;
}

// A prefix code that ends at the first 0 bit or after three bits: 0, 10, 110 and 111 give 0, 2, 6
// and 7.
std::uint8_t DwgBitReader::read3B() {
  std::uint8_t value = 0;
  for (int i = 0; i < 3; ++i) {
    bool bit = readB();
    value = static_cast<std::uint8_t>((value << 1) | (bit ? 1 : 0));
    if (!bit) break;
  }
  return value;
}

// readBits puts the first byte on top, but the stored order is low byte first, so the halves are
// swapped: bytes 34 12 arrive as 0x3412 and become 0x1234.
std::int16_t DwgBitReader::readRS() {
  if (remainingBits() >= 16) {
    auto v = static_cast<std::uint16_t>(readBits(16));
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((v << 8) | (v >> 8)));
  }
  // Fewer than 16 bits are left, so readBytes zeroes b and sets the overrun flag; the result is 0.
  std::uint8_t b[2];
  readBytes(b, 2);
  return static_cast<std::int16_t>(b[0] | (b[1] << 8));
}

std::int32_t DwgBitReader::readRL() {
  if (remainingBits() >= 32)
    return static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(readBits(32))));
  std::uint8_t b[4];
  readBytes(b, 4);
  return static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                   std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
}

std::uint64_t DwgBitReader::readRLL() {
  if (remainingBits() >= 64) {
    // Two 32-bit reads fit the inline path of readBits, which stops at 57 bits. The first half
    // gets its own statement because C++ does not fix the order in which operands of | are
    // evaluated.
    std::uint64_t high = readBits(32);
    return __builtin_bswap64(high << 32 | readBits(32));
  }
  std::uint8_t b[8];
  readBytes(b, 8);
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
  return v;
}

double DwgBitReader::readRD() {
  std::uint64_t bits = readRLL();
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// All or nothing: when count bytes do not fit, out is zeroed completely instead of being partly
// filled. Dividing the remaining bits by 8 avoids the overflow that count * 8 could cause.
void DwgBitReader::readBytes(std::uint8_t* out, std::size_t count) {
  if (count == 0) return;
  if (count > remainingBits() / 8) {
    std::memset(out, 0, count);
    m_pos = m_end;
    m_overrun = true;
    return;
  }
  std::size_t byteIndex = static_cast<std::size_t>(m_pos >> 3);
  unsigned shift = static_cast<unsigned>(m_pos & 7);
  if (shift == 0) {
    std::memcpy(out, m_data + byteIndex, count);
  } else {
    // count bytes starting mid-byte touch count + 1 buffer bytes; the last one
    // exists because count * 8 bits fit before the end.
    for (std::size_t i = 0; i < count; ++i)
      out[i] = static_cast<std::uint8_t>((m_data[byteIndex + i] << shift) |
                                         (m_data[byteIndex + i + 1] >> (8 - shift)));
  }
  m_pos += std::uint64_t(count) * 8;
}

std::vector<std::uint8_t> DwgBitReader::readBytes(std::size_t count) {
  // Checked before allocating, so a corrupt count cannot request a huge vector. Failure gives an
  // empty vector, not zero bytes.
  if (count > remainingBits() / 8) {
    m_pos = m_end;
    m_overrun = true;
    return {};
  }
  std::vector<std::uint8_t> out(count);
  readBytes(out.data(), count);
  return out;
}

// The two-bit prefix picks a full short, one unsigned byte (0 to 255), or the constants 0 and 256,
// which take no further bits.
std::int16_t DwgBitReader::readBS() {
  switch (readBB()) {
    case 0:
      return readRS();
    case 1:
      return readRC();
    case 2:
      return 0;
    default:
      return 256;
  }
}

std::int32_t DwgBitReader::readBL() {
  switch (readBB()) {
    case 0:
      return readRL();
    case 1:
      return readRC();
    case 2:
      return 0;
    // Unlike in a BS, prefix 3 has no meaning here.
    default:
      m_malformed = true;
      return 0;
  }
}

// Three bits give the byte count, 0 to 7, and the bytes follow lowest first. The top byte of the
// result is therefore always 0.
std::uint64_t DwgBitReader::readBLL() {
  unsigned n = static_cast<unsigned>(readBits(3));
  std::uint64_t v = 0;
  for (unsigned i = 0; i < n; ++i) v |= std::uint64_t(readRC()) << (8 * i);
  return v;
}

double DwgBitReader::readBD() {
  switch (readBB()) {
    case 0:
      return readRD();
    case 1:
      return 1.0;
    case 2:
      return 0.0;
    default:
      m_malformed = true;
      return 0.0;
  }
}

// Patches the bytes of the default with the stored ones; image[0] is the lowest byte on a
// little-endian host. Prefix 1 replaces the low four bytes, prefix 2 the low six, and prefix 3
// ignores the default. The default must equal the one used for writing, or the kept high bytes are
// wrong.
double DwgBitReader::readDD(double defaultValue) {
  std::uint8_t image[8];
  std::memcpy(image, &defaultValue, 8);
  switch (readBB()) {
    case 0:
      return defaultValue;
    case 1:
      readBytes(image, 4);
      break;
    case 2:
      // Bytes 4 and 5 come before bytes 0 to 3 in the stream, so these two reads cannot be
      // swapped.
      readBytes(image + 4, 2);
      readBytes(image, 4);
      break;
    default:
      return readRD();
  }
  double d;
  std::memcpy(&d, image, 8);
  return d;
}

double DwgBitReader::readBT() {
  if (m_version >= DwgVersion::R2000) return readB() ? 0.0 : readBD();
  return readBD();
}

DwgPoint3d DwgBitReader::readBE() {
  DwgPoint3d e;
  if (m_version >= DwgVersion::R2000) {
    if (readB()) return DwgPoint3d{0.0, 0.0, 1.0};
    e = read3BD();
  } else {
    e = read3BD();
  }
  // A vector along the Z axis is snapped to unit length with its sign kept. A z of 0 becomes 1, so
  // a failed read also yields (0, 0, 1).
  if (e.x == 0.0 && e.y == 0.0) e.z = e.z < 0.0 ? -1.0 : 1.0;
  return e;
}

// Seven bits per byte, lowest group first, with 0x80 meaning more follow. The last byte has six
// value bits and the sign in 0x40: 85 01 gives 5 + (1 << 7) = 133, and 85 41 gives -133.
std::int64_t DwgBitReader::readMC() {
  std::uint64_t value = 0;
  unsigned shift = 0;
  // Five bytes carry the 32-bit values writers produce; allow a few more and
  // call anything longer malformed instead of running on.
  for (int i = 0; i < 9; ++i) {
    std::uint8_t b = readRC();
    // A failed readRC returns 0, which would otherwise pass for a valid last byte.
    if (m_overrun) return 0;
    if (b & 0x80) {
      value |= std::uint64_t(b & 0x7F) << shift;
      shift += 7;
      continue;
    }
    value |= std::uint64_t(b & 0x3F) << shift;
    std::int64_t v = static_cast<std::int64_t>(value);
    return (b & 0x40) ? -v : v;
  }
  m_malformed = true;
  return 0;
}

std::uint64_t DwgBitReader::readUMC() {
  std::uint64_t value = 0;
  unsigned shift = 0;
  // Ten groups of seven bits cover 64 bits; the tenth is shifted by 63, so just its lowest bit
  // survives.
  for (int i = 0; i < 10; ++i) {
    std::uint8_t b = readRC();
    if (m_overrun) return 0;
    value |= std::uint64_t(b & 0x7F) << shift;
    if (!(b & 0x80)) return value;
    shift += 7;
  }
  m_malformed = true;
  return 0;
}

// Like readUMC but in 16-bit words with 15 value bits each: 0x8001 then 0x0002 gives 1 + (2 << 15)
// = 65537.
std::uint32_t DwgBitReader::readMS() {
  std::uint32_t value = 0;
  unsigned shift = 0;
  for (int i = 0; i < 3; ++i) {
    std::uint16_t w = static_cast<std::uint16_t>(readRS());
    if (m_overrun) return 0;
    value |= std::uint32_t(w & 0x7FFF) << shift;
    if (!(w & 0x8000)) return value;
    shift += 15;
  }
  m_malformed = true;
  return 0;
}

DwgPoint2d DwgBitReader::read2RD() {
  DwgPoint2d p;
  p.x = readRD();
  p.y = readRD();
  return p;
}

DwgPoint3d DwgBitReader::read3RD() {
  DwgPoint3d p;
  p.x = readRD();
  p.y = readRD();
  p.z = readRD();
  return p;
}

DwgPoint2d DwgBitReader::read2BD() {
  DwgPoint2d p;
  p.x = readBD();
  p.y = readBD();
  return p;
}

DwgPoint3d DwgBitReader::read3BD() {
  DwgPoint3d p;
  p.x = readBD();
  p.y = readBD();
  p.z = readBD();
  return p;
}

DwgPoint2d DwgBitReader::read2DD(const DwgPoint2d& d) {
  DwgPoint2d p;
  p.x = readDD(d.x);
  p.y = readDD(d.y);
  return p;
}

DwgPoint3d DwgBitReader::read3DD(const DwgPoint3d& d) {
  DwgPoint3d p;
  p.x = readDD(d.x);
  p.y = readDD(d.y);
  p.z = readDD(d.z);
  return p;
}

// The value bytes come highest first, unlike the other multi-byte values: 52 01 2C is code 5, two
// bytes, value 0x12C. After a count above 8 the value bytes are not skipped, so the position is no
// longer at a field boundary.
DwgHandleRef DwgBitReader::readH() {
  DwgHandleRef h;
  std::uint8_t first = readRC();
  h.code = first >> 4;
  h.counter = first & 0x0F;
  if (h.counter > 8) {
    m_malformed = true;
    h.counter = 0;
    return h;
  }
  for (unsigned i = 0; i < h.counter; ++i) h.value = (h.value << 8) | readRC();
  return h;
}

std::string DwgBitReader::readTVBytes() {
  // The cast back to unsigned lets lengths from 32768 to 65535 through, which a BS carries as
  // negative shorts.
  std::uint16_t len = static_cast<std::uint16_t>(readBS());
  if (len == 0) return {};
  if (std::uint64_t(len) * 8 > remainingBits()) {
    m_pos = m_end;
    m_overrun = true;
    return {};
  }
  std::string s(len, '\0');
  readBytes(reinterpret_cast<std::uint8_t*>(s.data()), len);
  // Some writers count a terminating NUL in the length; text ends at the first one.
  std::size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  return s;
}

std::u16string DwgBitReader::readTV() { return dwgDecodeText(readTVBytes(), m_codePage); }

std::u16string DwgBitReader::readTU() {
  std::uint16_t len = static_cast<std::uint16_t>(readBS());
  if (len == 0) return {};
  // The length counts 16-bit units, not bytes, and is checked before the string is allocated.
  if (std::uint64_t(len) * 16 > remainingBits()) {
    m_pos = m_end;
    m_overrun = true;
    return {};
  }
  std::u16string s(len, u'\0');
  for (std::uint16_t i = 0; i < len; ++i)
    s[i] = static_cast<char16_t>(static_cast<std::uint16_t>(readRS()));
  std::size_t nul = s.find(u'\0');
  if (nul != std::u16string::npos) s.resize(nul);
  return s;
}

// Errors met in the string stream are flagged on that reader, not on this one, so callers must
// check ok() on both.
std::u16string DwgBitReader::readT() {
  if (m_version >= DwgVersion::R2007) {
    if (m_strings) return m_strings->readTU();
    return readTU();
  }
  return readTV();
}

std::uint16_t DwgBitReader::readObjectType() {
  if (m_version < DwgVersion::R2010) return static_cast<std::uint16_t>(readBS());
  switch (readBB()) {
    case 0:
      return readRC();
    case 1:
      // One byte covers types 0x1F0 to 0x2EF: a stored 3 means 0x1F3.
      return static_cast<std::uint16_t>(readRC() + 0x1F0);
    default:
      return static_cast<std::uint16_t>(readRS());
  }
}

DwgColor DwgBitReader::readCMC() {
  DwgColor c;
  c.index = readBS();
  if (m_version >= DwgVersion::R2004) {
    c.rgb = static_cast<std::uint32_t>(readBL());
    c.hasRgb = true;
    c.flags = readRC();
    if (c.flags & 1) c.name = readT();
    if (c.flags & 2) c.bookName = readT();
    // The colour value is authoritative; the index word is often 0.
    std::uint8_t method = static_cast<std::uint8_t>(c.rgb >> 24);
    // The top byte says how to read the rest: 0xC3000005 gives index 5. With other top bytes the
    // index read above stays.
    if (method == 0xC0)
      c.index = 256;
    else if (method == 0xC1)
      c.index = 0;
    else if (method == 0xC3)
      c.index = static_cast<std::int16_t>(c.rgb & 0xFF);
  }
  return c;
}

DwgColor DwgBitReader::readENC() {
  if (m_version < DwgVersion::R2004) return readCMC();
  DwgColor c;
  std::uint16_t raw = static_cast<std::uint16_t>(readBS());
  // Index and flags overlap in bit 8, which is both the top bit of the index and bit 0 of the
  // flags. Raw 0x0100 is index 256 with flags 0x01.
  c.index = static_cast<std::int16_t>(raw & 0x1FF);
  c.flags = static_cast<std::uint8_t>(raw >> 8);
  // The handle flag wins: with 0x40 set, no colour value is read even if 0x80 is set too.
  if (c.flags & 0x40) {
    c.hasColorHandle = true;
  } else if (c.flags & 0x80) {
    c.rgb = static_cast<std::uint32_t>(readBL());
    c.hasRgb = true;
  }
  if (c.flags & 0x20) {
    c.transparency = static_cast<std::uint32_t>(readBL());
    c.hasTransparency = true;
  }
  // Bit 0 alone may just belong to an index of 256 or more, so it announces a name only together
  // with 0x40.
  if ((c.flags & 0x41) == 0x41) c.name = readT();
  if ((c.flags & 0x42) == 0x42) c.bookName = readT();
  return c;
}

bool DwgBitReader::readSentinel(const std::uint8_t (&sentinel)[16]) {
  std::uint8_t b[16];
  readBytes(b, 16);
  // The overrun flag is sticky, so an overrun from an earlier read also makes this return false.
  return !m_overrun && std::memcmp(b, sentinel, 16) == 0;
}

// Works backwards from dataEndBit. With an end of 1000 and a size of 200, the flag is bit 999, the
// size word starts at bit 983 and the strings fill bits 783 to 982. The result points into the
// same buffer, which must outlive it.
DwgBitReader dwgStringStreamOf(const DwgBitReader& data, std::uint64_t startBit,
                               std::uint64_t dataEndBit) {
  DwgBitReader probe = data;
  probe.setStringStream(nullptr);
  probe.clearErrors();
  // The size and flag may lie past a limit set on data, so the probe may look at the whole buffer.
  probe.setEndBit(data.size() * std::uint64_t(8));
  DwgBitReader none(nullptr, 0, data.version(), data.codePage());
  // 17 bits are the flag plus one size word; this also keeps the subtractions below from wrapping.
  if (dataEndBit < startBit + 17 || dataEndBit > probe.endBit()) return none;
  probe.setPosition(dataEndBit - 1);
  if (!probe.readB()) return none;
  std::uint64_t sizeFieldBit = dataEndBit - 17;
  probe.setPosition(sizeFieldBit);
  std::uint64_t size = static_cast<std::uint16_t>(probe.readRS());
  // The top bit means a second word with the high bits sits just before this one: 0x8005 preceded
  // by 1 gives 5 + (1 << 15) = 32773.
  if (size & 0x8000) {
    if (sizeFieldBit < startBit + 16) return none;
    sizeFieldBit -= 16;
    probe.setPosition(sizeFieldBit);
    std::uint64_t hi = static_cast<std::uint16_t>(probe.readRS());
    size = (size & 0x7FFF) | (hi << 15);
  }
  if (size > sizeFieldBit - startBit) return none;
  DwgBitReader strings = data;
  strings.setStringStream(nullptr);
  strings.clearErrors();
  // The limit has to be set before the position, since setPosition flags an overrun when it goes
  // past the current limit.
  strings.setEndBit(sizeFieldBit);
  strings.setPosition(sizeFieldBit - size);
  return strings;
}

}  // namespace dwg
