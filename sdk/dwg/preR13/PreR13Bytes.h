#pragma once
// A bounded little-endian reader over one piece of a pre-R13 DWG file (a record,
// a table entry, the header). Reads past the end give zeros and set `failed`, so
// a damaged length can never make the reader leave the piece.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace dwg::preR13 {

struct Point3 {
  double x = 0, y = 0, z = 0;
};

class Bytes {
 public:
  Bytes() = default;
  Bytes(const std::uint8_t* data, std::size_t size) : p_(data), size_(size) {}

  std::size_t pos() const { return pos_; }
  std::size_t size() const { return size_; }
  std::size_t left() const { return pos_ < size_ ? size_ - pos_ : 0; }
  bool failed() const { return failed_; }
  // A value that no sound file holds (a real that is not finite).
  bool malformed() const { return malformed_; }
  void seek(std::size_t pos) {
    if (pos > size_) failed_ = true;
    pos_ = pos > size_ ? size_ : pos;
  }
  void skip(std::size_t n) { seek(n > left() ? size_ + 1 : pos_ + n); }

  std::uint8_t rc() { return take(1) ? p_[pos_ - 1] : 0; }
  std::int16_t rs() { return static_cast<std::int16_t>(rsu()); }
  std::uint16_t rsu() {
    if (!take(2)) return 0;
    return static_cast<std::uint16_t>(p_[pos_ - 2] | p_[pos_ - 1] << 8);
  }
  std::uint32_t rl() {
    if (!take(4)) return 0;
    const std::uint8_t* q = p_ + pos_ - 4;
    return std::uint32_t(q[0]) | std::uint32_t(q[1]) << 8 | std::uint32_t(q[2]) << 16 |
           std::uint32_t(q[3]) << 24;
  }
  double rd() {
    if (!take(8)) return 0.0;
    double v;
    std::memcpy(&v, p_ + pos_ - 8, 8);
    if (!std::isfinite(v)) {
      malformed_ = true;
      return 0.0;
    }
    return v;
  }
  Point3 rd2(double z = 0.0) {
    Point3 p;
    p.x = rd();
    p.y = rd();
    p.z = z;
    return p;
  }
  Point3 rd3() {
    Point3 p;
    p.x = rd();
    p.y = rd();
    p.z = rd();
    return p;
  }
  // A fixed text field: the text up to its first NUL; the rest of the field is padding.
  std::string tf(std::size_t n) {
    if (!take(n)) return {};
    const char* s = reinterpret_cast<const char*>(p_ + pos_ - n);
    std::size_t len = 0;
    while (len < n && s[len]) ++len;
    return std::string(s, len);
  }
  // A counted text (RS length, bytes), cut at a NUL.
  std::string tv() {
    std::uint16_t n = rsu();
    std::string s = tf(n);
    return s;
  }
  // A handle of n bytes, most significant first.
  std::uint64_t handleBE(int n) {
    std::uint64_t h = 0;
    for (int i = 0; i < n; ++i) h = h << 8 | rc();
    return h;
  }
  const std::uint8_t* data() const { return p_; }

 private:
  bool take(std::size_t n) {
    if (failed_ || n > left()) {
      failed_ = true;
      pos_ = size_;
      return false;
    }
    pos_ += n;
    return true;
  }
  const std::uint8_t* p_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  bool failed_ = false;
  bool malformed_ = false;
};

}  // namespace dwg::preR13
