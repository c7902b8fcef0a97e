/*
 * Turns one drawing text into a host note built in the shared entBuffer. Position, height, angle
 * and normal pass through the insert transforms, the MText codes are read, and the finished note
 * is either collected for a dimension or stored in the database. The values from before the
 * transforms are kept aside so that the text box can be measured later in drawing coordinates.
 * That measurement also reads the note still in entBuffer, so it has to come before another entity
 * is built there.
 */
#include "import/host/NoteBuilder.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "host/Drafting.h"
#include "host/EntityDb.h"
#include "host/Globals.h"
#include "host/Views.h"
#include "import/host/DimCollectors.h"
#include "import/host/EntityFrame.h"
#include "import/host/GdtSymbols.h"
#include "import/host/InsertXformStack.h"
#include "import/host/MTextCodes.h"

namespace {

// Added to negative angles; being just below a full turn, it keeps a tiny negative angle from
// rounding up to 2 pi itself.
constexpr double kTwoPiBelow = 6.283185307179585;      // one unit in the last place below 2 pi
constexpr double kRotationBound = 6.283195307179585;   // 2 pi + 1e-5

// The last note as given, before the insert transforms, for its frame.
struct UntransformedNote {
  double position[3];
  double height;
  double rotation;
};
UntransformedNote lastNote = {};

// NaN fails both comparisons, so it needs its own test. Zero, negative and huge heights also
// become 1.0.
double clampHeight(double h) { return (h < 1e-8 || h > 1e5 || std::isnan(h)) ? 1.0 : h; }
double clampRotation(double r) {
  return (r < -kRotationBound || r > kRotationBound || std::isnan(r)) ? 0.0 : r;
}

}  // namespace

void init_note_buffer() {
  InitNOTE(&entBuffer);
  entBuffer.attribs.lineStyle = 1;
  entBuffer.entMark = 1;
}

int import_note(char* text, const double position[3], double height, double obliquingAngle,
                double widthFactor, double rotation, uint16_t direction, int flags,
                const double normal[3], int hJust, int vJust, double lineSpacingFactor,
                int lineSpacingFlag, int alignShiftFlag, int* out, long* pieceId,
                const char* fontName, int storeFlag) {
  (void)out;
  if (!text || !pieceId) return 0;
  *pieceId = 0;
  // Leaves before lastNote is touched, so the previous note's frame values survive.
  if (insert_xform_overflow()) return 0;
  double p[3] = {position[0], position[1], position[2]};
  xform_point(p);
  font_attr fa;
  init_attribs_note(&fa);
  double h = clampHeight(height);
  // Taken after the clamp but before xform_length scales h: the frame needs the drawing's height,
  // the note the transformed one.
  lastNote.height = h;
  xform_length(&h);
  double r = clampRotation(rotation);
  lastNote.rotation = r;
  xform_angle(&r);
  std::memcpy(lastNote.position, position, sizeof lastNote.position);
  double n[3] = {normal[0], normal[1], normal[2]};
  xform_vector(n);
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // A zero normal stays zero instead of being divided into NaN.
  if (len > 0.0)
    for (double& c : n) c /= len;
  short view = normal_to_view(n);
  if (view == 0) view = 1;

  // A note stores solid; the entities converted after it keep their own line style.
  const attributes savedAttribs = entBuffer.attribs;
  init_note_buffer();
  entBuffer.geom.note.fontAttr = fa;
  int font = fa.font;
  int color = -1, length = 0, overline = 0, underline = 0;
  char gdtGroup[kGdtGroupSize] = "";
  const bool ok = parse_mtext(text, &color, &length, &font, &overline, &underline,
                              fontName ? fontName : "", gdtGroup);
  // Taken at once: the GD&T symbols below convert texts of their own.
  const std::vector<uint32_t> marks = mtext_symbol_marks();
  // Outside the ok test because a text made only of a GD&T group is empty once converted, yet its
  // symbols must still be drawn. It gets the position and height as given, not the transformed p
  // and h.
  if (gdtGroup[0]) place_gdt_text(gdtGroup, position, height, widthFactor, hJust, vJust);
  int stored = 0;
  if (ok && length >= 1) {
    font_attr& f = entBuffer.geom.note.fontAttr;
    // No font chosen: the note keeps the host's default.
    if (font >= 0) f.font = static_cast<uint8_t>(font);
    if (overline) f.decoFlags |= 0x80;
    if (underline) f.decoFlags |= 0x40;
    // The low three bits of direction go to bits 13 to 15: direction 5 gives 0xA000. store_note
    // later rewrites only bits 8 to 12, so these survive.
    f.alignFlags = static_cast<uint16_t>((f.alignFlags & ~0xE000) | ((direction & 7) << 13));
    store_note(text, length, p, h, obliquingAngle, widthFactor, r, flags, view, hJust, vJust,
               lineSpacingFactor, lineSpacingFlag, alignShiftFlag, pieceId, storeFlag, color,
               &stored);
    // The host learns where the symbols are, so that it never has to guess them from bytes
    // that characters of the code page may hold as well.
    if (*pieceId && !marks.empty()) mTableSetSymbolMarks(*pieceId, marks.data(), marks.size());
  }
  entBuffer.attribs = savedAttribs;
  // A note collected for a dimension also returns 0, although *pieceId then holds its text item.
  return stored ? 1 : 0;
}

