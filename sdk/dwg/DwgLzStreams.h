// The input and output of the DWG decompressors: every byte read and written is checked
// against its buffer, so a damaged page can end the decompression but never overrun.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dwg {

class DwgLzStreams {
 public:
  DwgLzStreams(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst, std::size_t dstSize,
               std::uint8_t byteAfterEnd)
      : m_src(src),
        m_srcSize(srcSize),
        m_dst(dst),
        m_dstSize(dstSize),
        m_byteAfterEnd(byteAfterEnd) {}

  std::size_t produced() const { return m_out; }

 protected:
  // The next input byte; past the end, the flag is set and a byte that ends the caller's loop.
  std::uint8_t next() {
    if (m_in >= m_srcSize) {
      m_bad = true;
      return m_byteAfterEnd;
    }
    return m_src[m_in++];
  }
  // Whether n literal bytes are there to read and room is there to write them.
  bool literalsFit(std::size_t n) const {
    return !m_bad && n <= m_srcSize - m_in && n <= m_dstSize - m_out;
  }
  // Repeats `length` bytes of the output from `distance` back; the two may overlap.
  bool copyBack(std::size_t distance, std::size_t length) {
    if (distance == 0 || distance > m_out || length > m_dstSize - m_out) return false;
    std::size_t from = m_out - distance;
    // An overlapping copy repeats the last `distance` bytes: whole runs of them
    // at a time, each run reading only bytes already written.
    while (length > 0) {
      std::size_t run = length < m_out - from ? length : m_out - from;
      std::memcpy(m_dst + m_out, m_dst + from, run);
      m_out += run;
      length -= run;
    }
    return true;
  }

  const std::uint8_t* m_src;
  std::size_t m_srcSize;
  std::uint8_t* m_dst;
  std::size_t m_dstSize;
  std::size_t m_in = 0;
  std::size_t m_out = 0;
  bool m_bad = false;

 private:
  std::uint8_t m_byteAfterEnd;
};

}  // namespace dwg
