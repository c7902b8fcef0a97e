#include "host/EntityDb.h"

#include <bit>
#include <cstring>
#include <map>
#include <memory>

#include "host/Drafting.h"
#include "host/detail/ArrayPool.h"

using hostdetail::OwnedArray;

namespace {

// The arrays a stored NURBS, spline or segment list owns; most entities have none.
struct StoredArrays {
  OwnedArray a1; // NURBS knots, spline coefficients, segment-list vertices
  OwnedArray a2; // NURBS control points
};

} // namespace

// A stored entity keeps the header of its record and, of the geometry union, only the
// run of 8-byte words its type uses from the first to the last one that is not zero, and
// of that run's first 16 words only those that are not zero: a line in the XY plane takes
// 32 bytes, an arc 80, and a note without a leader skips the leader record. Half a
// million entities are common, so the node is kept to 40 bytes.
struct db_list_ent_type {
  int32_t level = 0;
  uint16_t flags = 0;
  uint16_t entAux = 0;
  uint8_t color = 0;
  uint8_t entMark = 0;
  uint8_t typeCode = 0;  // index in kStoredTypes
  bool live = false;
  uint8_t geomFirst = 0;  // first non-zero word of the geometry union
  uint8_t geomSpan = 0;   // words from there to the last non-zero one
  uint16_t geomHoles = 0; // bit i: word geomFirst + i is zero and not stored
  attributes attribs{};
  uint32_t geomAt = 0;   // word index in the database's arena
  uint32_t arraysAt = 0; // 1 + index of the entity's arrays, 0 when it has none
};

db_list_ent_type* db_start = nullptr;
db_list_ent_type* db_end = nullptr;

namespace {

// The type codes a record can have; a node keeps the index. The start marker has type 0.
constexpr uint32_t kStoredTypes[] = {0,           ENT_POINT, ENT_LINE,    ENT_ARC,
                                     ENT_SPLINE,  ENT_NOTE,  ENT_LEADER,  ENT_DIMENSION,
                                     ENT_NURBS,   ENT_SURFACE, 0x800,     ENT_SEGLIST,
                                     ENT_SOLID};

uint8_t type_code(uint32_t type) {
  for (uint8_t i = 0; i < std::size(kStoredTypes); ++i)
    if (kStoredTypes[i] == type) return i;
  return 0;
}

uint32_t type_of(const db_list_ent_type& n) { return kStoredTypes[n.typeCode]; }

// Bytes of the geometry union that a type's record uses.
size_t geometry_size(uint32_t type) {
  switch (type) {
  case ENT_POINT: return sizeof(point_geom);
  case ENT_LINE: return sizeof(line_geom);
  case ENT_ARC: return sizeof(a_3d);
  case ENT_SPLINE: return sizeof(::spline);
  case ENT_NOTE: case ENT_LEADER: return sizeof(note_geom);
  case ENT_DIMENSION: return sizeof(dim_geom);
  case ENT_NURBS: return sizeof(nb_type);
  case ENT_SURFACE: return sizeof(surface_geom);
  case ENT_SOLID: return sizeof(solid_geom);
  case ENT_SEGLIST: return sizeof(seglist_geom);
  default: return sizeof(ent_geom);
  }
}

constexpr size_t kGeomWords = sizeof(ent_geom) / sizeof(uint64_t);
constexpr size_t kHoleBits = 16;

size_t stored_words(const db_list_ent_type& n) {
  return size_t(n.geomSpan) - size_t(std::popcount(n.geomHoles));
}
static_assert(sizeof(ent_geom) % sizeof(uint64_t) == 0 && kGeomWords <= 255,
              "geometry word counts must fit a byte");

struct Database {
  // Nodes live in fixed chunks, so their addresses stay put while the database grows;
  // a handle is checked by finding its chunk, not through a map entry per entity.
  static constexpr size_t kChunkNodes = 4096;
  std::vector<std::unique_ptr<db_list_ent_type[]>> chunks;
  std::map<const db_list_ent_type*, size_t> chunkByStart;
  size_t count = 0; // nodes in use, the start marker included
  int liveCount = 0;

