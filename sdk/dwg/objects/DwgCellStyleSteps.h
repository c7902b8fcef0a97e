#pragma once
// The field order of a cell style, shared by the objects that hold cell
// styles (a table style, a cell style map, a table's content): a text format,
// margins and up to six grid lines, then, for a named cell style, its number,
// kind and name.
//
// Where the object's DXF form lists the cell style (a cell style map), each
// value is filed under its DXF code with the texts DXF writes between the
// parts (DwgCellStyleFiled); where it does not (a table style of 2010 on,
// whose DXF form gives the row styles of old), each value is kept by name
// (DwgCellStyleKept). Either way the values read or written are returned, so
// that an object can work its DXF groups out of them.

#include "sdk/dwg/objects/DwgRecipes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dwg {

// Colours of table and cell styles are stored in the 2004 form (index word,
// colour value, name flags) whatever the release: while one is read or
// written, the data stream works as 2004's.
template <class F, class Op>
DwgColor dwgInFullColorForm(F& f, Op&& op) {
  DwgVersion release = f.data().version();
  if (release < DwgVersion::R2004)
    f.data().setVersion(DwgVersion::R2004);
  DwgColor c = op();
  f.data().setVersion(release);
  return c;
}

// Colours as the 2004 form stores them.
inline DwgColor dwgStyleColor(std::uint32_t value) {
  DwgColor c;
  c.hasRgb = true;
  c.rgb = value;
  c.index = (value >> 24) == 0xC3 ? static_cast<std::int16_t>(value & 0xFF) : 0;
  return c;
}
inline constexpr std::uint32_t kByBlockColor = 0xC1000000u, kNoColor = 0xC8000000u;

// One grid line of a cell style. Edges are bits: 1 top, 2 horizontal inside,
// 4 bottom, 8 left, 16 vertical inside, 32 right; 0 holds no format. The
// defaults are those of the styles a new drawing has.
struct DwgGridLineValues {
  std::int32_t edge = 0;
  std::int32_t overridden = 0;
  std::int32_t lineType = 1; // single, double
  DwgColor color = dwgStyleColor(kByBlockColor);
  std::int32_t lineweight = -2; // ByBlock
  std::uint64_t linetype = 0;
  std::int32_t visibility = 0; // 0 visible, 1 invisible
  double spacing = 0.045;      // of a double line
};

struct DwgCellStyleValues {
  std::int32_t type = 5;
  int dataFlags = 1; // 0: the style holds nothing more
  std::int32_t overridden = 0;
  std::int32_t properties = 0; // merge all (0x8000), ...
  DwgColor background = dwgStyleColor(kNoColor);
  std::int32_t layout = 1;
  // The text format.
  std::int32_t contentOverridden = 0;
  std::int32_t contentFlags = 0;
  std::int32_t dataType = 512; // general
  std::int32_t unitType = 0;
  std::u16string format;
  double rotation = 0.0;
  double blockScale = 1.0;
  std::int32_t alignment = 1;
  DwgColor textColor = dwgStyleColor(kByBlockColor);
  std::uint64_t textStyle = 0;
  double textHeight = 0.18;
  // Top, left, bottom, right, horizontal and vertical spacing.
  bool hasMargins = true;
  double margins[6] = {0.06, 0.06, 0.06, 0.06, 0.18, 0.18};
  std::vector<DwgGridLineValues> gridLines;
  // A named cell style's number (1 title, 2 header, 3 data, 4 table, ...),
  // kind and name.
  std::int32_t id = 0;
  std::int32_t kind = 0;
  std::u16string name;
};

