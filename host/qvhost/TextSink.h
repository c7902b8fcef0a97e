// Text output for large documents (the JSON and SVG of a host database): bytes gather in
// a buffer that goes to the stream in large writes, and numbers are formatted without
// the stream's or printf's per-call costs.
#pragma once

#include <charconv>
#include <cmath>
#include <ostream>
#include <string_view>

namespace qvhost {

class TextSink {
 public:
  explicit TextSink(std::ostream& out) : out_(out) {}
  ~TextSink() { flush(); }
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  TextSink& put(char c) {
    if (used_ == kSize) flush();
    buf_[used_++] = c;
    return *this;
  }
  TextSink& put(std::string_view s) {
    if (s.size() > kSize - used_) {
      flush();
      if (s.size() > kSize) {
        out_.write(s.data(), static_cast<std::streamsize>(s.size()));
        return *this;
      }
    }
    s.copy(buf_ + used_, s.size());
    used_ += s.size();
    return *this;
  }
  TextSink& integer(long long v) {
    char b[24];
    return put(std::string_view(b, static_cast<std::size_t>(std::to_chars(b, b + sizeof b, v).ptr - b)));
  }
  // The shortest text that reads back as v (finite values only).
  TextSink& shortest(double v) {
    char b[32];
    return put(std::string_view(b, static_cast<std::size_t>(std::to_chars(b, b + sizeof b, v).ptr - b)));
  }
  // v with `decimals` digits after the point, as printf's "%.Nf" writes it.
  TextSink& fixed(double v, int decimals) {
    if (!std::isfinite(v)) return put(std::isnan(v) ? "nan" : v < 0 ? "-inf" : "inf");
    if (fixedQuick(v, decimals)) return *this;
    char b[400];  // room for the largest double written out in full
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals);
    return put(std::string_view(b, static_cast<std::size_t>(r.ptr - b)));
  }
  void flush() {
    if (used_) out_.write(buf_, static_cast<std::streamsize>(used_));
    used_ = 0;
  }

 private:
  // Most numbers of a picture are page coordinates: v scaled by 10^decimals is then far
  // below 2^53, where the product is off by less than 0.01, so when it lies more than 0.49
  // from the nearest integer that integer is the correctly rounded value and its digits are
  // what to_chars writes. Halfway cases and large values are left to to_chars.
  bool fixedQuick(double v, int decimals) {
    static constexpr double kScale[] = {1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (decimals < 1 || decimals > 6) return false;
    const double scaled = v * kScale[decimals - 1];
    if (!(std::fabs(scaled) < 1e13)) return false;
    const double whole = std::nearbyint(scaled);
    if (!(std::fabs(scaled - whole) < 0.49)) return false;
    auto digits = static_cast<unsigned long long>(std::fabs(whole));
    char b[32];
    char* end = b + sizeof b;
    char* p = end;
    for (int k = 0; k < decimals; ++k, digits /= 10) *--p = static_cast<char>('0' + digits % 10);
    *--p = '.';
    do *--p = static_cast<char>('0' + digits % 10);
    while (digits /= 10);
    if (std::signbit(v)) *--p = '-';  // to_chars keeps the sign of what rounds to zero
    put(std::string_view(p, static_cast<std::size_t>(end - p)));
    return true;
  }

  static constexpr std::size_t kSize = 1 << 16;
  std::ostream& out_;
  char buf_[kSize];
  std::size_t used_ = 0;
};

} // namespace qvhost
