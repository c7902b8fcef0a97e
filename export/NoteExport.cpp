/*
 * Turns a host note into one drawing text and then has its leader written. get_note_text reads and
 * measures the note, decides between MText and single-line text, and leaves world coordinates and
 * unpacked flags in a NoteText. AddMText or AddText then builds the entity from that alone,
 * translating the host's codes with the small mapping functions. Text styles for stroke fonts are
 * made on demand and shared through textStyleCache, while TrueType fonts use the ids already in
 * fontTextStyleIds. The text buffer of NoteText is allocated here, and export_note frees it after
 * writing.
 */
#include "export/NoteExport.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "export/Creators.h"
#include "export/EntityWriters.h"
#include "export/ExportState.h"
#include "export/ExportTables.h"
#include "host/HostApi.h"
#include "import/host/HostFonts.h"
#include "plugin/ErrorTrace.h"
#include "plugin/StringConversion.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/rx/OdError.h"

namespace {

// The lines of a text whose lines are separated by "\P".
std::vector<std::u16string> splitLines(const std::u16string& text) {
  // Starting with one empty line means that an empty text gives one line and a text ending in "\P"
  // gives a last empty one, so joinLines restores the same separators.
  std::vector<std::u16string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'P') {
      lines.emplace_back();
      // Skips the P, which would otherwise start the next line.
      ++i;
    } else if (text[i] != u'\r' && text[i] != u'\n') {
      lines.back().push_back(text[i]);
    }
  }
  return lines;
}

std::u16string joinLines(const std::vector<std::u16string>& lines) {
  std::u16string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += u"\\P";
    out += lines[i];
  }
  return out;
}

// The text of a note for its direction: 1 and 2 reverse the characters of each line, 2 and 3
// the order of the lines (every line, empty ones included).
std::u16string directed(const std::u16string& text, int direction) {
  // The text is split first because reversing it whole would turn "\P" into "P\". For "AB\PCD",
  // direction 1 gives "BA\PDC", 2 gives "DC\PBA" and 3 gives "CD\PAB".
  std::vector<std::u16string> lines = splitLines(text);
  if (direction == 1 || direction == 2)
    for (std::u16string& l : lines) std::reverse(l.begin(), l.end());
  if (direction == 2 || direction == 3) std::reverse(lines.begin(), lines.end());
  return joinLines(lines);
}

OdDbObjectId styleForFont(int font, double xScale, double slant) {
  // TrueType fonts are numbered from first_truetype_font() on, and the difference is the index
  // into the list. A font past its end gives a null id, on which the callers leave the entity's
  // style alone. Scale and slant matter only for stroke fonts.
  if (font >= first_truetype_font()) {
    std::size_t at = static_cast<std::size_t>(font - first_truetype_font());
    return at < fontTextStyleIds.size() ? fontTextStyleIds[at] : OdDbObjectId();
  }
  OdDbObjectId id;
  StrokeFontTextStyle(id, font, xScale, slant);
  return id;
}

}  // namespace

// The direction comes from a three-bit field, so the default takes 0 as well as 4 to 7.
int MTextFlowDirection(int direction) {
  switch (direction) {
    case 1:
      return 2;
    case 2:
      return 4;
    case 3:
      return 3;
    default:
      return 1;
  }
}
// Values outside 1 to 24 fall back to 7, for example 0 and 25.
int MTextAttachment(int a) { return a >= 1 && a <= 24 ? a : 7; }
// The host field has two bits; its value 3 is treated like 0.
int TextHorzModeFromHost(int j) { return j == 1 || j == 2 ? j : 0; }
// Only host value 3 gives 0. AddText therefore sees a text as unjustified only when its vertical
// value is 3 and its horizontal mode is 0.
int TextVertModeFromHost(int j) {
  switch (j) {
    case 0:
    case 1:
      return 3;
    case 2:
      return 2;
    case 3:
      return 0;
    default:
      return 1;
  }
}

void FindCachedTextStyle(OdDbObjectId& id, const char* fontName, double xScale,
                         double obliquingAngle) {
  // Cleared first, so that a null id tells the caller that nothing matched.
  id = OdDbObjectId();
  for (const textStyleStruct& s : textStyleCache)
    if (std::fabs(xScale - s.xScale) < 1e-5 &&
        std::fabs(obliquingAngle - s.obliquingAngle) < 1e-5 &&
        strcasecmp(static_cast<const char*>(s.fontName), fontName) == 0) {
      id = s.styleId;
      return;
    }
}

// Looks in the cache first and adds a style only on a miss. Font name, scale and angle together
// form the key, as a style holds one scale and one angle.
void StrokeFontTextStyle(OdDbObjectId& id, int font, double xScale, double obliquingAngle) {
  char name[20] = {0};
  stroke_font_name(font, name, sizeof name);
  FindCachedTextStyle(id, name, xScale, obliquingAngle);
  if (!id.isNull()) return;
  char styleName[128];
  // The scale and angle are part of the name, so variants of one font don't collide: a font named
  // X with scale 1 and angle 0 gives "QVX_A0.000000_S1.000000".
  std::snprintf(styleName, sizeof styleName, "QV%s_A%f_S%f", name, xScale, obliquingAngle);
  FindOrAddTextStyle(id, OdString(styleName, CP_ANSI), 0.0, xScale, 0.2, obliquingAngle,
                     OdString("Simplex"), false, false, OdString(), false, false, 0, 0);
  textStyleCache.push_back({id, xScale, obliquingAngle, CString(name)});
}