// Each step gets the value it would write when the values are given.
struct DwgCellStyleFiled {
  static constexpr bool kMarkers = true;
  template <class F> static std::int32_t bl(F& f, int code, const char*, std::int32_t) { return f.bl(code); }
  template <class F> static std::int32_t count(F& f, int code, const char*, std::int32_t, int itemCode) {
    if constexpr (F::kWriting)
      return dwgHeldCount(f, code, f.countOf(itemCode));
    else
      return f.bl(code);
  }
  template <class F> static int bs(F& f, int code, const char*, int) { return f.bs(code); }
  template <class F> static double bd(F& f, int code, const char*, double) { return f.bd(code); }
  template <class F> static std::u16string t(F& f, int code, const char*, const std::u16string&) { return f.t(code); }
  template <class F> static std::uint64_t h(F& f, int code, const char*, std::uint64_t) { return f.h(code, 5); }
  template <class F> static DwgColor color(F& f, int code, const char*, const DwgColor&) {
    return dwgInFullColorForm(f, [&] { return f.cmc(code); });
  }
};

struct DwgCellStyleKept {
  static constexpr bool kMarkers = false;
  template <class F> static std::int32_t bl(F& f, int, const char* name, std::int32_t) { return f.bl(name); }
  template <class F> static std::int32_t count(F& f, int, const char* name, std::int32_t, int) { return f.bl(name); }
  template <class F> static int bs(F& f, int, const char* name, int) { return f.bs(name); }
  template <class F> static double bd(F& f, int, const char* name, double) { return f.bd(name); }
  template <class F> static std::u16string t(F& f, int, const char* name, const std::u16string&) { return f.t(name); }
  template <class F> static std::uint64_t h(F& f, int, const char* name, std::uint64_t) { return f.h(name, 5); }
  template <class F> static DwgColor color(F& f, int, const char* name, const DwgColor&) {
    return dwgInFullColorForm(f, [&] { return f.cmc(name); });
  }
};

// Writing only: a cell style the writer worked out itself, each value as given.
struct DwgCellStyleGiven {
  static constexpr bool kMarkers = false;
  template <class F> static std::int32_t bl(F& f, int, const char*, std::int32_t v) { return f.bl(&v); }
  template <class F> static std::int32_t count(F& f, int, const char*, std::int32_t v, int) { return f.bl(&v); }
  template <class F> static int bs(F& f, int, const char*, int v) { return f.bs(&v); }
  template <class F> static double bd(F& f, int, const char*, double v) { return f.bd(&v); }
  template <class F> static std::u16string t(F& f, int, const char*, const std::u16string& v) { return f.t(&v); }
  template <class F> static std::uint64_t h(F& f, int, const char*, std::uint64_t v) { return f.h(&v, 5); }
  template <class F> static DwgColor color(F& f, int, const char*, const DwgColor& c) {
    return dwgInFullColorForm(f, [&] {
      f.data().writeCMC(c);
      return c;
    });
  }
};

// Texts DXF writes around the parts of a cell style; the bits hold none of them.
template <class P, class F>
void dwgCellStyleMarker(F& f, int code, const char16_t* text) {
  if constexpr (P::kMarkers) {
    if constexpr (F::kWriting)
      f.takeText(code);
    else
      f.putText(code, text);
  }
}

// A cell style's content format (its data format, alignment and text).
template <class P, class F>
void dwgContentFormatFields(F& f, DwgCellStyleValues& v) {
  auto marker = [&](int code, const char16_t* text) { dwgCellStyleMarker<P>(f, code, text); };
  marker(300, u"CONTENTFORMAT");
  marker(1, u"CONTENTFORMAT_BEGIN");
  v.contentOverridden = P::bl(f, 90, "contentOverridden", v.contentOverridden);
  v.contentFlags = P::bl(f, 91, "contentFlags", v.contentFlags);
  v.dataType = P::bl(f, 92, "contentDataType", v.dataType);
  v.unitType = P::bl(f, 93, "contentUnitType", v.unitType);
  v.format = P::t(f, 300, "contentFormat", v.format);
  v.rotation = P::bd(f, 40, "contentRotation", v.rotation);
  v.blockScale = P::bd(f, 140, "contentBlockScale", v.blockScale);
  v.alignment = P::bl(f, 94, "contentAlignment", v.alignment);
  v.textColor = P::color(f, 62, "contentColor", v.textColor);
  v.textStyle = P::h(f, 340, "contentTextStyle", v.textStyle);
  v.textHeight = P::bd(f, 144, "contentTextHeight", v.textHeight);
  marker(309, u"CONTENTFORMAT_END");
}

