/*
 * Breaks one host dimension into separate lines, arcs, circles and texts. export_dimension walks
 * the linked record chains that start in the witLdr slots; writeChain takes each record's points
 * or its arc geometry and hands them to the creators. Coordinates start in the dimension's own
 * view and depth and are turned into world points before anything is created. A record or text
 * that yields no geometry is passed over, so the rest of the dimension still appears.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "export/Creators.h"
#include "export/EntityWriters.h"
#include "export/LeaderExport.h"
#include "export/NoteExport.h"
#include "host/HostApi.h"
#include "win/CodePage.h"

// A host dimension is written as plain geometry into the current target block (model space,
// or a group's block): witness and dimension lines as lines, arc records as arcs, each
// arrowhead as two lines, its texts as single-line texts.

namespace {

using Record = v8_wit_ldr;

// The world points of a polyline record, plain or associative.
int recordPoints(const Record* r, short view, double depth, double out[4][3]) {
  // Gives the number of points filled in out; the entries beyond it stay unset, so callers must
  // test the count. Zero comes back when linesOn is off or an associative record has no table
  // data.
  if (!r->linesOn) return 0;
  // out has room for four points, so a larger or negative stored count is cut to 0..4.
  int n = std::clamp<int>(r->numPoints, 0, 4);
  if (r->associative) {
    const auto* pts = static_cast<const aPoint*>(mTableFindData(r->aPointItem));
    if (!pts) return 0;
    // The table item may hold fewer points than the record claims: with numPoints 4 and an item of
    // three aPoints, n becomes 3.
    n = std::min<int>(n, static_cast<int>(mTableItemSize(r->aPointItem) / sizeof(aPoint)));
    for (int i = 0; i < n; ++i) {
      double v[3];
      aPoint2Plane(&pts[i], view, depth, v, out[i]);
    }
    return n;
  }
  for (int i = 0; i < n; ++i) {
    aPoint a{};
    aPointInitView(&a, view, r->ldrPoints[i], 75);
    double v[3];
    aPoint2Plane(&a, view, depth, v, out[i]);
  }
  return n;
}

// Draws from the second point to the first, and for ldrKind 1 goes on from the second point
// through the rest. Four points give 1-0, 1-2 and 2-3 for kind 1, but only 1-0 for kind 0.
void writeWitLines(const Record* r, short view, double depth, const char* layer, short color,
                   int style, bool visible) {
  double p[4][3];
  int n = recordPoints(r, view, depth, p);
  if (n < 2) return;
  AddLine(p[1], p[0], layer, color, style, 1.0, visible);
  if (r->ldrKind == 1)
    for (int i = 2; i < n; ++i) AddLine(p[i - 1], p[i], layer, color, style, 1.0, visible);
}

void writeChain(const ent* e, const Record* first, short view, double depth, const char* layer,
                short color, int style, bool visible) {
  const Record* r = first;
  // The step limit ends the walk even if the nextItem links form a loop; an inactive record or one
  // without table data ends it too.
  for (int step = 0; r && r->active && step < kLeaderChainMax; ++step) {
    if (r->ldrKind == 0 || r->ldrKind == 1) {
      writeWitLines(r, view, depth, layer, color, style, visible);
    } else if (r->ldrKind == 2) {
      WitLdrGeometry g;
      // A result other than 1, or geometry without an arc, draws nothing, but the walk still goes
      // on to the next record.
      if (wit_ldr_geometry(e, r, view, depth, g) == 1 && g.arc) {
        if (g.circle)
          write_wit_ldr_circle(g.centre, g.normal, g.radius, layer, color, style, visible);
        else
          write_wit_ldr_arc(g.centre, g.normal, g.radius, g.start, g.end, layer, color, style,
                            visible);
      }
    }
    // The item must be at least as large as a Record before it is read as one; item 0 marks the
    // end of the chain.
    if (r->nextItem == 0 || mTableItemSize(r->nextItem) < sizeof(Record)) return;
    r = static_cast<const Record*>(mTableFindData(r->nextItem));
  }
}

void writeArrowheads(const ent* e, short view, double depth, const char* layer, short color,
                     int style, bool visible) {
  // Slots 3 and 4 are tried separately, so one arrowhead is drawn even if the other has no
  // outline. Both lines of an arrowhead end at outline[2], their shared corner.
  for (short index : {3, 4}) {
    if (!e->geom.dim.witLdr[index].active) continue;
    WitLdrGeometry g;
    if (select_wit_ldr(e, view, depth, index, 0, g) == 1 && g.arrow && g.hasOutline) {
      AddLine(g.outline[0], g.outline[2], layer, color, style, 0.0, visible);
      AddLine(g.outline[1], g.outline[2], layer, color, style, 0.0, visible);
    }
  }
}

// The host's glyph bytes of a dimension text as the drawing's codes, character by character:
// bytes of double-byte characters are never taken for glyphs.
std::string withDrawingCodes(const std::string& text, int font) {
  // Fonts below 8 use one set of glyph bytes, the others a second one. Byte 0xF8, when it is not a
  // lead byte, becomes %%D in font 3 but is copied unchanged in font 10, where 0xB0 gives %%D.
  const bool stroke = font < 8;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    // A lead byte is copied with its trail byte; one that ends the text has no partner and is
    // handled as a single byte.
    if (IsDBCSLeadByte(b) && i + 1 < text.size()) {
      out.append(text, i, 2);
      ++i;
      continue;
    }
    if (b == (stroke ? 0xED : 0xD8))
      out += "%%C";
    else if (b == (stroke ? 0xF8 : 0xB0))
      out += "%%D";
    else if (b == (stroke ? 0xF1 : 0xB1))
      out += "%%P";
    else
      out.push_back(static_cast<char>(b));
  }
  return out;
}

void placeText(const double pos[3], const font_attr& attr, const std::string& text, short view,
               double depth, const char* layer, short color, int style, bool visible) {
  if (text.empty()) return;
  NoteText t{};
  font_attr a = attr;
  double anchor[3] = {pos[0], pos[1], depth};
  double base[3];
  // When a base-left point is found, it replaces the anchor and the alignment is fixed at 0 and 3;
  // otherwise the anchor stays and the alignment comes from the flags. get_ext has to run before
  // the replacement, because it is given the original anchor.
  if (TextBaseLeft(anchor, text.c_str(), a, base)) {
    double cap = 0, corners[4][3];
    double baseLine = 0;
    get_ext(anchor, text.c_str(), &a, &baseLine, &cap, &t.blockHeight, &t.textLength, corners);
    for (int i = 0; i < 3; ++i) anchor[i] = base[i];
    t.horizontal = 0;
    t.vertical = 3;
  } else {
    // Bits 8-9 hold the horizontal and bits 10-12 the vertical alignment: alignFlags 0x0D00 gives
    // 1 and 3.
    t.horizontal = static_cast<short>((a.alignFlags >> 8) & 3);
    t.vertical = static_cast<short>((a.alignFlags >> 10) & 7);
  }
  view_to_world(anchor, view, t.position);
  view_to_world(anchor, view, t.basePoint);
  double m[3][3];
  get_view_matrix(view, m);
  for (int i = 0; i < 3; ++i) t.normal[i] = m[2][i];
  // The text's direction in the view, in the world, measured in the object frame of the normal.
  double d[3] = {std::cos(a.angle), std::sin(a.angle), 0}, o[3] = {0, 0, 0}, wd[3], wo[3];
  // Mapping both the direction's tip and the origin and subtracting cancels any offset in the view
  // transformation, leaving a pure direction.
  view_to_world(d, view, wd);
  view_to_world(o, view, wo);
  for (int i = 0; i < 3; ++i) t.direction[i] = wd[i] - wo[i];
  const double* n = t.normal;
  double ax[3];
  // The object frame's x axis follows the DXF arbitrary axis rule: world Y cross normal when the
  // normal is within 1/64 of world Z, else world Z cross normal. Normal (0,0,1) gives x (1,0,0)
  // and y (0,1,0), so the text keeps its world angle; normal (1,0,0) gives x (0,1,0) and y
  // (0,0,1).
  if (std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64)
    ax[0] = n[2], ax[1] = 0, ax[2] = -n[0];
  else
    ax[0] = -n[1], ax[1] = n[0], ax[2] = 0;
  // One length serves both axes: y is the normal cross x, so it is as long as x while the normal
  // has unit length.
  double len = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
  double ay[3] = {n[1] * ax[2] - n[2] * ax[1], n[2] * ax[0] - n[0] * ax[2],
                  n[0] * ax[1] - n[1] * ax[0]};
  double x = 0, y = 0;
  for (int i = 0; i < 3; ++i) {
    x += t.direction[i] * ax[i] / (len > 0 ? len : 1);
    y += t.direction[i] * ay[i] / (len > 0 ? len : 1);
  }
  t.angle = std::atan2(y, x);
  t.height = a.height;
  t.slant = a.slant;
  t.widthFactor = a.widthFactor;
  t.font = a.font;
  t.flow = static_cast<short>((a.alignFlags >> 13) & 7);
  t.mirror = static_cast<short>((a.textFlags >> 2) & 3);
  // t.text only points into this string, so it has to live until AddText returns.
  std::string copy = text;
  t.text = copy.data();
  AddText(t, layer, color, style, 1.0, visible);
}

// Stops at the first null or at cap, so a field filled to its last byte without a terminator is
// not read past its end.
std::string bounded(const char* s, std::size_t cap) { return std::string(s, strnlen(s, cap)); }

void writeTexts(const ent* e, short view, double depth, const char* layer, short color, int style,
                bool visible) {
  const dim_geom& d = e->geom.dim;
  std::string base = bounded(d.text, sizeof d.text);
  // An empty stored text is replaced by the measured value with num_digits decimals, held to 0..8:
  // 12.5 with three digits becomes "12.500". A value that is not finite leaves the text empty, and
  // placeText then draws nothing.
  if (base.empty() && std::isfinite(d.measured)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp<int>(num_digits, 0, 8), d.measured);
    base = buf;
  }
  // The base text and each tolerance text at its own place, as single-line texts.
  placeText(d.textPos, d.textAttr, withDrawingCodes(base, d.textAttr.font), view, depth, layer,
            color, style, visible);
  // A count of 2 or more writes both tolerance texts, 1 writes only the first.
  if (d.tolCount >= 1)
    placeText(d.tolPos1, d.tolAttr,
              withDrawingCodes(bounded(d.tolText1, sizeof d.tolText1), d.tolAttr.font), view, depth,
              layer, color, style, visible);
  if (d.tolCount >= 2)
    placeText(d.tolPos2, d.tolAttr,
              withDrawingCodes(bounded(d.tolText2, sizeof d.tolText2), d.tolAttr.font), view, depth,
              layer, color, style, visible);
}

}  // namespace

void export_dimension(const ent* e, const char* layer, short color, int style, bool visible) {
  const dim_geom& d = e->geom.dim;
  short view = d.dimView;
  double depth = d.dimDepth;
  // Both arrowheads are written together, after the first active chain, and the flag keeps the
  // later chains from writing them again. With slot 1 inactive and slot 3 active, they follow
  // chain 3.
  bool arrowsDone = false;
  auto chain = [&](int index) {
    writeChain(e, &d.witLdr[index], view, depth, layer, color, style, visible);
    if (!arrowsDone && d.witLdr[index].active) {
      writeArrowheads(e, view, depth, layer, color, style, visible);
      arrowsDone = true;
    }
  };
  chain(1);
  chain(3);
  writeTexts(e, view, depth, layer, color, style, visible);
  chain(4);
  chain(2);
}
