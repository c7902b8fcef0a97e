/*
 * Has the host read a SAT file, then finishes the entities that the read added. import_sat_file
 * notes the end of the entity list before the read, and blanking, placing and flag clearing find
 * the new entities by walking on from that mark. The host's current colour and level are borrowed
 * for the read and restored at the end. Setting esc_flag stops the blanking and placing walks
 * early, but the flags are still cleared and the globals restored.
 */
#include "import/host/SatHandoff.h"

#include <cmath>
#include <cstring>

#include "host/HostApi.h"
#include "host/SatBodies.h"
#include "import/host/EntityFrame.h"
#include "import/host/InsertXformStack.h"
#include "plugin/ImportState.h"
#include "win/CString.h"

namespace {

constexpr long kSatTypeMask = 0x1F1FFF;
constexpr double kIdentityTol = 1e-5;

double length3(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Calls f with each entity stored after oldEnd up to and including the end of the list as
// it is now; false from f stops the walk.
template <class F>
void for_new_entities(db_list_ent_type* oldEnd, F f) {
  // The end is fixed before the walk, so entities that f might append are not visited.
  db_list_ent_type* newEnd = db_end;
  db_list_ent_type* cursor = oldEnd ? oldEnd : db_start;
  if (cursor == newEnd) return;  // the read added nothing
  for (;;) {
    ent e{};
    db_list_ent_type* eptr = nullptr;
    char ok = 0;
    get_raw_ent(0, &cursor, &eptr, &e, 1, kSatTypeMask, &ok);
    if (!ok) return;
    if (!f(e, eptr)) return;
    if (eptr == newEnd) return;
  }
}

void show_text(int id) {
  CString text;
  text.LoadString(id);
  UpdateStatusBarText(text);
}

// One stack entry, applied as the curves of the block are (xform_point): the base point
// taken off in block coordinates, scale, rotation about the block's Z axis, the block's
// frame turned into its view, then the insertion point.
void place_by_entry(db_list_ent_type* eptr, const insertXformStruct& x) {
  const double zero[3] = {0, 0, 0};
  char ok = 0;
  bool scaled = std::fabs(x.sx - 1) > kIdentityTol || std::fabs(x.sy - 1) > kIdentityTol ||
                std::fabs(x.sz - 1) > kIdentityTol;
  bool rotated = std::fabs(x.rotation) > kIdentityTol;
  bool topView = x.view == 0 || x.view == 1;
  // Without scale, rotation or a turned view, the two moves merge into one: base (1,0,0) and
  // insertion point (5,2,0) give a single move by (4,2,0).
  if (!scaled && !rotated && topView) {
    double d[3] = {x.insert[0] - x.base[0], x.insert[1] - x.base[1], x.insert[2] - x.base[2]};
    if (length3(d) > tol) translate_silent(eptr, x.base, 1, x.insert, 1, 1, 0, &ok);
    return;
  }
  // The base point goes to the origin first, because the scale and rotation below work about the
  // origin.
  if (length3(x.base) > tol) translate_silent(eptr, x.base, 1, zero, 1, 1, 0, &ok);
  if (scaled) scale_silent_non_uniform(eptr, zero, x.sx, x.sy, x.sz, 1, 0, &ok);
  // The entry's rotation is in radians and is converted to degrees here: pi/2 becomes 90.
  if (rotated) rotate_silent(eptr, zero, x.rotation * 57.29577951308233, 1, 1, 0, &ok);
  // Both points are the origin, so this call moves nothing by distance; only the target view
  // differs.
  if (!topView) translate_silent(eptr, zero, 1, zero, x.view, 1, 0, &ok);
  if (length3(x.insert) > tol) translate_silent(eptr, zero, 1, x.insert, 1, 1, 0, &ok);
}

}  // namespace

int temp_sat_path(char* out) {
  out[0] = '\0';
  const char* dir = GetTempDirectory();
  static const char kName[] = "Temp.SAT";
  std::size_t n = dir ? std::strlen(dir) : 0;
  // sizeof kName is 9 with the terminating zero, so a directory of up to 251 characters fits in
  // 260 bytes. Nothing is inserted between the directory and the name.
  if (n + sizeof kName > kSatPathSize) return 0;
  std::memcpy(out, dir, n);
  std::memcpy(out + n, kName, sizeof kName);
  return 1;
}

void import_sat_file(const char* path) {
  // Must be taken before DoFileOpen, or the new entities could not be told from the old ones.
  db_list_ent_type* oldEnd = db_end == db_start ? nullptr : db_end;
  uint8_t oldColor = main_color;
  int oldLevel = main_level;
  main_color = entBuffer.color;
  main_level = entBuffer.level;
  bool blanked = (entBuffer.flags & ENT_FLAG_BLANKED) != 0;
  DoFileOpen(path, 1, 0, 2, 1, nullptr);
  if (blanked) blank_sat_entities(oldEnd);
  if (insertXformStack.depth > 0) place_sat_entities(oldEnd);
  main_color = oldColor;
  main_level = oldLevel;
}

void blank_sat_entities(db_list_ent_type* oldEnd) {
  for_new_entities(oldEnd, [](ent& e, db_list_ent_type*) {
    if (esc_flag) return false;
    // An entity that is already blanked is not on screen and is skipped; the others are painted
    // over in the background colour before the flag is set.
    if (!(e.flags & ENT_FLAG_BLANKED)) {
      draw_ent(&e, gr_back_color);
      e.flags |= ENT_FLAG_BLANKED;
      write_ent_sel(&e);
    }
    return true;
  });
}

void place_sat_entities(db_list_ent_type* oldEnd) {
  char oldPattern = in_create_pattern;
  in_create_pattern = 1;
  show_text(9);
  for_new_entities(oldEnd, [](ent& e, db_list_ent_type* eptr) {
    if (esc_flag) return false;
    if (e.type == ENT_SURFACE && e.geom.surface.surfaceKind != 10 &&
        static_cast<int16_t>(e.entAux) > 0 && (e.flags & ENT_FLAG_BLANKED))
      return true;
    // The top of the stack is the innermost block, so it is applied first: its result is in the
    // coordinates of the block around it, which the next entry down expects.
    for (int k = insertXformStack.depth - 1; k >= 0; --k) {
      free_xform_data();
      place_by_entry(eptr, insertXformStack.entries[k]);
      free_xform_data();
    }
    return true;
  });
  clear_sat_flags(oldEnd);
  in_create_pattern = oldPattern;
  show_text(5);
}

// Unlike the walks above, this one has no fixed end and runs until get_raw_ent finds nothing more.
void clear_sat_flags(db_list_ent_type* oldEnd) {
  db_list_ent_type* cursor = oldEnd ? oldEnd : db_start;
  for (;;) {
    ent e{};
    db_list_ent_type* eptr = nullptr;
    char ok = 0;
    get_raw_ent(0, &cursor, &eptr, &e, 1, kSatTypeMask, &ok);
    if (!ok) return;
    // Clears the bits of value 2 and 8 and keeps the rest: 0x000F becomes 0x0005.
    e.flags &= static_cast<uint16_t>(~(2u | 8u));
    rewrite_ent(&e, 0);
  }
}
