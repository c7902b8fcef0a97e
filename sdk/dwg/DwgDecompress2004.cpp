/*
 * Unpacks pages of the 2004 family by alternating literal runs with copies from the output already
 * written. Each copy opcode gives a length and a distance, and its operand bits can add up to
 * three literals that follow it. Decoding ends at opcode 0x11; the cursors and the failure flag
 * are shared with the DwgLzStreams base.
 */
#include "sdk/dwg/DwgDecompress.h"
#include "sdk/dwg/DwgLzStreams.h"

#include <cstring>

namespace dwg {

namespace {

class Lz2004 : public DwgLzStreams {
 public:
  Lz2004(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst, std::size_t dstSize)
      : DwgLzStreams(src, srcSize, dst, dstSize, 0x11) {}

  bool run() {
    std::uint8_t op = next();
    if (m_bad) return false;
    if (op <= 0x0F) {
      if (!literals(literalLength(op))) return false;
      op = next();
    }
    while (!m_bad && op != 0x11) {
      std::size_t length = 0, distance = 0;
      unsigned literalBits = 0;
      if (op >= 0x40) {
        // Opcode 0x4D followed by 0x02 copies 3 bytes from 12 back (3 + 8 + 1), then takes 1
        // literal.
        length = (op >> 4) - 1;
        std::uint8_t b = next();
        distance = ((op >> 2) & 3) + (std::size_t(b) << 2) + 1;
        literalBits = op & 3;
      } else if (op >= 0x20) {
        length = op & 0x1F;
        if (length == 0) length = 0x1F + extended();
        length += 2;
        std::uint8_t b1 = next();
        std::uint8_t b2 = next();
        distance = (b1 >> 2) + (std::size_t(b2) << 6) + 1;
        literalBits = b1 & 3;
      } else if (op >= 0x10) {
        length = op & 7;
        if (length == 0) length = 7 + extended();
        length += 2;
        std::uint8_t b1 = next();
        std::uint8_t b2 = next();
        // The form above reaches 1 to 0x4000 bytes back; this one covers 0x4000 to 0xBFFF, with
        // opcode bit 3 adding 0x4000.
        distance = (std::size_t(op & 8) << 11) + (b1 >> 2) + (std::size_t(b2) << 6) + 0x4000;
        literalBits = b1 & 3;
      } else {
        return false;  // a literal length where a copy must come
      }
      if (m_bad || !copyBack(distance, length)) return false;
      if (literalBits) {
        if (!literals(literalBits)) return false;
        op = next();
      } else {
        // With no literals attached to the copy, a byte up to 0x0F here is the length of a
        // separate run, and a copy opcode must follow that run.
        op = next();
        if (!m_bad && op <= 0x0F) {
          if (!literals(literalLength(op))) return false;
          op = next();
        }
      }
    }
    return !m_bad;
  }

 private:
  // Each zero byte adds 255 and the first other byte ends the count: 00 05 gives 260.
  std::size_t extended() {
    std::size_t total = 0;
    std::uint8_t b;
    while ((b = next()) == 0 && !m_bad) total += 0xFF;
    return total + b;
  }
  std::size_t literalLength(std::uint8_t op) { return op == 0 ? 0x0F + extended() + 3 : op + 3; }
  bool literals(std::size_t n) {
    if (!literalsFit(n)) return false;
    std::memcpy(m_dst + m_out, m_src + m_in, n);
    m_out += n;
    m_in += n;
    return true;
  }
};

}  // namespace

bool dwgDecompress2004(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst,
                       std::size_t dstSize, std::size_t* produced) {
  Lz2004 lz(src, srcSize, dst, dstSize);
  bool ok = lz.run();
  if (produced) *produced = lz.produced();
  return ok;
}

}  // namespace dwg
