/*
 * Prepares the header of the shared entity record and decides by clip window and coordinate range
 * whether geometry is acceptable. set_import_attributes writes the header before a builder adds
 * type and geometry. The record is carried from one entity to the next, so a field that nobody
 * resets keeps its previous value.
 */
#include "import/host/EntityFrame.h"

#include "host/EntityDb.h"
#include "host/Globals.h"
#include "host/Views.h"
#include "plugin/ImportState.h"

ent entBuffer = {};

namespace {
// Lets a point that rounding has pushed just past an edge still count as inside.
constexpr double kClipMargin = 1e-8;
constexpr double kCoordLimit = 1e38;
}  // namespace

void set_import_attributes(short color, int level, short lineStyle, double width, int blanked) {
  entBuffer.level = level >= 0 ? level : importLevel;
  entBuffer.color = color >= 0 ? static_cast<uint8_t>(color) : importColor;
  entBuffer.attribs.lineStyle = lineStyle >= 0 ? static_cast<uint16_t>(lineStyle) : importLineStyle;
  entBuffer.flags = ENT_FLAG_NORMAL;
  if (blanked) entBuffer.flags |= ENT_FLAG_BLANKED;
  // Never store an entity in the background colour.
  if (entBuffer.color == gr_back_color) entBuffer.color = main_color;
  // Needed when main_color is itself the background colour: with both at 7, the entity gets 9.
  if (entBuffer.color == gr_back_color) entBuffer.color = static_cast<uint8_t>(entBuffer.color + 2);
  entBuffer.attribs.width = width > 1.0 && width < 6.0 ? width : 1.0;
  entBuffer.attribs.attrAux1 = 1;
  entBuffer.attribs.attrAux2 = 0;
  entBuffer.eptr = nullptr;
  entBuffer.entAux = 0;
  entBuffer.entMark = 1;
}

int is_import_blanked() { return (entBuffer.flags & ENT_FLAG_BLANKED) ? 1 : 0; }

void set_import_blanked(int on) {
  if (on)
    sel_bit_turn_on(&entBuffer, ENT_FLAG_BLANKED);
  else
    sel_bit_turn_off(&entBuffer, ENT_FLAG_BLANKED);
}

bool pt_in_clip_window(const double p[3]) {
  if (!clipWindow.on) return true;
  return clipWindow.xmin - kClipMargin <= p[0] && p[0] <= clipWindow.xmax + kClipMargin &&
         clipWindow.ymin - kClipMargin <= p[1] && p[1] <= clipWindow.ymax + kClipMargin;
}

bool pts_in_clip_window(int stride, int count, const double* pts) {
  if (!clipWindow.on) return true;
  // One point outside fails the whole set, and a count of 0 passes. With a stride of 4 the points
  // start at doubles 0, 4, 8 and so on.
  for (int i = 0; i < count; ++i)
    if (!pt_in_clip_window(pts + static_cast<long>(i) * stride)) return false;
  return true;
}

bool ent_in_clip_window(const ent* e) {
  if (!clipWindow.on) return true;
  switch (e->type) {
    case ENT_POINT:
      return pt_in_clip_window(e->geom.point.position);
    case ENT_LINE:
      return pt_in_clip_window(e->geom.line.start) && pt_in_clip_window(e->geom.line.end);
    case ENT_ARC: {
      const a_3d& a = e->geom.arc;
      double c[3];
      // The centre is stored in the arc's own view, so it is converted before it is compared with
      // the window.
      view_to_world(a.centre, a.view, c);
      const double r = a.radius;
      // The box surrounds the full circle and only has to overlap the window, while both end
      // points must lie inside. An arc that bulges out between two inside ends is therefore kept.
      const bool boxTouches =
          c[0] + r >= clipWindow.xmin - kClipMargin && c[0] - r <= clipWindow.xmax + kClipMargin &&
          c[1] + r >= clipWindow.ymin - kClipMargin && c[1] - r <= clipWindow.ymax + kClipMargin;
      return boxTouches && pt_in_clip_window(a.startPoint) && pt_in_clip_window(a.endPoint);
    }
    case ENT_NOTE:
      return pt_in_clip_window(e->geom.note.position);
    case ENT_DIMENSION:
      return pt_in_clip_window(e->geom.dim.refPoint);
    case ENT_NURBS:
      return pt_in_clip_window(e->geom.nurbs.firstPoint) &&
             pt_in_clip_window(e->geom.nurbs.lastPoint);
    // Types without a test of their own are kept.
    default:
      return true;
  }
}

bool coords_in_range(const double p[3]) {
  // The range test is negated as a whole because comparisons with a NaN are false; testing for
  // values outside the limits would let it pass.
  for (int i = 0; i < 3; ++i)
    if (!(p[i] > -kCoordLimit && p[i] < kCoordLimit)) return false;
  return true;
}
