// One value of an object's fields as a file carries it: a group code and a value, the form
// both filers read into and write from. A DXF group's text is a view of the file's bytes (in the
// file's code page), so splitting a file copies nothing; a DWG group's text is UTF-16, decoded
// by the record's recipe. Texts and binary chunks made by a program (a DWG recipe, a writer) are
// owned by the group; a view of text that lives longer than the group (the file buffer, a
// literal) is kept as a view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Three coordinates; reals and angles are kept in x.
struct OdDbGroupPoint {
  double x = 0.0, y = 0.0, z = 0.0;
};

struct OdDbGroupValue {
  // How the value is held. DXF files give String, Double, Int16, Int32, Int64, Bool and Binary
  // (what the group code says); DWG records give Int, Real, Angle (radians), Point (all three
  // coordinates in one group), Text (UTF-16), Handle and Binary.
  enum class Kind : std::uint8_t {
    Int,     // i; DXF's 64-bit integers too
    Real,    // p.x; DXF's reals too
    Angle,   // p.x, radians
    Point,   // p; i is 2 where DXF gives x and y only
    Text,    // UTF-16 (utf16())
    Handle,  // i, the absolute handle
    Binary,  // bytes: hex text in ASCII DXF, the bytes themselves where rawBinary is set
    String,  // bytes in the file's code page (text)
    Int16,
    Int32,
    Bool,
    Int64 = Int,
    Double = Real,
  };

  int code = 0;
  Kind kind = Kind::Int;
  bool rawBinary = false;  // Binary: text holds the bytes themselves, not hex digits
  std::int64_t i = 0;      // Int, Int16, Int32, Bool, Handle; Point: 2 for a two-coordinate point
  OdDbGroupPoint p;        // Real, Angle (in p.x); Point
  std::string_view text;   // String and Binary; Text as UTF-16 code units' bytes
  std::size_t where = 0;   // DXF: line of the group code (ASCII) or offset of the group (binary)
  std::size_t offset = 0;  // DXF: byte offset of the group in the buffer

  OdDbGroupValue() = default;
  OdDbGroupValue(const OdDbGroupValue& other) { *this = other; }
  OdDbGroupValue(OdDbGroupValue&&) noexcept = default;
  OdDbGroupValue& operator=(const OdDbGroupValue& other) {
    if (this == &other) return *this;
    code = other.code;
    kind = other.kind;
    rawBinary = other.rawBinary;
    i = other.i;
    p = other.p;
    where = other.where;
    offset = other.offset;
    if (other.owned_) {
      own(other.text);
    } else {
      owned_.reset();
      text = other.text;
    }
    return *this;
  }
  OdDbGroupValue& operator=(OdDbGroupValue&&) noexcept = default;

  double real() const { return p.x; }
  std::int16_t int16() const { return static_cast<std::int16_t>(i); }
  std::int32_t int32() const { return static_cast<std::int32_t>(i); }

  // Text: the UTF-16 value (empty for other kinds).
  std::u16string_view utf16() const {
    if (kind != Kind::Text) return {};
    return {reinterpret_cast<const char16_t*>(text.data()), text.size() / 2};
  }
  // Makes this a Text group holding a copy of `s`.
  void setUtf16(std::u16string_view s) {
    kind = Kind::Text;
    own(std::string_view(reinterpret_cast<const char*>(s.data()), s.size() * 2));
  }
  // Makes this a Text group viewing `s`, which outlives the group (a literal).
  void viewUtf16(std::u16string_view s) {
    kind = Kind::Text;
    owned_.reset();
    text = std::string_view(reinterpret_cast<const char*>(s.data()), s.size() * 2);
  }

  // Binary kept whole (a DWG record's chunk): the bytes.
  std::span<const std::uint8_t> bytes() const {
    if (kind != Kind::Binary || !rawBinary) return {};
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }
  // Makes this a Binary group holding a copy of `b`.
  void setBytes(std::span<const std::uint8_t> b) {
    kind = Kind::Binary;
    rawBinary = true;
    own(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  }
  void setBytes(const std::vector<std::uint8_t>& b) { setBytes(std::span<const std::uint8_t>(b)); }

  // Bytes of a binary chunk, hex text decoded; odd or non-hex digits end the chunk.
  void appendBytes(std::vector<std::uint8_t>& out) const;

 private:
  // Copies `s` into storage of the group's own; two NULs follow it, so that a UTF-16 text is
  // terminated too.
  void own(std::string_view s) {
    if (s.empty()) {
      owned_.reset();
      text = {};
      return;
    }
    std::unique_ptr<char[]> buffer(new char[s.size() + 2]);
    std::memcpy(buffer.get(), s.data(), s.size());
    buffer[s.size()] = buffer[s.size() + 1] = '\0';
    text = std::string_view(buffer.get(), s.size());
    owned_ = std::move(buffer);
  }

  std::unique_ptr<char[]> owned_;
};
