// Field order of a table (ACAD_TABLE) after its insert part. Before 2010 the
// record holds the table itself: flags, direction, the grid's sizes, every
// cell (its kind, merge and fit flags, rotation, text or block, overrides),
// then the table's own overrides of its style. DXF lists the same values,
// the table's overrides before the cells; reading puts them there. From 2010
// the record holds a table content instead (laterTable).

#include "sdk/dwg/objects/DwgTableSteps.h"

#include "sdk/dwg/objects/DwgKeptByCode.h"
#include "sdk/dwg/objects/DwgRecipes.h"
#include "sdk/dwg/objects/DwgTableContentSteps.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace dwg {
namespace {

using V = DwgVersion;

constexpr int kTextCell = 1;
constexpr int kBlockCell = 2;

// Least data bits of a cell: its kind, flags, two bits, two counts, rotation,
// a text or value and the override bit.
constexpr unsigned kMinCellBits = 14;

// Writing, the groups of each cell: from its 171 to the next one (the last
// to the record's end, cells being the last part of a table's groups).
struct CellWindows {
  std::vector<std::size_t> starts;
  std::size_t end = 0;
};

template <class F>
CellWindows cellWindows(F& f) {
  CellWindows w;
  if constexpr (F::kWriting) {
    const auto& fields = f.record().fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].code == 171) w.starts.push_back(i);
    w.end = fields.size();
  }
  return w;
}

template <class F>
void enterCell(F& f, const CellWindows& w, std::size_t i) {
  if constexpr (F::kWriting) {
    f.setWindow(w.starts[i], i + 1 < w.starts.size() ? w.starts[i + 1] : w.end);
  }
}

template <class F>
void leaveCells(F& f) {
  if constexpr (F::kWriting) f.clearWindow();
}

// An integer of a cell, with its default where the record lacks it.
template <class F>
std::int32_t cellInt(F& f, int code, std::int32_t def) {
  if constexpr (F::kWriting)
    return f.has(code) ? static_cast<std::int32_t>(f.takeInt(code)) : def;
  else
    return def;
}

// A cell's overrides of its style: the flags of the overridden properties
// and the virtual edge. Before 2007 DXF leaves out a flag no property goes
// with, kept by name for every cell; from 2007 DXF gives the flags whole,
// under 91. Writing a record of the other form, its flags are taken over.
constexpr int kUnlistedCellFlag = 0x40000;

template <class F>
int cellFlagsToWrite(F& f, bool whole) {
  if constexpr (F::kWriting) {
    const int own = whole ? 91 : 177, other = whole ? 177 : 91;
    int flags = f.has(own) ? static_cast<int>(f.takeInt(own)) : f.has(other) ? static_cast<int>(f.takeInt(other)) : 0;
    f.mergeKeptBits("cellOverrideFlags", &flags, ~kUnlistedCellFlag);
    return flags;
  } else {
    return 0;
  }
}

template <class F>
bool cellOverrides(F& f) {
  const bool whole = f.since(V::R2007);
  const int flagsCode = whole ? 91 : 177;
  int flags = cellFlagsToWrite(f, whole);
  int edge = cellInt(f, 178, 0);
  bool overrides = flags != 0 || edge != 0;
  f.b(&overrides);
  if (overrides) {
    std::int32_t stored = flags;
    f.bl(&stored);
    flags = stored;
    f.rc(&edge);
  }
  if (!whole)
    f.keepInt("cellOverrideFlags", flags & kUnlistedCellFlag);
  f.putInt(flagsCode, whole ? flags : flags & ~kUnlistedCellFlag);
  f.putInt(178, edge);
  if (flags & ~kUnlistedCellFlag) {
    dwgUnknownLayout(f, "a table cell overriding its style");
    return false;
  }
  return true;
}

// Writing from 2007 a cell of an older file, which holds its text alone: the
// value as the files of 2007 store such a text (none when empty).
template <class F>
bool olderCellTextAsValue(F& f) {
  if constexpr (F::kWriting) {
    if (f.has(304))
      return false;
    std::u16string text = f.takeText(1);
    std::int32_t flags = text.empty() ? 7 : 6;
    std::int32_t type = text.empty() ? tablevalue::kUnknown : tablevalue::kString;
    f.bl(&flags);
    f.bl(&type);
    if (!text.empty()) {
      const std::vector<std::uint8_t> bytes = tablevalue::bytesOfText(text);
      auto size = static_cast<std::int32_t>(bytes.size());
      f.bl(&size);
      f.data().writeBytes(bytes);
    }
    std::int32_t unitType = 0;
    const std::u16string format;
    f.bl(&unitType);
    f.t(&format);
    f.t(&text);
    return true;
  } else {
    return false;
  }
}

template <class F>
bool cell(F& f) {
  int type = cellInt(f, 171, kTextCell);
  f.bs(&type);
  f.putInt(171, type);
  f.rc(172);
  f.b(173);
  f.b(174);
  std::int32_t width = cellInt(f, 175, 1), height = cellInt(f, 176, 1);
  f.bl(&width);
  f.putInt(175, width);
  f.bl(&height);
  f.putInt(176, height);
  f.bd(145);
  if (type == kBlockCell) {
    dwgUnknownLayout(f, "a table cell holding a block");
    return false;
  }
  if (type != kTextCell) {
    dwgUnknownLayout(f, "a table cell of a kind other than text or block");
    return false;
  }
  f.h(344, 5);  // the field showing in the cell, if any
  if (f.before(V::R2007)) {
    f.t(1);
    return cellOverrides(f);
  }
  // From 2007 the cell's value follows its overrides.
  if (!cellOverrides(f)) return false;
  f.bl(92);
  dxfMarker(f, 301, u"CELL_VALUE");
  return olderCellTextAsValue(f) || tableValue(f);
}

