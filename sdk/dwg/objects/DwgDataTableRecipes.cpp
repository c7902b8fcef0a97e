// Field order of a data table (DATATABLE; some DXF writers name it
// ACDBDATATABLE): flags, the numbers of columns and rows and the table's name,
// then per column its type and name and one value per row, stored as the type
// says: integers (BL), reals (BD), texts and owned objects (hard owner).
//
// Columns of the other types (points, booleans, other references) have no
// sample to pin their layout down: such a table is left to the proxy road.

#include "sdk/dwg/objects/DwgRecipes.h"

#include <algorithm>
#include <iterator>

namespace dwg {
namespace {

enum DataTableColumn { kIntegers = 1, kReals = 2, kTexts = 3, kOwnedObjects = 6 };

// Reading: a count of values kept in another stream than the data (texts from
// 2007, references), checked against what that stream has left at
// `minBitsEach` per value; a larger count marks it malformed.
inline std::size_t checkedCount(DwgBitReader& stream, std::int32_t n, unsigned minBitsEach) {
  if (n <= 0)
    return 0;
  std::uint64_t limit = stream.remainingBits() / minBitsEach;
  if (static_cast<std::uint64_t>(n) > limit) {
    stream.markMalformed();
    return static_cast<std::size_t>(limit);
  }
  return static_cast<std::size_t>(n);
}

template <class F>
std::size_t textCount(F& f, std::int32_t n) {
  if constexpr (F::kWriting)
    return f.count(n, 0);
  else if (DwgBitReader* strings = f.data().stringStream(); strings && f.since(DwgVersion::R2007))
    return checkedCount(*strings, n, 2);
  else
    return f.count(n, 2);
}

template <class F>
std::size_t handleCount(F& f, std::int32_t n) {
  if constexpr (F::kWriting)
    return f.count(n, 0);
  else
    return checkedCount(f.handleStream(), n, 8);
}

template <class F>
void dataTableFields(F& f, const char16_t* subclass) {
  f.putText(100, subclass);
  f.bs(70);
  // Writing, a column has its type and each row of it one value.
  std::size_t heldColumns = 0, heldRows = 0;
  if constexpr (F::kWriting) {
    heldColumns = f.countOf(92);
    heldRows = f.record().fields.size() / std::max<std::size_t>(heldColumns, 1);
  }
  std::size_t columns = f.count(dwgHeldCount(f, 90, heldColumns), 4);
  std::int32_t rows = dwgHeldCount(f, 91, heldRows);
  f.t(1);
  for (std::size_t c = 0; c < columns && f.ok(); ++c) {
    std::int32_t type = f.bl(92);
    f.t(2);
    std::size_t values = 0;
    switch (type) {
    case kIntegers:
      values = f.count(rows, 2);
      for (std::size_t r = 0; r < values && f.ok(); ++r)
        f.bl(93);
      break;
    case kReals:
      values = f.count(rows, 2);
      for (std::size_t r = 0; r < values && f.ok(); ++r)
        f.bd(40);
      break;
    case kTexts:
      values = textCount(f, rows);
      for (std::size_t r = 0; r < values && f.ok(); ++r)
        f.t(3);
      break;
    case kOwnedObjects:
      values = handleCount(f, rows);
      for (std::size_t r = 0; r < values && f.ok(); ++r)
        f.h(360, 3);
      break;
    default:
      dwgUnknownLayout(f, "a data table column of a type without a known layout");
      return;
    }
  }
}

template <class F>
void dataTable(F& f) {
  dataTableFields(f, u"AcDbDataTable");
}

template <class F>
void acdbDataTable(F& f) {
  dataTableFields(f, u"ACDBDATATABLE");
}

constexpr DwgNamedRecipe kDataTableRecipes[] = {
    DWG_TWO_WAY_RECIPE("DATATABLE", dataTable),
    DWG_TWO_WAY_RECIPE("ACDBDATATABLE", acdbDataTable),
};

} // namespace

const DwgNamedRecipe* dwgDataTableRecipeList(std::size_t& count) {
  count = std::size(kDataTableRecipes);
  return kDataTableRecipes;
}

} // namespace dwg
