#pragma once

// Host notes from drawing texts: placed through the insert-transform stack, their MText
// codes translated, GD&T groups drawn as symbols, stored or collected in a dimension's
// block.

#include <cstdint>

#include "host/Entity.h"

// text: a writable NUL-terminated buffer, rewritten with the note text. position and
// normal in drawing coordinates before the insert transforms. flags: mirror code (1
// upside down, 2 backwards, 3 both). hJust 0 left, 1 centre, 2 right; vJust 0 top, 1, 2
// middle, 3 base line, 4 bottom. *pieceId must be 0; it receives the note's text item.
// out is not used. Returns 1 when the note was stored.
int import_note(char* text, const double position[3], double height, double obliquingAngle,
                double widthFactor, double rotation, uint16_t direction, int flags,
                const double normal[3], int hJust, int vJust, double lineSpacingFactor,
                int lineSpacingFlag, int alignShiftFlag, int* out, long* pieceId,
                const char* fontName, int storeFlag);
// position in world coordinates; height and rotation transformed. color -1 keeps
// entBuffer's colour. *ok 1 when stored.
void store_note(const char* text, int length, const double position[3], double height,
                double obliquingAngle, double widthFactor, double rotation, int flags,
                short view, int hJust, int vJust, double lineSpacingFactor, int lineSpacingFlag,
                int alignShiftFlag, long* pieceId, int storeFlag, int color, int* ok);
void init_note_buffer();
// A note attached at the bottom moved to the centre-middle point of its text box.
void align_note_bottom(note_geom* note);
bool place_gdt_text(const char* gdtGroup, const double position[3], double height,
                    double widthFactor, int hJust, int vJust);
// Corners (lower-left, lower-right, upper-left, upper-right) of the text box of the last
// note import_note built, in the drawing coordinates its position was given in (before
// the insert transforms), so that lines drawn along them are transformed once. Left as
// they were when that note has no text.
void note_box_corners(double corners[4][3]);
