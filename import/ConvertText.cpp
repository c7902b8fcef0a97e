// Conversion rows of single-line text and attributes, MText and feature control frames
// (geometric tolerances): each text becomes host notes; a frame's symbols are drawn as
// host geometry and its cells framed with host lines.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "import/EntityConversions.h"
#include "import/HostGeometry.h"
#include "import/TextStyleMapping.h"
#include "import/UnitScale.h"
#include "import/host/GdtSymbols.h"
#include "import/host/NoteBuilder.h"
#include "import/host/PrimitiveBuilders.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbTextEntities.h"
#include "sdk/db/OdDbTextStyleTable.h"

namespace {

// Added to a negative angle, it keeps the result below a full turn: -1e-20 becomes this value,
// while the exact constant would give 2 pi itself.
constexpr double kTwoPiBelow = 6.283185307179585;  // one unit in the last place below 2 pi
constexpr size_t kStyleFontSize = 2000;
constexpr size_t kFrameFontSize = 100;

struct StyleFont {
  std::vector<char> name;
  double oblique = 0.0;
  std::uint8_t vertical = 0;
  std::int32_t flags = 0;
};

// The name buffer starts out zeroed, so a lookup that writes no name leaves an empty string, which
// ConvertTextEntity tests for. Bold and italic are fetched but not passed on.
StyleFont styleFont(const OdDbObjectId& styleId, size_t size) {
  StyleFont f;
  f.name.assign(size, '\0');
  std::uint8_t bold = 0, italic = 0;
  GetTextStyleFont(styleId, f.name.data(), f.name.size(), &f.oblique, &f.vertical, &f.flags,
                   &bold, &italic);
  return f;
}

// A text without a style of its own (a DXF text need not name one) is in the drawing's
// standard style.
OdDbObjectId styleOf(const OdDbObjectId& id, const OdDbEntity* entity) {
  // The result can still be null when the entity belongs to no database, so openStyle checks the
  // id again.
  if (!id.isNull() || !entity->database()) return id;
  return entity->database()->getTextStyleStandardId();
}

// The style record when the id names one that opens as a text style.
OdDbTextStyleTableRecordPtr openStyle(const OdDbObjectId& id) {
  if (id.isNull() || !id.isValid()) return OdDbTextStyleTableRecordPtr();
  return OdDbTextStyleTableRecord::cast(id.safeOpenObject().get());
}

// A coordinate beyond the host's range is taken as 0, as a drawing's unset elevation.
void clampZ(double p[3]) {
  if (p[2] > 1e38 || p[2] < -1e38) p[2] = 0.0;
}

// The narrow text in a writable buffer for import_note, which rewrites it.
std::vector<char> narrowBuffer(const OdString& text) {
  const std::string s = text.toAnsi();
  std::vector<char> buf(s.begin(), s.end());
  buf.push_back('\0');
  return buf;
}

}  // namespace

void ConvertTextEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbTextPtr text = entity;
  // The cast gives null for plain text, so only attributes are tested for being invisible.
  if (OdDbAttributePtr attribute = OdDbAttribute::cast(entity); !attribute.isNull())
    if (attribute->isInvisible()) return;
  const OdDbObjectId styleId = styleOf(text->textStyle(), entity);
  StyleFont font = styleFont(styleId, kStyleFontSize);
  const bool inX = text->isMirroredInX(), inY = text->isMirroredInY();
  // Mirroring in Y counts 1 and in X counts 2, so both together give 3.
  const int mirror = inX && inY ? 3 : inY ? 1 : inX ? 2 : 0;
  const std::uint16_t direction = font.vertical ? 3 : 0;

  HostXyz position = hostPoint(text->position());
  int hJust = 0;
  // Fitted text is anchored halfway in x between its two points: 10 and 30 give 20.
  if (text->horizontalMode() == OdDb::kTextFit) {
    position.v[0] = (hostPoint(text->alignmentPoint()).v[0] + position.v[0]) * 0.5;
    hJust = 1;
  }
  // The text's own width factor; its style's only stands in for a text without one.
  double width = text->widthFactor();
  // Written as a negated comparison so that a NaN width also takes the fallback: first the style's
  // factor, then 1.0.
  if (!(width > 1e-6)) {
    OdDbTextStyleTableRecordPtr style = openStyle(styleId);
    width = !style.isNull() && style->xScale() > 1e-6 ? style->xScale() : 1.0;
  }
  // Without a font name the text is narrowed, a factor of 1.0 becoming 0.8.
  if (font.name[0] == '\0') width *= 0.8;
  clampZ(position.v);

  OdString contents = text->textString();
  if (direction == 3) ReverseLineOrder(contents);
  std::vector<char> buf = narrowBuffer(contents);
  int cell = 0;
  long pieceId = 0;
  import_note(buf.data(), position, text->height() * unitScale, font.oblique, width,
              text->rotation(), direction, mirror, hostVector(text->normal()), hJust, 3, 1.0, 1,
              0, &cell, &pieceId, font.name.data(), 1);
}

void ConvertMTextEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbMTextPtr mtext = entity;
  double width = 0.5;
  double height = mtext->textHeight();
  const OdDbObjectId styleId = styleOf(mtext->textStyle(), entity);
  // A style with a text size of its own overrides the height of the MText; a size of 0 means the
  // style fixes none, and the height read above stays. The width factor comes from the style, or
  // is 0.5 without one.
  if (OdDbTextStyleTableRecordPtr style = openStyle(styleId); !style.isNull()) {
    if (style->xScale() > 1e-6) width = style->xScale();
    if (style->textSize() > 1e-6) height = style->textSize();
  }
  const int spacingFlag = mtext->lineSpacingStyle() == 2 ? 0 : 1;
  std::int32_t hJust = 0, vJust = 3, bottom = 0;
  MapMTextAttachment(mtext->attachment(), &hJust, &vJust, &bottom);
  double rotation = mtext->rotation();
  // A rotation of -1.5708 becomes about 4.7124.
  if (rotation < 0.0) rotation += kTwoPiBelow;
  StyleFont font = styleFont(styleId, kStyleFontSize);
  HostXyz location = hostPoint(mtext->location());
  clampZ(location.v);
  const std::uint16_t direction = static_cast<std::uint16_t>(MapFlowDirection(mtext->flowDirection()));

  OdString contents = mtext->contents();
  if (direction == 3) ReverseLineOrder(contents);
  std::vector<char> buf = narrowBuffer(contents);
  int cell = 0;
  long pieceId = 0;
  import_note(buf.data(), location, height * unitScale, font.oblique, width, rotation, direction,
              font.flags, hostVector(mtext->normal()), hJust, vJust, mtext->lineSpacingFactor(),
              spacingFlag, bottom, &cell, &pieceId, font.name.data(), 1);
}

namespace {

void frameLine(double ax, double ay, double bx, double by, double z) {
  const double a[3] = {ax, ay, z}, b[3] = {bx, by, z};
  import_line(a, b, 0.0, 1);
}
void frameLine(const double a[3], const double b[3]) { import_line(a, b, 0.0, 1); }

}  // namespace

