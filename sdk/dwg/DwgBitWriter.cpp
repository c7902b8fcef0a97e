/*
 * Packs typed values into a growing bit buffer in the form DwgBitReader decodes, choosing the
 * shorter encodings where a value allows them. Typed writers build on one another down to
 * writeBits, with bulk copies when the position is on a byte boundary. m_bits counts the bits
 * written and m_data holds just enough bytes for them, with the unused low bits of the last byte
 * zero. Values that do not fit their encoding set m_overflow, so the output is usable only if that
 * flag is clear at the end. Strings may go to a second writer, which dwgAppendStringStream joins
 * to the data once both are complete.
 */
#include "sdk/dwg/DwgBitWriter.h"

#include <cstring>

#include "sdk/dwg/DwgCodePage.h"

namespace dwg {

namespace {

// Bytes needed for the value, low zero bytes included, high ones not.
unsigned significantBytes(std::uint64_t v) {
  unsigned n = 0;
  while (v != 0) {
    ++n;
    v >>= 8;
  }
  return n;
}

std::uint64_t imageOf(double d) {
  std::uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

// Compares bits, not numbers: -0.0 differs from 0.0 and is thus written in full, keeping its sign.
bool sameImage(double a, double b) { return imageOf(a) == imageOf(b); }

// The colour value a CMC stores for an index when no value was given.
std::uint32_t colorValueOfIndex(std::int16_t index) {
  // The inverse of the mapping in readCMC: 256, 0 and 7 become 0xC0000000, 0xC1000000 and
  // 0xC3000007.
  if (index == 256) return 0xC0000000u;
  if (index == 0) return 0xC1000000u;
  return 0xC3000000u | static_cast<std::uint8_t>(index);
}

}  // namespace

// The bit count must be reset together with the bytes, or the next write would take the empty
// buffer for a partly filled one. m_overflow is left as it is.
std::vector<std::uint8_t> DwgBitWriter::takeData() {
  std::vector<std::uint8_t> out = std::move(m_data);
  m_data.clear();
  m_bits = 0;
  return out;
}

void DwgBitWriter::writeBits(std::uint64_t value, unsigned count) {
  if (count == 0) return;
  if (count > 64) {
    m_overflow = true;
    return;
  }
  // Sends the highest of the count bits first and ignores value bits above them. Writing 101 at
  // bit position 6 puts 10 at the end of byte 0 and 1 at the top of byte 1.
  while (count > 0) {
    unsigned bitInByte = static_cast<unsigned>(m_bits & 7);
    // Each new byte starts as zero because the bits are then merged in with OR.
    if (bitInByte == 0) m_data.push_back(0);
    unsigned room = 8 - bitInByte;
    unsigned take = count < room ? count : room;
    unsigned bits = static_cast<unsigned>(value >> (count - take)) & ((1u << take) - 1);
    m_data.back() = static_cast<std::uint8_t>(m_data.back() | (bits << (room - take)));
    count -= take;
    m_bits += take;
  }
}

void DwgBitWriter::writeBitsOf(const DwgBitWriter& other) {
  const std::vector<std::uint8_t>& bytes = other.m_data;
  std::uint64_t whole = other.m_bits / 8;
  if ((m_bits & 7) == 0) {
    m_data.insert(m_data.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(whole));
    m_bits += whole * 8;
  } else {
    for (std::uint64_t i = 0; i < whole; ++i) writeBits(bytes[i], 8);
  }
  unsigned rest = static_cast<unsigned>(other.m_bits & 7);
  // The last bits of other sit at the top of its final byte, so they are moved down first: 3 bits
  // held as 0xA0 become 5.
  if (rest != 0) writeBits(bytes[whole] >> (8 - rest), rest);
}

void DwgBitWriter::overwriteBits(std::uint64_t at, std::uint64_t value, unsigned count) {
  // Only bits already written can be replaced; the buffer does not grow here. The test of at comes
  // first so that m_bits - at cannot wrap.
  if (count > 64 || at > m_bits || count > m_bits - at) {
    m_overflow = true;
    return;
  }
  for (unsigned i = 0; i < count; ++i) {
    std::uint64_t bit = at + i;
    auto mask = static_cast<std::uint8_t>(0x80u >> (bit & 7));
    std::uint8_t& byte = m_data[static_cast<std::size_t>(bit >> 3)];
    // Bits are cleared as well as set, since the old content may hold ones.
    if ((value >> (count - 1 - i)) & 1)
      byte = static_cast<std::uint8_t>(byte | mask);
    else
      byte = static_cast<std::uint8_t>(byte & ~mask);
  }
}

// Uses the byte order of writeRL, at any bit position. Each byte is checked on its own, so near
// the end the first ones may be changed before the overflow is flagged.
void DwgBitWriter::overwriteRL(std::uint64_t at, std::int32_t value) {
  auto u = static_cast<std::uint32_t>(value);
  for (unsigned i = 0; i < 4; ++i) overwriteBits(at + 8 * i, (u >> (8 * i)) & 0xFF, 8);
}

void DwgBitWriter::write3B(std::uint8_t v) {
  switch (v) {
    case 0:
      writeBits(0, 1);
      break;
    case 2:
      writeBits(2, 2);
      break;
    case 6:
      writeBits(6, 3);
      break;
    case 7:
      writeBits(7, 3);
      break;
    // The other values have no code; nothing is written for them.
    default:
      m_overflow = true;
  }
}

// Negative values need the full form, because the one-byte form is read back as 0 to 255. So 255
// takes 10 bits, 256 takes 2 and 257 takes 18.
void DwgBitWriter::writeBS(std::int16_t v) {
  if (v == 0) {
    writeBB(2);
  } else if (v == 256) {
    writeBB(3);
  } else if (v > 0 && v < 256) {
    writeBB(1);
    writeRC(static_cast<std::uint8_t>(v));
  } else {
    writeBB(0);
    writeRS(v);
  }
}

// 256 has no short form here: the reader treats prefix 3 of a BL as malformed.
void DwgBitWriter::writeBL(std::int32_t v) {
  if (v == 0) {
    writeBB(2);
  } else if (v > 0 && v < 256) {
    writeBB(1);
    writeRC(static_cast<std::uint8_t>(v));
  } else {
    writeBB(0);
    writeRL(v);
  }
}

void DwgBitWriter::writeBLL(std::uint64_t v) {
  unsigned n = significantBytes(v);
  // The count field has three bits, so values from 2^56 up cannot be stored. The test precedes the
  // first write, so no partial field is left.
  if (n > 7) {
    m_overflow = true;
    return;
  }
  writeBits(n, 3);
  for (unsigned i = 0; i < n; ++i) writeRC(static_cast<std::uint8_t>(v >> (8 * i)));
}

void DwgBitWriter::writeBD(double v) {
  if (sameImage(v, 1.0)) {
    writeBB(1);
  } else if (sameImage(v, 0.0)) {
    writeBB(2);
  } else {
    writeBB(0);
    writeRD(v);
  }
}

// Stores just the low bytes that differ from the default. Against 1.0 (0x3FF0000000000000),
// 1.03125 (0x3FF0800000000000) shares the top 16 bits but not the top 32, so six bytes follow the
// prefix. The reader must be given the same default.
void DwgBitWriter::writeDD(double v, double defaultValue) {
  std::uint64_t value = imageOf(v);
  std::uint64_t base = imageOf(defaultValue);
  if (value == base) {
    writeBB(0);
  } else if ((value >> 32) == (base >> 32)) {
    writeBB(1);
    writeRL(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
  } else if ((value >> 48) == (base >> 48)) {
    writeBB(2);
    // Bytes 4 and 5 go before the low four, the order readDD expects.
    writeRS(static_cast<std::int16_t>(static_cast<std::uint16_t>(value >> 32)));
    writeRL(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
  } else {
    writeBB(3);
    writeRD(v);
  }
}

void DwgBitWriter::writeBT(double thickness) {
  if (m_version >= DwgVersion::R2000) {
    bool zero = sameImage(thickness, 0.0);
    writeB(zero);
    if (zero) return;
  }
  writeBD(thickness);
}

void DwgBitWriter::writeBE(const DwgPoint3d& e) {
  if (m_version >= DwgVersion::R2000) {
    // The one-bit form stands for exactly (0, 0, 1); even (0, 0, -1) is written as three BD
    // values.
    bool up = sameImage(e.x, 0.0) && sameImage(e.y, 0.0) && sameImage(e.z, 1.0);
    writeB(up);
    if (up) return;
  }
  write3BD(e);
}

void DwgBitWriter::writeRS(std::int16_t v) {
  auto u = static_cast<std::uint16_t>(v);
  writeRC(static_cast<std::uint8_t>(u));
  writeRC(static_cast<std::uint8_t>(u >> 8));
}

void DwgBitWriter::writeRL(std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (unsigned i = 0; i < 4; ++i) writeRC(static_cast<std::uint8_t>(u >> (8 * i)));
}

void DwgBitWriter::writeRLL(std::uint64_t v) {
  for (unsigned i = 0; i < 8; ++i) writeRC(static_cast<std::uint8_t>(v >> (8 * i)));
}

void DwgBitWriter::writeRD(double v) { writeRLL(imageOf(v)); }

void DwgBitWriter::writeBytes(const std::uint8_t* bytes, std::size_t count) {
  // Returning early keeps a null pointer with count 0 away from the pointer arithmetic below.
  if (count == 0) return;
  if ((m_bits & 7) == 0) {
    m_data.insert(m_data.end(), bytes, bytes + count);
    m_bits += std::uint64_t(count) * 8;
    return;
  }
  for (std::size_t i = 0; i < count; ++i) writeRC(bytes[i]);
}

void DwgBitWriter::writeMC(std::int64_t v) {
  bool negative = v < 0;
  // The reader takes at most nine bytes: 62 bits of magnitude.
  constexpr std::uint64_t kLimit = std::uint64_t(1) << 62;
  // Negating in unsigned arithmetic is defined even for the smallest int64, whose magnitude 2^63
  // is then rejected by the limit.
  std::uint64_t magnitude =
      negative ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  if (magnitude >= kLimit) {
    m_overflow = true;
    return;
  }
  // The last byte holds six bits and the sign.
  while (magnitude >= 0x40) {
    // 100 fits seven bits but not six, so it becomes E4 00; -133 becomes 85 41.
    writeRC(static_cast<std::uint8_t>(0x80 | (magnitude & 0x7F)));
    magnitude >>= 7;
  }
  writeRC(static_cast<std::uint8_t>(magnitude | (negative ? 0x40 : 0)));
}

void DwgBitWriter::writeUMC(std::uint64_t v) {
  while (v >= 0x80) {
    writeRC(static_cast<std::uint8_t>(0x80 | (v & 0x7F)));
    v >>= 7;
  }
  writeRC(static_cast<std::uint8_t>(v));
}

// A 32-bit value needs at most three words, as many as readMS accepts: 65537 becomes 0x8001,
// 0x0002.
void DwgBitWriter::writeMS(std::uint32_t v) {
  while (v >= 0x8000) {
    writeRS(static_cast<std::int16_t>(0x8000 | (v & 0x7FFF)));
    v >>= 15;
  }
  writeRS(static_cast<std::int16_t>(v));
}

void DwgBitWriter::write2RD(const DwgPoint2d& p) {
  writeRD(p.x);
  writeRD(p.y);
}

void DwgBitWriter::write3RD(const DwgPoint3d& p) {
  writeRD(p.x);
  writeRD(p.y);
  writeRD(p.z);
}

void DwgBitWriter::write2BD(const DwgPoint2d& p) {
  writeBD(p.x);
  writeBD(p.y);
}

void DwgBitWriter::write3BD(const DwgPoint3d& p) {
  writeBD(p.x);
  writeBD(p.y);
  writeBD(p.z);
}

void DwgBitWriter::write2DD(const DwgPoint2d& p, const DwgPoint2d& d) {
  writeDD(p.x, d.x);
  writeDD(p.y, d.y);
}

void DwgBitWriter::write3DD(const DwgPoint3d& p, const DwgPoint3d& d) {
  writeDD(p.x, d.x);
  writeDD(p.y, d.y);
  writeDD(p.z, d.z);
}

void DwgBitWriter::writeH(const DwgHandleRef& ref) {
  unsigned count = significantBytes(ref.value);
  // A larger counter pads the value with leading zero bytes, so a reference read from a file keeps
  // its stored width. A counter of 0 gives the shortest form.
  if (ref.counter > count) count = ref.counter;
  if (ref.code > 0xF || count > 8) {
    m_overflow = true;
    return;
  }
  writeRC(static_cast<std::uint8_t>(ref.code << 4 | count));
  // Highest byte first, as readH expects: code 5 with value 0x12C gives 52 01 2C.
  for (unsigned i = count; i > 0; --i)
    writeRC(static_cast<std::uint8_t>(ref.value >> (8 * (i - 1))));
}

// The handle is stored as given, so for the relative codes 0xA and 0xC the caller passes the
// offset.
void DwgBitWriter::writeHandle(std::uint8_t code, std::uint64_t handle) {
  DwgHandleRef ref;
  ref.code = code;
  ref.value = handle;
  writeH(ref);
}

void DwgBitWriter::writeTVBytes(std::string_view bytes) {
  if (bytes.size() > 0xFFFF) {
    m_overflow = true;
    return;
  }
  // Sizes above 32767 turn negative here and take the full form; the reader casts them back to
  // unsigned.
  writeBS(static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes.size())));
  writeBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void DwgBitWriter::writeTV(std::u16string_view text) {
  writeTVBytes(dwgEncodeText(text, m_codePage));
}

void DwgBitWriter::writeTU(std::u16string_view text) {
  if (text.size() > 0xFFFF) {
    m_overflow = true;
    return;
  }
  writeBS(static_cast<std::int16_t>(static_cast<std::uint16_t>(text.size())));
  for (char16_t c : text) writeRS(static_cast<std::int16_t>(c));
}

void DwgBitWriter::writeT(std::u16string_view text) {
  if (m_version < DwgVersion::R2007) {
    writeTV(text);
  } else if (m_strings) {
    m_strings->writeTU(text);
    // Copies the failure here, so that checking the data writer also reveals strings that did not
    // fit.
    if (m_strings->overflowed()) m_overflow = true;
  } else {
    writeTU(text);
  }
}

// From 2010 on, 0x1F3 takes prefix 1 and the byte 3. Types from 0x100 to 0x1EF and from 0x2F0 up
// need the full short.
void DwgBitWriter::writeObjectType(std::uint16_t type) {
  if (m_version < DwgVersion::R2010) {
    writeBS(static_cast<std::int16_t>(type));
  } else if (type < 0x100) {
    writeBB(0);
    writeRC(static_cast<std::uint8_t>(type));
  } else if (type >= 0x1F0 && type < 0x2F0) {
    writeBB(1);
    writeRC(static_cast<std::uint8_t>(type - 0x1F0));
  } else {
    writeBB(2);
    writeRS(static_cast<std::int16_t>(type));
  }
}

// 2004+: the index word is 0 and the colour value carries the colour (an index
// alone becomes its ByLayer, ByBlock or ACI value); the flags say which names follow.
void DwgBitWriter::writeCMC(const DwgColor& c) {
  if (m_version < DwgVersion::R2004) {
    writeBS(c.index);
    return;
  }
  writeBS(0);
  std::uint32_t value = c.hasRgb ? c.rgb : colorValueOfIndex(c.index);
  writeBL(static_cast<std::int32_t>(value));
  // The two name bits come from the strings themselves, so the flags cannot announce a name that
  // is not written; the other bits are kept.
  auto flags = static_cast<std::uint8_t>((c.flags & ~3u) | (c.name.empty() ? 0 : 1) |
                                         (c.bookName.empty() ? 0 : 2));
  writeRC(flags);
  if (flags & 1) writeT(c.name);
  if (flags & 2) writeT(c.bookName);
}

// 2004+: a BS whose low nine bits are the index and whose high byte holds the
// flags: 0x80 a colour value follows, 0x40 a colour object handle is in the
// handle stream (written by the caller), 0x20 a transparency follows; with 0x40,
// bits 0 and 1 (kept as given) announce the colour and book names.
void DwgBitWriter::writeENC(const DwgColor& c) {
  if (m_version < DwgVersion::R2004) {
    writeCMC(c);
    return;
  }
  unsigned flags = c.flags & ~0x20u;
  if (c.hasTransparency) flags |= 0x20;
  // A colour handle takes precedence: rgb is then left out even if hasRgb is set.
  if (c.hasColorHandle) {
    flags |= 0x40;
  } else {
    flags &= ~0x40u;
    if (c.hasRgb)
      flags |= 0x80;
    else
      flags &= ~0x80u;
  }
  auto raw = static_cast<std::uint16_t>((static_cast<unsigned>(c.index) & 0x1FF) | (flags << 8));
  writeBS(static_cast<std::int16_t>(raw));
  // Taken back from the packed word because bit 8 is shared with the index. Index 256 with a
  // colour handle sets bit 0, the reader then expects a name, and so one is written even if it is
  // empty.
  flags = raw >> 8;
  if (!(flags & 0x40) && (flags & 0x80)) writeBL(static_cast<std::int32_t>(c.rgb));
  if (flags & 0x20) writeBL(static_cast<std::int32_t>(c.transparency));
  if ((flags & 0x41) == 0x41) writeT(c.name);
  if ((flags & 0x42) == 0x42) writeT(c.bookName);
}

// Produces the tail that dwgStringStreamOf reads backwards: string bits, size, then a flag.
// Without strings the flag alone is written, as 0.
void dwgAppendStringStream(DwgBitWriter& data, const DwgBitWriter& strings) {
  std::uint64_t size = strings.position();
  if (size == 0) {
    data.writeB(false);
    return;
  }
  // Two 15-bit words at most: the reader looks no further.
  if (size >= (std::uint64_t(1) << 30)) {
    data.markOverflow();
    return;
  }
  data.writeBitsOf(strings);
  if (size >= 0x8000) {
    // The high word goes first because the reader, coming from the end, meets the low word and its
    // 0x8000 mark before it. A size of 70000 is written as 2, then 0x9170.
    data.writeRS(static_cast<std::int16_t>(size >> 15));
    data.writeRS(static_cast<std::int16_t>(0x8000 | (size & 0x7FFF)));
  } else {
    data.writeRS(static_cast<std::int16_t>(size));
  }
  // This must stay the last bit of the data stream, since the reader looks for it at dataEndBit -
  // 1.
  data.writeB(true);
}

}  // namespace dwg
