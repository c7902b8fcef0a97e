#pragma once
// Longest earlier occurrence of the bytes at a position, for the LZ compressors of
// the paged containers: a hash of three bytes leads to a chain of earlier
// positions with the same hash, walked newest first up to a fixed depth.
// Matches may overlap the position (a run of one byte is a match at distance 1).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dwg {

class DwgLzMatchFinder {
 public:
  struct Match {
    std::size_t length = 0;
    std::size_t distance = 0;
  };

  DwgLzMatchFinder(const std::uint8_t* data, std::size_t size, std::size_t maxDistance,
                   std::size_t maxLength)
      : m_data(data),
        m_size(size),
        m_maxDistance(maxDistance),
        m_maxLength(maxLength),
        m_head(kHashSize, kNone),
        m_prev(size, kNone) {}

  // The longest match of at least three bytes at `pos` (length 0 when there is
  // none). Positions are given in increasing order; each is entered once, by
  // find or skip.
  Match find(std::size_t pos) {
    Match best;
    if (pos + 3 > m_size) return best;
    std::size_t limit = std::min(m_maxLength, m_size - pos);
    std::uint32_t h = hash(pos);
    std::size_t candidate = m_head[h];
    for (int depth = 0; candidate != kNone && depth < kMaxChain; ++depth) {
      std::size_t distance = pos - candidate;
      if (distance > m_maxDistance) break;
      if (m_data[candidate + best.length] == m_data[pos + best.length]) {
        std::size_t n = 0;
        while (n < limit && m_data[candidate + n] == m_data[pos + n]) ++n;
        if (n > best.length) {
          best = Match{n, distance};
          if (n == limit || n >= kNiceLength) break;
        }
      }
      candidate = m_prev[candidate];
    }
    enter(pos, h);
    if (best.length < 3) best = Match{};
    return best;
  }

  // Enters the positions [from, to) without looking for matches (inside a match).
  void skip(std::size_t from, std::size_t to) {
    for (std::size_t p = from; p < to && p + 3 <= m_size; ++p) enter(p, hash(p));
  }

 private:
  static constexpr std::size_t kNone = ~std::size_t(0);
  static constexpr std::uint32_t kHashBits = 15;
  static constexpr std::uint32_t kHashSize = 1u << kHashBits;
  static constexpr int kMaxChain = 16;
  // A match this long ends the search: longer ones save little more.
  static constexpr std::size_t kNiceLength = 128;

  std::uint32_t hash(std::size_t pos) const {
    std::uint32_t v = std::uint32_t(m_data[pos]) | std::uint32_t(m_data[pos + 1]) << 8 |
                      std::uint32_t(m_data[pos + 2]) << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
  }
  void enter(std::size_t pos, std::uint32_t h) {
    m_prev[pos] = m_head[h];
    m_head[h] = pos;
  }

  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_maxDistance;
  std::size_t m_maxLength;
  std::vector<std::size_t> m_head;
  std::vector<std::size_t> m_prev;
};

// The greedy parse both compressors use: the stream opens with
// `openingLiterals` literals; then each position takes the longest match (a
// match from farther back than `farDistance` only from four bytes on) or
// becomes a literal. Calls emit.literals(from, to) before each match and at the
// end, emit.match(length, distance) for each match.
template <class Emit>
void dwgLzParse(const std::uint8_t* data, std::size_t size, std::size_t maxDistance,
                std::size_t maxLength, std::size_t openingLiterals, std::size_t farDistance,
                Emit& emit) {
  DwgLzMatchFinder finder(data, size, maxDistance, maxLength);
  std::size_t opening = std::min(openingLiterals, size);
  finder.skip(0, opening);
  std::size_t literalStart = 0;
  std::size_t pos = opening;
  while (pos < size) {
    DwgLzMatchFinder::Match m = finder.find(pos);
    if (m.length < 3 || (m.distance > farDistance && m.length < 4)) {
      ++pos;
      continue;
    }
    emit.literals(literalStart, pos);
    emit.match(m.length, m.distance);
    finder.skip(pos + 1, pos + m.length);
    pos += m.length;
    literalStart = pos;
  }
  emit.literals(literalStart, size);
}

}  // namespace dwg
