// Drafting services: the memory table that holds texts and point lists of notes,
// leaders and dimensions; associative points; leader, note and dimension records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/Entity.h"

// Memory table: numbered blocks of bytes owned by the host. Ids start at 1 (0 is "no
// item"). mTableAlloc gives a zero-filled block of size bytes and its id, or null (id
// 0) for a size of 0 or above MTABLE_ITEM_MAX.
constexpr size_t MTABLE_ITEM_MAX = size_t(16) << 20;
void* mTableAlloc(size_t size, long* id);
void* mTableFindData(long id);
size_t mTableItemSize(long id); // 0 for no such item
char mTableDeleteItem(long id);
void mTableClear();
// The host's own symbol glyphs (degree, plus-minus, diameter) in a note's text item: the
// byte offsets where the conversion that wrote the text put them, so that a byte of a
// code-page character is never taken for one. Offsets beyond the item are dropped; the
// marks go with the item. 0 for no such item.
char mTableSetSymbolMarks(long id, const uint32_t* offsets, size_t count);
// The item's marks in ascending order; empty when it has none.
const std::vector<uint32_t>& mTableSymbolMarks(long id);

// Associative points. The code is the kind of point; 75 is a free point.
void aPointInitWorld(aPoint* a, const double* world, char code);
void aPointInitView(aPoint* a, short view, const double p[3], char code);
// The point on the plane at `depth` of the view: in view and in world coordinates.
void aPoint2Plane(const aPoint* a, short view, double depth, double viewPt[3],
                  double worldPt[3]);

// Builds a leader entity in e from a record whose first segment (ldrPoints[0] to
// ldrPoints[1]) is in world coordinates: type ENT_LEADER, the header values given, and
// the leader geometry in the coordinates of `view` (the record made a polyline of two
// points with the arrow settings; position (0, 0, depth of the first point)).
// ok 0 for missing records or points that are not finite.
void make_wl_single(v8_wit_ldr* rec, short segments, char arrow, short arrowStyle,
                    double arrowLength, double arrowWidth, char lines, ent* e, short view,
                    uint8_t color, int level, attributes attribs, char* ok);

// Defaults of a note's font attributes (the host's current text settings).
void init_attribs_note(font_attr* fa);
// A note record with default geometry (view 1, default font attributes, no text).
void InitNOTE(ent* e);
// A dimension record with default geometry.
void InitDIM(ent* e);

// Text box of a note's text at pos (view coordinates) with its font attributes: the
// base line and cap line of the first line and the box height, relative to pos before
// rotation; the block height (all lines) and the text length (longest line); the box
// corners lower-left, lower-right, upper-left, upper-right, rotated by the angle.
// Lines end at '\n'. Characters are taken as 0.75 of the height wide (a double-byte
// character of the ANSI code page as 1.0), times the width factor; lines are
// height * (1 + lineSpacing) apart. Alignment (alignFlags): horizontal 0 left, 1
// centre, 2 right; vertical 0 top, 1 cap, 2 middle, 3 base line, 4 bottom.
// Returns 0, or 1 for no text or a height that is not positive.
int get_ext(const double pos[3], const char* text, const font_attr* fa, double* baseLine,
            double* capLine, double* blockHeight, double* textLength, double corners[4][3]);
