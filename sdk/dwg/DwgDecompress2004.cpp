#include "sdk/dwg/DwgDecompress.h"

namespace dwg {

namespace {

class Lz2004 {
 public:
  Lz2004(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst, std::size_t dstSize)
      : m_src(src), m_srcSize(srcSize), m_dst(dst), m_dstSize(dstSize) {}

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
        distance = (std::size_t(op & 8) << 11) + (b1 >> 2) + (std::size_t(b2) << 6) + 0x4000;
        literalBits = b1 & 3;
      } else {
        return false;  // a literal length where a copy must come
      }
      if (m_bad || !copy(distance, length)) return false;
      if (literalBits) {
        if (!literals(literalBits)) return false;
        op = next();
      } else {
        op = next();
        if (!m_bad && op <= 0x0F) {
          if (!literals(literalLength(op))) return false;
          op = next();
        }
      }
    }
    return !m_bad;
  }

  std::size_t produced() const { return m_out; }

 private:
  std::uint8_t next() {
    if (m_in >= m_srcSize) {
      m_bad = true;
      return 0x11;
    }
    return m_src[m_in++];
  }
  std::size_t extended() {
    std::size_t total = 0;
    std::uint8_t b;
    while ((b = next()) == 0 && !m_bad) total += 0xFF;
    return total + b;
  }
  std::size_t literalLength(std::uint8_t op) { return op == 0 ? 0x0F + extended() + 3 : op + 3; }
  bool literals(std::size_t n) {
    if (m_bad || n > m_srcSize - m_in || n > m_dstSize - m_out) return false;
    for (std::size_t i = 0; i < n; ++i) m_dst[m_out++] = m_src[m_in++];
    return true;
  }
  bool copy(std::size_t distance, std::size_t length) {
    if (distance > m_out || length > m_dstSize - m_out) return false;
    std::size_t from = m_out - distance;
    for (std::size_t i = 0; i < length; ++i) m_dst[m_out++] = m_dst[from + i];
    return true;
  }

  const std::uint8_t* m_src;
  std::size_t m_srcSize;
  std::uint8_t* m_dst;
  std::size_t m_dstSize;
  std::size_t m_in = 0;
  std::size_t m_out = 0;
  bool m_bad = false;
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
