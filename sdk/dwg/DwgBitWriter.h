#pragma once
// Writer of the DWG bit stream, the counterpart of DwgBitReader: every value code
// the reader reads, MSB-first bit order, little-endian multi-byte values.
//
// Where a code has several forms the writer picks the shortest one (BS, BL, BD,
// DD, BT, BE, OT, H, the modular numbers), so what it writes is what other
// readers expect of a careful writer. A value that the code cannot hold (a BLL
// over 56 bits, a text over 65535 units, ...) is not written; it sets the sticky
// overflow flag instead, which callers check with ok() after a group of writes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/dwg/DwgBitReader.h"
#include "sdk/dwg/DwgVersion.h"

namespace dwg {

class DwgBitWriter {
 public:
  explicit DwgBitWriter(DwgVersion version = DwgVersion::R2000, int codePage = 30)
      : m_version(version), m_codePage(codePage) {}

  // Release and code page decide T, CMC, ENC, BT, BE and the object type.
  DwgVersion version() const { return m_version; }
  void setVersion(DwgVersion v) { m_version = v; }
  int codePage() const { return m_codePage; }
  void setCodePage(int cp) { m_codePage = cp; }

  // 2007+: T fields (and the names of CMC and ENC colours) go to a separate
  // string stream; dwgAppendStringStream puts it behind the data.
  void setStringStream(DwgBitWriter* strings) { m_strings = strings; }
  DwgBitWriter* stringStream() const { return m_strings; }

  // Bits written so far.
  std::uint64_t position() const { return m_bits; }
  // The bytes written; the last one is padded with zero bits.
  const std::vector<std::uint8_t>& data() const { return m_data; }
  std::vector<std::uint8_t> takeData();
  // Pads with zero bits to the next byte boundary.
  void alignToByte() { m_bits = std::uint64_t(m_data.size()) * 8; }

  bool overflowed() const { return m_overflow; }
  bool ok() const { return !m_overflow; }
  void markOverflow() { m_overflow = true; }

  // Raw bits, up to 64; the most significant of `count` bits goes first.
  void writeBits(std::uint64_t value, unsigned count);
  // Appends everything `other` wrote, bit for bit (a handle stream behind its data).
  void writeBitsOf(const DwgBitWriter& other);
  // Replaces `count` bits at bit `at` (which must have been written), for sizes
  // that are known only later.
  void overwriteBits(std::uint64_t at, std::uint64_t value, unsigned count);
  void overwriteRL(std::uint64_t at, std::int32_t value);

  // Bit codes.
  void writeB(bool b) { writeBits(b ? 1 : 0, 1); }
  void writeBB(std::uint8_t v) { writeBits(v & 3u, 2); }
  // 0, 2, 6 or 7 (the only values the code holds; others are an overflow).
  void write3B(std::uint8_t v);
  void write4Bits(std::uint8_t v) { writeBits(v & 0xFu, 4); }
  void writeBS(std::int16_t v);
  void writeBL(std::int32_t v);
  void writeBLL(std::uint64_t v);
  void writeBD(double v);
  void writeDD(double v, double defaultValue);
  void writeBT(double thickness);
  void writeBE(const DwgPoint3d& extrusion);

  // Raw values at the current bit position.
  void writeRC(std::uint8_t v) { writeBits(v, 8); }
  void writeRS(std::int16_t v);
  void writeRL(std::int32_t v);
  void writeRLL(std::uint64_t v);
  void writeRD(double v);
  void writeBytes(const std::uint8_t* bytes, std::size_t count);
  void writeBytes(const std::vector<std::uint8_t>& bytes) {
    writeBytes(bytes.data(), bytes.size());
  }

  // Modular numbers.
  void writeMC(std::int64_t v);
  void writeUMC(std::uint64_t v);
  void writeMS(std::uint32_t v);

  // Points.
  void write2RD(const DwgPoint2d& p);
  void write3RD(const DwgPoint3d& p);
  void write2BD(const DwgPoint2d& p);
  void write3BD(const DwgPoint3d& p);
  void write2DD(const DwgPoint2d& p, const DwgPoint2d& defaults);
  void write3DD(const DwgPoint3d& p, const DwgPoint3d& defaults);

  // Handles. writeH stores the reference as given (any code, relative ones
  // included), with at least the bytes its value needs; writeHandle stores an
  // absolute reference of `code` to `handle` in its shortest form.
  void writeH(const DwgHandleRef& ref);
  void writeHandle(std::uint8_t code, std::uint64_t handle);

  // Text. writeTVBytes: bytes as they stand; writeTV: in the code page, with
  // \U+XXXX for characters it lacks; writeTU: UTF-16; writeT: the release's form,
  // into the string stream when one is set. No terminating NUL is counted.
  void writeTVBytes(std::string_view bytes);
  void writeTV(std::u16string_view text);
  void writeTU(std::u16string_view text);
  void writeT(std::u16string_view text);

  // Object type: BS before 2010, OT from 2010.
  void writeObjectType(std::uint16_t type);

  // Colours as DwgBitReader::readCMC and readENC decode them (see the .cpp).
  void writeCMC(const DwgColor& color);
  void writeENC(const DwgColor& color);

  void writeTimeBLL(std::int32_t day, std::int32_t ms) {
    writeBL(day);
    writeBL(ms);
  }
  void writeSentinel(const std::uint8_t (&sentinel)[16]) { writeBytes(sentinel, 16); }

 private:
  std::vector<std::uint8_t> m_data;
  std::uint64_t m_bits = 0;
  DwgVersion m_version = DwgVersion::R2000;
  int m_codePage = 30;
  DwgBitWriter* m_strings = nullptr;
  bool m_overflow = false;
};

// 2007+: ends the data stream of an object, header or classes section that
// wrote its T fields to `strings`: the string bits, their size (one RS, or two
// when it needs more than 15 bits) and the "strings present" bit. Without a T
// field (nothing in `strings`) just the bit 0. The data's bit size is its
// position afterwards.
void dwgAppendStringStream(DwgBitWriter& data, const DwgBitWriter& strings);

}  // namespace dwg