template <class P, class F>
void dwgCellStyleFields(F& f, DwgCellStyleValues& v) {
  auto marker = [&](int code, const char16_t* text) { dwgCellStyleMarker<P>(f, code, text); };
  marker(1, u"TABLEFORMAT_BEGIN");
  v.type = P::bl(f, 90, "cellStyleType", v.type);
  v.dataFlags = P::bs(f, 170, "cellStyleData", v.dataFlags);
  if (v.dataFlags) {
    v.overridden = P::bl(f, 91, "cellStyleOverridden", v.overridden);
    v.properties = P::bl(f, 92, "cellStyleProperties", v.properties);
    v.background = P::color(f, 62, "cellStyleBackground", v.background);
    v.layout = P::bl(f, 93, "cellStyleLayout", v.layout);
    dwgContentFormatFields<P>(f, v);
    v.hasMargins = P::bs(f, 171, "cellStyleMargins", v.hasMargins ? 1 : 0) != 0;
    if (v.hasMargins) {
      marker(301, u"MARGIN");
      marker(1, u"CELLMARGIN_BEGIN");
      for (double& m : v.margins)
        m = P::bd(f, 40, "cellMargin", m);
      marker(309, u"CELLMARGIN_END");
    }
    auto given = static_cast<std::int32_t>(v.gridLines.size());
    std::size_t lines = f.count(P::count(f, 94, "gridLines", given, 95), 2);
    for (std::size_t i = 0; i < lines && f.ok(); ++i) {
      DwgGridLineValues g = i < v.gridLines.size() ? v.gridLines[i] : DwgGridLineValues{};
      g.edge = P::bl(f, 95, "gridEdge", g.edge);
      if (g.edge) {
        marker(302, u"GRIDFORMAT");
        marker(1, u"GRIDFORMAT_BEGIN");
        g.overridden = P::bl(f, 90, "gridOverridden", g.overridden);
        g.lineType = P::bl(f, 91, "gridLineType", g.lineType);
        g.color = P::color(f, 62, "gridColor", g.color);
        g.lineweight = P::bl(f, 92, "gridLineweight", g.lineweight);
        g.linetype = P::h(f, 340, "gridLinetype", g.linetype);
        g.visibility = P::bl(f, 93, "gridVisibility", g.visibility);
        g.spacing = P::bd(f, 40, "gridSpacing", g.spacing);
      }
      marker(309, u"GRIDFORMAT_END");
      if (i < v.gridLines.size())
        v.gridLines[i] = g;
      else
        v.gridLines.push_back(g);
    }
  }
  marker(309, u"TABLEFORMAT_END");
}

// A named cell style: its format, then its number, kind and name. Reading,
// and writing by name or code, `v` starts from the defaults; writing given
// values, it holds them.
template <class P, class F>
DwgCellStyleValues dwgNamedCellStyle(F& f, DwgCellStyleValues v = {}) {
  dwgCellStyleFields<P>(f, v);
  dwgCellStyleMarker<P>(f, 1, u"CELLSTYLE_BEGIN");
  v.id = P::bl(f, 90, "cellStyleId", v.id);
  v.kind = P::bl(f, 91, "cellStyleKind", v.kind);
  v.name = P::t(f, 300, "cellStyleName", v.name);
  dwgCellStyleMarker<P>(f, 309, u"CELLSTYLE_END");
  return v;
}

// The same steps filed under their DXF codes, for the objects that list them
// (a table's content): a cell style's format, and a content format alone.
void dwgCellStyleFormat(DwgFieldReader& f);
void dwgCellStyleFormat(DwgFieldWriter& f);
void dwgContentFormat(DwgFieldReader& f);
void dwgContentFormat(DwgFieldWriter& f);

} // namespace dwg
