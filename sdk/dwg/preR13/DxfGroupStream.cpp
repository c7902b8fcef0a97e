/*
 * Appends DXF groups to one byte string, each a two-byte little-endian code followed by its value.
 * No group records its own total length, so a value written at the wrong width would shift
 * everything after it for a reader. The block functions at the end compose whole records from
 * these calls.
 */
#include "sdk/dwg/preR13/DxfGroupStream.h"

#include <cstring>

#include "sdk/dxf/DxfGroupCode.h"
#include "sdk/dxf/DxfTokenizer.h"

namespace dwg::preR13 {

namespace {
void putLE(std::string& out, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

DxfGroupStream::DxfGroupStream(bool withSentinel) {
  if (withSentinel) bytes_.assign(dxf::kBinarySentinel.data(), dxf::kBinarySentinel.size());
}

void DxfGroupStream::code(int c) { putLE(bytes_, static_cast<std::uint16_t>(c), 2); }

void DxfGroupStream::text(int c, std::string_view s) {
  code(c);
  // The value ends at its NUL, so an embedded one would make the rest of the text read as the next
  // group code.
  std::size_t nul = s.find('\0');
  if (nul != std::string_view::npos) s = s.substr(0, nul);
  bytes_.append(s.data(), s.size());
  bytes_.push_back('\0');
}

void DxfGroupStream::real(int c, double v) {
  code(c);
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  putLE(bytes_, bits, 8);
}

void DxfGroupStream::integer(int c, std::int64_t v) {
  code(c);
  // The code alone decides the width; a value too large for it loses its high bits, so 70000 in
  // two bytes becomes 4464.
  switch (dxf::valueKind(c)) {
    case dxf::ValueKind::Int32:
      putLE(bytes_, static_cast<std::uint32_t>(v), 4);
      break;
    case dxf::ValueKind::Int64:
      putLE(bytes_, static_cast<std::uint64_t>(v), 8);
      break;
    case dxf::ValueKind::Bool:
      bytes_.push_back(v ? 1 : 0);
      break;
    default:
      putLE(bytes_, static_cast<std::uint16_t>(v), 2);
      break;
  }
}

void DxfGroupStream::point(int c, const Point3& p, bool withZ) {
  real(c, p.x);
  real(c + 10, p.y);
  if (withZ) real(c + 20, p.z);
}

void DxfGroupStream::binary(int c, const std::uint8_t* data, std::size_t size) {
  // A binary group holds at most 255 bytes; longer data goes in several groups.
  do {
    std::size_t n = size > 255 ? 255 : size;
    code(c);
    bytes_.push_back(static_cast<char>(n));
    bytes_.append(reinterpret_cast<const char*>(data), n);
    data += n;
    size -= n;
  } while (size > 0);
}

void DxfGroupStream::hexHandle(int c, std::uint64_t handle) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string s;
  // Digits are taken lowest first and put in front, so 0x1F gives "1F" and zero still gives "0".
  do {
    s.insert(s.begin(), kDigits[handle & 15]);
    handle >>= 4;
  } while (handle);
  text(c, s);
}

void writeBlockBegin(DxfGroupStream& out, const std::string& name, int flags, const Point3& base) {
  out.text(0, "BLOCK");
  out.text(8, "0");
  out.text(2, name);
  out.integer(70, flags);
  out.point(10, base);
  out.text(3, name);
}

void writeBlockEnd(DxfGroupStream& out) {
  out.text(0, "ENDBLK");
  out.text(8, "0");
}

}  // namespace dwg::preR13
