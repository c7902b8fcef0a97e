#pragma once
// Builds a binary DXF image in memory. The pre-R13 reader turns each table entry and
// entity into the groups its DXF record carries, and the DXF reader makes the
// database objects from them, so both files of a drawing become the same objects
// through the same field descriptions.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/dwg/preR13/PreR13Bytes.h"

namespace dwg::preR13 {

class DxfGroupStream {
 public:
  // With `withSentinel` the stream starts as a binary DXF file does; parts built
  // separately are appended without it.
  explicit DxfGroupStream(bool withSentinel = false);

  void text(int code, std::string_view s);
  void real(int code, double v);
  void angle(int code, double radians) { real(code, radians * 57.29577951308232); }
  void integer(int code, std::int64_t v);
  // x under `code`, y under code + 10, z under code + 20 (left out when `withZ` is false).
  void point(int code, const Point3& p, bool withZ = true);
  void binary(int code, const std::uint8_t* data, std::size_t size);
  void hexHandle(int code, std::uint64_t handle);

  void append(const DxfGroupStream& other) { bytes_ += other.bytes_; }
  std::size_t mark() const { return bytes_.size(); }
  void rollback(std::size_t mark) { bytes_.resize(mark); }
  const std::string& bytes() const { return bytes_; }

 private:
  void code(int c);
  std::string bytes_;
};

// The records that open and close a block definition.
void writeBlockBegin(DxfGroupStream& out, const std::string& name, int flags, const Point3& base);
void writeBlockEnd(DxfGroupStream& out);

}  // namespace dwg::preR13
