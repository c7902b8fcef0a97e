/*
 * Writes the drawing database to a stream as one JSON object: entity counts, levels, the current
 * level, entities and groups, in that order. The small writer class emits single values and leaves
 * the commas to its callers, so the helpers agree on who writes which comma. Points stored in a
 * view's frame are turned into world coordinates on the way out, and host strings become UTF-8.
 * Groups refer to their members by position in the entities array. The handle map is therefore
 * seeded from the groups first, filled during the entity walk and read when the groups are
 * written, and these three steps can't change places.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <string>

#include "host/SatBodies.h"
#include "host/Curves.h"
#include "host/Drafting.h"
#include "host/EntityDb.h"
#include "host/Groups.h"
#include "host/Globals.h"
#include "host/Levels.h"
#include "host/NoteText.h"
#include "host/Session.h"
#include "host/Views.h"
#include "host/qvhost/DatabaseReport.h"
#include "host/qvhost/EntityShapes.h"
#include "host/qvhost/TextSink.h"

namespace qvhost {
namespace {

// Writes one JSON value at a time; commas are the caller's.
class Json {
public:
  explicit Json(std::ostream& out) : out_(out) {}

  Json& raw(const char* s) {
    out_.put(std::string_view(s));
    return *this;
  }
  Json& num(double v) {
    // JSON has no form for NaN or infinity, so these go out as null; a reader must expect null
    // where a number belongs.
    if (!std::isfinite(v)) return raw("null");
    out_.shortest(v);
    return *this;
  }
  Json& integer(long long v) {
    out_.integer(v);
    return *this;
  }
  Json& boolean(bool b) { return raw(b ? "true" : "false"); }
  // A host (ANSI) string, as UTF-8 with JSON escapes.
  Json& text(const std::string& hostText) { return utf8(host_ansi_to_utf8(hostText.c_str())); }
  // A note's host text in its font (see host_note_to_utf8).
  Json& noteText(const std::string& hostText, int font) {
    return utf8(host_note_to_utf8(hostText.c_str(), font));
  }
  Json& utf8(const std::string& s) {
    out_.put('"');
    size_t run = 0; // start of the bytes that need no escape
    for (size_t i = 0; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c != '"' && c != '\\' && c >= 0x20) continue;
      out_.put(std::string_view(s).substr(run, i - run));
      run = i + 1;
      if (c == '"' || c == '\\') {
        out_.put('\\').put(char(c));
      } else {
        static const char* hex = "0123456789abcdef";
        out_.put("\\u00").put(hex[c >> 4]).put(hex[c & 15]);
      }
    }
    out_.put(std::string_view(s).substr(run)).put('"');
    return *this;
  }
  // The name is written without escaping, so it must hold no quote, backslash or control
  // character.
  Json& key(const char* k) {
    out_.put('"').put(std::string_view(k)).put("\":");
    return *this;
  }
  Json& point(const double p[3]) {
    raw("[").num(p[0]).raw(",").num(p[1]).raw(",").num(p[2]).raw("]");
    return *this;
  }
  Json& points(const std::vector<Point3>& pts) {
    raw("[");
    for (size_t i = 0; i < pts.size(); ++i) {
      if (i) raw(",");
      point(pts[i].data());
    }
    return raw("]");
  }

private:
  TextSink out_;
};

// The length is capped by the item's size, so an item without a terminator is not read past its
// end. An id without data gives an empty string.
std::string item_text(long id) {
  const char* p = static_cast<const char*>(mTableFindData(id));
  if (!p) return {};
  return std::string(p, strnlen(p, mTableItemSize(id)));
}

// For fixed-size character fields, which have no terminator when the text fills them completely.
std::string bounded(const char* s, size_t cap) { return std::string(s, strnlen(s, cap)); }

// Takes a point stored in a view's frame and writes it in world coordinates. In view 2 the axes
// are X = (1,0,0), Y = (0,0,1), Z = (0,-1,0), so a stored (1, 3, -2) is written as [1,2,3]. The
// loader undoes this with world_to_view and the same view number.
void view_point(Json& j, const double p[3], short view) {
  double w[3];
  view_to_world(p, view, w);
  j.point(w);
}

// Writes no comma before its first member or after its last; the caller supplies both.
void font_fields(Json& j, const font_attr& f) {
  j.key("height").num(f.height).raw(",").key("angle").num(f.angle).raw(",");
  j.key("widthFactor").num(f.widthFactor).raw(",").key("font").integer(f.font);
}

// A solid's or surface's body: its faces and edges (absent without a body).
void body_counts(Json& j, long body) {
  // Writes its own leading comma, so a member must already stand in the object. Without a body
  // nothing is written, comma included, and the object stays valid.
  sat::BodyGeometry g;
  if (!host_body_geometry(body, g)) return;
  j.raw(",").key("faces").integer(g.faces).raw(",").key("edges").integer(g.edges);
}

// Writes one object with members that depend on the entity's kind. The first member of a case has
// no leading comma and the later ones do, so a new member goes after the first. A kind without a
// case gives an empty object, which keeps the entity's place in the array.
void geometry(Json& j, const ent& e) {
  j.raw("{");
  switch (e.type) {
  case ENT_POINT:
    j.key("position").point(e.geom.point.position);
    j.raw(",").key("pointStyle").integer(e.attribs.pointStyle);
    break;
  case ENT_LINE:
    j.key("start").point(e.geom.line.start).raw(",").key("end").point(e.geom.line.end);
    break;
  case ENT_ARC: {
    // The centre is stored in the arc's view frame and converted, while the two end points are
    // written as stored. The angles are measured in that view, hence the view number beside the
    // normal.
    const a_3d& a = e.geom.arc;
    double n[3];
    viewz(a.view, n);
    j.key("centre");
    view_point(j, a.centre, a.view);
    j.raw(",").key("radius").num(a.radius).raw(",").key("normal").point(n);
    j.raw(",").key("view").integer(a.view).raw(",").key("startAngle").num(a.startAngle);
    j.raw(",").key("sweep").num(a.sweep).raw(",").key("startPoint").point(a.startPoint);
    j.raw(",").key("endPoint").point(a.endPoint);
    break;
  }
  case ENT_NURBS: {
    const nb_type& nb = e.geom.nurbs;
    // Four numbers per point do not make the curve rational by themselves; the flag can still mark
    // it non-rational, and then the weights are left out.
    bool rational = nb.dimension == 4 && !(nb.nbFlags & NB_NON_RATIONAL);
    j.key("degree").integer(nb.degree).raw(",").key("rational").boolean(rational);
    j.raw(",").key("closed").boolean(nb.nbFlags & NB_CLOSED);
    j.raw(",").key("periodic").boolean(nb.nbFlags & NB_PERIODIC);
    j.raw(",").key("t1").num(nb.t1).raw(",").key("t2").num(nb.t2);
    j.raw(",").key("firstPoint").point(nb.firstPoint).raw(",").key("lastPoint").point(nb.lastPoint);
    j.raw(",").key("knots").raw("[");
    for (int i = 0; nb.knots && i < nb.knotCount; ++i) (i ? j.raw(",") : j).num(nb.knots[i]);
    j.raw("]");
    std::vector<Point3> cps;
    std::vector<double> weights;
    for (int i = 0; nb.points && i < nb.pointCount; ++i) {
      const double* p = nb.points + size_t(i) * nb.dimension;
      if (nb.dimension == 4) {
        // With four numbers the weight comes first and the coordinates are already multiplied by
        // it, so they are divided here: 2, 4, 6, 8 becomes the point (2, 3, 4) with weight 2. A
        // zero weight leaves the coordinates undivided. For a non-rational curve the first number
        // is ignored.
        double w = rational ? p[0] : 1.0;
        double s = rational && w != 0.0 ? 1.0 / w : 1.0;
        cps.push_back({p[1] * s, p[2] * s, p[3] * s});
        weights.push_back(w);
      } else {
        cps.push_back({p[0], p[1], nb.dimension == 3 ? p[2] : 0.0});
      }
    }
    j.raw(",").key("controlPoints").points(cps);
    if (rational) {
      j.raw(",").key("weights").raw("[");
      for (size_t i = 0; i < weights.size(); ++i) (i ? j.raw(",") : j).num(weights[i]);
      j.raw("]");
    }
    break;
  }
  case ENT_SPLINE: {
    const ::spline& s = e.geom.spline;
    j.key("segments").integer(s.segmentCount).raw(",").key("order").integer(s.order);
    j.raw(",").key("t1").num(s.t1).raw(",").key("t2").num(s.t2);
    std::vector<Point3> nodes;
    // There is one node more than there are segments, at the parameters 0, 1, 2 and so on. A node
    // that can't be evaluated is left out, so the array may be shorter.
    for (int k = 0; k <= s.segmentCount; ++k) {
      double p[3];
      if (eval_curve(&e, 0, k, p, nullptr)) nodes.push_back({p[0], p[1], p[2]});
    }
    j.raw(",").key("nodes").points(nodes);
    // The segments' power coefficients (x, y, z of each, lowest power first), so that the
    // spline can be loaded again exactly.
    j.raw(",").key("coefficients").raw("[");
    // Three coordinates times order coefficients per segment: 2 segments of order 4 give 24
    // numbers. Without data the array is empty.
    size_t count = s.data && s.segmentCount > 0 ? size_t(s.segmentCount) * s.order * 3 : 0;
    for (size_t i = 0; i < count; ++i) (i ? j.raw(",") : j).num(s.data[i]);
    j.raw("]");
    break;
  }
  case ENT_NOTE: {
    const note_geom& g = e.geom.note;
    j.key("position");
    view_point(j, g.position, g.view);
    j.raw(",").key("view").integer(g.view).raw(",");
    font_fields(j, g.fontAttr);
    const font_attr& f = g.fontAttr;
    j.raw(",").key("slant").num(f.slant).raw(",").key("lineSpacing").num(f.lineSpacing);
    // Three settings share alignFlags: bits 8-9, 10-12 and 13-15. The value 0x0D00 gives hJust 1,
    // vJust 3 and direction 0. The loader packs them with the same shifts, so both places must
    // change together.
    j.raw(",").key("hJust").integer((f.alignFlags >> 8) & 3);
    j.raw(",").key("vJust").integer((f.alignFlags >> 10) & 7);
    j.raw(",").key("direction").integer((f.alignFlags >> 13) & 7);
    j.raw(",").key("mirror").integer((f.textFlags >> 2) & 3);
    j.raw(",").key("overline").boolean((f.decoFlags & 0x80) != 0);
    j.raw(",").key("underline").boolean((f.decoFlags & 0x40) != 0);
    j.raw(",").key("text").utf8(
        host_marked_text_to_utf8(item_text(g.textItem), 0, mTableSymbolMarks(g.textItem)));
    j.raw(",").key("hasLeader").boolean(g.leader.active != 0);
    break;
  }
  case ENT_LEADER: {
    const note_geom& g = e.geom.leader;
    j.key("view").integer(g.view).raw(",").key("vertices").points(leader_vertices(e));
    j.raw(",").key("arrow").boolean(g.leader.arrowOn && g.leader.arrowStyle != 3);
    j.raw(",").key("arrowLength").num(g.leader.arrowLength);
    j.raw(",").key("arrowWidth").num(g.leader.arrowWidth);
    break;
  }
  case ENT_DIMENSION: {
    const dim_geom& d = e.geom.dim;
    static const char* const kinds[] = {"", "linear", "angular", "radius", "diameter", "ordinate"};
    // The table ends at index 5; a higher type gets an empty kind instead of a read past the
    // table.
    j.key("kind").text(d.dimType <= 5 ? kinds[d.dimType] : "");
    j.raw(",").key("subtype").integer(d.dimSubtype).raw(",").key("view").integer(d.view);
    if (d.dimType == DIM_LINEAR)
      j.raw(",").key("linearMode").integer(d.linearMode).raw(",").key("angle").num(d.dimAngle);
    j.raw(",").key("refPoint").point(d.refPoint);
    // An angular dimension uses four definition points and the others three; type 0 writes an
    // empty list.
    const int used = d.dimType == DIM_ANGULAR ? 4 : 3;
    std::vector<Point3> defs;
    for (int k = 0; k < used && d.dimType; ++k)
      defs.push_back({d.defPoints[k][0], d.defPoints[k][1], d.defPoints[k][2]});
    j.raw(",").key("points").points(defs);
    j.raw(",").key("textPosition");
    view_point(j, d.textPosition, d.view);
    j.raw(",").key("measured").num(d.measured);
    j.raw(",").key("measureFactor").num(d.measureFactor);
    j.raw(",").key("textOverride").boolean(d.textOverride != 0);
    j.raw(",").key("flip").boolean(d.flip != 0);
    j.raw(",").key("tolMode").integer(d.tolMode);
    j.raw(",").key("arrowLength").num(d.witLdr[2].arrowLength);
    j.raw(",").key("text").noteText(bounded(d.text, sizeof d.text), d.textFont.font);
    j.raw(",").key("tolText1").noteText(bounded(d.tolText1, sizeof d.tolText1), d.textFont.font);
    j.raw(",").key("tolText2").noteText(bounded(d.tolText2, sizeof d.tolText2), d.textFont.font);
    break;
  }
  case ENT_SURFACE:
    j.key("kind").integer(e.geom.surface.surfaceKind).raw(",").key("body").integer(e.geom.surface.surfaceBody);
    j.raw(",").key("boxMin").point(e.geom.surface.boxMin).raw(",").key("boxMax").point(e.geom.surface.boxMax);
    body_counts(j, e.geom.surface.surfaceBody);
    break;
  case ENT_SOLID:
    j.key("body").integer(e.geom.solid.solidBody).raw(",").key("flags").integer(e.geom.solid.solidFlags);
    j.raw(",").key("boxMin").point(e.geom.solid.boxMin).raw(",").key("boxMax").point(e.geom.solid.boxMax);
    body_counts(j, e.geom.solid.solidBody);
    break;
  case ENT_SEGLIST:
    j.key("vertexCount").integer(e.geom.seglist.vertexCount).raw(",").key("view").integer(e.geom.seglist.view);
    break;
  default:
    break;
  }
  j.raw("}");
}

} // namespace

void write_database_json(std::ostream& out) {
  Json j(out);
  j.raw("{").key("counts").raw("{");
  bool first = true;
  for (const KindCount& k : count_entities()) {
    if (!first) j.raw(",");
    first = false;
    j.key(k.name).integer(k.count);
  }
  j.raw("},\n").key("levels").raw("[");
  for (int i = 0, n = level_list.getLevelCount(); i < n; ++i) {
    int num = level_list.getLevelNum(i);
    if (i) j.raw(",");
    j.raw("{").key("number").integer(num).raw(",").key("name").text(level_list.getName(num));
    j.raw(",").key("visible").boolean(level_list.isVisible(num)).raw("}");
  }
  j.raw("],\n").key("currentLevel").integer(main_level).raw(",\n").key("entities").raw("[");
  // Groups name their members by handle; the entities' numbers are kept for those only.
  std::unordered_map<const db_list_ent_type*, long long> index;
  // Enters the handles with -1, meaning not met yet. A handle that belongs to several groups gets
  // a single entry, since emplace leaves an existing one alone.
  for (int g = 0; g < TpMainGrpMgr.size(); ++g)
    if (const _op_group* group = TpMainGrpMgr.get(g))
      for (int m = 0; m < group->memberCount; ++m) index.emplace(group->members[m].memberEptr, -1);
  db_list_ent_type* cursor = db_start;
  ent e{};
  char ok = 0;
  first = true;
  long long entityNumber = 0;
  for (;;) {
    // After the call the cursor serves as the handle of the entity just read, which is what the
    // group members are matched against. The walk ends when ok comes back 0.
    get_raw_ent(0, &cursor, nullptr, &e, 0, 0x7FFFFFFF, &ok);
    if (!ok) break;
    // Counts from 0 and rises with each entity written, so the number equals the position in the
    // entities array.
    const long long at = entityNumber++;
    if (auto it = index.find(cursor); it != index.end()) it->second = at;
    j.raw(first ? "\n" : ",\n");
    first = false;
    j.raw("{").key("type").raw("\"").raw(ent_type_name(e.type)).raw("\",");
    j.key("level").integer(e.level).raw(",").key("color").integer(e.color).raw(",");
    j.key("lineStyle").integer(e.attribs.lineStyle).raw(",").key("width").num(e.attribs.width);
    j.raw(",").key("blanked").boolean(e.flags & ENT_FLAG_BLANKED).raw(",").key("geometry");
    geometry(j, e);
    j.raw("}");
  }
  j.raw("],\n").key("groups").raw("[");
  first = true;
  for (int g = 0; g < TpMainGrpMgr.size(); ++g) {
    const _op_group* group = TpMainGrpMgr.get(g);
    // Slots without a group are skipped, so the comma depends on the first flag and not on g: with
    // slot 0 empty, a test of g would put a comma before the first group.
    if (!group) continue;
    j.raw(first ? "" : ",");
    first = false;
    j.raw("{").key("name").text(bounded(group->name, sizeof group->name)).raw(",");
    j.key("state").integer(group->groupState).raw(",").key("members").raw("[");
    bool firstMember = true;
    for (int m = 0; m < group->memberCount; ++m) {
      auto it = index.find(group->members[m].memberEptr);
      // A member still at -1 was not met in the walk and has no position to write, so it is
      // dropped from the list.
      if (it == index.end() || it->second < 0) continue;
      (firstMember ? j : j.raw(",")).integer(it->second);
      firstMember = false;
    }
    j.raw("]}");
  }
  j.raw("]}\n");
}

} // namespace qvhost