// The table's own overrides of its style, of its borders' colours,
// lineweights and visibility: each a flag bit, then the flags (DXF 93 to 96)
// and the overridden values. DXF gives the four flags before the grid sizes;
// reading puts them at `at`.
template <class F>
bool tableOverrides(F& f, std::size_t at) {
  for (int code : {93, 94, 95, 96}) {
    int flags = static_cast<int>(f.takeInt(code));
    bool any = flags != 0;
    f.b(&any);
    if (any) {
      std::int32_t stored = flags;
      f.bl(&stored);
      dwgUnknownLayout(f, "a table overriding its style");
      return false;
    }
    f.putInt(code, 0);
  }
  if constexpr (!F::kWriting) {
    auto& fields = f.record().fields;
    std::rotate(fields.begin() + static_cast<std::ptrdiff_t>(at), fields.end() - 4, fields.end());
  }
  return true;
}

// The grid: column and row counts, then the widths and heights, filed as
// DXF gives them (rows first).
template <class F>
std::int64_t grid(F& f) {
  // Writing, each count is at most the sizes the record holds.
  std::int32_t columns = 0, rows = 0;
  if constexpr (F::kWriting) {
    columns = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(f.takeInt(92), 0, static_cast<std::int64_t>(f.countOf(142))));
    rows = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(f.takeInt(91), 0, static_cast<std::int64_t>(f.countOf(141))));
  }
  f.bl(&columns);
  f.bl(&rows);
  f.putInt(91, rows);
  f.putInt(92, columns);
  std::vector<double> widths(f.count(columns, 2)), heights;
  for (double& w : widths) {
    w = f.takeReal(142);
    f.bd(&w);
  }
  heights.resize(f.count(rows, 2));
  for (double& h : heights) {
    h = f.takeReal(141);
    f.bd(&h);
  }
  for (double h : heights) f.putReal(141, h);
  for (double w : widths) f.putReal(142, w);
  return static_cast<std::int64_t>(heights.size()) * static_cast<std::int64_t>(widths.size());
}

template <class F>
void olderTable(F& f) {
  f.bs(90);
  f.bd3(11);
  std::size_t overridesAt = dwgFiledSoFar(f) + 2;  // after the counts
  const std::int64_t cellCount = grid(f);
  CellWindows windows = cellWindows(f);
  std::size_t n = 0;
  if constexpr (F::kWriting) {
    // Every cell of the grid is stored; cells are not made up.
    if (static_cast<std::uint64_t>(cellCount) > windows.starts.size()) {
      dwgUnknownLayout(f, "a table whose groups lack cells of its grid");
      return;
    }
    n = static_cast<std::size_t>(cellCount);
  } else {
    n = f.count(cellCount, kMinCellBits);
  }
  for (std::size_t i = 0; i < n && f.ok(); ++i) {
    enterCell(f, windows, i);
    if (!cell(f)) return;
  }
  leaveCells(f);
  tableOverrides(f, overridesAt);
}

// After the content of a table of 2010 on: a short, the direction and seven
// longs. Public descriptions put the break options, flow direction, spacing
// and the counts of break heights and row ranges there; the corpus's only
// such table ends with a last value of 19 and no ranges after it, so the
// values are kept as they stand, and a table whose data does not end just
// after them (one with breaks, say) is left to the proxy road.
template <class F>
bool laterTableTail(F& f, std::uint64_t dataEnd) {
  if constexpr (!F::kWriting) {
    DwgBitReader probe = f.data();
    probe.readBS();
    probe.read3BD();
    for (int i = 0; i < 7; ++i)
      probe.readBL();
    if (!probe.ok() || probe.position() != dataEnd) {
      dwgUnknownLayout(f, "a table of 2010 on whose data goes on after its break values");
      return false;
    }
  }
  f.bs("tableTailShort");
  f.bd3(11);
  f.bl("breakOptions");
  f.bl("breakFlowDirection");
  f.bd("breakSpacing");
  f.bl("breakValue1");
  f.bl("breakValue2");
  f.bl("breakValue3");
  f.bl("breakValue4");
  return true;
}

// From 2010 a table stores its content as a table content object does, each
// cell with its geometry (kept by code: DXF gives the cells in the older
// layout, which the writer's releases store), then the content's style, the
// table's style and the tail above.
template <class F>
void laterTable(F& f) {
  // Where the data ends: the string stream follows it (read nothing yet).
  std::uint64_t dataEnd = 0;
  if constexpr (!F::kWriting) {
    const DwgBitReader* strings = f.data().stringStream();
    dataEnd = strings && strings->size() > 0 ? strings->position() : f.data().endBit() - 1;
  }
  f.rc("tableByte");
  f.bl("tableLong");
  if (f.before(V::R2013))
    f.b("tableBit");
  else
    f.bl("tableLong2013");
  DwgKeptByCode<F> content(f);
  if (!tablecontent::contentBody(content, true))
    return;
  f.h("contentStyle", 5);
  f.h(342);
  laterTableTail(f, dataEnd);
}

}  // namespace

const char* dwgKeptNameOfCode(int code) {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (int c = 0; c <= 1071; ++c)
      v.push_back("kept" + std::to_string(c));
    v.push_back("keptOther");
    return v;
  }();
  return names[code >= 0 && code <= 1071 ? static_cast<std::size_t>(code) : names.size() - 1].c_str();
}

template <class F>
void dwgTableAfterInsert(F& f) {
  if (f.before(V::R2010)) {
    f.h(342);
    olderTable(f);
  } else {
    laterTable(f);
  }
}

template void dwgTableAfterInsert(DwgFieldReader&);
template void dwgTableAfterInsert(DwgFieldWriter&);

}  // namespace dwg
