/*
 * Unpacks the 2007 stream: a literal run, then one or more copies, repeated until the source is
 * used up, as there is no end opcode. match() returns the byte whose low three bits count the
 * literals that follow. run() carries that count into its next round, where zero means that a
 * length opcode supplies it.
 */
#include "sdk/dwg/DwgDecompress.h"
#include "sdk/dwg/DwgLz2007Literals.h"
#include "sdk/dwg/DwgLzStreams.h"

namespace dwg {

namespace {

class Lz2007 : public DwgLzStreams {
 public:
  Lz2007(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst, std::size_t dstSize)
      : DwgLzStreams(src, srcSize, dst, dstSize, 0) {}

  bool run() {
    if (m_srcSize == 0) return true;
    std::uint8_t op = next();
    std::size_t lit = 0;
    // A first byte of 0x2n is followed by three more, the last of which holds an opening run of 1
    // to 7 literals in its low bits.
    if ((op & 0xF0) == 0x20) {
      next();
      next();
      lit = next() & 7;
      if (lit == 0) return false;
    }
    while (!m_bad && m_in < m_srcSize) {
      if (lit == 0) lit = literalLength(op);
      if (!literals(lit)) return false;
      lit = 0;
      if (m_in >= m_srcSize) break;
      op = next();
      for (;;) {
        std::size_t offset = 0, length = 0;
        std::uint8_t op2 = match(op, offset, length);
        if (m_bad || !copyBack(offset, length)) return false;
        lit = op2 & 7;
        if (lit != 0 || m_in >= m_srcSize) break;
        op = next();
        if ((op >> 4) == 0) break;
        // Inside a chain of copies a high nibble of 0 announces literals, so match form 0 arrives
        // with nibble 0xF and is mapped back here. Straight after literals nibble 0 goes to
        // match() as it is.
        if ((op >> 4) == 0xF) op &= 0x0F;
      }
      if (lit == 0 && m_in >= m_srcSize) break;
    }
    return !m_bad;
  }

 private:
  std::size_t literalLength(std::uint8_t op) {
    // 0F FF 10 00 gives 23 + 255 + 16 = 294 bytes.
    std::size_t len = std::size_t(op) + 8;
    if (len == 0x17) {
      std::uint8_t n = next();
      len += n;
      if (n == 0xFF) {
        std::uint16_t w;
        do {
          // Low byte first; separate statements fix the order of the two reads.
          w = next();
          w = static_cast<std::uint16_t>(w | (next() << 8));
          len += w;
        } while (w == 0xFFFF && !m_bad);
      }
    }
    return len;
  }

  std::uint8_t match(std::uint8_t op, std::size_t& offset, std::size_t& length) {
    unsigned h = op >> 4;
    if (h == 0) {
      std::uint8_t b1 = next(), b2 = next();
      length = (op & 0x0F) + 19 + ((b2 & 0x80) ? 16 : 0);
      offset = b1 + (std::size_t(b2 & 0x78) << 5) + 1;
      return b2;
    }
    if (h == 1) {
      std::uint8_t b1 = next(), b2 = next();
      length = (op & 0x0F) + 3;
      offset = b1 + (std::size_t(b2 & 0xF8) << 5) + 1;
      return b2;
    }
    if (h == 2) {
      std::uint8_t b1 = next(), b2 = next(), b3 = next();
      if (!(op & 8)) {
        length = (op & 7) + (b3 & 0xF8);
        offset = b1 | (std::size_t(b2) << 8);
        return b3;
      }
      std::uint8_t b4 = next();
      // Bytes 2B 10 00 02 09 give length 3 + 16 + 2048 + 256 = 2323, offset 17 and 1 literal.
      length = (op & 7) + (std::size_t(b3) << 3) + (std::size_t(b4 & 0xF8) << 8) + 0x100;
      offset = (b1 | (std::size_t(b2) << 8)) + 1;
      return b4;
    }
    std::uint8_t b1 = next();
    length = h;
    // Bytes 52 0B give length 5, offset 2 + 16 + 1 = 19 and 3 literals.
    offset = (op & 0x0F) + (std::size_t(b1 & 0xF8) << 1) + 1;
    return b1;
  }

  bool literals(std::size_t n) {
    if (!literalsFit(n)) return false;
    while (n >= 32) {
      // A block of 32 holds its four 8-byte groups in reverse order: output bytes 0 to 7 come from
      // source bytes 24 to 31.
      for (std::size_t g = 0; g < 4; ++g)
        for (std::size_t i = 0; i < 8; ++i)
          m_dst[m_out + g * 8 + i] = m_src[m_in + (3 - g) * 8 + i];
      m_out += 32;
      m_in += 32;
      n -= 32;
    }
    for (std::size_t i = 0; i < n; ++i) m_dst[m_out + i] = m_src[m_in + kLz2007TailOrder[n][i]];
    m_out += n;
    m_in += n;
    return true;
  }
};

}  // namespace

bool dwgDecompress2007(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst,
                       std::size_t dstSize, std::size_t* produced) {
  Lz2007 lz(src, srcSize, dst, dstSize);
  bool ok = lz.run();
  if (produced) *produced = lz.produced();
  return ok;
}

}  // namespace dwg
