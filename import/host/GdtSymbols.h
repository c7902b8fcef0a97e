#pragma once

// Geometric-tolerance symbols: the letters of the GD&T font group "{\Fgdt;x}" drawn as
// host lines, arcs and circles at a text cursor, and the walk over a tolerance text
// that hands out the text between the symbols piece by piece.

#include <cstddef>

// Reads the next piece of the text at *cursor and advances it. False when the text is
// used up; true with a non-empty piece (text for a note at pos); true with an empty
// piece and *endRow 1 (a row ends); true with an empty piece and *endRow 0 (a symbol was
// drawn at pos). piece holds pieceSize bytes; longer text comes in several pieces.
bool split_gdt_text(const char** cursor, double pos[3], double height, char* piece,
                    size_t pieceSize, char* endRow);
// The symbol of a GD&T letter in the square of side height whose lower-left corner is
// pos (a drawing point, before the insert transforms); other letters draw nothing.
void draw_gdt_symbol(const double pos[3], double height, char letter);
