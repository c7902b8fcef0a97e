/*
 * Loads a drawing from a JSON file into the host database. The whole text is parsed into a tree of
 * values first, so a syntax error leaves the database untouched. Then levels are named and set,
 * entities are rebuilt and stored one by one, and groups are made last, because their members are
 * positions in the entities array and need the handles that storing gives. An entity that can't be
 * loaded leaves a null in its position and does not fail the load.
 */
#include "host/qvhost/DatabaseLoad.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "host/HostApi.h"
#include "win/CodePage.h"

namespace qvhost {
namespace {

// A JSON value, parsed whole.
struct Value {
  // Starts as kNull, so a value that no branch of the parser sets is a JSON null.
  enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
  bool b = false;
  double n = 0.0;
  std::string s;
  std::vector<Value> items;
  std::vector<std::string> keys;  // an object's member names, beside their values in items

  // Gives null for a missing name and for a value that is not an object, so callers need one test
  // for both. With a duplicate name the first one wins.
  const Value* get(const char* key) const {
    if (kind != kObject) return nullptr;
    for (std::size_t i = 0; i < keys.size() && i < items.size(); ++i)
      if (keys[i] == key) return &items[i];
    return nullptr;
  }
  // A member of another kind counts as missing, so a null written for a non-finite number also
  // gives the fallback.
  double num(const char* key, double fallback = 0.0) const {
    const Value* v = get(key);
    return v && v->kind == kNumber ? v->n : fallback;
  }
  bool flag(const char* key) const {
    const Value* v = get(key);
    return v && v->kind == kBool && v->b;
  }
  std::string str(const char* key) const {
    const Value* v = get(key);
    return v && v->kind == kString ? v->s : std::string();
  }
};

// Recursive-descent parser with one position, p_, that moves forward through the text. The helpers
// report errors by throwing a std::string, which parse catches and turns into a message with the
// byte reached. It holds a reference to the text, which must outlive the parser.
class Parser {
 public:
  explicit Parser(const std::string& text) : t_(text) {}
  bool parse(Value& out, std::string& error) {
    try {
      out = value(0);
      space();
      // The text must end after the first value; otherwise trailing content would be dropped
      // silently.
      if (p_ != t_.size()) throw std::string("text after the end");
      return true;
    } catch (const std::string& why) {
      error = "bad JSON at byte " + std::to_string(p_) + ": " + why;
      return false;
    }
  }