  // Geometry words, handed out from large blocks and given back only by reset().
  static constexpr size_t kArenaWords = size_t(1) << 17;
  std::vector<std::unique_ptr<uint64_t[]>> arena;
  size_t arenaUsed = kArenaWords;

  // The arrays of the entities that own some, and the slots given back.
  std::vector<StoredArrays> arrays;
  std::vector<uint32_t> freeArrays;

  Database() { reset(); }

  void reset() {
    chunks.clear();
    chunkByStart.clear();
    arena.clear();
    arenaUsed = kArenaWords;
    arrays.clear();
    freeArrays.clear();
    count = 0;
    liveCount = 0;
    append(); // the start marker
    db_start = db_end = &node(0);
  }

  db_list_ent_type& node(size_t i) { return chunks[i / kChunkNodes][i % kChunkNodes]; }

  db_list_ent_type& append() {
    if (count == chunks.size() * kChunkNodes) {
      chunks.emplace_back(new db_list_ent_type[kChunkNodes]);
      chunkByStart[chunks.back().get()] = chunks.size() - 1;
    }
    db_list_ent_type& n = node(count++);
    n = db_list_ent_type{};
    return n;
  }

  void pop() {
    db_list_ent_type& n = node(--count);
    releaseArrays(n);
    n = db_list_ent_type{};
  }

  uint32_t allocGeometry(size_t words) {
    if (arenaUsed + words > kArenaWords) {
      arena.emplace_back(new uint64_t[kArenaWords]);
      arenaUsed = 0;
    }
    const size_t at = (arena.size() - 1) * kArenaWords + arenaUsed;
    arenaUsed += words;
    return uint32_t(at);
  }

  uint64_t* geometry(const db_list_ent_type& n) {
    return arena[n.geomAt / kArenaWords].get() + n.geomAt % kArenaWords;
  }

  StoredArrays& takeArrays(db_list_ent_type& n) {
    if (!n.arraysAt) {
      if (!freeArrays.empty()) {
        n.arraysAt = freeArrays.back();
        freeArrays.pop_back();
      } else {
        arrays.emplace_back();
        n.arraysAt = uint32_t(arrays.size());
      }
    }
    return arrays[n.arraysAt - 1];
  }

  void releaseArrays(db_list_ent_type& n) {
    if (!n.arraysAt) return;
    arrays[n.arraysAt - 1] = StoredArrays{};
    freeArrays.push_back(n.arraysAt);
    n.arraysAt = 0;
  }

  // Position of a node that is still in use, or -1.
  long position(const db_list_ent_type* p) const {
    if (!p || chunkByStart.empty()) return -1;
    auto it = chunkByStart.upper_bound(p);
    if (it == chunkByStart.begin()) return -1;
    --it;
    const auto start = reinterpret_cast<uintptr_t>(it->first);
    const auto at = reinterpret_cast<uintptr_t>(p);
    const uintptr_t offset = at - start;
    if (offset >= kChunkNodes * sizeof(db_list_ent_type) || offset % sizeof(db_list_ent_type))
      return -1;
    const size_t i = it->second * kChunkNodes + offset / sizeof(db_list_ent_type);
    return i < count ? long(i) : -1;
  }

  db_list_ent_type* liveNode(const db_list_ent_type* p) {
    long i = position(p);
    if (i <= 0 || !node(size_t(i)).live) return nullptr;
    return &node(size_t(i));
  }