bool TextBaseLeft(const double pos[3], const char* text, const font_attr& attr, double out[3]) {
  // get_ext takes a pointer it could write through, so it gets a copy of the caller's attributes.
  font_attr a = attr;
  double base = 0, cap = 0, height = 0, length = 0, corners[4][3] = {};
  if (get_ext(pos, text, &a, &base, &cap, &height, &length, corners) != 0) return false;
  // The corner's offset is projected on the text direction to get the distance to the left end,
  // and base is then added at right angles. With angle 0, pos (10, 5), upper left corner (7, 8)
  // and base 2, left is -3 and the result is (7, 7).
  double c = std::cos(a.angle), s = std::sin(a.angle);
  // corners[2] is the upper left corner, turned by the angle about pos
  double left = (corners[2][0] - pos[0]) * c + (corners[2][1] - pos[1]) * s;
  out[0] = pos[0] + left * c - base * s;
  out[1] = pos[1] + left * s + base * c;
  out[2] = pos[2];
  return true;
}

int get_note_text(const ent* e, NoteText* t) {
  *t = NoteText{};
  const note_geom& g = e->geom.note;
  const char* stored = static_cast<const char*>(mTableFindData(g.textItem));
  if (!stored) return 0;
  std::size_t size = mTableItemSize(g.textItem);
  // The length is bounded by the item's size, in case the stored text has no terminating zero.
  std::string text(stored, strnlen(stored, size));
  t->hasLeader = g.noteKind == 2 && g.leader.active != 0;
  if (text.empty()) return 0;
  font_attr fa = g.fontAttr;
  // The direction sits in bits 13 to 15, above the justification bits that may be rewritten below.
  int direction = (fa.alignFlags >> 13) & 7;
  t->mtext = direction == 2 || direction == 3 || text.size() > 2000;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) return 0;
  // Trailing line breaks are gone by now, so "ABC\n" stays a single-line text while "A\nB" becomes
  // an MText.
  if (!t->mtext) t->mtext = text.find('\n') != std::string::npos;
  double pos[3] = {g.position[0], g.position[1], g.position[2]};
  double base = 0, cap = 0, corners[4][3] = {};
  if (get_ext(pos, text.c_str(), &fa, &base, &cap, &t->blockHeight, &t->textLength, corners) != 0)
    t->blockHeight = t->textLength = 0.0;
  if (t->mtext &&
      get_ext(pos, text.c_str(), &fa, &base, &cap, &t->blockHeight, &t->textLength, corners) == 0) {
    // Clears bits 8 to 12, which hold both justifications, and sets the vertical one to 4. The
    // MText is then anchored at corner 0 of the measured block, however the note was justified. If
    // measuring fails, the note keeps its own position and justification.
    fa.alignFlags = static_cast<uint16_t>((fa.alignFlags & ~0x1F00u) | (4u << 10));
    pos[0] = corners[0][0];
    pos[1] = corners[0][1];
  }
  view_to_world(pos, g.view, t->position);
  double baseLeft[3] = {pos[0], pos[1], pos[2]};
  // When the text can't be measured, baseLeft keeps the position as its value.
  if (!t->mtext) TextBaseLeft(pos, text.c_str(), fa, baseLeft);
  view_to_world(baseLeft, g.view, t->basePoint);
  double m[3][3];
  get_view_matrix(g.view, m);
  for (int i = 0; i < 3; ++i) t->normal[i] = m[2][i];
  t->height = fa.height;
  t->angle = fa.angle;
  t->slant = fa.slant;
  // Two bits of horizontal justification lie below three bits of vertical: flags 0x0900 give
  // horizontal 1 and vertical 2.
  t->horizontal = static_cast<short>((fa.alignFlags >> 8) & 3);
  t->vertical = static_cast<short>((fa.alignFlags >> 10) & 7);
  t->widthFactor = fa.widthFactor;
  t->lineSpacingFlag = static_cast<short>(fa.textFlags & 1);
  t->mirror = static_cast<short>((fa.textFlags >> 2) & 3);
  t->font = fa.font;
  t->flow = static_cast<short>(direction);
  // The base line's direction in the view, carried into the world.
  double d[3] = {std::cos(fa.angle), std::sin(fa.angle), 0.0}, o[3] = {0, 0, 0}, wd[3], wo[3];
  view_to_world(d, g.view, wd);
  view_to_world(o, g.view, wo);
  // view_to_world maps points, so the mapped origin is subtracted to leave a pure direction.
  for (int i = 0; i < 3; ++i) t->direction[i] = wd[i] - wo[i];
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\P";
    else if (c != '\r')
      out.push_back(c);
  }
  // calloc fills the spare bytes with zeros, which also terminates the string.
  t->text = static_cast<char*>(std::calloc(out.size() + 10, 1));
  if (!t->text) return 0;
  std::memcpy(t->text, out.data(), out.size());
  return 1;
}