 private:
  void space() {
    while (p_ < t_.size() && std::strchr(" \t\r\n", t_[p_])) ++p_;
  }
  // Skips white space, then moves past c only when it is there; on a mismatch the caller can go on
  // to try something else at the same place.
  bool take(char c) {
    space();
    if (p_ < t_.size() && t_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!take(c)) throw std::string("'") + c + "' expected";
  }
  Value value(int depth) {
    // Bounds the recursion so that deeply nested text can't exhaust the stack. The root has depth
    // 0, so up to 64 arrays or objects may surround a value.
    if (depth > 64) throw std::string("nested too deeply");
    space();
    if (p_ >= t_.size()) throw std::string("value expected");
    Value v;
    char c = t_[p_];
    if (c == '{') {
      ++p_;
      v.kind = Value::kObject;
      // The empty object is handled before the loop, which demands a name after the brace and
      // after each comma; {"a":1,} therefore fails with "string expected".
      if (take('}')) return v;
      do {
        // string() expects to stand on the quote and skips no white space itself.
        space();
        std::string key = string();
        expect(':');
        v.keys.push_back(key);
        v.items.push_back(value(depth + 1));
      } while (take(','));
      expect('}');
    } else if (c == '[') {
      ++p_;
      v.kind = Value::kArray;
      if (take(']')) return v;
      do v.items.push_back(value(depth + 1));
      while (take(','));
      expect(']');
    } else if (c == '"') {
      v.kind = Value::kString;
      v.s = string();
    } else if (t_.compare(p_, 4, "true") == 0 || t_.compare(p_, 5, "false") == 0) {
      v.kind = Value::kBool;
      v.b = t_[p_] == 't';
      p_ += v.b ? 4 : 5;
    } else if (t_.compare(p_, 4, "null") == 0) {
      // Nothing else to set, because a new Value is already null.
      p_ += 4;
    } else {
      const char* start = t_.c_str() + p_;
      char* end = nullptr;
      // The text's terminating NUL stops strtod at the end. If it consumes nothing, no known value
      // starts here, which also catches a comma before a closing bracket.
      v.n = std::strtod(start, &end);
      if (end == start) throw std::string("value expected");
      v.kind = Value::kNumber;
      p_ += static_cast<size_t>(end - start);
    }
    return v;
  }
  std::string string() {
    if (p_ >= t_.size() || t_[p_] != '"') throw std::string("string expected");
    ++p_;
    std::string out;
    while (p_ < t_.size() && t_[p_] != '"') {
      char c = t_[p_++];
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      // A backslash as the last byte leaves the loop and is reported below as an unterminated
      // string.
      if (p_ >= t_.size()) break;
      char e = t_[p_++];
      switch (e) {
        case 'n':
          out.push_back('\n');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'u': {
          if (p_ + 4 > t_.size()) throw std::string("bad \\u escape");
          unsigned cp = static_cast<unsigned>(std::strtoul(t_.substr(p_, 4).c_str(), nullptr, 16));
          p_ += 4;
          if (cp < 0x80)
            out.push_back(char(cp));
          else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
          } else {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
          }
          break;
        }
        default:
          // The quote, backslash and slash escapes stand for themselves; an unknown escape also
          // yields its own letter.
          out.push_back(e);
          break;
      }
    }
    if (p_ >= t_.size()) throw std::string("unterminated string");
    ++p_;
    return out;
  }
  const std::string& t_;
  size_t p_ = 0;
};

// Needs an array of at least two entries; a missing third, or an entry that is not a number,
// counts as 0. A missing or short array leaves out untouched, which callers that ignore the result
// rely on by zeroing it beforehand.
bool point(const Value* v, double out[3]) {
  if (!v || v->kind != Value::kArray || v->items.size() < 2) return false;
  for (int i = 0; i < 3; ++i)
    out[i] = i < int(v->items.size()) && v->items[size_t(i)].kind == Value::kNumber
                 ? v->items[size_t(i)].n
                 : 0.0;
  // strtod turns a number such as 1e999 into infinity, so the coordinates are checked before they
  // reach the database.
  return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

// An entry that is not a number becomes 0 and is not dropped, so the later entries keep their
// positions.
std::vector<double> numbers(const Value* v) {
  std::vector<double> out;
  if (v && v->kind == Value::kArray)
    for (const Value& x : v->items) out.push_back(x.kind == Value::kNumber ? x.n : 0.0);
  return out;
}

std::string hostText(const std::string& utf8) { return qvwin::utf8ToAnsi(utf8); }

// One entity of the JSON, stored; null when its kind is not loaded.
db_list_ent_type* store(const Value& v, std::string& skipped) {
  std::string type = v.str("type");
  const Value* g = v.get("geometry");
  if (!g || g->kind != Value::kObject) return nullptr;
  // Each kind fills e and falls through to the common store_ent at the end, except NURBS curves,
  // which have their own storing call. A return before that point stores nothing.
  ent e{};
  attributes attribs{v.num("width", 1.0), uint16_t(v.num("lineStyle", 1)), 1, 1, 0};
  uint8_t color = uint8_t(v.num("color", main_color));
  int level = int(v.num("level", main_level));
  short flags = short(ENT_FLAG_NORMAL | (v.flag("blanked") ? ENT_FLAG_BLANKED : 0));
  char ok = 0;
  db_list_ent_type* eptr = nullptr;
  if (type == "point") {
    e.type = ENT_POINT;
    if (!point(g->get("position"), e.geom.point.position)) return nullptr;
    attribs.pointStyle = uint16_t(g->num("pointStyle", 1));
  } else if (type == "line") {
    e.type = ENT_LINE;
    if (!point(g->get("start"), e.geom.line.start) || !point(g->get("end"), e.geom.line.end))
      return nullptr;
  } else if (type == "arc") {
    e.type = ENT_ARC;
    a_3d& a = e.geom.arc;
    // The view is set before the centre is converted, since the conversion uses its frame.
    a.view = short(g->num("view", 1));
    double centre[3];
    if (!point(g->get("centre"), centre)) return nullptr;
    world_to_view(centre, a.view, a.centre);
    a.radius = g->num("radius");
    a.startAngle = g->num("startAngle");
    a.sweep = g->num("sweep");
    // The end points are worked out from the centre, radius and angles set above, so this comes
    // after them; the file's own startPoint and endPoint are not read.
    arc_ep_3d(&a, a.startPoint, a.endPoint);
  } else if (type == "nurbs") {
    nb_type nb{};
    bool rational = g->flag("rational");
    std::vector<double> knots = numbers(g->get("knots")), weights = numbers(g->get("weights"));
    const Value* cps = g->get("controlPoints");
    if (!cps || cps->kind != Value::kArray) return nullptr;
    nb.degree = uint8_t(g->num("degree", 3));
    // Four numbers per point when rational, weight first, else three.
    nb.dimension = rational ? 4 : 3;
    nb.nbFlags = uint16_t((rational ? 0 : NB_NON_RATIONAL) | (g->flag("closed") ? NB_CLOSED : 0) |
                          (g->flag("periodic") ? NB_PERIODIC : 0));
    // The counts and the dimension must be set before the allocation, which learns the sizes from
    // nb.
    nb.knotCount = int16_t(knots.size());
    nb.pointCount = int16_t(cps->items.size());
    if (!alloc_nurbs_data_ptr(&nb, 0)) return nullptr;
    for (size_t i = 0; i < knots.size(); ++i) nb.knots[i] = knots[i];
    for (size_t i = 0; i < cps->items.size(); ++i) {
      double p[3] = {0, 0, 0};
      point(&cps->items[i], p);
      double* out = nb.points + i * nb.dimension;
      if (rational) {
        // Multiplies the weight back in, the reverse of the writer: (2, 3, 4) with weight 2 is
        // stored as 2, 4, 6, 8. A missing weight counts as 1.
        double w = i < weights.size() ? weights[i] : 1.0;
        out[0] = w;
        for (int k = 0; k < 3; ++k) out[k + 1] = w * p[k];
      } else {
        for (int k = 0; k < 3; ++k) out[k] = p[k];
      }
    }
    // Without its own range the curve runs from its first knot to its last, or from 0 to 1 when it
    // has no knots.
    nb.t1 = g->num("t1", knots.empty() ? 0.0 : knots.front());
    nb.t2 = g->num("t2", knots.empty() ? 1.0 : knots.back());
    point(g->get("firstPoint"), nb.firstPoint);
    point(g->get("lastPoint"), nb.lastPoint);
    put_nurbs_in_db(&nb, color, level, &attribs, v.flag("blanked") ? 1 : 0, &eptr);
    return eptr;
  } else if (type == "spline") {
    std::vector<double> coefficients = numbers(g->get("coefficients"));
    ::spline& s = e.geom.spline;
    e.type = ENT_SPLINE;
    s.segmentCount = int16_t(g->num("segments", 0));
    s.order = uint8_t(g->num("order", 4));
    s.t1 = g->num("t1", 0);
    s.t2 = g->num("t2", s.segmentCount);
    // The copy below takes its length from the list, so the list must match the block exactly: 2
    // segments of order 4 need 24 numbers.
    if (s.segmentCount < 1 || coefficients.size() != size_t(s.segmentCount) * s.order * 3) {
      skipped += " spline (without coefficients)";
      return nullptr;
    }
    if (!alloc_spline_data_ptr(&s, 0)) return nullptr;
    std::memcpy(s.data, coefficients.data(), coefficients.size() * sizeof(double));
  } else if (type == "note") {
    // Comes first because height, lineSpacing and font fall back to the values it leaves in the
    // note.
    InitNOTE(&e);
    note_geom& n = e.geom.note;
    n.view = short(g->num("view", 1));
    double world[3];
    if (!point(g->get("position"), world)) return nullptr;
    world_to_view(world, n.view, n.position);
    font_attr& f = n.fontAttr;
    f.height = g->num("height", f.height);
    f.angle = g->num("angle", 0);
    f.widthFactor = g->num("widthFactor", 1);
    f.slant = g->num("slant", 0);
    f.lineSpacing = g->num("lineSpacing", f.lineSpacing);
    f.font = uint8_t(g->num("font", f.font));
    f.alignFlags =
        uint16_t((int(g->num("hJust", 0)) & 3) << 8 | (int(g->num("vJust", 3)) & 7) << 10 |
                 (int(g->num("direction", 0)) & 7) << 13);
    // Replaces bits 2 and 3 and keeps the other text flags, whereas alignFlags above is built
    // anew.
    f.textFlags = uint16_t((f.textFlags & ~0x0Cu) | ((int(g->num("mirror", 0)) & 3) << 2));
    std::string text = hostText(g->str("text"));
    long item = 0;
    // One byte more than the text, for the terminator. The note keeps the item's number, not the
    // pointer.
    void* data = mTableAlloc(text.size() + 1, &item);
    if (!data) return nullptr;
    std::memcpy(data, text.c_str(), text.size() + 1);
    n.textItem = int32_t(item);
  } else if (type == "leader") {
    const Value* vs = g->get("vertices");
    // The leader record below takes its two points from the first two vertices, so fewer can't be
    // used.
    if (!vs || vs->kind != Value::kArray || vs->items.size() < 2) return nullptr;
    std::vector<aPoint> pts(vs->items.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      double p[3];
      if (!point(&vs->items[i], p)) return nullptr;
      aPointInitWorld(&pts[i], p, 75);
    }
    v8_wit_ldr rec{};
    rec.active = 1;
    std::memcpy(rec.ldrPoints[0], pts[0].world, sizeof rec.ldrPoints[0]);
    std::memcpy(rec.ldrPoints[1], pts[1].world, sizeof rec.ldrPoints[1]);
    short view = short(g->num("view", 1));
    make_wl_single(&rec, 1, g->flag("arrow") ? 1 : 0, short(dd_global.leaderArrowStyle),
                   g->num("arrowLength", 0.18), g->num("arrowWidth", 0.06), 1, &e, view, color,
                   level, attribs, &ok);
    if (!ok) return nullptr;
    long item = 0;
    void* data = mTableAlloc(sizeof(aPoint) * pts.size(), &item);
    if (!data) return nullptr;
    std::memcpy(data, pts.data(), sizeof(aPoint) * pts.size());
    // The record holds just two points; the complete vertex list, those two included, lives in the
    // table item. These fields are set after make_wl_single, which is given e to build the leader
    // in.
    e.geom.leader.leaderVertexCount = uint16_t(pts.size());
    e.geom.leader.leaderFlag = 1;
    e.geom.leader.leaderPointsItem = int32_t(item);
  } else {
    // Notes the kind for the message at the end of the load. Entities refused for bad geometry
    // mostly return null without a note.
    skipped += " " + type;
    return nullptr;
  }
  // A handle is returned only when both the result and ok report success.
  return store_ent(&e, &eptr, flags, color, level, attribs, &ok) && ok ? eptr : nullptr;
}

}  // namespace

bool load_database_json(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Value root;
  std::string content = text.str();
  // A file that can't be opened reads as empty text and fails here with "value expected" at byte
  // 0.
  if (!Parser(content).parse(root, error)) return false;
  if (root.kind != Value::kObject) {
    error = path + ": a JSON object expected";
    return false;
  }
  if (const Value* levels = root.get("levels"); levels && levels->kind == Value::kArray)
    for (const Value& l : levels->items) {
      int number = int(l.num("number", 0));
      if (number < 1 || number > LEVEL_MAX) continue;
      set_levname(number, hostText(l.str("name")).c_str());
      const Value* visible = l.get("visible");
      // A level without a visible member is shown.
      level_list.setLevel(number, visible && visible->kind == Value::kBool ? visible->b : 1, 1);
    }
  // Holds one entry per element of the entities array, null where nothing was stored. If the
  // second of three fails, a group with members 0 and 2 still finds the right two.
  std::vector<db_list_ent_type*> stored;
  std::string skipped;
  if (const Value* entities = root.get("entities"); entities && entities->kind == Value::kArray)
    for (const Value& v : entities->items)
      stored.push_back(v.kind == Value::kObject ? store(v, skipped) : nullptr);
  if (const Value* groups = root.get("groups"); groups && groups->kind == Value::kArray)
    for (const Value& gr : groups->items) {
      std::vector<db_list_ent_type*> members;
      // The range is tested on the double, before the conversion to size_t, which is undefined for
      // negative or huge values. Members that were not loaded are left out of the group.
      for (double index : numbers(gr.get("members")))
        if (index >= 0 && index < double(stored.size()) && stored[size_t(index)])
          members.push_back(stored[size_t(index)]);
      group_create(hostText(gr.str("name")).c_str(), members, int16_t(gr.num("state", 0)));
    }
  // Skipped kinds go to the error stream and the load still counts as successful.
  if (!skipped.empty()) std::cerr << "qvhost: not loaded:" << skipped << "\n";
  return true;
}

}  // namespace qvhost
