// Field order of a field (FIELD: a text's live part, its evaluator, code,
// child fields, the objects it refers to, its state, value and child values)
// and of a field list (FIELDLIST), the set of fields a drawing holds.
//
// A field stores its value, that value's text and length before its child
// values; DXF lists the child values first, then the value behind the marker
// "ACFD_FIELD_VALUE".
//
// No corpus drawing holds a field that refers to objects: such fields are
// left to the proxy road rather than guessed.

#include "sdk/dwg/objects/DwgRecipes.h"
#include "sdk/dwg/objects/DwgTableValue.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

namespace dwg {
namespace {

constexpr const char16_t* kValueMarker = u"ACFD_FIELD_VALUE";
// Least data bits of a child value: a data type with its key's length and
// data before 2007; from 2007, when its texts are in the string stream, a
// data type with flags and a unit type.
constexpr unsigned kMinChildValueBits = 6;

// Writing: where the field's own value begins in DXF order (the record's end
// when it has none).
std::size_t valueMarkerAt(const DwgRecord& r) {
  for (std::size_t i = 0; i < r.fields.size(); ++i)
    if (r.fields[i].code == 7 && r.fields[i].kind == DwgGroup::Kind::Text && r.fields[i].utf16() == kValueMarker)
      return i;
  return r.fields.size();
}

// Writing before 2007 a record of a later file: the field's format is its
// value's (the first text 300 from the value on).
std::u16string valueFormatOf(const DwgRecord& r, std::size_t markerAt) {
  for (std::size_t i = markerAt; i < r.fields.size(); ++i)
    if (r.fields[i].code == 300 && r.fields[i].kind == DwgGroup::Kind::Text)
      return std::u16string(r.fields[i].utf16());
  return {};
}

// A long text DXF gives in chunks: the first under `code`, the rest under
// `more`; the record is read as one text.
template <class F>
void chunkedText(F& f, int code, int more) {
  if constexpr (F::kWriting) {
    std::u16string text = f.takeText(code);
    while (f.has(more))
      text += f.takeText(more);
    f.t(&text);
  } else {
    f.t(code);
  }
}

// The number of references a list holds in the handle stream: reading, as
// stored (what the stream holds bounds the list as it is read); writing, the
// groups of `code` the record holds, whatever count it gives.
template <class F>
std::int32_t handleListCount(F& f, int countCode, int code) {
  std::int32_t n = 0;
  if constexpr (F::kWriting)
    n = static_cast<std::int32_t>(f.countOf(code));
  f.takeInt(countCode);
  f.bl(&n);
  f.putInt(countCode, n);
  return n;
}

template <class F>
void field(F& f) {
  f.putText(100, u"AcDbField");
  f.t(1); // evaluator
  chunkedText(f, 2, 3); // field code
  std::int32_t children = handleListCount(f, 90, 360);
  for (std::int32_t i = 0; i < children && f.handlesLeft(); ++i)
    f.h(360, 3);
  if (f.bl(97) != 0) { // objects the field refers to: no corpus sample
    dwgUnknownLayout(f, "a field referring to objects");
    return;
  }
  // The format: before 2007 a text of the field's own, from 2007 its value's.
  std::size_t markerAt = 0;
  std::u16string olderFormat;
  if constexpr (F::kWriting) {
    markerAt = valueMarkerAt(f.record());
    if (f.before(DwgVersion::R2007)) {
      std::u16string format = f.has(4) ? f.takeText(4) : valueFormatOf(f.record(), markerAt);
      f.t(&format);
    } else {
      olderFormat = f.takeText(4);
    }
  } else if (f.before(DwgVersion::R2007)) {
    f.t(4);
  }
  f.bl(91); // evaluation options
  f.bl(92); // filing options
  f.bl(94); // state
  f.bl(95); // evaluation status
  f.bl(96); // evaluation error code
  f.t(300); // evaluation error message

  std::size_t valueAt = 0, childValuesAt = 0;
  if constexpr (F::kWriting) {
    f.setWindow(markerAt, f.record().fields.size());
  } else {
    valueAt = f.record().fields.size();
  }
  dxfMarker(f, 7, kValueMarker);
  if (!tableValue(f, olderFormat))
    return;
  chunkedText(f, 301, 9); // the value as text
  f.bl(98); // its length
  if constexpr (F::kWriting)
    f.setWindow(0, markerAt);
  else
    childValuesAt = f.record().fields.size();
  std::size_t childValues = dwgItemCount(f, 93, 6, kMinChildValueBits);
  for (std::size_t i = 0; i < childValues && f.ok(); ++i) {
    f.t(6); // key
    if (!tableValue(f))
      return;
  }
  if constexpr (F::kWriting) {
    f.clearWindow();
  } else {
    auto& groups = f.record().fields;
    std::rotate(groups.begin() + static_cast<std::ptrdiff_t>(valueAt),
                groups.begin() + static_cast<std::ptrdiff_t>(childValuesAt), groups.end());
  }
}

template <class F>
void fieldList(F& f) {
  f.putText(100, u"AcDbIdSet");
  std::int32_t fields = handleListCount(f, 90, 330);
  f.b("flag"); // clear in every corpus drawing; no DXF group carries it
  for (std::int32_t i = 0; i < fields && f.handlesLeft(); ++i)
    f.h(330, 4);
  f.putText(100, u"AcDbFieldList");
}

constexpr DwgNamedRecipe kFieldRecipes[] = {
    DWG_TWO_WAY_RECIPE("FIELD", field),
    DWG_TWO_WAY_RECIPE("FIELDLIST", fieldList),
};

} // namespace

const DwgNamedRecipe* dwgFieldRecipeList(std::size_t& count) {
  count = std::size(kFieldRecipes);
  return kFieldRecipes;
}

} // namespace dwg
