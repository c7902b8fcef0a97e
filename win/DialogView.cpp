// The text picture of an open dialog: one cell a character, 4 dialog units across and 8
// down, wide (East Asian) characters two cells.
#include <algorithm>
#include <string>
#include <vector>

#include "win/CodePage.h"
#include "win/DialogDriver.h"

namespace qvwin {
namespace {

// Focus is shown in reverse video and dim as faint text, and only when text() is asked for colour.
enum Attr : unsigned char { kNormal = 0, kFocus = 1, kDim = 2 };

// The left cell of a wide character holds all its bytes and the right one an empty glyph, so
// joining the cells of a row prints it once. Canvas::set() keeps such pairs whole.
struct Cell {
  std::string glyph = " ";  // "" for the right half of a wide character
  Attr attr = kNormal;
};

// Half-width forms, from 0xFF61 on, are left out and take one cell.
bool wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
         (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// UTF-8 text split into characters with their widths.
struct Glyph {
  std::string bytes;
  int width;
};

// Accepts broken input too: a stray byte, or a sequence cut off by the end of the text, becomes a
// glyph of one byte and one cell.
std::vector<Glyph> glyphs(const std::string& utf8) {
  std::vector<Glyph> out;
  for (size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    // The high bits of the first byte give the length. For the bytes C3 A9, C3 >> 5 is 6, so the
    // length is 2; the mask 0x1F leaves 3, and (3 << 6) | 0x29 is 0xE9.
    size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + len > utf8.size()) len = 1;
    char32_t c = len == 1 ? b : static_cast<char32_t>(b & (0xFF >> (len + 1)));
    for (size_t k = 1; k < len; ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    // Line breaks, tabs and other control characters would upset the grid, so each becomes one
    // space.
    if (c < 0x20) c = ' ', len = 1;
    out.push_back({c == ' ' ? std::string(" ") : utf8.substr(i, len), wide(c) ? 2 : 1});
    i += len;
  }
  return out;
}

int widthOf(const std::string& utf8) {
  int w = 0;
  for (const Glyph& g : glyphs(utf8)) w += g.width;
  return w;
}

// Control text as shown: "&S" underlines S (shown as S), "&&" is "&"; the host's leading
// '|' of button texts is not drawn.
std::string shownText(const std::string& ansi) {
  std::string utf8 = ansiToUtf8(ansi);
  if (!utf8.empty() && utf8[0] == '|') utf8.erase(0, 1);
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    // "Save &As" becomes "Save As" and "A && B" becomes "A & B"; an ampersand at the very end
    // stays. Going byte by byte works because UTF-8 never uses the byte of '&' inside a longer
    // character.
    if (utf8[i] == '&' && i + 1 < utf8.size()) ++i;
    out += utf8[i];
  }
  return out;
}

class Canvas {
 public:
  Canvas(int rows, int cols) : rows_(rows), cols_(cols), cells_(rows, std::vector<Cell>(cols)) {}

  // Writes text from (row, col), at most maxWidth cells; returns the cells used.
  int put(int row, int col, const std::string& utf8, Attr attr, int maxWidth = 1 << 20) {
    if (row < 0 || row >= rows_) return 0;
    int used = 0;
    for (const Glyph& g : glyphs(utf8)) {
      // A wide character that would not fit is left out whole, never halved. This also guarantees
      // set() a second cell for it.
      if (used + g.width > maxWidth || col + used + g.width > cols_) break;
      // Cells left of the canvas are not drawn but still count as used, so the rest of the text
      // keeps its place.
      if (col + used >= 0) set(row, col + used, g, attr);
      used += g.width;
    }
    return used;
  }

  // Changes only the attributes, from fromCol up to but not including toCol; the glyphs stay.
  void mark(int row, int fromCol, int toCol, Attr attr) {
    if (row < 0 || row >= rows_) return;
    for (int c = std::max(0, fromCol); c < std::min(cols_, toCol); ++c) cells_[row][c].attr = attr;
  }

  std::string text(bool colour) const {
    std::string out;
    for (const auto& line : cells_) {
      std::string row;
      Attr current = kNormal;
      for (const Cell& cell : line) {
        // Each change starts with a reset, because reverse and faint would otherwise add up.
        if (colour && cell.attr != current) {
          row += "\x1b[0m";
          if (cell.attr == kFocus) row += "\x1b[7m";
          if (cell.attr == kDim) row += "\x1b[2m";
          current = cell.attr;
        }
        row += cell.glyph;
      }
      // The reset goes in before the trimming, so highlighted spaces at the end of a row are kept
      // and only plain ones are cut.
      if (colour && current != kNormal) row += "\x1b[0m";
      while (!row.empty() && row.back() == ' ') row.pop_back();
      out += row + "\n";
    }
    return out;
  }

