// The 2007 LZ encoder: literal runs in the reordered form the decoder
// (DwgDecompress2007.cpp) undoes, and back references in the shortest form
// that fits.

#include "sdk/dwg/DwgLz2007Literals.h"
#include "sdk/dwg/write/DwgCompress.h"
#include "sdk/dwg/write/DwgLzMatchFinder.h"

namespace dwg {

namespace {

constexpr std::size_t kMaxDistance = 0xFFFF;
constexpr std::size_t kMaxLength = 0x100 + 0xFFFF;
constexpr std::size_t kOpeningLiterals = 8;  // a stream opens with eight literals or more

class Encoder2007 {
 public:
  Encoder2007(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {
    m_out.reserve(size / 2 + 16);
  }

  std::vector<std::uint8_t> run() {
    // A long jump back (the four-byte form) only pays with four bytes to match.
    dwgLzParse(m_data, m_size, kMaxDistance, kMaxLength, kOpeningLiterals, 0x2000, *this);
    return std::move(m_out);
  }

  // The parse calls these.
  // Up to seven literals after a match ride in its last byte; more (and the
  // opening run) get a length opcode.
  void literals(std::size_t from, std::size_t to) {
    std::size_t n = to - from;
    if (n == 0) return;
    if (n <= 7 && m_literalBitsAt != kNone) {
      m_out[m_literalBitsAt] |= static_cast<std::uint8_t>(n);
    } else if (n <= 22) {
      m_out.push_back(static_cast<std::uint8_t>(n - 8));
    } else {
      m_out.push_back(0x0F);
      std::size_t rest = n - 23;
      if (rest < 0xFF) {
        m_out.push_back(static_cast<std::uint8_t>(rest));
      } else {
        m_out.push_back(0xFF);
        rest -= 0xFF;
        while (rest >= 0xFFFF) {
          m_out.push_back(0xFF);
          m_out.push_back(0xFF);
          rest -= 0xFFFF;
        }
        m_out.push_back(static_cast<std::uint8_t>(rest & 0xFF));
        m_out.push_back(static_cast<std::uint8_t>(rest >> 8));
      }
    }
    m_literalBitsAt = kNone;
    // Stored in the decoder's order: 32-byte chunks with their 8-byte groups
    // reversed, then the tail in its own order.
    const std::uint8_t* plain = m_data + from;
    std::size_t at = m_out.size();
    m_out.resize(at + n);
    std::uint8_t* stored = m_out.data() + at;
    std::size_t done = 0;
    for (; n - done >= 32; done += 32)
      for (std::size_t g = 0; g < 4; ++g)
        for (std::size_t i = 0; i < 8; ++i)
          stored[done + (3 - g) * 8 + i] = plain[done + g * 8 + i];
    std::size_t tail = n - done;
    for (std::size_t i = 0; i < tail; ++i)
      stored[done + kLz2007TailOrder[tail][i]] = plain[done + i];
  }

  void match(std::size_t length, std::size_t distance) {
    std::size_t d = distance - 1;
    // Lengths of 15 are left out of the short form: after a match an opcode
    // 0xF0-0xFF is read as another kind of match.
    if (length <= 14 && distance <= 0x200) {
      m_out.push_back(static_cast<std::uint8_t>((length << 4) | (d & 0x0F)));
      m_literalBitsAt = m_out.size();
      m_out.push_back(static_cast<std::uint8_t>((d >> 4) << 3));
    } else if (length <= 18 && distance <= 0x2000) {
      m_out.push_back(static_cast<std::uint8_t>(0x10 | (length - 3)));
      m_out.push_back(static_cast<std::uint8_t>(d & 0xFF));
      m_literalBitsAt = m_out.size();
      m_out.push_back(static_cast<std::uint8_t>((d >> 8) << 3));
    } else if (length < 0x100) {
      m_out.push_back(static_cast<std::uint8_t>(0x20 | (length & 7)));
      m_out.push_back(static_cast<std::uint8_t>(distance & 0xFF));
      m_out.push_back(static_cast<std::uint8_t>(distance >> 8));
      m_literalBitsAt = m_out.size();
      m_out.push_back(static_cast<std::uint8_t>(length & 0xF8));
    } else {
      std::size_t v = length - 0x100;
      m_out.push_back(static_cast<std::uint8_t>(0x28 | (v & 7)));
      m_out.push_back(static_cast<std::uint8_t>(d & 0xFF));
      m_out.push_back(static_cast<std::uint8_t>(d >> 8));
      m_out.push_back(static_cast<std::uint8_t>((v >> 3) & 0xFF));
      m_literalBitsAt = m_out.size();
      m_out.push_back(static_cast<std::uint8_t>((v >> 11) << 3));
    }
  }

 private:
  static constexpr std::size_t kNone = ~std::size_t(0);
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::vector<std::uint8_t> m_out;
  std::size_t m_literalBitsAt = kNone;
};

}  // namespace

std::vector<std::uint8_t> dwgCompress2007(const std::uint8_t* data, std::size_t size) {
  if (size < kOpeningLiterals) return {};
  return Encoder2007(data, size).run();
}

}  // namespace dwg
