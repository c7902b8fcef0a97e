// Field order of a block's draw-order table: for each entity drawn out of
// its handle order, the handle it sorts by. The record stores the sort
// handles in its data (as handle references) and the block and the entities
// in its handle stream; DXF lists each entity (331) before its sort handle (5),
// which it gives as hex text, as it gives an object's own handle: a sort key,
// not a link.

#include "sdk/dwg/objects/DwgRecipes.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace dwg {
namespace {

// A sort handle is a reference of its own (code, counter and bytes), at
// least 8 bits.
constexpr unsigned kMinHandleBits = 8;

std::u16string hexOf(std::uint64_t v) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string s;
  do {
    s.insert(s.begin(), kDigits[v & 0xF]);
    v >>= 4;
  } while (v);
  return s;
}

// The handle a hex text gives; 0 for one that is not a handle.
std::uint64_t handleOfHex(const std::u16string& s) {
  if (s.empty() || s.size() > 16)
    return 0;
  std::uint64_t v = 0;
  for (char16_t c : s) {
    int d = -1;
    if (c >= u'0' && c <= u'9')
      d = c - u'0';
    else if (c >= u'A' && c <= u'F')
      d = c - u'A' + 10;
    else if (c >= u'a' && c <= u'f')
      d = c - u'a' + 10;
    if (d < 0)
      return 0;
    v = (v << 4) | static_cast<std::uint64_t>(d);
  }
  return v;
}

template <class F>
void sortentsTable(F& f) {
  f.putText(100, u"AcDbSortentsTable");
  std::vector<std::uint64_t> sortHandles;
  if constexpr (F::kWriting) {
    const std::size_t n = f.countOf(5);
    for (std::size_t i = 0; i < n; ++i)
      sortHandles.push_back(handleOfHex(f.takeText(5)));
  }
  std::int32_t entries = static_cast<std::int32_t>(sortHandles.size());
  f.bl(&entries);
  const std::size_t n = f.count(entries, kMinHandleBits);
  if constexpr (F::kWriting) {
    for (std::uint64_t h : sortHandles)
      f.data().writeHandle(0, h);
  } else {
    for (std::size_t i = 0; i < n && f.ok(); ++i)
      sortHandles.push_back(f.data().readH().value);
  }
  f.h(330, 4); // the block
  for (std::size_t i = 0; i < sortHandles.size() && f.handlesLeft(); ++i) {
    f.h(331, 4);
    f.putText(5, hexOf(sortHandles[i]));
  }
}

constexpr DwgNamedRecipe kSortentsRecipes[] = {
    DWG_TWO_WAY_RECIPE("SORTENTSTABLE", sortentsTable),
};

} // namespace

const DwgNamedRecipe* dwgSortentsRecipeList(std::size_t& count) {
  count = std::size(kSortentsRecipes);
  return kSortentsRecipes;
}

} // namespace dwg