void store_note(const char* text, int length, const double position[3], double height,
                double obliquingAngle, double widthFactor, double rotation, int flags,
                short view, int hJust, int vJust, double lineSpacingFactor, int lineSpacingFlag,
                int alignShiftFlag, long* pieceId, int storeFlag, int color, int* ok) {
  *ok = 0;
  entBuffer.type = ENT_NOTE;
  note_geom& g = entBuffer.geom.note;
  g.view = view;
  world_to_view(position, view, g.position);
  font_attr& f = g.fontAttr;
  f.height = height;
  f.slant = obliquingAngle;
  f.widthFactor = widthFactor;
  f.textFlags = static_cast<uint16_t>((f.textFlags & ~1u) | (lineSpacingFlag & 1));
  f.lineSpacing = std::fabs(lineSpacingFactor - 1.0) < tol ? 0.333 : lineSpacingFactor;
  // Stored angles are not negative for ordinary input: -pi/2 becomes about 4.712.
  f.angle = rotation < 0.0 ? rotation + kTwoPiBelow : rotation;
  f.textFlags = static_cast<uint16_t>((f.textFlags & ~0x0Cu) | ((flags & 3) << 2));
  // hJust goes to bits 8 and 9, vJust to bits 10 to 12: centre (1) and middle (2) give 0x0900.
  f.alignFlags = static_cast<uint16_t>((f.alignFlags & ~0x1F00u) | ((hJust & 3) << 8) |
                                       ((vJust & 7) << 10));
  g.textItem = 0;
  if (length > 0) {
    long id = 0;
    char* item = static_cast<char*>(mTableAlloc(static_cast<size_t>(length) + 1, &id));
    if (!item) return;
    std::memcpy(item, text, static_cast<size_t>(length));
    *pieceId = id;
    g.textItem = static_cast<int32_t>(id);
  }
  bool kept = false;
  // Collecting for a dimension takes precedence; storeFlag is then not looked at.
  if (dimCollectMode >= 1) {
    kept = collect_dim_note(g);
  } else if (storeFlag) {
    // Must follow the text allocation, since the box is measured from the text item, and precede
    // the clip test, which should see the final position.
    if (alignShiftFlag) align_note_bottom(&g);
    if (ent_in_clip_window(&entBuffer)) {
      const uint8_t c = color == -1 ? entBuffer.color : static_cast<uint8_t>(color);
      char stored = 0;
      store_ent(&entBuffer, &entBuffer.eptr, static_cast<short>(entBuffer.flags), c,
                entBuffer.level, entBuffer.attribs, &stored);
      kept = stored != 0;
      *ok = kept ? 1 : 0;
    }
  }
  // A note that was neither collected nor stored leaves its text item without an owner, so the
  // item is freed here. The zeroed id also keeps import_note from attaching symbol marks to it.
  if (!kept && g.textItem) {
    mTableDeleteItem(g.textItem);
    g.textItem = 0;
    *pieceId = 0;
  }
}