void AddMText(const NoteText& t, int attachment, const char* layer, short color, int lineStyleIndex,
              double width, bool visible) {
  RunLogged([&] {
    OdDbMTextPtr m = OdDbMText::createObject();
    m->setNormal(OdGeVector3d(t.normal[0], t.normal[1], t.normal[2]));
    m->setLocation(OdGePoint3d(t.position[0], t.position[1], t.position[2]));
    m->setTextHeight(t.height);
    m->setAttachment(MTextAttachment(attachment));
    m->setContents(OdString(directed(AnsiToOdString(t.text).c_str(), t.flow).c_str()));
    // The frame is wider than the measured text, so that a slightly wider font doesn't wrap its
    // lines: a length of 10 gives 14.1. The 0.1 keeps it above zero when measuring failed. The
    // width parameter is something else and goes to AppendEntity.
    m->setWidth(t.textLength * 1.4 + 0.1);
    // No width factor is set on the MText itself, so a stroke font gets it through the style,
    // enlarged 1.4 times: 0.5 becomes 0.7.
    OdDbObjectId style = styleForFont(t.font, t.widthFactor * 0.7 / 0.5, t.slant);
    if (!style.isNull()) m->setTextStyle(style);
    m->setFlowDirection(MTextFlowDirection(t.flow));
    m->setLineSpacingFactor(0.75);
    m->setLineSpacingStyle(t.lineSpacingFlag ? 1 : 2);
    m->setDirection(OdGeVector3d(t.direction[0], t.direction[1], t.direction[2]));
    AppendEntity(m.get(), layer, color, lineStyleIndex, width, visible);
  });
}

void AddText(const NoteText& t, const char* layer, short color, int lineStyleIndex, double width,
             bool visible) {
  RunLogged([&] {
    OdDbTextPtr text = OdDbText::createObject();
    OdGePoint3d pos(t.position[0], t.position[1], t.position[2]);
    OdGePoint3d base(t.basePoint[0], t.basePoint[1], t.basePoint[2]);
    // The import gives code 1 to a text mirrored in Y and 2 to one mirrored in X; the
    // export reads them the same way, so that a mirrored text keeps its axis.
    text->mirrorInY(t.mirror == 1 || t.mirror == 3);
    text->mirrorInX(t.mirror == 2 || t.mirror == 3);
    // The anchor moves to the opposite corner of the text block, along the turned text axes. At
    // angle 0, length 10 and height 2 shift both points by (10, 2).
    if (t.mirror == 2 || t.mirror == 3) {
      double c = std::cos(t.angle), s = std::sin(t.angle);
      OdGeVector3d move(t.textLength * c - t.blockHeight * s, t.textLength * s + t.blockHeight * c,
                        0.0);
      pos += move;
      base += move;
    }
    // Readers anchor a justified text at its alignment point; those that ignore the
    // justification find the base line's left end in the position.
    bool justified =
        TextHorzModeFromHost(t.horizontal) != 0 || TextVertModeFromHost(t.vertical) != 0;
    text->setPosition(justified ? base : pos);
    text->setAlignmentPoint(pos);
    text->setNormal(OdGeVector3d(t.normal[0], t.normal[1], t.normal[2]));
    text->setHeight(t.height);
    text->setRotation(t.angle);
    text->setOblique(t.slant);
    text->setWidthFactor(t.widthFactor);
    OdDbObjectId style = styleForFont(t.font, t.widthFactor, t.slant);
    if (!style.isNull()) text->setTextStyle(style);
    std::u16string s = AnsiToOdString(t.text).c_str();
    // One line has no separators to protect, so the whole string is reversed. get_note_text sends
    // direction 2 to MText, which leaves direction 1 for its notes here.
    if (t.flow == 1 || t.flow == 2) std::reverse(s.begin(), s.end());
    text->setTextString(OdString(s.c_str()));
    text->setHorizontalMode(TextHorzModeFromHost(t.horizontal));
    text->setVerticalMode(TextVertModeFromHost(t.vertical));
    AppendEntity(text.get(), layer, color, lineStyleIndex, width, visible);
  });
}

void export_note(const ent* e, const char* layer, short color, int lineStyleIndex, double width,
                 bool visible) {
  NoteText t;
  // On any result but 1 the text pointer is still null, so there is nothing to free.
  if (get_note_text(e, &t) != 1) return;
  if (t.mtext)
    AddMText(t, 7, layer, color, lineStyleIndex, width, visible);
  else
    AddText(t, layer, color, lineStyleIndex, width, visible);
  std::free(t.text);
  if (t.hasLeader) export_leader(e, layer, color, lineStyleIndex, visible);
}
