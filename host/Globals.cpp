/*
 * Holds the host's shared settings as plain globals, with a few more kept private behind accessor
 * functions. A static initializer runs host_reset_globals while the program loads, so plug-ins
 * find working defaults, and the same call later brings them back. The palette and the font list
 * are set up there too. Nothing here locks, so callers on several threads must take turns.
 */
#include "host/Globals.h"

#include <strings.h>

char convDWGBlankPS;
char convDWGBreakDF;
char convGetEdges;
char convGetSolids;
char convGetSolidsViaStitching;
char convRepairSolids;
int convBadSurfLev;
int convDWGOutputVersion;

uint8_t main_color;
uint8_t gr_back_color;
int main_level;
attributes main_attrib;
double tol;
char in_create_pattern;

uint32_t Wd_colors[MAX_RGB_INDEX];

uint8_t TRUETYPE_FONT;
uint8_t num_fnts;
ttfont* ttfontlist;
int16_t ttfontlist_count;

draft_attributes dd_global;
int16_t num_digits;
int16_t num_digits_ang;
double DfHvpAngle;

char ea_active;
char ea_in_converters;

namespace {

int metricHost = 1;
int solidsImportOk = 1;
int eaDepth = 0;
draft_attributes savedDraft;
int16_t savedDigits, savedDigitsAng;
double savedHvpAngle;

// Packs red into the low byte, as Wd_colors expects: rgb(170, 85, 0) gives 0x000055AA.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// 0-15: the classic sixteen colours (0 black, 15 white); 16-231: a 6x6x6 colour cube
// with levels 0, 51, ..., 255 (index 16 + 36r + 6g + b); 232-255: greys 8, 18, ..., 238.
void build_palette() {
  static const uint32_t base[16] = {
      rgb(0, 0, 0),       rgb(0, 0, 170),     rgb(0, 170, 0),     rgb(0, 170, 170),
      rgb(170, 0, 0),     rgb(170, 0, 170),   rgb(170, 85, 0),    rgb(170, 170, 170),
      rgb(85, 85, 85),    rgb(85, 85, 255),   rgb(85, 255, 85),   rgb(85, 255, 255),
      rgb(255, 85, 85),   rgb(255, 85, 255),  rgb(255, 255, 85),  rgb(255, 255, 255)};
  for (int i = 0; i < 16; ++i) Wd_colors[i] = base[i];
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        Wd_colors[16 + 36 * r + 6 * g + b] = rgb(51 * r, 51 * g, 51 * b);
  for (int k = 0; k < 24; ++k) Wd_colors[232 + k] = rgb(8 + 10 * k, 8 + 10 * k, 8 + 10 * k);
}

char faceArial[] = "Arial";
char faceTimes[] = "Times New Roman";
char faceCourier[] = "Courier New";
char faceSimSun[] = "SimSun";
ttfont fonts[] = {
    {0, 0, 400, faceArial, 0},
    {0, 0, 400, faceTimes, 0},
    {0, 0, 400, faceCourier, 0},
    {0, 0, 400, faceSimSun, 134},
};

// Static initializers of other source files may run before this one and then still see zeros.
[[maybe_unused]] const bool globalsReady = (host_reset_globals(), true);

} // namespace

// Also drops DisableEA nesting that is still open. The copy made by DraftGlobalsSave is left
// alone, so a later restore brings back the settings saved before the reset.
void host_reset_globals() {
  convDWGBlankPS = 0;
  convDWGBreakDF = 0;
  convGetEdges = 1;
  convGetSolids = 1;
  convGetSolidsViaStitching = 0;
  convRepairSolids = 0;
  convBadSurfLev = 1;
  convDWGOutputVersion = 2;

  gr_back_color = 0;
  main_color = 15;
  main_level = 1;
  main_attrib = attributes{1.0, 1, 1, 2, 0};
  tol = 1e-4;
  in_create_pattern = 0;
  build_palette();

  TRUETYPE_FONT = 8;
  num_fnts = 8;
  ttfontlist = fonts;
  ttfontlist_count = int16_t(sizeof fonts / sizeof fonts[0]);

  dd_global = draft_attributes{1, 1, 0.18, 0.06, 0.18, 1};
  num_digits = 4;
  num_digits_ang = 2;
  DfHvpAngle = 0.0;

  metricHost = 1;
  solidsImportOk = 1;
  ea_active = 1;
  ea_in_converters = 0;
  eaDepth = 0;
}

// Style is ignored: the first record with the same face name wins, whatever its case. With the
// default list, "simsun" is record 3 and gives 8 + 3 = 11.
int get_ttfont_number(const char* name, char italic, char bold) {
  (void)italic;
  (void)bold;
  if (!name || !ttfontlist) return -1;
  for (int i = 0; i < ttfontlist_count; ++i)
    if (ttfontlist[i].faceName && strcasecmp(ttfontlist[i].faceName, name) == 0)
      return TRUETYPE_FONT + i;
  return -1;
}

// There is one slot, so saves do not nest: a second save before the restore overwrites the first.
void DraftGlobalsSave() {
  savedDraft = dd_global;
  savedDigits = num_digits;
  savedDigitsAng = num_digits_ang;
  savedHvpAngle = DfHvpAngle;
}

void DraftGlobalsRestore() {
  dd_global = savedDraft;
  num_digits = savedDigits;
  num_digits_ang = savedDigitsAng;
  DfHvpAngle = savedHvpAngle;
}

int IsMetric() { return metricHost; }
void SetMetric(int metric) { metricHost = metric ? 1 : 0; }

int sld_solids_import_ok() { return solidsImportOk; }
void host_set_solids_import_ok(int ok) { solidsImportOk = ok ? 1 : 0; }

void DisableEA(int) {
  ++eaDepth;
}

// Calls must pair with DisableEA. The depth stops at 0, so a surplus restore cannot cancel a later
// disable.
void RestoreEA(int) {
  if (eaDepth > 0) --eaDepth;
}

int ea_disable_depth() { return eaDepth; }
