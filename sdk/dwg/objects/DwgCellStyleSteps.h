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

// One grid line of a cell style. Edges are bits: 1 top, 2 horizontal inside,
// 4 bottom, 8 left, 16 vertical inside, 32 right; 0 holds no format.
struct DwgGridLineValues {
  std::int32_t edge = 0;
  std::int32_t lineweight = -2; // ByBlock
  std::int32_t visibility = 0;  // 0 visible, 1 invisible
  DwgColor color;               // ByBlock
};

struct DwgCellStyleValues {
  std::int32_t type = 0;
  int dataFlags = 0; // 0: the style holds nothing more
  std::int32_t overridden = 0;
  std::int32_t properties = 0; // merge all (0x8000), ...
  DwgColor background;
  // The text format.
  std::int32_t dataType = 512; // general
  std::int32_t unitType = 0;
  std::u16string format;
  std::int32_t alignment = 0;
  DwgColor textColor;
  std::uint64_t textStyle = 0;
  double textHeight = 0.0;
  // Top, left, bottom, right, horizontal and vertical spacing.
  bool hasMargins = false;
  double margins[6] = {};
  std::vector<DwgGridLineValues> gridLines;
  // A named cell style's number (1 title, 2 header, 3 data, 4 table, ...),
  // kind and name.
  std::int32_t id = 0;
  std::int32_t kind = 0;
  std::u16string name;
};

struct DwgCellStyleFiled {
  static constexpr bool kMarkers = true;
  template <class F> static std::int32_t bl(F& f, int code, const char*) { return f.bl(code); }
  template <class F> static int bs(F& f, int code, const char*) { return f.bs(code); }
  template <class F> static double bd(F& f, int code, const char*) { return f.bd(code); }
  template <class F> static std::u16string t(F& f, int code, const char*) { return f.t(code); }
  template <class F> static std::uint64_t h(F& f, int code, const char*) { return f.h(code, 3); }
  template <class F> static DwgColor color(F& f, int code, const char*) {
    return dwgInFullColorForm(f, [&] { return f.cmc(code); });
  }
};

struct DwgCellStyleKept {
  static constexpr bool kMarkers = false;
  template <class F> static std::int32_t bl(F& f, int, const char* name) { return f.bl(name); }
  template <class F> static int bs(F& f, int, const char* name) { return f.bs(name); }
  template <class F> static double bd(F& f, int, const char* name) { return f.bd(name); }
  template <class F> static std::u16string t(F& f, int, const char* name) { return f.t(name); }
  template <class F> static std::uint64_t h(F& f, int, const char* name) { return f.h(name, 3); }
  template <class F> static DwgColor color(F& f, int, const char* name) {
    return dwgInFullColorForm(f, [&] { return f.cmc(name); });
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

template <class P, class F>
void dwgCellStyleFormat(F& f, DwgCellStyleValues& v) {
  auto marker = [&](int code, const char16_t* text) { dwgCellStyleMarker<P>(f, code, text); };
  marker(1, u"TABLEFORMAT_BEGIN");
  v.type = P::bl(f, 90, "cellStyleType");
  v.dataFlags = P::bs(f, 170, "cellStyleData");
  if (v.dataFlags) {
    v.overridden = P::bl(f, 91, "cellStyleOverridden");
    v.properties = P::bl(f, 92, "cellStyleProperties");
    v.background = P::color(f, 62, "cellStyleBackground");
    P::bl(f, 93, "cellStyleLayout");
    marker(300, u"CONTENTFORMAT");
    marker(1, u"CONTENTFORMAT_BEGIN");
    P::bl(f, 90, "contentOverridden");
    P::bl(f, 91, "contentFlags");
    v.dataType = P::bl(f, 92, "contentDataType");
    v.unitType = P::bl(f, 93, "contentUnitType");
    v.format = P::t(f, 300, "contentFormat");
    P::bd(f, 40, "contentRotation");
    P::bd(f, 140, "contentBlockScale");
    v.alignment = P::bl(f, 94, "contentAlignment");
    v.textColor = P::color(f, 62, "contentColor");
    v.textStyle = P::h(f, 340, "contentTextStyle");
    v.textHeight = P::bd(f, 144, "contentTextHeight");
    marker(309, u"CONTENTFORMAT_END");
    v.hasMargins = P::bs(f, 171, "cellStyleMargins") != 0;
    if (v.hasMargins) {
      marker(301, u"MARGIN");
      marker(1, u"CELLMARGIN_BEGIN");
      for (double& m : v.margins)
        m = P::bd(f, 40, "cellMargin");
      marker(309, u"CELLMARGIN_END");
    }
    std::size_t lines = f.count(P::bl(f, 94, "gridLines"), 2);
    for (std::size_t i = 0; i < lines && f.ok(); ++i) {
      DwgGridLineValues g;
      g.edge = P::bl(f, 95, "gridEdge");
      if (g.edge) {
        marker(302, u"GRIDFORMAT");
        marker(1, u"GRIDFORMAT_BEGIN");
        P::bl(f, 90, "gridOverridden");
        P::bl(f, 91, "gridLineType"); // single, double
        g.color = P::color(f, 62, "gridColor");
        g.lineweight = P::bl(f, 92, "gridLineweight");
        P::h(f, 340, "gridLinetype");
        g.visibility = P::bl(f, 93, "gridVisibility");
        P::bd(f, 40, "gridSpacing"); // of a double line
      }
      marker(309, u"GRIDFORMAT_END");
      v.gridLines.push_back(g);
    }
  }
  marker(309, u"TABLEFORMAT_END");
}

// A named cell style: its format, then its number, kind and name.
template <class P, class F>
DwgCellStyleValues dwgNamedCellStyle(F& f) {
  DwgCellStyleValues v;
  dwgCellStyleFormat<P>(f, v);
  dwgCellStyleMarker<P>(f, 1, u"CELLSTYLE_BEGIN");
  v.id = P::bl(f, 90, "cellStyleId");
  v.kind = P::bl(f, 91, "cellStyleKind");
  v.name = P::t(f, 300, "cellStyleName");
  dwgCellStyleMarker<P>(f, 309, u"CELLSTYLE_END");
  return v;
}

} // namespace dwg
