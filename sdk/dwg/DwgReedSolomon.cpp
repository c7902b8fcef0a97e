/*
 * Corrects and produces Reed-Solomon coded areas made of 255-byte blocks whose bytes are
 * interleaved: byte k of block i lies at area[k * blocks + i]. Decoding gathers one block at a
 * time, repairs it with correctBlock() and copies out its data bytes; encoding pads the data with
 * zeros, adds parity in encodeBlock() and scatters the block again. Data sits in the low
 * coefficients and parity above it. Two codes are used, each over its own Field: 239 data and 16
 * parity bytes, both decoded and encoded here, and 251 and 4, which is only encoded.
 */
#include "sdk/dwg/DwgReedSolomon.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace dwg {

namespace {

constexpr int kParity = 16;
constexpr int kData = 239;
constexpr int kBlock = 255;
constexpr int kDataPageParity = 4;

// Arithmetic on bytes by log tables of the powers of a = 2, where adding is XOR. With polynomial
// 0x169, 0x80 doubles to 0x100 and reduces to 0x69, so exp[8] is 0x69. The powers repeat after
// 255, and exp runs on past that so that mul() can index with a sum of two logs, at most 508,
// without a modulo.
struct Field {
  std::array<std::uint8_t, 512> exp{};
  std::array<int, 256> log{};
  explicit Field(int polynomial) {
    int x = 1;
    for (int i = 0; i < 255; ++i) {
      exp[i] = static_cast<std::uint8_t>(x);
      log[x] = i;
      x <<= 1;
      if (x & 0x100) x ^= polynomial;
    }
    for (int i = 255; i < 512; ++i) exp[i] = exp[i - 255];
    log[0] = 0;
  }
  std::uint8_t mul(std::uint8_t a, std::uint8_t b) const {
    return (a == 0 || b == 0) ? 0 : exp[log[a] + log[b]];
  }
  // `b` must not be 0: zero has no log, and its table entry is only a filler.
  std::uint8_t div(std::uint8_t a, std::uint8_t b) const {
    return a == 0 ? 0 : exp[(log[a] + 255 - log[b]) % 255];
  }
  std::uint8_t pow(int e) const { return exp[((e % 255) + 255) % 255]; }
};

const Field& field() {
  static const Field f(0x169);
  return f;
}

// The data pages of 2007 files carry a shorter code over another field.
const Field& dataPageField() {
  static const Field f(0x11D);
  return f;
}

// Evaluates the block polynomial (byte k = coefficient of x^k) at x.
std::uint8_t evaluate(const std::uint8_t* block, std::uint8_t x) {
  const Field& f = field();
  std::uint8_t y = 0;
  for (int k = kBlock - 1; k >= 0; --k) y = static_cast<std::uint8_t>(f.mul(y, x) ^ block[k]);
  return y;
}

// Corrects one block in place. Returns the number of corrected bytes, or -1.
int correctBlock(std::uint8_t* block) {
  const Field& f = field();
  std::uint8_t syn[kParity];
  bool clean = true;
  // Syndromes are the block's values at a^1 to a^16, all zero for a valid block; 16 of them allow
  // up to 8 wrong bytes to be located.
  for (int j = 0; j < kParity; ++j) {
    syn[j] = evaluate(block, f.pow(j + 1));
    clean = clean && syn[j] == 0;
  }
  if (clean) return 0;

  // Berlekamp-Massey: the error locator lambda(x).
  std::uint8_t lambda[kParity + 1] = {1};
  std::uint8_t prev[kParity + 1] = {1};
  // L is the locator's degree so far, prev the locator before L last grew, b the discrepancy at
  // that time and m the steps since.
  int L = 0, m = 1;
  std::uint8_t b = 1;
  for (int n = 0; n < kParity; ++n) {
    std::uint8_t d = syn[n];
    for (int i = 1; i <= L; ++i) d ^= f.mul(lambda[i], syn[n - i]);
    if (d == 0) {
      ++m;
      continue;
    }
    std::uint8_t t[kParity + 1];
    std::memcpy(t, lambda, sizeof t);
    std::uint8_t coef = f.div(d, b);
    for (int i = 0; i + m <= kParity; ++i) lambda[i + m] ^= f.mul(coef, prev[i]);
    if (2 * L <= n) {
      L = n + 1 - L;
      std::memcpy(prev, t, sizeof prev);
      b = d;
      m = 1;
    } else {
      ++m;
    }
  }
  if (L == 0 || L > kParity / 2) return -1;

  // Omega(x) = S(x) * lambda(x) mod x^16.
  std::uint8_t omega[kParity] = {};
  for (int i = 0; i < kParity; ++i)
    for (int j = 0; j <= i && j <= L; ++j) omega[i] ^= f.mul(lambda[j], syn[i - j]);

  // Chien search over the 255 positions, Forney for the values.
  int found = 0;
  int positions[kParity];
  std::uint8_t values[kParity];
  for (int p = 0; p < kBlock; ++p) {
    // An error at byte p makes a^-p a root of lambda; p = 3 tests a^252.
    std::uint8_t xInv = f.pow(-p);
    std::uint8_t v = 0;
    for (int i = L; i >= 0; --i) v = static_cast<std::uint8_t>(f.mul(v, xInv) ^ lambda[i]);
    if (v != 0) continue;
    std::uint8_t num = 0;
    for (int i = kParity - 1; i >= 0; --i)
      num = static_cast<std::uint8_t>(f.mul(num, xInv) ^ omega[i]);
    // Formal derivative: only odd powers survive.
    std::uint8_t den = 0;
    for (int i = 1; i <= L; i += 2) den ^= f.mul(lambda[i], f.pow(-p * (i - 1)));
    if (den == 0 || found == kParity) return -1;
    positions[found] = p;
    values[found] = f.div(num, den);
    ++found;
  }
  // A locator of degree L with fewer roots among the 255 positions fits no real error pattern.
  if (found != L) return -1;
  for (int i = 0; i < found; ++i) block[positions[i]] ^= values[i];
  // The block is already altered when this fails, so the caller must restore it.
  for (int j = 0; j < kParity; ++j)
    if (evaluate(block, f.pow(j + 1)) != 0) return -1;
  return found;
}

}  // namespace

