// The 2004-family LZ77 encoder: literal runs and back references in the forms
// the decoder (DwgDecompress2004.cpp) reads, always the shortest that fits.

#include "sdk/dwg/write/DwgCompress.h"
#include "sdk/dwg/write/DwgLzMatchFinder.h"

namespace dwg {

namespace {

constexpr std::size_t kMaxDistance = 0xBFFF;
constexpr std::size_t kNearLimit = 0x4000;  // farther back needs the 0x10 form

class Encoder2004 {
 public:
  Encoder2004(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {
    m_out.reserve(size / 2 + 16);
  }

  std::vector<std::uint8_t> run() {
    // The stream opens with a literal run of at least four bytes.
    dwgLzParse(m_data, m_size, kMaxDistance, m_size, 4, kNearLimit, *this);
    m_out.push_back(0x11);
    m_out.push_back(0);
    m_out.push_back(0);
    return std::move(m_out);
  }

  // The parse calls these.
  // A count as the decoder's extension: 0x00 per 0xFF, then the rest (never 0).
  void extended(std::size_t v) {
    while (v > 0xFF) {
      m_out.push_back(0);
      v -= 0xFF;
    }
    m_out.push_back(static_cast<std::uint8_t>(v));
  }

  // The literals [from, to): up to three ride in the previous match's literal
  // bits, more need a length byte of their own.
  void literals(std::size_t from, std::size_t to) {
    std::size_t n = to - from;
    if (n == 0) return;
    if (n <= 3 && m_literalBitsAt != kNone) {
      m_out[m_literalBitsAt] |= static_cast<std::uint8_t>(n);
    } else if (n <= 18) {
      m_out.push_back(static_cast<std::uint8_t>(n - 3));
    } else {
      m_out.push_back(0);
      extended(n - 18);
    }
    m_out.insert(m_out.end(), m_data + from, m_data + to);
    m_literalBitsAt = kNone;
  }

  void match(std::size_t length, std::size_t distance) {
    if (length <= 14 && distance <= 0x400) {
      std::size_t d = distance - 1;
      m_literalBitsAt = m_out.size();
      m_out.push_back(static_cast<std::uint8_t>(((length + 1) << 4) | ((d & 3) << 2)));
      m_out.push_back(static_cast<std::uint8_t>(d >> 2));
      return;
    }
    std::size_t d = 0;
    if (distance <= kNearLimit) {
      d = distance - 1;
      if (length <= 33) {
        m_out.push_back(static_cast<std::uint8_t>(0x20 | (length - 2)));
      } else {
        m_out.push_back(0x20);
        extended(length - 33);
      }
    } else {
      d = distance - kNearLimit;
      std::uint8_t high = static_cast<std::uint8_t>((d >> 11) & 8);
      if (length <= 9) {
        m_out.push_back(static_cast<std::uint8_t>(0x10 | high | (length - 2)));
      } else {
        m_out.push_back(static_cast<std::uint8_t>(0x10 | high));
        extended(length - 9);
      }
    }
    m_literalBitsAt = m_out.size();
    m_out.push_back(static_cast<std::uint8_t>((d & 0x3F) << 2));
    m_out.push_back(static_cast<std::uint8_t>((d >> 6) & 0xFF));
  }

 private:
  static constexpr std::size_t kNone = ~std::size_t(0);
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::vector<std::uint8_t> m_out;
  std::size_t m_literalBitsAt = kNone;
};

}  // namespace

std::vector<std::uint8_t> dwgCompress2004(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return {};
  return Encoder2004(data, size).run();
}

}  // namespace dwg
