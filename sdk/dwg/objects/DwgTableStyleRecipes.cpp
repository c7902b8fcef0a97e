// Field order of the table style (TABLESTYLE), of the cell style map
// (CELLSTYLEMAP) that holds a table style's named cell styles, and of a
// table's geometry (TABLEGEOMETRY).
//
// Before 2010 a table style holds three row styles (data, title, header), each
// with six borders; from 2010 it holds cell styles, as a cell style map does
// (DwgCellStyleSteps.h).

#include "sdk/dwg/objects/DwgTableStyleCellStyles.h"

#include "sdk/dwg/objects/DwgCellStyleSteps.h"
#include "sdk/dwg/objects/DwgDxfColor.h"
#include "sdk/rx/OdError.h"

#include <algorithm>
#include <iterator>

namespace dwg {
namespace {

using V = DwgVersion;

template <class F>
void styleColor(F& f, int code) {
  dwgInFullColorForm(f, [&] { return f.cmc(code); });
}

// Reading: a colour not filed yet (its stored form is kept as usual).
inline DwgColor unfiledStyleColor(DwgFieldReader& f) {
  return dwgInFullColorForm(f, [&] { return f.cmc(0); });
}

// ---- cell style maps -----------------------------------------------------------

// Writing: the cell styles a record holds, one opening text each.
std::size_t heldCellStyles(const DwgRecord& r) {
  return static_cast<std::size_t>(std::count_if(r.fields.begin(), r.fields.end(), [](const DwgGroup& g) {
    return g.code == 1 && g.kind == DwgGroup::Kind::Text && g.s == u"CELLSTYLE_BEGIN";
  }));
}

template <class F>
void cellStyleMap(F& f) {
  f.putText(100, u"AcDbCellStyleMap");
  std::size_t held = 0;
  if constexpr (F::kWriting)
    held = heldCellStyles(f.record());
  std::size_t styles = f.count(dwgHeldCount(f, 90, held), 8);
  for (std::size_t i = 0; i < styles && f.ok(); ++i) {
    dwgCellStyleMarker<DwgCellStyleFiled>(f, 300, u"CELLSTYLE");
    dwgNamedCellStyle<DwgCellStyleFiled>(f);
  }
}

// ---- table styles ------------------------------------------------------------

// Before 2010: the data, title and header rows, each with six borders (top,
// horizontal inside, bottom, left, vertical inside, right). From 2007 a row's
// data type, unit type and format follow its borders; DXF puts them before.
constexpr std::int32_t kGeneralData = 512;

template <class F>
void rowStyles(F& f) {
  struct Border {
    int lineweight = 0;
    bool visible = false;
    DwgColor color;
  };
  for (int row = 0; row < 3 && f.ok(); ++row) {
    f.h(7, 5); // text style
    f.bd(140);
    f.bs(170);
    styleColor(f, 62);
    styleColor(f, 63);
    f.b(283);
    Border borders[6];
    for (int edge = 0; edge < 6; ++edge) {
      if constexpr (F::kWriting) {
        f.bs(274 + edge);
        f.b(284 + edge);
        styleColor(f, 64 + edge);
      } else {
        f.bs(&borders[edge].lineweight);
        f.b(&borders[edge].visible);
        borders[edge].color = unfiledStyleColor(f);
      }
    }
    if (f.since(V::R2007)) {
      // A record from a DXF file of before 2007 has no data type: general.
      std::int32_t dataType = f.has(90) ? static_cast<std::int32_t>(f.takeInt(90)) : kGeneralData;
      f.bl(&dataType);
      f.putInt(90, dataType);
      f.bl(91);
      f.t(1);
    }
    if constexpr (!F::kWriting) {
      for (int edge = 0; edge < 6; ++edge) {
        f.putInt(274 + edge, borders[edge].lineweight);
        f.putInt(284 + edge, borders[edge].visible ? 1 : 0);
        f.putColor(64 + edge, borders[edge].color);
      }
    }
  }
}

// From 2010 a table style stores a version, its description, two longs, a
// hard-owned object, its own cell style ("Table"), then a counted list of a
// key and a cell style (_TITLE 1, _HEADER 2, _DATA 3). DXF still gives the
// row styles of old: they are worked out of those cell styles, which are kept
// by name, so that the style written in an older release holds its rows.
enum CellStyleKey { kTitleStyle = 1, kHeaderStyle = 2, kDataStyle = 3 };

// DXF's default cell margin, for a table cell style that holds none.
constexpr double kDefaultMargin = 0.06;

// A cell style as one row style of old: text style, height, alignment,
// colours, fill flag, data format, then per border (top, horizontal inside,
// bottom, left, vertical inside, right) lineweight, visibility and colour.
void putRowStyle(DwgFieldReader& f, const DwgCellStyleValues& s) {
  f.putHandle(7, s.textStyle);
  f.putReal(140, s.textHeight);
  f.putInt(170, s.alignment);
  f.putColor(62, s.textColor);
  // A cell without a fill: DXF gives white, switched off.
  bool filled = s.dataFlags && (s.background.rgb >> 24) != (kNoColor >> 24);
  f.putColor(63, filled ? s.background : dwgStyleColor(0xC3000007u));
  f.putInt(283, filled ? 1 : 0);
  f.putInt(90, s.dataType);
  f.putInt(91, s.unitType);
  f.putText(1, s.format);
  for (int edge = 0; edge < 6; ++edge) {
    DwgGridLineValues line;
    for (const DwgGridLineValues& g : s.gridLines)
      if (g.edge == (1 << edge))
        line = g;
    f.putInt(274 + edge, line.lineweight);
    f.putInt(284 + edge, line.visibility == 0 ? 1 : 0);
    f.putColor(64 + edge, line.color);
  }
}

// Writing a table style of 2010 on that has only its DXF groups (one read
// from an older release or from DXF): its cell styles worked out of its rows,
// the values rows do not give as the styles of a new drawing hold them.
struct StylesOfRows {
  std::int64_t version = 0;
  bool tableWide = false; // flow direction up, flags or suppressed rows
  DwgCellStyleValues table, rows[4];
};

// The colour whose index is the i-th group, with the true colour and name that
// may follow it (i is left on the last of them).
DwgColor colorOfGroups(const std::vector<DwgGroup>& fields, std::size_t& i) {
  const int code = fields[i].code;
  const std::int64_t index = fields[i].i;
  std::uint32_t value = index == 256            ? 0xC0000000u
                        : index == 0            ? kByBlockColor
                        : index == kDxfColorNone ? kNoColor
                                                : 0xC3000000u | (static_cast<std::uint32_t>(index) & 0xFF);
  DwgColor c = dwgStyleColor(value);
  if (i + 1 < fields.size() && fields[i + 1].code == code + 358) // true colour
    c = dwgStyleColor(0xC2000000u | (static_cast<std::uint32_t>(fields[++i].i) & 0xFFFFFF));
  if (i + 1 < fields.size() && fields[i + 1].code == code + 368)
    c.name = fields[++i].s;
  return c;
}

StylesOfRows stylesOfRows(const DwgRecord& r) {
  StylesOfRows out;
  const CellStyleKey order[3] = {kDataStyle, kTitleStyle, kHeaderStyle}; // as DXF lists the rows
  double horizontal = kDefaultMargin, vertical = kDefaultMargin;
  int row = -1, flags280 = 0;
  bool filled[3] = {};
  DwgColor fill[3];
  const std::vector<DwgGroup>& g = r.fields;
  // DXF of 2010 on leads with a version (280) before the suppressed title.
  const bool versioned = std::count_if(g.begin(), g.end(), [](const DwgGroup& x) { return x.code == 280; }) > 1;
  for (std::size_t i = 0; i < g.size(); ++i) {
    const int code = g[i].code;
    if (code == 7 && row < 2) {
      ++row;
      out.rows[order[row]].textStyle = g[i].kind == DwgGroup::Kind::Handle ? static_cast<std::uint64_t>(g[i].i) : 0;
      continue;
    }
    if (row < 0) {
      if (code == 280 && versioned && flags280++ == 0)
        out.version = g[i].i;
      else if ((code == 70 || code == 71 || code == 280 || code == 281) && g[i].i != 0)
        out.tableWide = true;
      else if (code == 40)
        horizontal = g[i].real();
      else if (code == 41)
        vertical = g[i].real();
      continue;
    }
    DwgCellStyleValues& s = out.rows[order[row]];
    if (code >= 274 && code <= 279) {
      if (s.gridLines.empty())
        for (int edge = 0; edge < 6; ++edge)
          s.gridLines.push_back(DwgGridLineValues{.edge = 1 << edge});
      s.gridLines[code - 274].lineweight = static_cast<std::int32_t>(g[i].i);
    } else if (code >= 284 && code <= 289 && !s.gridLines.empty()) {
      s.gridLines[code - 284].visibility = g[i].i ? 0 : 1;
    } else if (code >= 64 && code <= 69 && !s.gridLines.empty()) {
      s.gridLines[code - 64].color = colorOfGroups(g, i);
    } else if (code == 62) {
      s.textColor = colorOfGroups(g, i);
    } else if (code == 63) {
      fill[row] = colorOfGroups(g, i);
    } else if (code == 283) {
      filled[row] = g[i].i != 0;
    } else if (code == 140) {
      s.textHeight = g[i].real();
    } else if (code == 170) {
      s.alignment = static_cast<std::int32_t>(g[i].i);
    } else if (code == 90) {
      s.dataType = static_cast<std::int32_t>(g[i].i);
    } else if (code == 91) {
      s.unitType = static_cast<std::int32_t>(g[i].i);
    } else if (code == 1) {
      s.format = g[i].s;
    }
  }
  // Margins: top, left, bottom, right, then the spacing the styles of a new
  // drawing give, three margins.
  const double margins[6] = {vertical, horizontal, vertical, horizontal, 3 * horizontal, 3 * vertical};
  const struct {
    CellStyleKey key;
    std::int32_t kind;
    const char16_t* name;
  } named[3] = {{kTitleStyle, 1, u"_TITLE"}, {kHeaderStyle, 1, u"_HEADER"}, {kDataStyle, 2, u"_DATA"}};
  for (int k = 0; k < 3; ++k) {
    DwgCellStyleValues& s = out.rows[named[k].key];
    s.id = named[k].key;
    s.kind = named[k].kind;
    s.name = named[k].name;
    std::copy(std::begin(margins), std::end(margins), std::begin(s.margins));
    if (named[k].key == kTitleStyle)
      s.properties = 0x8000; // merge all: a title spans the table
  }
  for (int k = 0; k < 3; ++k)
    if (filled[k])
      out.rows[order[k]].background = fill[k];
  out.table.id = 4;
  out.table.kind = 2;
  out.table.name = u"Table";
  out.table.textHeight = out.rows[kDataStyle].textHeight;
  std::copy(std::begin(margins), std::end(margins), std::begin(out.table.margins));
  return out;
}

// The longs a table style of 2010 holds after its description.
constexpr std::int32_t kTableStyleLongs[2] = {0, 101};

void tableStyleSince2010OfRows(DwgFieldWriter& f) {
  using Given = DwgCellStyleGiven;
  StylesOfRows styles = stylesOfRows(f.record());
  if (styles.tableWide) {
    f.cannotWrite("table-wide settings of a table style in the form of 2010 on");
    return;
  }
  int version = static_cast<int>(styles.version);
  f.rc(&version);
  f.t(3);
  for (std::int32_t v : kTableStyleLongs)
    f.bl(&v);
  std::uint64_t owned = 0;
  f.h(&owned, 3);
  dwgNamedCellStyle<Given>(f, styles.table);
  std::int32_t count = 3;
  f.bl(&count);
  for (std::int32_t key : {kTitleStyle, kHeaderStyle, kDataStyle}) {
    f.bl(&key);
    dwgNamedCellStyle<Given>(f, styles.rows[key]);
  }
}

template <class F>
void tableStyleSince2010(F& f) {
  using Kept = DwgCellStyleKept;
  if constexpr (F::kWriting) {
    if (!f.keptCount("cellStyleType")) {
      tableStyleSince2010OfRows(f);
      return;
    }
  }
  f.putText(100, u"AcDbTableStyle");
  f.rc(280); // version
  f.t(3);    // description
  f.bl("tableStyleLong1");
  f.bl("tableStyleLong2");
  f.h("tableStyleOwned", 3);
  DwgCellStyleValues table = dwgNamedCellStyle<Kept>(f);
  // The title, header and data styles, by key.
  DwgCellStyleValues rows[4];
  bool found[4] = {};
  std::size_t count = f.count(f.bl("cellStyleCount"), 8);
  for (std::size_t i = 0; i < count && f.ok(); ++i) {
    std::int32_t key = f.bl("cellStyleKey");
    DwgCellStyleValues style = dwgNamedCellStyle<Kept>(f);
    if (key >= kTitleStyle && key <= kDataStyle && !found[key]) {
      rows[key] = std::move(style);
      found[key] = true;
    }
  }
  if constexpr (!F::kWriting) {
    if (!f.ok())
      return;
    // Table-wide settings the corpus shows only as their defaults (flow
    // direction, suppressed rows) may live in the table cell style's
    // properties: such a style is kept as it is stored.
    if (!found[kTitleStyle] || !found[kHeaderStyle] || !found[kDataStyle] || table.properties != 0) {
      dwgUnknownLayout(f, "a table style of 2010 on with other cell styles or table settings");
      return;
    }
    f.putInt(70, 0); // flow direction: down
    f.putInt(71, 0);
    const DwgCellStyleValues& margins = table.hasMargins ? table : rows[kDataStyle];
    f.putReal(40, margins.hasMargins ? margins.margins[1] : kDefaultMargin); // horizontal: left
    f.putReal(41, margins.hasMargins ? margins.margins[0] : kDefaultMargin); // vertical: top
    f.putInt(280, 0); // title suppressed
    f.putInt(281, 0); // header suppressed
    for (CellStyleKey row : {kDataStyle, kTitleStyle, kHeaderStyle})
      putRowStyle(f, rows[row]);
  }
}

template <class F>
void tableStyle(F& f) {
  if (f.since(V::R2010)) {
    tableStyleSince2010(f);
    return;
  }
  f.putText(100, u"AcDbTableStyle");
  // DXF of 2010 on leads with a version (280) that these releases do not store.
  if constexpr (F::kWriting)
    if (f.countOf(280) > 1)
      f.takeInt(280);
  f.t(3);
  f.bs(70);
  f.bs(71);
  f.bd(40);
  f.bd(41);
  f.b(280);
  f.b(281);
  rowStyles(f);
}

// ---- table geometry ------------------------------------------------------------

// A table's cell sizes and the places of their contents.
template <class F>
void tableGeometry(F& f) {
  f.putText(100, u"AcDbTableGeometry");
  f.bl(90); // rows
  f.bl(91); // columns
  std::size_t cells = f.count(f.bl(92), 8);
  for (std::size_t i = 0; i < cells && f.ok(); ++i) {
    f.bl(93); // flags
    f.bd(40); // width with the gap
    f.bd(41); // height with the gap
    f.h(330, 4);
    std::size_t contents = f.count(f.bl(94), 22);
    for (std::size_t k = 0; k < contents && f.ok(); ++k) {
      f.bd3(10); // from the top left corner
      f.bd3(11); // from the centre
      f.bd(43); // content width and height
      f.bd(44);
      f.bd(45); // width and height
      f.bd(46);
      f.bl(95); // flags
    }
  }
}

constexpr DwgNamedRecipe kTableStyleRecipes[] = {
    DWG_TWO_WAY_RECIPE("TABLESTYLE", tableStyle),
    DWG_TWO_WAY_RECIPE("CELLSTYLEMAP", cellStyleMap),
    DWG_TWO_WAY_RECIPE("TABLEGEOMETRY", tableGeometry),
};

} // namespace

std::vector<DwgCellStyleValues> dwgKeptCellStylesOf(const DwgRecord& tableStyle) {
  using Kept = DwgCellStyleKept;
  std::vector<DwgCellStyleValues> styles;
  const auto kept = [&](std::string_view name) {
    return std::any_of(tableStyle.kept.begin(), tableStyle.kept.end(), [&](const DwgNamedValue& v) { return v.name == name; });
  };
  if (!kept("cellStyleCount"))
    return styles;
  // The kept values are taken as the form of 2010 on writes them, into bits
  // nobody reads.
  DwgBitWriter data(V::R2010), handleBits(V::R2010);
  DwgHandleFormWriter handles(handleBits, tableStyle);
  DwgFieldWriter f(data, handles, tableStyle);
  try {
    f.bl("tableStyleLong1");
    f.bl("tableStyleLong2");
    f.h("tableStyleOwned", 3);
    dwgNamedCellStyle<Kept>(f);
    std::size_t count = f.count(f.bl("cellStyleCount"), 8);
    for (std::size_t i = 0; i < count && f.ok(); ++i) {
      f.bl("cellStyleKey");
      styles.push_back(dwgNamedCellStyle<Kept>(f));
    }
  } catch (const OdError&) {
    return {};
  }
  return styles;
}

std::vector<DwgGroup> dwgCellStyleMapGroups(const std::vector<DwgCellStyleValues>& styles) {
  // Written as a map's record with the values given, then read back through
  // the map's own steps, which file its groups.
  // The writer bounds counts and steps by the values its record holds: the
  // record holds as many (unused) as the styles give.
  std::size_t given = 1;
  for (const DwgCellStyleValues& s : styles)
    given += 64 + 16 * s.gridLines.size();
  DwgRecord none;
  none.fields.resize(given);
  DwgBitWriter data(V::R2004), handleBits(V::R2004);
  DwgHandleFormWriter handles(handleBits, none);
  DwgFieldWriter w(data, handles, none);
  auto count = static_cast<std::int32_t>(styles.size());
  w.bl(&count);
  for (const DwgCellStyleValues& s : styles)
    dwgNamedCellStyle<DwgCellStyleGiven>(w, s);
  const std::vector<std::uint8_t> dataBytes = data.takeData(), handleBytes = handleBits.takeData();
  DwgBitReader dataIn(dataBytes, V::R2004), handlesIn(handleBytes, V::R2004);
  DwgRecord map;
  DwgFieldReader r(dataIn, handlesIn, map);
  cellStyleMap(r);
  return map.fields;
}

void dwgCellStyleFormat(DwgFieldReader& f) {
  DwgCellStyleValues v;
  dwgCellStyleFields<DwgCellStyleFiled>(f, v);
}
void dwgCellStyleFormat(DwgFieldWriter& f) {
  DwgCellStyleValues v;
  dwgCellStyleFields<DwgCellStyleFiled>(f, v);
}
void dwgContentFormat(DwgFieldReader& f) {
  DwgCellStyleValues v;
  dwgContentFormatFields<DwgCellStyleFiled>(f, v);
}
void dwgContentFormat(DwgFieldWriter& f) {
  DwgCellStyleValues v;
  dwgContentFormatFields<DwgCellStyleFiled>(f, v);
}

const DwgNamedRecipe* dwgTableStyleRecipeList(std::size_t& count) {
  count = std::size(kTableStyleRecipes);
  return kTableStyleRecipes;
}

} // namespace dwg
