#pragma once
// Reader for the DWG bit stream: every value code of the format, MSB-first bit
// order, little-endian multi-byte values.
//
// The reader never reads outside its buffer. A read that would run past the end
// (or past the limit set with setEndBit) returns zero values, moves the position
// to the end and sets a sticky overrun flag; a malformed code (a BL or BD prefix
// that is never written, a handle longer than 8 bytes, a runaway modular number)
// sets a sticky malformed flag. Callers check ok() after a group of reads instead
// of after every value.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sdk/db/OdDbGroupValue.h"
#include "sdk/dwg/DwgVersion.h"

namespace dwg {

struct DwgPoint2d {
  double x = 0.0, y = 0.0;
};
using DwgPoint3d = OdDbGroupPoint;

// A handle reference as stored: code (high nibble of the first byte), byte count
// and value. Codes 6, 8, 0xA and 0xC are relative to the handle of the object
// being read; resolve() turns any code into the absolute target handle.
struct DwgHandleRef {
  std::uint8_t code = 0;
  std::uint8_t counter = 0;
  std::uint64_t value = 0;

  std::uint64_t resolve(std::uint64_t referenceHandle) const;
  bool isRelative() const { return code == 6 || code == 8 || code == 0xA || code == 0xC; }
};

// A colour as stored in a CMC (tables, header) or ENC (entities, 2004+) field.
struct DwgColor {
  std::int16_t index = 0;        // ACI: 0 ByBlock, 256 ByLayer, 1..255
  std::uint32_t rgb = 0;         // 2004+ colour value: method byte << 24 | payload
  std::uint8_t flags = 0;        // CMC: name flags; ENC: the flag byte of the index word
  bool hasRgb = false;           // rgb was stored
  bool hasColorHandle = false;   // ENC: a colour object handle follows in the handle stream
  bool hasTransparency = false;  // ENC: transparency was stored
  std::uint32_t transparency = 0;
  std::u16string name;      // colour name (CMC flag 1)
  std::u16string bookName;  // colour book name (CMC flag 2)
};

class DwgBitReader {
 public:
  DwgBitReader() = default;
  DwgBitReader(const std::uint8_t* data, std::size_t size, DwgVersion version = DwgVersion::R2000,
               int codePage = 30);
  explicit DwgBitReader(const std::vector<std::uint8_t>& data,
                        DwgVersion version = DwgVersion::R2000, int codePage = 30)
      : DwgBitReader(data.data(), data.size(), version, codePage) {}
  // The reader does not own its bytes.
  DwgBitReader(std::vector<std::uint8_t>&&, DwgVersion = DwgVersion::R2000, int = 30) = delete;

  // Release and code page decide T, CMC, BT and BE.
  DwgVersion version() const { return m_version; }
  void setVersion(DwgVersion v) { m_version = v; }
  int codePage() const { return m_codePage; }
  void setCodePage(int cp) { m_codePage = cp; }

  // 2007+: T fields (and the names of CMC colours) are read from a separate
  // string stream. When set, readT/readCMC take their strings from it.
  void setStringStream(DwgBitReader* strings) { m_strings = strings; }
  DwgBitReader* stringStream() const { return m_strings; }

  // Position in bits from the start of the buffer.
  std::uint64_t position() const { return m_pos; }
  void setPosition(std::uint64_t bit);
  std::uint64_t bytePosition() const { return m_pos >> 3; }
  // Bits that can still be read before the limit.
  std::uint64_t remainingBits() const { return m_pos < m_end ? m_end - m_pos : 0; }
  std::uint64_t endBit() const { return m_end; }
  // Restricts reading to bits before `bit` (never beyond the buffer).
  void setEndBit(std::uint64_t bit);
  void alignToByte() { setPosition((m_pos + 7) & ~std::uint64_t(7)); }
  void skipBits(std::uint64_t n);
  const std::uint8_t* data() const { return m_data; }
  std::size_t size() const { return m_size; }

  bool overrun() const { return m_overrun; }
  bool malformed() const { return m_malformed; }
  bool ok() const { return !m_overrun && !m_malformed; }
  void clearErrors() { m_overrun = m_malformed = false; }
  void markMalformed() { m_malformed = true; }

