/*
 * Fills the dimension record of entBuffer from a style and the collected pieces. set_dim_fields
 * resets the record, then writes the measure factor, offsets, arrow size, texts and display codes.
 * The first collected note gives the position, font and start of the text; later notes continue it
 * or become tolerance texts. The order counts: the tolerance mode depends on the tolerances stored
 * earlier, and the note texts have to be copied before their items are released.
 */
#include "import/host/DimRecord.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/Drafting.h"
#include "host/Globals.h"
#include "host/Views.h"
#include "import/host/DimCollectors.h"
#include "import/host/EntityFrame.h"
#include "import/host/Vec3.h"

std::uint8_t useCollectedText = 1;
std::uint8_t noteCollected = 0;
double collectedTextPoint[3] = {0.0, 0.0, 0.0};

namespace {

constexpr size_t kTextRoom = sizeof(dim_geom::text) - 1;        // 80
constexpr size_t kTol1Room = sizeof(dim_geom::tolText1) - 1;    // 40
constexpr size_t kTol2Room = sizeof(dim_geom::tolText2) - 1;

// Appends at most `limit` characters of from, never past room characters in to.
void append_bounded(char* to, size_t room, const char* from, size_t limit) {
  // A destination without a terminator in its first room characters counts as full. With room 40
  // and 38 characters present, at most 2 more go in and the terminator lands at index 40, so room
  // has to be one less than the array size.
  const size_t have = strnlen(to, room);
  if (have >= room) return;
  const size_t take = std::min(strnlen(from, limit), room - have);
  std::memcpy(to + have, from, take);
  to[have + take] = '\0';
}

// The text of a collected note's item, or null when it has none.
const char* note_text(const note_geom& note) {
  if (!note.textItem) return nullptr;
  const char* data = static_cast<const char*>(mTableFindData(note.textItem));
  if (!data) return nullptr;
  const size_t size = mTableItemSize(note.textItem);
  // The item holds the text and its terminator; one without a terminator is not used.
  if (size == 0 || std::memchr(data, '\0', size) == nullptr) return nullptr;
  // The pointer leads into the table item, so the text has to be used before
  // release_collected_texts deletes the item.
  return data;
}

// The plus-minus sign is a different byte depending on the font, so a text can be searched for it
// only once its font is known.
char plus_minus_for(const font_attr& font) {
  return static_cast<char>(font.font < TRUETYPE_FONT ? 0xF1 : 0xB1);
}

bool starts_with_sign(const char* s, char pm) { return s[0] == '+' || s[0] == '-' || s[0] == pm; }

// Trailing text is accepted, as sscanf stops where the number ends: "+0.5 mm" gives 0.5. A text
// that begins with the plus-minus byte gives false.
bool read_number(const char* text, double* value) {
  char copy[50];
  std::strncpy(copy, text, sizeof copy - 1);
  copy[sizeof copy - 1] = '\0';
  return std::sscanf(copy, "%lf", value) == 1;
}

// Notes 2, 3, ... as the upper and lower tolerance (or limit) texts.
void split_tolerances(dim_geom& d) {
  char* texts[2] = {d.tolText1, d.tolText2};
  const size_t rooms[2] = {kTol1Room, kTol2Room};
  d.tolText1[0] = d.tolText2[0] = '\0';
  int count = 0;
  // Set while the current text ends in a bare sign, so that the next note is joined to it: the
  // notes "+", "0.1" and "-0.2" give the two texts "+0.1" and "-0.2". The joined text keeps the
  // position of its sign.
  bool glued = false;
  bool fontTaken = false;
  for (int i = 1; i < dimCollectors.noteCount && count < 2; ++i) {
    const note_geom& note = dimCollectors.notes[i];
    if (!glued) {
      vec3::copy(note.position, d.tolPosition[count]);
      // The first tolerance note gives the tolerance font.
      if (!fontTaken) d.tolFont = note.fontAttr;
      fontTaken = true;
    }
    const char* text = note_text(note);
    if (!text) continue;
    const char pm = plus_minus_for(d.tolFont);
    char* current = texts[count];
    if (!glued && !starts_with_sign(text, pm)) append_bounded(current, rooms[count], "+", 1);
    append_bounded(current, rooms[count], text, count == 0 ? 80 : 40);
    const size_t n = std::strlen(current);
    const char last = n ? current[n - 1] : '\0';
    if (n && (last == '+' || last == '-' || last == pm)) {
      glued = true;
    } else {
      ++count;
      glued = false;
    }
  }
  if (d.tolText1[0] && d.tolText2[0]) {
    double first = 0, second = 0;
    const bool numbers = read_number(d.tolText1, &first) && read_number(d.tolText2, &second);
    const char a = d.tolText1[0], b = d.tolText2[0];
    const bool sameSign = (a == '+' && b == '+') || (a == '-' && b == '-');
    // The larger tolerance goes first: "+0.1" and "+0.3" change places, and so do "-0.5" and
    // "-0.2". A '-' text before a '+' text is swapped without looking at the numbers.
    if ((sameSign && numbers && first < second) || (a == '-' && b == '+')) {
      char keep[sizeof d.tolText1];
      std::memcpy(keep, d.tolText1, sizeof keep);
      std::snprintf(d.tolText1, sizeof d.tolText1, "%s", d.tolText2);
      std::snprintf(d.tolText2, sizeof d.tolText2, "%s", keep);
    }
  } else if (d.tolText1[0] == '-') {
    // A lone negative text is the lower tolerance, so it moves to the second place and a zero
    // takes the first: "-0.2" becomes "+0.0" and "-0.2".
    std::snprintf(d.tolText2, sizeof d.tolText2, "%s", d.tolText1);
    std::snprintf(d.tolText1, sizeof d.tolText1, "%s", "+0.0");
  }
}

// The result has bit 1 for the first side and bit 2 for the second, set when that side is shown:
// suppressing only the first leaves 2.
uint16_t show_code(std::uint8_t suppress1, std::uint8_t suppress2) {
  if (!suppress1 && !suppress2) return 3;
  if (suppress1 && !suppress2) return 2;
  if (!suppress1 && suppress2) return 1;
  return 0;
}

// The host numbers its units differently, so the codes are mapped: DIMAUNIT 2 gives 3 and 3 gives
// 2, while DIMLUNIT 3 gives 2. Values without a case give 0.
uint16_t units_code(const dimStyleStruct& s, short type) {
  if (type == kDimTypeAngular) {
    switch (s.DIMAUNIT) {
      case 1: return 1;
      case 2: return 3;
      case 3: return 2;
      default: return 0;
    }
  }
  switch (s.DIMLUNIT) {
    case 1: return 1;
    case 3: return 2;
    case 4: return 4;
    case 5: return 3;
    default: return 0;
  }
}

double distance(const double a[3], const double b[3]) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return vec3::length(d);
}