void align_note_bottom(note_geom* note) {
  font_attr& f = note->fontAttr;
  const int hj = (f.alignFlags >> 8) & 3, vj = (f.alignFlags >> 10) & 7;
  // Other attachments stay as they are, so a second call on a moved note does nothing: its
  // vertical code is by then 2.
  if (vj != 4 || hj > 2) return;
  const char* text = static_cast<const char*>(mTableFindData(note->textItem));
  if (!text) return;
  double H = 0, W = 0;
  if (get_ext(note->position, text, &f, nullptr, nullptr, &H, &W, nullptr) != 0) return;
  const double a = f.angle, ca = std::cos(a), sa = std::sin(a);
  double& x = note->position[0];
  double& y = note->position[1];
  if (hj == 0) {
    x += ca * W / 2;
    y += sa * W / 2;
  } else if (hj == 2) {
    x -= ca * W / 2;
    y -= sa * W / 2;
  }
  // Half the box height along the text's upward direction (-sin a, cos a). For a left-attached
  // note at (0,0) with angle 0, W 10 and H 4, the point is now (5,2); height 2 with line spacing
  // 0.5 then drops it to (5,1).
  x -= sa * H / 2;
  y += ca * H / 2;
  // Down the text's own vertical, which turns with it.
  const double drop = f.height * f.lineSpacing;
  x += sa * drop;
  y -= ca * drop;
  // The attachment code must change together with the point, or the host would hang the text from
  // its centre as if that were its bottom.
  f.alignFlags = static_cast<uint16_t>((f.alignFlags & ~0x1F00u) | (1u << 8) | (2u << 10));
}

bool place_gdt_text(const char* gdtGroup, const double position[3], double height,
                    double widthFactor, int hJust, int vJust) {
  double q[3] = {position[0], position[1], position[2]};
  // The symbol is one height wide, stretched by the width factor.
  if (hJust == 1) q[0] -= 0.5 * widthFactor * height;
  if (hJust == 2) q[0] -= widthFactor * height;
  // Moves the anchor down to the symbol's lower edge: with height 4, top attachment lowers it by 4
  // and middle by 2, while bottom leaves it alone.
  switch (vJust) {
    case 0: q[1] -= height; break;
    case 1: q[1] -= 0.75 * height; break;
    case 2: q[1] -= 0.5 * height; break;
    case 3: q[1] -= 0.25 * height; break;
    default: break;
  }
  const char* cursor = gdtGroup;
  std::vector<char> piece(std::strlen(gdtGroup) + 4);
  char endRow = 0;
  return split_gdt_text(&cursor, q, height, piece.data(), piece.size(), &endRow);
}

void note_box_corners(double corners[4][3]) {
  const note_geom& g = entBuffer.geom.note;
  if (entBuffer.type != ENT_NOTE || !g.textItem) return;
  const char* text = static_cast<const char*>(mTableFindData(g.textItem));
  if (!text) return;
  // A copy, so that putting back the untransformed height and angle does not alter the note in
  // entBuffer.
  font_attr f = g.fontAttr;
  f.height = lastNote.height;
  f.angle = lastNote.rotation < 0.0 ? lastNote.rotation + kTwoPiBelow : lastNote.rotation;
  // Measured into a local box first, so the caller's corners stay untouched when get_ext fails.
  double box[4][3];
  if (get_ext(lastNote.position, text, &f, nullptr, nullptr, nullptr, nullptr, box) != 0) return;
  for (int i = 0; i < 4; ++i) {
    corners[i][0] = box[i][0];
    corners[i][1] = box[i][1];
    corners[i][2] = lastNote.position[2];
  }
}
