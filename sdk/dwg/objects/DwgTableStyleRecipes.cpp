// Field order of the table style (TABLESTYLE), of the cell style map
// (CELLSTYLEMAP) that holds a table style's named cell styles, and of a
// table's geometry (TABLEGEOMETRY).
//
// Before 2010 a table style holds three row styles (data, title, header), each
// with six borders. A cell style map holds named cell styles: a text format,
// margins and up to six grid lines each.

#include "sdk/dwg/objects/DwgCellStyleSteps.h"
#include "sdk/dwg/objects/DwgRecipes.h"

#include <iterator>

namespace dwg {
namespace {

using V = DwgVersion;

// Texts DXF writes around the parts of a cell style; the bits hold none of them.
template <class F>
void marker(F& f, int code, const char16_t* text) {
  if constexpr (F::kWriting)
    f.takeText(code);
  else
    f.putText(code, text);
}

// Colours of table and cell styles are stored in the 2004 form (index word,
// colour value, name flags) whatever the release: while one is read or
// written, the data stream works as 2004's.
template <class F, class Op>
DwgColor inFullColorForm(F& f, Op&& op) {
  DwgVersion release = f.data().version();
  if (release < V::R2004)
    f.data().setVersion(V::R2004);
  DwgColor c = op();
  f.data().setVersion(release);
  return c;
}

template <class F>
void styleColor(F& f, int code) {
  inFullColorForm(f, [&] { return f.cmc(code); });
}

// Reading: a colour not filed yet (its stored form is kept as usual).
inline DwgColor unfiledStyleColor(DwgFieldReader& f) {
  return inFullColorForm(f, [&] { return f.cmc(0); });
}

// ---- cell styles -----------------------------------------------------------

template <class F>
void contentFormat(F& f) {
  marker(f, 300, u"CONTENTFORMAT");
  marker(f, 1, u"CONTENTFORMAT_BEGIN");
  f.bl(90); // overridden properties
  f.bl(91); // property flags
  f.bl(92); // value data type
  f.bl(93); // value unit type
  f.t(300); // value format
  f.bd(40); // rotation
  f.bd(140); // block scale
  f.bl(94); // alignment
  styleColor(f, 62);
  f.h(340, 3); // text style
  f.bd(144); // text height
  marker(f, 309, u"CONTENTFORMAT_END");
}

template <class F>
void gridFormat(F& f) {
  f.bl(90); // overridden properties
  f.bl(91); // line type (single, double)
  styleColor(f, 62);
  f.bl(92); // lineweight
  f.h(340, 3); // linetype
  f.bl(93); // visibility
  f.bd(40); // double-line spacing
}

template <class F>
void cellStyleFormat(F& f) {
  marker(f, 1, u"TABLEFORMAT_BEGIN");
  f.bl(90); // cell style type
  if (f.bs(170)) { // data flags (none: the style holds nothing more)
    f.bl(91); // overridden properties
    f.bl(92); // merge flags
    styleColor(f, 62); // background colour
    f.bl(93); // content layout
    contentFormat(f);
    if (f.bs(171)) { // margins overridden
      marker(f, 301, u"MARGIN");
      marker(f, 1, u"CELLMARGIN_BEGIN");
      for (int i = 0; i < 6; ++i) // vertical, horizontal, bottom, right, horizontal and vertical spacing
        f.bd(40);
      marker(f, 309, u"CELLMARGIN_END");
    }
    std::size_t borders = f.count(f.bl(94), 2);
    for (std::size_t i = 0; i < borders && f.ok(); ++i) {
      if (f.bl(95)) { // the grid line (top, horizontal inside, ...)
        marker(f, 302, u"GRIDFORMAT");
        marker(f, 1, u"GRIDFORMAT_BEGIN");
        gridFormat(f);
      }
      marker(f, 309, u"GRIDFORMAT_END");
    }
  }
  marker(f, 309, u"TABLEFORMAT_END");
}

// A named cell style: its format, then its number, kind and name.
template <class F>
void namedCellStyle(F& f) {
  cellStyleFormat(f);
  marker(f, 1, u"CELLSTYLE_BEGIN");
  f.bl(90);
  f.bl(91);
  f.t(300);
  marker(f, 309, u"CELLSTYLE_END");
}

template <class F>
void cellStyleMap(F& f) {
  f.putText(100, u"AcDbCellStyleMap");
  std::size_t styles = f.count(f.bl(90), 8);
  for (std::size_t i = 0; i < styles && f.ok(); ++i) {
    marker(f, 300, u"CELLSTYLE");
    namedCellStyle(f);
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

// From 2010 the stored table style is a version byte, the name, two longs, a
// hard-owner handle, its own cell style ("Table"), then a counted list of a
// key and a cell style (_TITLE, _HEADER, _DATA, ...), all in the cell-style
// form above; DXF still gives the row styles of old, which would have to be
// worked out of those cell styles. Until that mapping is pinned down, such
// table styles are kept as they are stored.
template <class F>
void tableStyle(F& f) {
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
    DWG_TWO_WAY_RECIPE_BEFORE("TABLESTYLE", tableStyle, V::R2010),
    DWG_TWO_WAY_RECIPE("CELLSTYLEMAP", cellStyleMap),
    DWG_TWO_WAY_RECIPE("TABLEGEOMETRY", tableGeometry),
};

} // namespace

void dwgCellStyleFormat(DwgFieldReader& f) { cellStyleFormat(f); }
void dwgCellStyleFormat(DwgFieldWriter& f) { cellStyleFormat(f); }
void dwgContentFormat(DwgFieldReader& f) { contentFormat(f); }
void dwgContentFormat(DwgFieldWriter& f) { contentFormat(f); }

const DwgNamedRecipe* dwgTableStyleRecipeList(std::size_t& count) {
  count = std::size(kTableStyleRecipes);
  return kTableStyleRecipes;
}

} // namespace dwg
