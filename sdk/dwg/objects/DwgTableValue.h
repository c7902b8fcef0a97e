#pragma once
// The value a table cell, a cell's custom data or a field holds: its data
// type and data; from 2007 with format flags before and the unit type, the
// format and the formatted text after. Shared by the table content and field
// recipes.

#include "sdk/dwg/objects/DwgRecipes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dwg {

// Texts DXF writes between the parts of a record; the bits hold none of them.
template <class F>
void dxfMarker(F& f, int code, std::u16string text) {
  if constexpr (F::kWriting)
    f.takeText(code);
  else
    f.putText(code, std::move(text));
}

// The count of a list (filed under `countCode`, read through the reader's
// check at `minBits` an item). Writing, it is bounded by the groups of
// `itemCode` the record holds, one at least in each item, so that an absurd
// count a DXF file gives cannot make the writer run on.
template <class F>
std::size_t dwgItemCount(F& f, int countCode, int itemCode, unsigned minBits) {
  std::int32_t n = 0;
  if constexpr (F::kWriting)
    n = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(f.takeInt(countCode), 0, static_cast<std::int64_t>(f.countOf(itemCode))));
  f.bl(&n);
  f.putInt(countCode, n);
  return f.count(n, minBits);
}

namespace tablevalue {

enum DataType : std::int32_t { kUnknown = 0, kLong = 1, kDouble = 2, kString = 4, kGeneral = 512 };
// From 2007, a value whose flags have this bit holds no data.
constexpr std::int32_t kNoData = 1;

// From 2007 a string value is stored as a byte count and UTF-16LE bytes,
// with the terminating null.
inline std::u16string textOfBytes(const std::vector<std::uint8_t>& bytes) {
  std::u16string s;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    s.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  while (!s.empty() && s.back() == u'\0')
    s.pop_back();
  return s;
}

inline std::vector<std::uint8_t> bytesOfText(const std::u16string& s) {
  std::vector<std::uint8_t> out;
  for (char16_t c : s) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

template <class F>
void wideString(F& f) {
  if constexpr (F::kWriting) {
    std::vector<std::uint8_t> bytes = bytesOfText(f.takeText(1));
    std::int32_t size = static_cast<std::int32_t>(bytes.size());
    f.bl(&size);
    f.data().writeBytes(bytes);
  } else {
    std::int32_t size = 0;
    f.bl(&size);
    f.putText(1, textOfBytes(f.bytes(f.count(size, 8))));
  }
}

// Before 2007 a general value is stored as a byte count and bytes as well;
// only the empty one, a lone NUL, is known.
template <class F>
bool emptyGeneralValue(F& f) {
  bool empty = true;
  std::int32_t size = 1;
  std::vector<std::uint8_t> nul{0};
  if constexpr (F::kWriting) {
    empty = f.takeText(1).empty();
    if (empty) {
      f.bl(&size);
      f.data().writeBytes(nul);
    }
  } else {
    f.bl(&size);
    empty = size == 1 && f.bytes(1) == nul;
    if (empty)
      f.putText(1, u"");
  }
  if (!empty)
    dwgUnknownLayout(f, "a general table value holding a text before 2007");
  return empty;
}

} // namespace tablevalue

// Writing a value from 2007 that holds no data in an older release: its data
// as zeros, an empty text.
template <class F>
void defaultData(F& f, std::int32_t type) {
  using namespace tablevalue;
  if constexpr (F::kWriting) {
    std::int32_t zero = 0;
    double none = 0.0;
    std::u16string empty;
    if (type == kDouble) {
      f.bd(&none);
    } else if (type == kString) {
      f.t(&empty);
    } else if (type == kGeneral) {
      std::int32_t size = 1;
      f.bl(&size);
      f.data().writeBytes(std::vector<std::uint8_t>{0});
    } else {
      f.bl(&zero);
    }
  }
}

// False when the value's data type has a layout not pinned down here (the
// record is then left to the proxy road).
//
// Writing, the record may hold another release's form: the parts of 2007
// (flags, unit type, format, formatted text, closed by "ACVALUE_END") are
// dropped for an older release, and written empty for a record of an older
// file, so that no group of a later value is taken in their place.
//
// `olderFormat` is the format a record of an older file keeps outside the
// value (a field's), written as the value's from 2007.
template <class F>
bool tableValue(F& f, const std::u16string& olderFormat = {}) {
  using namespace tablevalue;
  const bool since2007 = f.since(DwgVersion::R2007);
  bool heldParts2007 = since2007;
  if constexpr (F::kWriting)
    heldParts2007 = f.has(304);
  std::int32_t flags = heldParts2007 ? static_cast<std::int32_t>(f.takeInt(93)) : 0;
  if (since2007) {
    f.bl(&flags);
    f.putInt(93, flags);
  }
  std::int32_t type = f.bl(90);
  if (type != kUnknown && type != kLong && type != kDouble && type != kString && type != kGeneral) {
    dwgUnknownLayout(f, "a table value of a data type other than a number or a text");
    return false;
  }
  if (flags & kNoData) {
    if (!since2007)
      defaultData(f, type);
  } else if (type == kDouble) {
    f.bd(140);
  } else if (type == kGeneral) {
    if (since2007)
      wideString(f);
    else if (!emptyGeneralValue(f))
      return false;
  } else if (type == kString) {
    if (since2007)
      wideString(f);
    else
      f.t(1);
  } else {
    f.bl(91);
  }
  if (since2007 && heldParts2007) {
    f.bl(94); // unit type
    f.t(300); // format
    f.t(302); // formatted text
    dxfMarker(f, 304, u"ACVALUE_END");
  } else if (since2007) {
    std::int32_t unitType = 0;
    std::u16string format = olderFormat, text;
    f.bl(&unitType);
    f.t(&format);
    f.t(&text);
  } else if (heldParts2007) {
    f.takeInt(94);
    f.takeText(300);
    f.takeText(302);
    f.takeText(304);
  }
  return true;
}

} // namespace dwg
