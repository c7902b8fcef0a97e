/*
 * Keeps a table of numbered memory blocks with optional marks, converts points between world and
 * view, and gives notes, dimensions and leaders their starting state. The mTable functions share
 * one table created on first use, where marks belong to a block and go when it goes. The Init
 * functions copy the current values of dd_global into the entity, so later changes of those
 * globals do not reach it. They reset the geometry, which means that a caller's own settings must
 * follow them.
 */
#include "host/Drafting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "host/Globals.h"
#include "host/Views.h"

namespace {

// A map node stays put when others come or go and no block is resized, so a block's address holds
// until its item is deleted or the table cleared.
struct Items {
  std::map<long, std::vector<unsigned char>> blocks;
  std::map<long, std::vector<uint32_t>> symbolMarks; // only items that have some
  long next = 1;
};

Items& items() {
  static Items t;
  return t;
}

bool finite3(const double p[3]) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

} // namespace

void* mTableAlloc(size_t size, long* id) {
  if (id) *id = 0;
  if (size == 0 || size > MTABLE_ITEM_MAX) return nullptr;
  Items& t = items();
  std::vector<unsigned char> block;
  try {
    // Filled before a number is drawn, so running out of memory here leaves the table unchanged
    // and the id 0.
    block.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  long n = t.next++;
  auto& stored = t.blocks[n] = std::move(block);
  if (id) *id = n;
  return stored.data();
}

void* mTableFindData(long id) {
  auto it = items().blocks.find(id);
  return it == items().blocks.end() ? nullptr : it->second.data();
}

size_t mTableItemSize(long id) {
  auto it = items().blocks.find(id);
  return it == items().blocks.end() ? 0 : it->second.size();
}

char mTableDeleteItem(long id) {
  items().symbolMarks.erase(id);
  return items().blocks.erase(id) ? 1 : 0;
}

// Ends every block pointer handed out and restarts the numbering at 1, so an id kept from before
// may later name a different block.
void mTableClear() {
  items().blocks.clear();
  items().symbolMarks.clear();
  items().next = 1;
}

// Replaces the earlier marks of the item. For a block of 10 bytes, offsets 7, 3, 12, 3 are stored
// as 3, 7. A null list, or one with no offset inside the block, removes the marks and still
// returns 1.
char mTableSetSymbolMarks(long id, const uint32_t* offsets, size_t count) {
  auto it = items().blocks.find(id);
  if (it == items().blocks.end()) return 0;
  std::vector<uint32_t> marks;
  for (size_t i = 0; offsets && i < count; ++i)
    if (offsets[i] < it->second.size()) marks.push_back(offsets[i]);
  std::sort(marks.begin(), marks.end());
  marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
  if (marks.empty()) items().symbolMarks.erase(id);
  else items().symbolMarks[id] = std::move(marks);
  return 1;
}

// An unknown id or an unmarked item gives a shared empty list. A reference to stored marks ends
// when they are removed, so it must not be kept across such calls.
const std::vector<uint32_t>& mTableSymbolMarks(long id) {
  static const std::vector<uint32_t> kNone;
  auto it = items().symbolMarks.find(id);
  return it == items().symbolMarks.end() ? kNone : it->second;
}

// world must not point into *a, which is reset before the copy. A null world leaves the reset
// coordinates.
void aPointInitWorld(aPoint* a, const double* world, char code) {
  if (!a) return;
  *a = aPoint{};
  a->code = uint8_t(code);
  if (world)
    for (int i = 0; i < 3; ++i) a->world[i] = world[i];
}

void aPointInitView(aPoint* a, short view, const double p[3], char code) {
  if (!a || !p) return;
  double w[3];
  view_to_world(p, view, w);
  aPointInitWorld(a, w, code);
}

void aPoint2Plane(const aPoint* a, short view, double depth, double viewPt[3],
                  double worldPt[3]) {
  if (!a) return;
  double v[3];
  world_to_view(a->world, view, v);
  // Replacing the depth moves the point square to the view plane; a itself is unchanged and either
  // output may be null.
  v[2] = depth;
  if (viewPt)
    for (int i = 0; i < 3; ++i) viewPt[i] = v[i];
  if (worldPt) view_to_world(v, view, worldPt);
}

void make_wl_single(v8_wit_ldr* rec, short segments, char arrow, short arrowStyle,
                    double arrowLength, double arrowWidth, char lines, ent* e, short view,
                    uint8_t color, int level, attributes attribs, char* ok) {
  (void)segments;
  if (ok) *ok = 0;
  if (!rec || !e || !finite3(rec->ldrPoints[0]) || !finite3(rec->ldrPoints[1]) ||
      !std::isfinite(arrowLength) || !std::isfinite(arrowWidth))
    return;
  // Built apart and copied to e at the end, so a refused call leaves e untouched and rec may even
  // lie inside e.
  note_geom g{};
  g.leader = *rec;
  v8_wit_ldr& r = g.leader;
  r.active = 1;
  r.ldrKind = 1;
  r.arrowOn = arrow ? 1 : 0;
  r.arrowStyle = uint8_t(arrowStyle);
  r.arrowLength = arrowLength;
  r.arrowWidth = arrowWidth;
  r.associative = 0;
  r.linesOn = lines ? 1 : 0;
  r.numPoints = 2;
  r.nextItem = 0;
  // Read from rec, which still holds world points, while r takes the view ones.
  world_to_view(rec->ldrPoints[0], view, r.ldrPoints[0]);
  world_to_view(rec->ldrPoints[1], view, r.ldrPoints[1]);
  for (int i = 2; i < 4; ++i) r.ldrPoints[i][0] = r.ldrPoints[i][1] = r.ldrPoints[i][2] = 0.0;
  g.view = view;
  g.position[2] = r.ldrPoints[0][2];
  init_attribs_note(&g.fontAttr);
  e->type = ENT_LEADER;
  e->color = color;
  e->level = level;
  e->attribs = attribs;
  e->geom.leader = g;
  if (ok) *ok = 1;
}

void init_attribs_note(font_attr* fa) {
  if (!fa) return;
  *fa = font_attr{};
  fa->height = dd_global.textHeight;
  fa->widthFactor = 1.0;
  fa->lineSpacing = 1.0;
  fa->font = dd_global.textFont;
}

void InitNOTE(ent* e) {
  if (!e) return;
  e->type = ENT_NOTE;
  e->geom.note = note_geom{};
  e->geom.note.view = 1;
  init_attribs_note(&e->geom.note.fontAttr);
  e->entMark = 1;
}

// The arrow fields go into each record, but the calculators take the size from the third alone, so
// a caller's change belongs there.
void InitDIM(ent* e) {
  if (!e) return;
  e->type = ENT_DIMENSION;
  dim_geom& d = e->geom.dim;
  d = dim_geom{};
  d.view = 1;
  // The shown value is multiplied by this, so the 0 of a cleared record would print every length
  // as 0.
  d.measureFactor = 1.0;
  d.extOffset = 0.0625;
  d.extExtension = 0.125;
  for (v8_wit_ldr& w : d.witLdr) {
    w.arrowLength = dd_global.arrowLength;
    w.arrowWidth = dd_global.arrowWidth;
    w.arrowStyle = uint8_t(dd_global.dimArrowStyle);
  }
  init_attribs_note(&d.textFont);
  init_attribs_note(&d.tolFont);
  d.extLineShow = 3;
  d.dimLineShow = 3;
  d.textAligned = 1;
  d.decimalsCode = 3;
  d.leadingZeros = 1;
  d.trailingZeros = 1;
  e->entMark = 1;
}
