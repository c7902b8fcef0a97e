#include "host/EntityDb.h"

#include <deque>
#include <unordered_map>

#include "host/Drafting.h"
#include "host/detail/ArrayPool.h"

using hostdetail::OwnedArray;

struct db_list_ent_type {
  bool live = false;
  ent e{};
  OwnedArray a1; // NURBS knots, spline coefficients, segment-list vertices
  OwnedArray a2; // NURBS control points
};

db_list_ent_type* db_start = nullptr;
db_list_ent_type* db_end = nullptr;

namespace {

struct Database {
  // A deque keeps node addresses stable while it grows at the back.
  std::deque<db_list_ent_type> nodes;
  // Every node still in the deque (live or deleted) and its position.
  std::unordered_map<const db_list_ent_type*, size_t> index;
  int liveCount = 0;

  Database() { reset(); }

  void reset() {
    nodes.clear();
    index.clear();
    nodes.emplace_back(); // the start marker
    index[&nodes.front()] = 0;
    liveCount = 0;
    db_start = db_end = &nodes.front();
  }

  // Position of a node that is still in the deque, or -1.
  long position(const db_list_ent_type* p) const {
    if (!p) return -1;
    auto it = index.find(p);
    return it == index.end() ? -1 : long(it->second);
  }

  db_list_ent_type* liveNode(const db_list_ent_type* p) {
    long i = position(p);
    if (i <= 0 || !nodes[size_t(i)].live) return nullptr;
    return &nodes[size_t(i)];
  }

  void updateEnd() {
    size_t i = nodes.size() - 1;
    while (i > 0 && !nodes[i].live) --i;
    db_end = &nodes[i];
  }
};

Database& db() {
  static Database d;
  return d;
}

// db_start is valid from library load on.
[[maybe_unused]] const bool databaseReady = (db(), true);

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

// Gives the node its own arrays for the record's pointers: the arrays the node
// already owns stay when the record still points to them.
bool attach_arrays(db_list_ent_type& node, ent& rec) {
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
    return attach(node.a1, nb.knots, size_t(nb.knotCount)) &&
           attach(node.a2, nb.points, size_t(nb.pointCount) * nb.dimension);
  }
  case ENT_SPLINE: {
    spline& s = rec.geom.spline;
    if (s.segmentCount < 0 || s.order < 1 || s.order > 16) return false;
    return attach(node.a1, s.data, size_t(s.segmentCount) * s.order * 3);
  }
  case ENT_SEGLIST: {
    seglist_geom& g = rec.geom.seglist;
    if (g.vertexCount < 0 || g.vertexCount > (1 << 22)) return false;
    if (!g.vertexData && g.vertexCount == 0) return true;
    return attach(node.a1, g.vertexData, 1 + size_t(g.vertexCount) * 2);
  }
  default:
    return true;
  }
}

// A removed note or leader takes its text and vertex list with it.
void release_items(const ent& e) {
  if (e.type != ENT_NOTE && e.type != ENT_LEADER) return;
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
  db_list_ent_type node;
  node.e = *e;
  node.e.flags = uint16_t(flags);
  node.e.color = color;
  node.e.level = level;
  node.e.attribs = attribs;
  if (!attach_arrays(node, node.e)) return nullptr;
  node.live = true;
  d.nodes.push_back(std::move(node));
  db_list_ent_type* h = &d.nodes.back();
  h->e.eptr = h;
  d.index[h] = d.nodes.size() - 1;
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
  for (size_t k = size_t(i) + 1; k < d.nodes.size(); ++k) {
    db_list_ent_type& n = d.nodes[k];
    if (!n.live || (n.e.type & uint32_t(typeMask)) == 0) continue;
    if (!selection_matches(selection, n.e.flags)) continue;
    *out = n.e;
    *cursor = &n;
    if (eptr) *eptr = &n;
    if (ok) *ok = 1;
    return;
  }
}

short get_ent_from_eptr(db_list_ent_type* eptr, ent* out) {
  db_list_ent_type* n = db().liveNode(eptr);
  if (!n || !out) return 1;
  *out = n->e;
  return 0;
}

char write_ent(ent* e, db_list_ent_type* eptr, int redraw) {
  (void)redraw;
  db_list_ent_type* n = db().liveNode(eptr);
  if (!n || !e || !known_type(e->type)) return 0;
  ent rec = *e;
  rec.eptr = n;
  // Build the new arrays beside the old ones so that a failure leaves the entity intact.
  db_list_ent_type trial;
  trial.a1 = std::move(n->a1);
  trial.a2 = std::move(n->a2);
  if (!attach_arrays(trial, rec)) {
    n->a1 = std::move(trial.a1);
    n->a2 = std::move(trial.a2);
    return 0;
  }
  n->a1 = std::move(trial.a1);
  n->a2 = std::move(trial.a2);
  n->e = rec;
  e->eptr = n;
  return 1;
}

char rewrite_ent(ent* e, int redraw) { return e ? write_ent(e, e->eptr, redraw) : 0; }

char write_ent_sel(ent* e) {
  if (!e) return 0;
  db_list_ent_type* n = db().liveNode(e->eptr);
  if (!n) return 0;
  n->e.flags = e->flags;
  return 1;
}

char delete_ent(db_list_ent_type* eptr) {
  Database& d = db();
  db_list_ent_type* n = d.liveNode(eptr);
  if (!n) return 0;
  n->live = false;
  release_items(n->e);
  n->a1 = OwnedArray{};
  n->a2 = OwnedArray{};
  --d.liveCount;
  d.updateEnd();
  return 1;
}

char ResetDbEnd(db_list_ent_type* mark) {
  Database& d = db();
  long i = d.position(mark);
  if (i < 0) return 0;
  while (d.nodes.size() > size_t(i) + 1) {
    db_list_ent_type& n = d.nodes.back();
    if (n.live) {
      --d.liveCount;
      release_items(n.e);
    }
    d.index.erase(&n);
    d.nodes.pop_back();
  }
  d.updateEnd();
  return 1;
}

std::vector<db_list_ent_type*> db_stored_since(db_list_ent_type* mark) {
  std::vector<db_list_ent_type*> out;
  Database& d = db();
  long i = d.position(mark);
  if (i < 0) return out;
  for (size_t k = size_t(i) + 1; k < d.nodes.size(); ++k)
    if (d.nodes[k].live) out.push_back(&d.nodes[k]);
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