  void updateEnd() {
    size_t i = count - 1;
    while (i > 0 && !node(i).live) --i;
    db_end = &node(i);
  }
};

Database& db() {
  static Database d;
  return d;
}

// db_start is valid from library load on.
[[maybe_unused]] const bool databaseReady = (db(), true);

// The record of a stored entity, as the host hands it out.
void load_record(db_list_ent_type& n, ent* out) {
  out->type = type_of(n);
  out->flags = n.flags;
  out->color = n.color;
  out->level = n.level;
  out->attribs = n.attribs;
  out->eptr = &n;
  out->entAux = n.entAux;
  out->entMark = n.entMark;
  auto* g = reinterpret_cast<unsigned char*>(&out->geom);
  const size_t first = size_t(n.geomFirst) * sizeof(uint64_t);
  const size_t span = size_t(n.geomSpan) * sizeof(uint64_t);
  std::memset(g, 0, first);
  std::memset(g + first + span, 0, sizeof(ent_geom) - first - span);
  if (!span) return;
  const uint64_t* from = db().geometry(n);
  if (!n.geomHoles) {
    std::memcpy(g + first, from, span);
    return;
  }
  for (size_t i = 0; i < n.geomSpan; ++i) {
    uint64_t word = 0;
    if (i >= kHoleBits || !(n.geomHoles >> i & 1)) word = *from++;
    std::memcpy(g + first + i * sizeof(uint64_t), &word, sizeof word);
  }
}

// Copies the record's header and the used part of its geometry into the node; bytes past
// what the type uses read back as zero, as do the zero words left out at either end.
void keep_record(db_list_ent_type& n, const ent& e) {
  n.typeCode = type_code(e.type);
  n.flags = e.flags;
  n.color = e.color;
  n.level = e.level;
  n.attribs = e.attribs;
  n.entAux = e.entAux;
  n.entMark = e.entMark;
  const size_t size = geometry_size(e.type);
  const size_t used = (size + sizeof(uint64_t) - 1) / sizeof(uint64_t);
  uint64_t words[kGeomWords];
  std::memset(words, 0, used * sizeof(uint64_t));
  std::memcpy(words, &e.geom, size);
  size_t first = 0, end = used;
  while (first < end && words[first] == 0) ++first;
  while (end > first && words[end - 1] == 0) --end;
  uint16_t holes = 0;
  for (size_t i = 0; i < kHoleBits && first + i < end; ++i)
    if (words[first + i] == 0) holes = uint16_t(holes | 1u << i);
  const size_t count = end - first - size_t(std::popcount(holes));
  if (count > stored_words(n)) n.geomAt = db().allocGeometry(count);
  n.geomFirst = uint8_t(first);
  n.geomSpan = uint8_t(end - first);
  n.geomHoles = holes;
  if (!count) return;
  uint64_t* to = db().geometry(n);
  for (size_t i = first; i < end; ++i)
    if (i - first >= kHoleBits || words[i] != 0) *to++ = words[i];
}

bool known_type(uint32_t t) {
  switch (t) {
  case ENT_POINT: case ENT_LINE: case ENT_ARC: case ENT_SPLINE: case ENT_NOTE:
  case ENT_LEADER: case ENT_DIMENSION: case ENT_NURBS: case ENT_SURFACE: case 0x800:
  case ENT_SEGLIST: case ENT_SOLID:
    return true;
  default:
    return false;
  }
}

bool nurbs_counts_ok(const nb_type& nb) {
  return nb.degree >= 1 && nb.dimension >= 2 && nb.dimension <= 4 &&
         nb.pointCount >= nb.degree + 1 && nb.knotCount == nb.pointCount + nb.degree + 1;
}

// Gives the arrays their own copies for the record's pointers: the arrays already owned
// stay when the record still points to them.
bool attach_arrays(StoredArrays& arrays, ent& rec) {
  auto attach = [](OwnedArray& slot, double*& ptr, size_t count) {
    if (slot.data && ptr == slot.data.get()) return slot.size >= count;
    OwnedArray fresh;
    if (!hostdetail::pool_take_or_copy(ptr, count, fresh)) return false;
    slot = std::move(fresh);
    ptr = slot.data.get();
    return true;
  };
  switch (rec.type) {
  case ENT_NURBS: {
    nb_type& nb = rec.geom.nurbs;
    if (!nurbs_counts_ok(nb)) return false;
    return attach(arrays.a1, nb.knots, size_t(nb.knotCount)) &&
           attach(arrays.a2, nb.points, size_t(nb.pointCount) * nb.dimension);
  }
  case ENT_SPLINE: {
    spline& s = rec.geom.spline;
    if (s.segmentCount < 0 || s.order < 1 || s.order > 16) return false;
    return attach(arrays.a1, s.data, size_t(s.segmentCount) * s.order * 3);
  }
  case ENT_SEGLIST: {
    seglist_geom& g = rec.geom.seglist;
    if (g.vertexCount < 0 || g.vertexCount > (1 << 22)) return false;
    if (!g.vertexData && g.vertexCount == 0) return true;
    return attach(arrays.a1, g.vertexData, 1 + size_t(g.vertexCount) * 2);
  }
  default:
    return true;
  }
}

bool owns_arrays(uint32_t type) {
  return type == ENT_NURBS || type == ENT_SPLINE || type == ENT_SEGLIST;
}

// A removed note or leader takes its text and vertex list with it.
void release_items(db_list_ent_type& n) {
  const uint32_t type = type_of(n);
  if (type != ENT_NOTE && type != ENT_LEADER) return;
  ent e;
  load_record(n, &e);
  const note_geom& g = e.geom.note;
  if (g.textItem > 0) mTableDeleteItem(g.textItem);
  if (g.leaderFlag && g.leaderPointsItem > 0) mTableDeleteItem(g.leaderPointsItem);
}

bool selection_matches(short selection, uint16_t flags) {
  if (selection == 0 || (selection & (ENT_FLAG_NORMAL | ENT_FLAG_MARKED))) return true;
  return (flags & uint16_t(selection)) != 0;
}

} // namespace