void release_collected_texts() {
  for (int i = 0; i < dimCollectors.noteCount; ++i) {
    note_geom& note = dimCollectors.notes[i];
    if (note.textItem) mTableDeleteItem(note.textItem);
    note.textItem = 0;
  }
}

}  // namespace

void init_dim_buffer() {
  // These three are carried across InitDIM because set_import_attributes chose them for the whole
  // entity. Other attributes, such as the width, stay as InitDIM leaves them.
  const uint16_t flags = entBuffer.flags;
  const uint8_t color = entBuffer.color;
  const int32_t level = entBuffer.level;
  InitDIM(&entBuffer);
  entBuffer.flags = flags;
  entBuffer.color = color;
  entBuffer.level = level;
  entBuffer.attribs.lineStyle = 1;
  entBuffer.entMark = 1;
}

void arrowhead_size(int index, double* length, double* width) {
  double l = 0.0, w = 0.0;
  if (index >= 0 && index < dimCollectors.arrowheadCount) {
    const double(&q)[4][3] = dimCollectors.arrowheads[index];
    // Corners 0 and 1 are the base and corner 2 the tip; corner 3 is not used. A base from (0,-1)
    // to (0,1) with its tip at (6,0) gives width 2 and length 6.
    w = distance(q[0], q[1]);
    const double mid[3] = {(q[0][0] + q[1][0]) / 2, (q[0][1] + q[1][1]) / 2,
                           (q[0][2] + q[1][2]) / 2};
    l = distance(q[2], mid);
    // With the tip on the middle of the base no length can be measured, so it is taken from the
    // width: 2 gives 6.
    if (l < tol) l = 3.0 * w;
  }
  if (length) *length = l;
  if (width) *width = w;
}

bool text_has_non_numeric(const char* text) {
  if (!text) return false;
  for (int i = 0; i < 301 && text[i]; ++i) {
    const signed char c = static_cast<signed char>(text[i]);
    // In ASCII the range ',' to '9' holds the comma, minus, point, slash and digits, hence the
    // separate test for '/'. A space or '+' lies below it, and bytes from 0x80 up are negative
    // here, so these count as non-numeric too.
    if (c == '\n' || c == '\r' || c == '/' || c < ',' || c > '9') return true;
  }
  return false;
}