 private:
  // The caller makes sure that row and col lie on the canvas, and col + 1 too for a wide
  // character.
  void set(int row, int col, const Glyph& g, Attr attr) {
    auto& line = cells_[row];
    // Writing over half of a wide character clears its other half.
    if (line[col].glyph.empty() && col > 0) line[col - 1].glyph = " ";
    if (g.width == 1 && col + 1 < cols_ && line[col + 1].glyph.empty()) line[col + 1].glyph = " ";
    line[col] = {g.bytes, attr};
    if (g.width == 2) {
      // The new right half may cover the left half of another wide character, whose right half
      // would then be orphaned.
      if (col + 2 < cols_ && line[col + 2].glyph.empty()) line[col + 2].glyph = " ";
      line[col + 1] = {"", attr};
    }
  }

  int rows_, cols_;
  std::vector<std::vector<Cell>> cells_;
};

// Rounds to the nearest cell, with column 0 kept for the dialog's frame: x = 5 gives 1 + 7 / 4 =
// 2, x = 6 gives 1 + 8 / 4 = 3. rowOf() does the same with 8 units to a row.
int colOf(int x) { return 1 + (x + 2) / 4; }
int rowOf(int y) { return 1 + (y + 4) / 8; }

std::string repeat(const char* s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

void drawFrame(Canvas& canvas, int r0, int c0, int r1, int c1, const std::string& title,
               Attr attr) {
  canvas.put(r0, c0, "┌" + repeat("─", c1 - c0 - 1) + "┐", attr);
  for (int r = r0 + 1; r < r1; ++r) {
    canvas.put(r, c0, "│", attr);
    canvas.put(r, c1, "│", attr);
  }
  canvas.put(r1, c0, "└" + repeat("─", c1 - c0 - 1) + "┘", attr);
  // The limit keeps at least one line cell between the title and each corner.
  if (!title.empty()) canvas.put(r0, c0 + 2, " " + title + " ", attr, c1 - c0 - 3);
}

}  // namespace

// Controls are drawn in script order, so a later one overwrites an earlier one where they overlap.
// What does not fit in the grid, such as combo box items, is collected in notes and added below
// the picture.
std::string drawDialog(const CDialog& dialog, const DialogDrawing& how) {
  const DialogTemplate& layout = dialog.layout();
  int cols = colOf(layout.cx) + 2;
  int rows = rowOf(layout.cy) + 2;
  Canvas canvas(rows, cols);
  drawFrame(canvas, 0, 0, rows - 1, cols - 1, ansiToUtf8(dialog.caption()), kNormal);
  const ControlState* focus = dialog.focusedControl();
  std::string notes;

  for (const ControlState& c : dialog.controls()) {
    if (!c.visible) continue;
    const ControlTemplate& t = c.layout;
    int r0 = rowOf(t.y), c0 = colOf(t.x);
    // Taken from the two rounded edges, so neighbours that touch in dialog units also touch here.
    // For x = 7 and cx = 50 the edges are columns 3 and 15, which makes 12 cells.
    int width = std::max(3, colOf(t.x + t.cx) - c0);
    int height = std::max(1, rowOf(t.y + t.cy) - r0);
    // Disabled wins over focused; the focus of a disabled control is marked after the switch.
    Attr attr = !c.enabled ? kDim : &c == focus ? kFocus : kNormal;
    // Disabled controls keep their state in view but lose their brackets.
    const char* open = c.enabled ? "[" : ":";
    const char* close = c.enabled ? "]" : ":";
    std::string prefix = how.ids && t.id != 0xFFFF ? std::to_string(t.id) + ":" : "";
    std::string text = shownText(c.text);
    int used = 0;
    switch (t.kind) {
      case ControlKind::GroupBox:
        drawFrame(canvas, r0, c0, r0 + height, c0 + width - 1, prefix + text,
                  attr == kFocus ? kNormal : attr);
        // Leaves the loop body, so a group box never gets the focus marker.
        continue;
      case ControlKind::Label: {
        std::vector<Glyph> g = glyphs(prefix + text);
        std::string line;
        int row = r0, w = 0;
        for (const Glyph& x : g) {  // wraps within the label's rows
          // Breaks at the cell limit, not between words. With 10 cells and 2 rows, a text of 25
          // cells puts 10 on the first row; the second collects the other 15, and put() cuts them
          // to 10.
          if (w + x.width > width && row < r0 + height - 1) {
            canvas.put(row++, c0, line, attr, width);
            line.clear();
            w = 0;
          }
          line += x.bytes;
          w += x.width;
        }
        used = canvas.put(row, c0, line, attr, width);
        break;
      }
      case ControlKind::PushButton: {
        std::string face = std::string(open) + " " + prefix + text + " " + close;
        // Centres the face: "[ OK ]" has 6 cells, so a button of 12 gets 3 in front. A face wider
        // than the button starts at its left edge and is cut.
        int pad = std::max(0, (width - widthOf(face)) / 2);
        used = pad + canvas.put(r0, c0 + pad, face, attr, width - pad);
        canvas.mark(r0, c0, c0 + pad, kNormal);
        break;
      }
      case ControlKind::CheckBox:
      case ControlKind::RadioButton: {
        bool radio = t.kind == ControlKind::RadioButton;
        const char* mark = c.check == BST_CHECKED         ? (radio ? "*" : "x")
                           : c.check == BST_INDETERMINATE ? "-"
                                                          : " ";
        std::string face = std::string(radio ? (c.enabled ? "(" : ":") : open) + mark +
                           (radio ? (c.enabled ? ")" : ":") : close) + " " + prefix + text;
        used = canvas.put(r0, c0, face, attr, width + 2);
        break;
      }
      case ControlKind::Edit:
      case ControlKind::ComboBox: {
        bool combo = t.kind == ControlKind::ComboBox;
        std::string value = ansiToUtf8(c.text);
        // The password bit means something else in a combo box style, so it counts only for edit
        // fields.
        if ((t.style & ES_PASSWORD) && !combo) value = repeat("*", widthOf(value));
        // Room for the value after the brackets, the " v" of a combo box and the prefix. An edit
        // field of 12 cells without prefix has 10, so "abc" is followed by 7 underscores.
        int inner = std::max(1, width - 2 - (combo ? 2 : 0) - widthOf(prefix));
        int shown = widthOf(value);
        std::string face = std::string(open) + prefix + value +
                           repeat(combo ? " " : "_", std::max(0, inner - shown)) +
                           (combo ? " v" : "") + close;
        // The limit grows with the value, so a long value runs on past the control's right edge
        // instead of being cut there.
        used = canvas.put(r0, c0, face, attr, width + 2 + widthOf(value));
        if (combo) {
          std::string list;
          for (size_t i = 0; i < c.items.size(); ++i)
            list += (i ? " | " : "") + std::to_string(i) + " " + ansiToUtf8(c.items[i]);
          notes += "  list " + std::to_string(t.id) + ": " + (list.empty() ? "(empty)" : list) +
                   (c.selection < 0 ? "  (nothing selected)" : "") + "\n";
        }
        break;
      }
      case ControlKind::ListBox: {
        int last = r0 + std::max(1, height) - 1;
        drawFrame(canvas, r0, c0, std::max(r0 + 1, last), c0 + width - 1, prefix, attr);
        int visibleRows = std::max(0, last - r0 - 1);
        // Scrolls just far enough to show the selected item on the last row: with 4 rows, 10 items
        // and item 7 selected, first is min(4, 6) = 4 and items 4 to 7 are shown.
        int first = std::max(0, std::min(c.selection - visibleRows + 1,
                                         static_cast<int>(c.items.size()) - visibleRows));
        if (c.selection < visibleRows) first = 0;
        for (int k = 0; k < visibleRows; ++k) {
          size_t i = static_cast<size_t>(first + k);
          if (i >= c.items.size()) break;
          bool selected = static_cast<int>(i) == c.selection;
          std::string line =
              std::string(selected ? "*" : " ") + std::to_string(i) + " " + ansiToUtf8(c.items[i]);
          // In a list without the focus the selected row alone is highlighted; in a focused one
          // every row is, and only the asterisk tells the selection.
          canvas.put(r0 + 1 + k, c0 + 1, line, selected && attr == kNormal ? kFocus : attr,
                     width - 2);
        }
        if (static_cast<int>(c.items.size()) > visibleRows)
          notes +=
              "  list " + std::to_string(t.id) + ": " + std::to_string(c.items.size()) + " items\n";
        used = width;
        break;
      }
    }
    if (&c == focus) {
      canvas.put(r0, c0 - 1, ">", kNormal);
      // Reached for a focused control that is disabled and was drawn dim; its cells change to the
      // focus look.
      if (attr != kFocus) canvas.mark(r0, c0, c0 + used, kFocus);
    }
  }
  std::string out = canvas.text(how.colour);
  if (focus) out += "  focus: " + std::to_string(focus->layout.id) + "\n";
  return out + notes;
}

}  // namespace qvwin