db_list_ent_type* store_ent(ent* e, db_list_ent_type** eptrOut, short flags, uint8_t color,
                            int level, attributes attribs, char* ok) {
  if (ok) *ok = 0;
  if (eptrOut) *eptrOut = nullptr;
  if (!e || !known_type(e->type)) return nullptr;
  Database& d = db();
  ent rec = *e;
  rec.flags = uint16_t(flags);
  rec.color = color;
  rec.level = level;
  rec.attribs = attribs;
  StoredArrays arrays;
  const bool withArrays = owns_arrays(rec.type);
  if (withArrays && !attach_arrays(arrays, rec)) return nullptr;
  db_list_ent_type& n = d.append();
  keep_record(n, rec);
  if (withArrays) d.takeArrays(n) = std::move(arrays);
  n.live = true;
  db_list_ent_type* h = &n;
  ++d.liveCount;
  db_end = h;
  e->eptr = h;
  if (eptrOut) *eptrOut = h;
  if (ok) *ok = 1;
  return h;
}

void put_nurbs_in_db(nb_type* nb, uint8_t color, int level, attributes* attribs, char blanked,
                     db_list_ent_type** eptrOut) {
  if (eptrOut) *eptrOut = nullptr;
  if (!nb) return;
  ent rec{};
  rec.type = ENT_NURBS;
  rec.entMark = 1;
  rec.geom.nurbs = *nb;
  attributes a = attribs ? *attribs : attributes{1.0, 1, 1, 2, 0};
  short flags = short(ENT_FLAG_NORMAL | (blanked ? ENT_FLAG_BLANKED : 0));
  char ok = 0;
  db_list_ent_type* h = store_ent(&rec, nullptr, flags, color, level, a, &ok);
  if (ok && eptrOut) *eptrOut = h;
}