// Walks the frame's text one piece at a time, with the cursor as the place of the next piece. A
// non-empty piece is a text cell, written as a note and framed; an empty one is either the end of
// a row or a symbol. The frame round a symbol is drawn only when the next text cell arrives,
// because its size comes from that cell's height.
void ConvertFcfEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbFcfPtr frame = entity;
  HostXyz cursor = hostPoint(frame->location());
  clampZ(cursor.v);
  const HostXyz start = cursor;
  HostXyz dir = hostVector(frame->direction());
  clampZ(dir.v);
  double angle = std::atan2(dir.v[1], dir.v[0]);
  if (angle < 0.0) angle += kTwoPiBelow;
  const HostXyz normal = hostVector(frame->normal());
  const double height = frame->dimtxt();
  StyleFont font = styleFont(styleOf(frame->dimtxsty(), entity), kFrameFontSize);
  // Must outlive the loop, since the read position points into it.
  const std::string text = frame->text().toAnsi();

  double boxHeight = height;
  double leftX = start.v[0];
  // Despite its name, newRow means that the last piece was a symbol still waiting for its frame.
  // symbolSeen is never cleared, while haveLeft and haveBox record that a first text cell exists.
  bool haveLeft = false, newRow = false, symbolSeen = false, haveBox = false;
  // Set when a cell follows a symbol; until then rows are measured from the start.
  double rowCorner[3] = {start.v[0], start.v[1], start.v[2]};
  double corners[4][3] = {};
  std::vector<char> piece(text.size() + 4);
  const char* at = text.c_str();
  for (;;) {
    char endRow = 0;
    if (!split_gdt_text(&at, cursor, height, piece.data(), piece.size(), &endRow)) break;
    if (piece[0] != '\0') {
      int cell = 0;
      long pieceId = 0;
      import_note(piece.data(), cursor, height * unitScale, font.oblique, 0.6, angle, 0,
                  font.flags, normal, 0, 4, 1.0, 1, 0, &cell, &pieceId, font.name.data(), 1);
      double c[4][3];
      // All four corners start at the cursor before note_box_corners works on them.
      for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) c[i][k] = cursor.v[k];
      note_box_corners(c);
      // Corners 0 and 1 are the bottom left and right, 2 and 3 the top left and right. A box 2.0
      // high grows by 0.2 to the left, right and top, while its bottom stays, so the row height
      // becomes 2.2.
      const double pad = 0.1 * (c[2][1] - c[0][1]);
      c[0][0] -= pad;
      c[1][0] += pad;
      c[2][0] -= pad;
      c[2][1] += pad;
      c[3][0] += pad;
      c[3][1] += pad;
      if (!haveLeft) {
        leftX = c[0][0];
        haveLeft = true;
      }
      frameLine(c[0], c[1]);
      frameLine(c[1], c[3]);
      frameLine(c[3], c[2]);
      // Later cells share the right edge of the cell before them, and a cell after a symbol gets
      // its left edge in the block below.
      if (!newRow && !symbolSeen) frameLine(c[2], c[0]);
      boxHeight = c[2][1] - c[0][1];
      // Draws a square for the waiting symbol, as wide as the row is high, against the left side
      // of this cell. With the cell starting at x = 5 and a height of 2.2, it runs from 2.8 to 5.
      if (newRow) {
        for (int k = 0; k < 3; ++k) rowCorner[k] = c[0][k];
        const double x0 = c[0][0], y0 = c[0][1], z = c[0][2];
        frameLine(x0, y0, x0 - boxHeight, y0, z);
        frameLine(x0 - boxHeight, y0 + boxHeight, x0 - boxHeight, y0, z);
        frameLine(x0 - boxHeight, y0 + boxHeight, c[2][0], c[2][1], z);
        frameLine(c[0], c[2]);
        newRow = false;
      }
      // Kept for the end of the row, which joins its lines to the top left corner of the last text
      // cell.
      std::memcpy(corners, c, sizeof corners);
      haveBox = true;
      // Moves on by the padded width: a note 10 wide with 0.2 on each side advances the cursor by
      // 10.4.
      cursor.v[0] += c[1][0] - c[0][0];
    } else if (endRow) {
      // Each row goes below the one before.
      cursor.v[0] = start.v[0];
      // The step is the padded height of the latest text cell, or the plain text height if none
      // has come yet.
      cursor.v[1] -= boxHeight;
      rowCorner[1] -= boxHeight;
      // Before the first text cell, leftX and corners hold no real edges to draw from.
      if (haveBox) {
        const double z = rowCorner[2];
        frameLine(leftX, rowCorner[1], leftX - boxHeight, rowCorner[1], z);
        frameLine(leftX - boxHeight, rowCorner[1] + boxHeight, leftX - boxHeight, rowCorner[1], z);
        const double from[3] = {leftX, rowCorner[1], z};
        frameLine(from, corners[2]);
      }
    } else {
      newRow = true;
      symbolSeen = true;
      // Leaves room for the symbol: at a height of 2.0 the next piece starts 2.4 further on.
      cursor.v[0] += 1.2 * height;
    }
  }
}
