/*
 * Holds the settings and running state of an import as plain globals, with small functions that
 * read, set or restore them. An entity type is its row number in ent_type_table, and that number
 * also picks its bit in the masks, so moving a row changes what a stored mask means. Conversion
 * settings are swapped by setters that return the old value for the caller to put back later.
 */
#include "plugin/ImportState.h"

#include <cstring>

#include "host/Globals.h"
#include "host/Session.h"

namespace {

constexpr int kNameWidth = 17;

constexpr entTypeCount row(const char* name, bool padded = true) {
  // The braces zero the whole row, so the count starts at 0 and a padded name keeps three NULs
  // after its 17 characters.
  entTypeCount r{};
  int i = 0;
  for (; name[i] != '\0'; ++i) r.name[i] = name[i];
  if (padded)
    for (; i < kNameWidth; ++i) r.name[i] = ' ';
  return r;
}

}  // namespace

entTypeCount ent_type_table[kEntTypeRows] = {
    row("ENT_HEADER"),
    row("Line"),
    row("Point"),
    row("Circle"),
    row("2d_Polyline"),
    row("Spline"),
    row("Text"),
    row("Arc"),
    row("Block_Reference"),
    row("Solid"),
    row("Ellipse"),
    row("3d_Polyline"),
    row("Leader"),
    row("MText"),
    row("MultiLine"),
    row("Aligned_Dim"),
    row("2_line_Ang_Dim"),
    row("3_pt_Angular_Dim"),
    row("Diametric_Dim"),
    row("Ordinate_Dim"),
    row("Radial_Dim"),
    row("Rotated_Dim"),
    row("3dSolid"),
    row("Face"),
    row("Ray"),
    row("PolyFaceMesh"),
    row("PolygonMesh"),
    row("Region"),
    row("Xline"),
    row("Shape"),
    row("Trace"),
    row("Body"),
    row("Proxy"),
    row("Unknown"),
    row("Part"),
    row("Tolerance"),
    row("Hatch"),
    row("Table"),
    row("Helix"),
    row("Arc Dimensions"),
    row("Attr Definitions"),
    row("END_DTR", false),
};

std::uint8_t dwg_ent_mask[5] = {};
std::uint8_t saved_ent_mask[5] = {};
std::uint8_t ent_mask_forced = 0;
std::int32_t break_dims = 0;
std::int32_t blank_paper_space = 1;
std::int32_t scan_only = 0;
std::int32_t esc_flag = 0;
std::uint8_t in_paper_space = 0;
ClipWindow clipWindow = {0, 0.0, 0.0, 0.0, 0.0};
std::uint8_t importColor = 1;
std::int32_t importLevel = 1;
std::uint16_t importLineStyle = 1;

std::int32_t get_break_dims() { return break_dims; }
std::int32_t get_blank_paper_space() { return blank_paper_space; }
std::int32_t get_scan_only() { return scan_only; }
std::uint8_t get_in_paper_space() { return in_paper_space; }
void set_in_paper_space(std::uint8_t on) { in_paper_space = on; }

std::int32_t esc_pressed() {
  // Once the latch is set the host is not asked again, so a single key press stays visible to
  // later calls.
  if (esc_flag == 0) esc_flag = KeyPress(27);
  return esc_flag;
}

void clear_clip_window() { clipWindow.on = 0; }

void set_clip_window(const double window[4]) {
  // The array order is xmin, xmax, ymin, ymax, not two corner points.
  clipWindow.on = 1;
  clipWindow.xmin = window[0];
  clipWindow.xmax = window[1];
  clipWindow.ymin = window[2];
  clipWindow.ymax = window[3];
}

std::uint32_t is_ent_type_on(std::int16_t type, const std::uint8_t* mask) {
  // A type without a mask bit cannot be switched off; reading for it would leave the mask.
  if (type < 0 || type >= kMaskedEntTypeRows) return 1;
  if (!mask) mask = dwg_ent_mask;
  // Row 19 is bit 3 of byte 2, and the result is then 8, so compare it with zero, not with 1.
  return mask[type / 8] & (1u << (type % 8));
}

void force_all_ent_types() {
  // Restore before forcing again, since a second call would save the all-on mask over the earlier
  // one.
  std::memcpy(saved_ent_mask, dwg_ent_mask, sizeof dwg_ent_mask);
  std::memset(dwg_ent_mask, 0xFF, sizeof dwg_ent_mask);
  ent_mask_forced = 1;
}

void restore_ent_types() {
  // The flag keeps a restore without a forcing from copying a stale saved mask.
  if (ent_mask_forced) std::memcpy(dwg_ent_mask, saved_ent_mask, sizeof dwg_ent_mask);
  ent_mask_forced = 0;
}

void count_ent_type(std::int16_t row) {
  if (row >= 0 && row < kEntTypeRows) ++ent_type_table[row].count;
}

std::int16_t set_import_color(std::int16_t color) {
  std::int16_t old = importColor;
  // Only the low byte is kept, and a negative value copies main_color as it is at this moment.
  importColor = color >= 0 ? static_cast<std::uint8_t>(color) : main_color;
  return old;
}

std::int32_t set_import_level(std::int32_t level) {
  std::int32_t old = importLevel;
  importLevel = level;
  return old;
}

std::int16_t set_import_line_style(std::uint16_t lineStyle) {
  // Styles above 32767 come back negative, but passing that value in again restores the same 16
  // bits.
  auto old = static_cast<std::int16_t>(importLineStyle);
  importLineStyle = lineStyle;
  return old;
}