void dwgDeinterleave(const std::uint8_t* area, std::size_t blocks, std::size_t dataPerBlock,
                     std::vector<std::uint8_t>& out) {
  out.resize(blocks * dataPerBlock);
  for (std::size_t i = 0; i < blocks; ++i)
    for (std::size_t k = 0; k < dataPerBlock; ++k) out[i * dataPerBlock + k] = area[k * blocks + i];
}

bool dwgReedSolomonDecode(const std::uint8_t* area, std::size_t blocks,
                          std::vector<std::uint8_t>& out, std::size_t* correctedBytes) {
  out.resize(blocks * kData);
  bool allGood = true;
  std::size_t corrected = 0;
  std::uint8_t block[kBlock];
  for (std::size_t i = 0; i < blocks; ++i) {
    for (std::size_t k = 0; k < kBlock; ++k) block[k] = area[k * blocks + i];
    std::uint8_t original[kBlock];
    std::memcpy(original, block, kBlock);
    int fixed = correctBlock(block);
    // A block beyond repair is given out as it was read, and the others are still decoded, so
    // `out` has its full size even when the result is false.
    if (fixed < 0) {
      allGood = false;
      std::memcpy(block, original, kBlock);
    } else {
      corrected += static_cast<std::size_t>(fixed);
    }
    std::memcpy(out.data() + i * kData, block, kData);
  }
  if (correctedBytes) *correctedBytes = corrected;
  return allGood;
}

namespace {

// Systematic parity: block[0 .. 254 - parity] is data (byte k the coefficient
// of x^k), the parity = data(x) * x^parity mod g(x) goes above it, with
// g(x) = (x - a^1) ... (x - a^parity).
void encodeBlock(const Field& f, int parity, std::uint8_t* block) {
  std::uint8_t g[kParity + 1] = {1};
  for (int j = 1; j <= parity; ++j) {
    std::uint8_t root = f.pow(j);
    // Multiplies g by (x - root) in place; going down from the top keeps g[i - 1] at its old value
    // until it is used.
    for (int i = j; i > 0; --i) g[i] = static_cast<std::uint8_t>(g[i - 1] ^ f.mul(g[i], root));
    g[0] = f.mul(g[0], root);
  }
  const int data = kBlock - parity;
  std::uint8_t rem[kParity] = {};
  for (int k = data - 1; k >= 0; --k) {
    std::uint8_t feedback = static_cast<std::uint8_t>(block[k] ^ rem[parity - 1]);
    for (int i = parity - 1; i > 0; --i)
      rem[i] = static_cast<std::uint8_t>(rem[i - 1] ^ f.mul(feedback, g[i]));
    rem[0] = f.mul(feedback, g[0]);
  }
  // Since x^255 = 1 at every root, x^data * p(x) = d(x) there exactly when
  // p(x) = d(x) * x^parity mod g(x), which is what the division gave.
  for (int j = 0; j < parity; ++j) block[data + j] = rem[j];
}

void encodeArea(const Field& f, int parity, const std::uint8_t* data, std::size_t size,
                std::size_t blocks, std::uint8_t* area) {
  const std::size_t perBlock = std::size_t(kBlock - parity);
  std::uint8_t block[kBlock];
  for (std::size_t i = 0; i < blocks; ++i) {
    std::memset(block, 0, sizeof block);
    std::size_t from = i * perBlock;
    // With 239 data bytes a block, 300 bytes fill the first and leave 61 and 178 zeros for the
    // second. `blocks` must be large enough for `size`, as bytes past the last block are not
    // encoded.
    if (from < size) std::memcpy(block, data + from, std::min(perBlock, size - from));
    encodeBlock(f, parity, block);
    for (std::size_t k = 0; k < kBlock; ++k) area[k * blocks + i] = block[k];
  }
}

}  // namespace

void dwgReedSolomonEncodeBlock(std::uint8_t (&block)[255]) { encodeBlock(field(), kParity, block); }

void dwgReedSolomonEncode(const std::uint8_t* data, std::size_t size, std::size_t blocks,
                          std::uint8_t* area) {
  encodeArea(field(), kParity, data, size, blocks, area);
}

void dwgReedSolomonEncodeDataPage(const std::uint8_t* data, std::size_t size, std::size_t blocks,
                                  std::uint8_t* area) {
  encodeArea(dataPageField(), kDataPageParity, data, size, blocks, area);
}

}  // namespace dwg
