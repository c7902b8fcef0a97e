// OdDbHandle: the persistent 64-bit name of an object in a drawing (DXF group 5,
// written in hexadecimal). 0 is the null handle.
#pragma once
#include <functional>

#include "sdk/rx/OdString.h"
#include "sdk/rx/OdTypes.h"

class OdDbHandle {
 public:
  constexpr OdDbHandle() = default;
  constexpr OdDbHandle(OdUInt64 value) : m_value(value) {}  // NOLINT
  // From hexadecimal text ("1F"); text that is not hexadecimal gives the null handle.
  explicit OdDbHandle(const OdString& hex);
  explicit OdDbHandle(const char* hex);

  bool isNull() const { return m_value == 0; }
  OdUInt64 value() const { return m_value; }
  operator OdUInt64() const { return m_value; }  // NOLINT
  OdString ascii() const;  // upper-case hexadecimal, no leading zeros ("0" for null)
  OdDbHandle& operator++() {
    ++m_value;
    return *this;
  }
  bool operator==(const OdDbHandle& o) const = default;

  // Parses hexadecimal text; false when it is empty, not hexadecimal or too long.
  static bool parse(const char* text, std::size_t length, OdDbHandle& out);

 private:
  OdUInt64 m_value = 0;
};

template <>
struct std::hash<OdDbHandle> {
  std::size_t operator()(const OdDbHandle& h) const noexcept { return std::hash<OdUInt64>()(h.value()); }
};