void set_dim_fields(const dimStyleStruct* style, short type) {
  init_dim_buffer();
  dim_geom& d = entBuffer.geom.dim;
  const dimStyleStruct& s = *style;
  if (type == kDimTypeAngular) d.dimSubtype = 1;
  if (type == kDimTypeOrdinate) d.dimSubtype = 3;
  d.view = dimView;

  d.measureFactor = 1.0;
  // For linear dimensions DIMLFAC wins; DIMALTF is used only when DIMLFAC is 1 within tol and
  // DIMALT is on. Angular ones keep 1.0, the other types take DIMSCALE.
  if (type == kDimTypeLinear) {
    if (std::fabs(1.0 - s.DIMLFAC) > tol)
      d.measureFactor = s.DIMLFAC;
    else if (s.DIMALT && std::fabs(1.0 - s.DIMALTF) > tol)
      d.measureFactor = s.DIMALTF;
  } else if (type != kDimTypeAngular) {
    if (std::fabs(1.0 - s.DIMSCALE) > tol) d.measureFactor = s.DIMSCALE;
  }

  // A negative style value leaves the field as InitDIM set it. The lower tolerance is stored
  // negated, so a DIMTM of 0.2 becomes -0.2.
  if (s.DIMTP >= 0) d.tolPlus = s.DIMTP;
  if (s.DIMTM >= 0) d.tolMinus = -s.DIMTM;
  if (s.DIMEXO >= 0) d.extOffset = s.DIMEXO;
  if (s.DIMEXE >= 0) d.extExtension = s.DIMEXE;

  v8_wit_ldr& arrow = d.witLdr[2];
  double length = 0.0, width = 0.0;
  if (useCollectedText && dimCollectors.arrowheadCount > 0) arrowhead_size(0, &length, &width);
  // Measured sizes count only when both exceed tol. Otherwise the style decides: a DIMASZ of 3
  // gives length 3 and width 0.999.
  if (length > tol && width > tol) {
    arrow.arrowLength = length;
    arrow.arrowWidth = width;
  } else if (s.DIMASZ > tol) {
    arrow.arrowLength = s.DIMASZ;
    arrow.arrowWidth = s.DIMASZ * 0.333;
  }
  arrow.active = 1;
  arrow.arrowAux = 0;

  d.textOverride = 0;
  if (useCollectedText) {
    noteCollected = dimCollectors.noteCount > 0 ? 1 : 0;
    if (noteCollected) {
      const note_geom& first = dimCollectors.notes[0];
      // The note may lie in another view than the dimension, so its position goes through world
      // coordinates.
      view_to_world(first.position, first.view, collectedTextPoint);
      world_to_view(collectedTextPoint, dimView, d.textPosition);
      d.textFont = first.fontAttr;
      d.text[0] = '\0';
      if (const char* t = note_text(first)) append_bounded(d.text, kTextRoom, t, kTextRoom);
      // Without limits or tolerances the further notes are pieces of the same text and are
      // appended in the order collected.
      if (!s.DIMLIM && !s.DIMTOL) {
        for (int i = 1; i < dimCollectors.noteCount; ++i)
          if (const char* t = note_text(dimCollectors.notes[i]))
            append_bounded(d.text, kTextRoom, t, kTextRoom);
      } else {
        split_tolerances(d);
      }
    }
    release_collected_texts();
    if (noteCollected && (type == kDimTypeOrdinate || text_has_non_numeric(d.text)))
      d.textOverride = 1;
  } else {
    noteCollected = 0;
  }

  d.extLineShow = show_code(s.DIMSE1, s.DIMSE2);
  d.dimLineShow = show_code(s.DIMSD1, s.DIMSD2);
  d.flip = 0;
  d.dimAux1 = 0;
  d.textAligned = (!s.DIMTIH && !s.DIMTOH) ? 1 : 0;

  // DIMLIM takes precedence over DIMTOL. As tolMinus is stored negated, equal tolerances cancel
  // out: 0.1 and 0.1 sum to 0 and give mode 3, 0.1 and 0.2 give mode 1.
  if (s.DIMLIM)
    d.tolMode = 2;
  else if (s.DIMTOL)
    d.tolMode = std::fabs(d.tolPlus + d.tolMinus) < tol ? 3 : 1;
  else
    d.tolMode = 0;

  // Mode 3 shows one text for both tolerances, so its first '+', or failing that its first '-', is
  // overwritten by the plus-minus byte of the tolerance font.
  if (d.tolMode == 3) {
    const char pm = plus_minus_for(d.tolFont);
    if (!std::strchr(d.tolText1, pm)) {
      char* sign = std::strchr(d.tolText1, '+');
      if (!sign) sign = std::strchr(d.tolText1, '-');
      if (sign) *sign = pm;
    }
  }

  d.unitsCode = units_code(s, type);
  // DIMDEC 0 and 1 both give 0, 3 gives 2, and 6 or more gives 5.
  d.decimalsCode = s.DIMDEC < 1 ? 0 : s.DIMDEC > 6 ? 5 : static_cast<uint16_t>(s.DIMDEC - 1);
  d.dimAux2 = 0;
  d.dimAux3 = 99;
  d.commaSeparator = s.DIMDSEP == ',' ? 1 : 0;
  if (type == kDimTypeAngular) {
    // A set bit means suppression, so the flags are inverted. The bits differ by type: 1 and 2 in
    // DIMAZIN, 4 and 8 in DIMZIN.
    d.leadingZeros = (s.DIMAZIN & 1) ? 0 : 1;
    d.trailingZeros = (s.DIMAZIN & 2) ? 0 : 1;
  } else {
    d.leadingZeros = (s.DIMZIN & 4) ? 0 : 1;
    d.trailingZeros = (s.DIMZIN & 8) ? 0 : 1;
  }
  d.dimAux4 = 33;
}
