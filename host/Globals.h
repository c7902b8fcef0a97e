// The host's global state that plug-ins read and write: option settings, the current
// colour, level and attributes, the palette, fonts and drafting settings.
#pragma once

#include <cstdint>

#include "host/Entity.h"

// Import and export options (the host's "conv" settings).
extern char convDWGBlankPS;            // hide paper space on import
extern char convDWGBreakDF;            // break dimensions into geometry
extern char convGetEdges;              // import boundary curves of solids
extern char convGetSolids;             // solids (1) or trimmed surfaces (0)
extern char convGetSolidsViaStitching;
extern char convRepairSolids;
extern int convBadSurfLev;             // level for surfaces that cannot be trimmed
extern int convDWGOutputVersion;       // export release: position 0..5 in the release list

// Current drawing state.
extern uint8_t main_color;   // current colour number
extern uint8_t gr_back_color; // background colour number
extern int main_level;       // current level
extern attributes main_attrib;
extern double tol;           // length tolerance
extern char in_create_pattern;

// Palette: one 0x00BBGGRR entry per host colour number.
constexpr int MAX_RGB_INDEX = 256;
extern uint32_t Wd_colors[MAX_RGB_INDEX];

// Fonts: numbers 1 .. TRUETYPE_FONT-1 are stroke fonts, TRUETYPE_FONT + i is record
// i of ttfontlist.
struct ttfont {
  uint8_t isVertical;
  uint8_t isItalic;
  int32_t weight; // bold from 700
  char* faceName;
  uint8_t charSet;
};
extern uint8_t TRUETYPE_FONT;
extern uint8_t num_fnts;
extern ttfont* ttfontlist;
extern int16_t ttfontlist_count;
// Host font number of a TrueType face (case-insensitive), or -1.
int get_ttfont_number(const char* name, char italic, char bold);

// Drafting settings.
struct draft_attributes {
  uint16_t leaderArrowStyle;
  uint16_t dimArrowStyle;
  double arrowLength;
  double arrowWidth;
  double textHeight;
  uint8_t textFont;
};
extern draft_attributes dd_global;
extern int16_t num_digits;
extern int16_t num_digits_ang;
extern double DfHvpAngle;
void DraftGlobalsSave();
void DraftGlobalsRestore();

// Unit system of the host document: non-zero when metric.
int IsMetric();
void SetMetric(int metric);

// Whether the host's solid modeller may import solids (1 unless a test says otherwise).
int sld_solids_import_ok();
void host_set_solids_import_ok(int ok);

// Associativity engine: on, and whether it stays on inside converters.
extern char ea_active;
extern char ea_in_converters;
void DisableEA(int reason);
void RestoreEA(int reason);
// Nesting depth of DisableEA calls not yet restored (for tests).
int ea_disable_depth();

// Puts every global of this header back to its start-up value.
void host_reset_globals();
