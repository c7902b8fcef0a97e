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
    char b[400];  // room for the largest double written out in full
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals);
    return put(std::string_view(b, static_cast<std::size_t>(r.ptr - b)));
  }
  void flush() {
    if (used_) out_.write(buf_, static_cast<std::streamsize>(used_));
    used_ = 0;
  }

 private:
  static constexpr std::size_t kSize = 1 << 16;
  std::ostream& out_;
  char buf_[kSize];
  std::size_t used_ = 0;
};

} // namespace qvhost
