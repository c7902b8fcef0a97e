#pragma once
// Field order of a table's content: its linked data (name and description),
// its columns, its rows with their cells and the cells' contents (values,
// fields or blocks), each with custom data and a cell style format, the
// fields it refers to, the whole table's format, its merged cell ranges and
// its table style. A table content object (TABLECONTENT) holds it, and so
// does a table of 2010 on, whose cells also hold their geometry.
//
// DXF writes texts around every part ("LINKEDTABLEDATACELL_BEGIN", ...); the
// bits hold none of them.
//
// No corpus drawing holds a table content with cells linked to data links,
// fields or blocks in cells, or references to fields: such contents are left
// to the proxy road rather than guessed.

#include "sdk/dwg/objects/DwgCellStyleSteps.h"
#include "sdk/dwg/objects/DwgRecipes.h"
#include "sdk/dwg/objects/DwgTableValue.h"

#include <cstdint>
#include <string>

namespace dwg {
namespace tablecontent {

// Least data bits each part takes (from 2007 its texts are in the string
// stream, and a value may hold no data): a custom data item (flags, type and
// unit type, or a text and a number), a column (custom data, an empty cell
// style format, style and width), a cell (flags, custom data, the linked-data
// flag, contents, format, style and geometry flag), a content (type, value,
// attributes, format flag) and a row (cells, custom data, format, style and
// height); a merged range is four longs.
constexpr unsigned kMinItemBits = 6;
constexpr unsigned kMinColumnBits = 12;
constexpr unsigned kMinCellBits = 18;
constexpr unsigned kMinContentBits = 12;
constexpr unsigned kMinRowBits = 14;
constexpr unsigned kMinRangeBits = 8;

constexpr int kValueContent = 1;

// A column's, row's or cell's custom data: named values.
template <class F>
bool customData(F& f) {
  dxfMarker(f, 301, u"CUSTOMDATA");
  dxfMarker(f, 1, u"DATAMAP_BEGIN");
  std::size_t items = dwgItemCount(f, 90, 301, kMinItemBits);
  for (std::size_t i = 0; i < items && f.ok(); ++i) {
    f.t(300);
    dxfMarker(f, 301, u"DATAMAP_VALUE");
    if (!tableValue(f))
      return false;
  }
  dxfMarker(f, 309, u"DATAMAP_END");
  return true;
}

// The end of a column's, row's or cell's linked data, then its format and
// its cell style; DXF names each part after its kind (COLUMN, ROW, CELL).
template <class F>
void formatOf(F& f, const std::u16string& kind) {
  dxfMarker(f, 309, u"LINKEDTABLEDATA" + kind + u"_END");
  dxfMarker(f, 1, u"FORMATTEDTABLEDATA" + kind + u"_BEGIN");
  dxfMarker(f, 300, kind + u"TABLEFORMAT");
  dwgCellStyleFormat(f);
  dxfMarker(f, 309, u"FORMATTEDTABLEDATA" + kind + u"_END");
  dxfMarker(f, 1, u"TABLE" + kind + u"_BEGIN");
  f.bl(90); // cell style
}

// A column's or row's custom data, format and cell style, then its width or
// height.
template <class F>
bool sizedPartEnd(F& f, const std::u16string& kind) {
  f.bl(91); // custom data
  if (!customData(f))
    return false;
  formatOf(f, kind);
  f.bd(40);
  dxfMarker(f, 309, u"TABLE" + kind + u"_END");
  return true;
}

template <class F>
bool column(F& f) {
  dxfMarker(f, 300, u"COLUMN");
  dxfMarker(f, 1, u"LINKEDTABLEDATACOLUMN_BEGIN");
  f.t(300); // name
  return sizedPartEnd(f, u"COLUMN");
}

// Only contents holding a value, without attributes, have corpus samples; a
// field or a block in a cell, or a block's attributes, are declined.
template <class F>
bool cellContent(F& f) {
  dxfMarker(f, 302, u"CONTENT");
  dxfMarker(f, 1, u"CELLCONTENT_BEGIN");
  if (f.bl(90) != kValueContent) {
    dwgUnknownLayout(f, "a table cell holding a field or a block");
    return false;
  }
  dxfMarker(f, 300, u"VALUE");
  if (!tableValue(f))
    return false;
  if (f.bl(91) != 0) {
    dwgUnknownLayout(f, "a table cell with attribute values");
    return false;
  }
  dxfMarker(f, 309, u"CELLCONTENT_END");
  dxfMarker(f, 1, u"FORMATTEDCELLCONTENT_BEGIN");
  if (f.bs(170))
    dwgContentFormat(f);
  dxfMarker(f, 309, u"FORMATTEDCELLCONTENT_END");
  return true;
}

// A cell's geometry, which a table of 2010 on stores in its content: flags,
// two reals and a handle, then a list of lines (two points, four reals and a
// flag each). Kept by name: DXF gives a table's cells in the older layout.
template <class F>
void cellGeometry(F& f) {
  f.bl("cellGeometryFlags");
  f.bd("cellGeometryWidth");
  f.bd("cellGeometryHeight");
  f.h("cellGeometryHandle", 5);
  std::size_t lines = f.count(f.bl("cellGeometryLines"), 20);
  for (std::size_t i = 0; i < lines && f.ok(); ++i) {
    f.bd3("cellGeometryStart");
    f.bd3("cellGeometryEnd");
    for (int k = 0; k < 4; ++k)
      f.bd("cellGeometryValue");
    f.bl("cellGeometryFlag");
  }
}

// Only a table's own content holds cells with geometry (`withGeometry`).
template <class F>
bool cell(F& f, bool withGeometry) {
  dxfMarker(f, 300, u"CELL");
  dxfMarker(f, 1, u"LINKEDTABLEDATACELL_BEGIN");
  f.bl(90); // flags
  f.t(300); // tooltip
  f.bl(91); // custom data
  if (!customData(f))
    return false;
  if (f.bl(92) != 0) { // linked to a data link
    dwgUnknownLayout(f, "a table cell linked to a data link");
    return false;
  }
  std::size_t contents = dwgItemCount(f, 95, 302, kMinContentBits);
  for (std::size_t i = 0; i < contents && f.ok(); ++i)
    if (!cellContent(f))
      return false;
  formatOf(f, u"CELL");
  if (withGeometry) {
    if (f.bl("cellGeometryFlag") != 0)
      cellGeometry(f);
  } else if (f.bl(91) != 0) { // geometry of its own
    dwgUnknownLayout(f, "a table cell with geometry of its own");
    return false;
  }
  dxfMarker(f, 309, u"TABLECELL_END");
  return true;
}

template <class F>
bool row(F& f, bool withGeometry) {
  dxfMarker(f, 301, u"ROW");
  dxfMarker(f, 1, u"LINKEDTABLEDATAROW_BEGIN");
  std::size_t cells = dwgItemCount(f, 90, 300, kMinCellBits);
  for (std::size_t i = 0; i < cells && f.ok(); ++i)
    if (!cell(f, withGeometry))
      return false;
  return sizedPartEnd(f, u"ROW");
}

template <class F>
bool contentBody(F& f, bool withGeometry) {
  f.putText(100, u"AcDbLinkedData");
  f.t(1); // name
  f.t(300); // description
  f.putText(100, u"AcDbLinkedTableData");
  std::size_t columns = dwgItemCount(f, 90, 300, kMinColumnBits);
  for (std::size_t i = 0; i < columns && f.ok(); ++i)
    if (!column(f))
      return false;
  std::size_t rows = dwgItemCount(f, 91, 301, kMinRowBits);
  for (std::size_t i = 0; i < rows && f.ok(); ++i)
    if (!row(f, withGeometry))
      return false;
  if (f.bl(92) != 0) { // fields the cells show
    dwgUnknownLayout(f, "a table content referring to fields");
    return false;
  }
  f.putText(100, u"AcDbFormattedTableData");
  dxfMarker(f, 300, u"TABLEFORMAT");
  dwgCellStyleFormat(f);
  std::size_t ranges = dwgItemCount(f, 90, 94, kMinRangeBits);
  for (std::size_t i = 0; i < ranges && f.ok(); ++i) {
    f.bl(91); // top row
    f.bl(92); // left column
    f.bl(93); // bottom row
    f.bl(94); // right column
  }
  return true;
}

// A table content object: the content, then its table style.
template <class F>
void tableContent(F& f) {
  if (!contentBody(f, false))
    return;
  f.putText(100, u"AcDbTableContent");
  f.h(340, 5); // table style
}

} // namespace tablecontent
} // namespace dwg