  // Raw bits, up to 64, first bit read is the most significant.
  std::uint64_t readBits(unsigned count) {
    // The common case, inline: up to 57 bits that lie before the limit, with a
    // whole 8-byte window in the buffer to take them from.
    const std::uint64_t byteIndex = m_pos >> 3;
    if (count - 1u < 57u && count <= remainingBits() && byteIndex + 8 <= m_size) {
      std::uint64_t window;
      std::memcpy(&window, m_data + byteIndex, 8);
      if constexpr (std::endian::native == std::endian::little) window = __builtin_bswap64(window);
      window <<= (m_pos & 7);
      m_pos += count;
      return window >> (64 - count);
    }
    return readBitsSlowly(count);
  }

  // Bit codes.
  bool readB() { return readBits(1) != 0; }
  std::uint8_t readBB() { return static_cast<std::uint8_t>(readBits(2)); }
  std::uint8_t read3B();
  std::uint8_t read4Bits() { return static_cast<std::uint8_t>(readBits(4)); }
  std::int16_t readBS();
  std::int32_t readBL();
  std::uint64_t readBLL();
  double readBD();
  double readDD(double defaultValue);
  double readBT();      // thickness
  DwgPoint3d readBE();  // extrusion, normalised

  // Raw values at the current bit position.
  std::uint8_t readRC() { return static_cast<std::uint8_t>(readBits(8)); }
  std::int16_t readRS();
  std::int32_t readRL();
  std::uint64_t readRLL();
  double readRD();
  void readBytes(std::uint8_t* out, std::size_t count);
  std::vector<std::uint8_t> readBytes(std::size_t count);

  // Modular numbers.
  std::int64_t readMC();
  std::uint64_t readUMC();
  std::uint32_t readMS();

  // Points.
  DwgPoint2d read2RD();
  DwgPoint3d read3RD();
  DwgPoint2d read2BD();
  DwgPoint3d read3BD();
  DwgPoint2d read2DD(const DwgPoint2d& defaults);
  DwgPoint3d read3DD(const DwgPoint3d& defaults);

  // Handles: the stored reference, or its absolute target for an object whose
  // own handle is `referenceHandle`.
  DwgHandleRef readH();
  std::uint64_t readHandle(std::uint64_t referenceHandle) {
    return readH().resolve(referenceHandle);
  }

  // Text. readTV: bytes in the code page (a trailing NUL dropped); readTU: UTF-16
  // (a trailing NUL dropped); readT: the release's form, converted to UTF-16 and
  // taken from the string stream when one is set.
  std::string readTVBytes();
  std::u16string readTV();
  std::u16string readTU();
  std::u16string readT();

  // Object type: BS before 2010, OT from 2010.
  std::uint16_t readObjectType();

  // Colours: CMC (tables and header) and ENC (2004+ entities; before 2004 a CMC).
  DwgColor readCMC();
  DwgColor readENC();

  // Date/time as Julian day and milliseconds.
  void readTimeBLL(std::int32_t& day, std::int32_t& ms) {
    day = readBL();
    ms = readBL();
  }

  // Reads 16 bytes and compares them with the sentinel.
  bool readSentinel(const std::uint8_t (&sentinel)[16]);

 private:
  bool canRead(std::uint64_t bits);
  std::uint64_t readBitsSlowly(unsigned count);

  const std::uint8_t* m_data = nullptr;
  std::size_t m_size = 0;
  std::uint64_t m_pos = 0;
  std::uint64_t m_end = 0;
  DwgVersion m_version = DwgVersion::R2000;
  int m_codePage = 30;
  DwgBitReader* m_strings = nullptr;
  bool m_overrun = false;
  bool m_malformed = false;
};

// Finds the string stream of a 2007+ object, header or classes section. The
// data stream ends at `dataEndBit` (the "bitsize"); its last bit says whether
// strings are present and the 16 or 32 bits before it hold their size. Returns a
// reader over the same buffer limited to the string stream, or an empty reader
// (reads give empty strings) when there is none or the size is impossible.
DwgBitReader dwgStringStreamOf(const DwgBitReader& data, std::uint64_t startBit,
                               std::uint64_t dataEndBit);

}  // namespace dwg