void get_raw_ent(int mode, db_list_ent_type** cursor, db_list_ent_type** eptr, ent* out,
                 short selection, long typeMask, char* ok) {
  (void)mode;
  if (ok) *ok = 0;
  if (!cursor || !out) return;
  Database& d = db();
  long i = d.position(*cursor);
  if (i < 0) return;
  for (size_t k = size_t(i) + 1; k < d.count; ++k) {
    db_list_ent_type& n = d.node(k);
    if (!n.live || (type_of(n) & uint32_t(typeMask)) == 0) continue;
    if (!selection_matches(selection, n.flags)) continue;
    load_record(n, out);
    *cursor = &n;
    if (eptr) *eptr = &n;
    if (ok) *ok = 1;
    return;
  }
}

short get_ent_from_eptr(db_list_ent_type* eptr, ent* out) {
  db_list_ent_type* n = db().liveNode(eptr);
  if (!n || !out) return 1;
  load_record(*n, out);
  return 0;
}

char write_ent(ent* e, db_list_ent_type* eptr, int redraw) {
  (void)redraw;
  db_list_ent_type* n = db().liveNode(eptr);
  if (!n || !e || !known_type(e->type)) return 0;
  ent rec = *e;
  rec.eptr = n;
  // An array is replaced only once its new copy is made, so that a failure leaves the
  // entity's arrays intact.
  Database& d = db();
  if (owns_arrays(rec.type)) {
    if (!attach_arrays(d.takeArrays(*n), rec)) return 0;
  } else {
    d.releaseArrays(*n);
  }
  keep_record(*n, rec);
  e->eptr = n;
  return 1;
}

char rewrite_ent(ent* e, int redraw) { return e ? write_ent(e, e->eptr, redraw) : 0; }

char write_ent_sel(ent* e) {
  if (!e) return 0;
  db_list_ent_type* n = db().liveNode(e->eptr);
  if (!n) return 0;
  n->flags = e->flags;
  return 1;
}

char delete_ent(db_list_ent_type* eptr) {
  Database& d = db();
  db_list_ent_type* n = d.liveNode(eptr);
  if (!n) return 0;
  n->live = false;
  release_items(*n);
  d.releaseArrays(*n);
  --d.liveCount;
  d.updateEnd();
  return 1;
}

char ResetDbEnd(db_list_ent_type* mark) {
  Database& d = db();
  long i = d.position(mark);
  if (i < 0) return 0;
  while (d.count > size_t(i) + 1) {
    db_list_ent_type& n = d.node(d.count - 1);
    if (n.live) {
      --d.liveCount;
      release_items(n);
    }
    d.pop();
  }
  d.updateEnd();
  return 1;
}

std::vector<db_list_ent_type*> db_stored_since(db_list_ent_type* mark) {
  std::vector<db_list_ent_type*> out;
  Database& d = db();
  long i = d.position(mark);
  if (i < 0) return out;
  for (size_t k = size_t(i) + 1; k < d.count; ++k)
    if (d.node(k).live) out.push_back(&d.node(k));
  return out;
}

char eptr_valid(db_list_ent_type* eptr) { return db().liveNode(eptr) ? 1 : 0; }

int db_entity_count() { return db().liveCount; }

void db_clear() {
  db().reset();
  hostdetail::pool_clear();
}

void sel_bit_turn_on(ent* e, short bits) {
  if (e) e->flags = uint16_t(e->flags | uint16_t(bits));
}

void sel_bit_turn_off(ent* e, short bits) {
  if (e) e->flags = uint16_t(e->flags & ~uint16_t(bits));
}

void draw_ent(ent*, uint8_t) {}

const char* ent_type_name(uint32_t type) {
  switch (type) {
  case ENT_POINT: return "point";
  case ENT_LINE: return "line";
  case ENT_ARC: return "arc";
  case ENT_SPLINE: return "spline";
  case ENT_NOTE: return "note";
  case ENT_LEADER: return "leader";
  case ENT_DIMENSION: return "dimension";
  case ENT_NURBS: return "nurbs";
  case ENT_SURFACE: return "surface";
  case ENT_SEGLIST: return "seglist";
  case ENT_SOLID: return "solid";
  default: return "unknown";
  }
}
