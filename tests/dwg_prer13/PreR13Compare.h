/*
 * Walks two databases side by side and collects each mismatch as a line of text instead of
 * stopping at the first. run() goes from coarse to fine: layer names, blocks, entity counts per
 * class, then pairs of entities and of table records, which it hands to object(). There same()
 * decides whether two field values agree and show() prints those that don't. The caller's filter
 * is asked only about differences found inside object(); missing blocks, records or counts are
 * reported regardless. The lines gather in diffs_, which run() clears first, so one comparison can
 * be used repeatedly.
 */
#pragma once
// Two readings of one drawing compared: the same layers, the same entities of each class in
// every block and space, and each entity, taken in drawing order, and each layer, style and
// linetype record the same described fields and properties. Records are matched by name,
// since these drawings carry no handles to match them by.

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dwg_prer13/PreR13Support.h"

namespace prer13test {

// Whether a difference in `field` of class `cls` is one the caller expects.
using KnownDifference = std::function<bool(const OdRxClass* cls, const std::string& field)>;

inline std::string className(const OdRxClass* c) { return OdString(c->name()).toUtf8(); }

class DrawingComparison {
 public:
  DrawingComparison(double tolerance, KnownDifference known)
      : tol_(tolerance), known_(std::move(known)) {}

  std::vector<std::string> run(OdDbDatabase& a, OdDbDatabase& b) {
    diffs_.clear();
    if (layerNames(a) != layerNames(b)) diffs_.push_back("layers differ");
    std::vector<Space> w = spacesOf(a), x = spacesOf(b);
    std::map<std::string, const Space*> other;
    // The map points into x, so x must stay unchanged for as long as `other` is used.
    for (const Space& s : x) other[s.name] = &s;
    // The loop below walks the first drawing's blocks, so a surplus block in the second one shows
    // up through this count.
    if (w.size() != x.size())
      diffs_.push_back(std::to_string(w.size()) + " blocks, " + std::to_string(x.size()));
    for (const Space& s : w) {
      auto it = other.find(s.name);
      if (it == other.end()) {
        diffs_.push_back("block " + s.name + " only in the first");
        continue;
      }
      for (const auto& [cls, n] : s.counts)
        if (it->second->counts.count(cls) == 0 || it->second->counts.at(cls) != n)
          diffs_.push_back("block " + s.name + ": " + std::to_string(n) + " " + cls);
      // The loop above has covered each class the first drawing has. This one adds only classes it
      // lacks, so a class is reported once per block.
      for (const auto& [cls, n] : it->second->counts)
        if (s.counts.count(cls) == 0) diffs_.push_back("block " + s.name + ": no " + cls);
      // Pairing by index needs lists of equal length: after one missing entity the later pairs
      // would be shifted and would bury the real difference in false ones.
      if (s.entities.size() != it->second->entities.size()) continue;
      for (std::size_t i = 0; i < s.entities.size(); ++i)
        object(s.name + "[" + std::to_string(i) + "]", *s.entities[i], *it->second->entities[i]);
    }
    // Pointers to the table getters let one loop body serve three tables in both databases. A
    // getter added here must have the same signature.
    for (OdDbObjectId (OdDbDatabase::*table)() const :
         {&OdDbDatabase::getLayerTableId, &OdDbDatabase::getTextStyleTableId,
          &OdDbDatabase::getLinetypeTableId}) {
      std::map<std::string, OdDbObjectPtr> byName;
      for (const OdDbObjectPtr& r : records((b.*table)())) byName[nameOf(r->objectId())] = r;
      for (const OdDbObjectPtr& r : records((a.*table)())) {
        auto twin = byName.find(nameOf(r->objectId()));
        if (twin == byName.end())
          diffs_.push_back("record " + nameOf(r->objectId()) + " only in the first");
        else
          object("record " + nameOf(r->objectId()), *r, *twin->second);
      }
    }
    return diffs_;
  }

  static std::string summary(const std::vector<std::string>& diffs) {
    std::ostringstream s;
    s << diffs.size() << " differences:";
    // Only the first 20 lines are printed but the full number leads: 25 differences give "25
    // differences:" and 20 lines.
    for (std::size_t i = 0; i < diffs.size() && i < 20; ++i) s << "\n  " << diffs[i];
    return s.str();
  }

 private:
  static std::vector<OdDbObjectPtr> records(const OdDbObjectId& tableId) {
    std::vector<OdDbObjectPtr> out;
    OdDbObjectPtr t = tableId.openObject();
    // The cast gives null for a null object or one that isn't a symbol table, and the list then
    // stays empty. t has to outlive the loop because table points into it.
    if (auto* table = dynamic_cast<OdDbSymbolTable*>(t.get()))
      for (const OdDbObjectId& id : table->recordIds()) out.push_back(id.openObject());
    return out;
  }

  bool close(double a, double b) const {
    // The tolerance is absolute for values up to 1 and relative above. With 1e-12, values near
    // 1000 may differ by about 1e-9. A NaN is close to nothing, not even to another NaN.
    return std::fabs(a - b) <= tol_ * std::max({1.0, std::fabs(a), std::fabs(b)});
  }

  bool same(const OdDbFieldValue& a, const OdDbFieldValue& b) const {
    // Has to come first: the std::get calls below throw if the two values hold different types.
    if (a.index() != b.index()) return false;
    if (auto* x = std::get_if<double>(&a)) return close(*x, std::get<double>(b));
    if (auto* p = std::get_if<OdGePoint3d>(&a)) {
      const OdGePoint3d& q = std::get<OdGePoint3d>(b);
      return close(p->x, q.x) && close(p->y, q.y) && close(p->z, q.z);
    }
    if (auto* p = std::get_if<OdGePoint2d>(&a)) {
      const OdGePoint2d& q = std::get<OdGePoint2d>(b);
      return close(p->x, q.x) && close(p->y, q.y);
    }
    if (auto* v = std::get_if<OdGeVector3d>(&a)) {
      const OdGeVector3d& w = std::get<OdGeVector3d>(b);
      return close(v->x, w.x) && close(v->y, w.y) && close(v->z, w.z);
    }
    // Ids belong to their own database and can't be compared across two, so the names they lead to
    // are.
    if (auto* id = std::get_if<OdDbObjectId>(&a))
      return nameOf(*id) == nameOf(std::get<OdDbObjectId>(b));
    return a == b;
  }

  static std::string show(const OdDbFieldValue& v) {
    std::ostringstream s;
    // 17 significant digits tell any two different doubles apart. With the default of 6, a
    // difference of 1e-9 would be printed as two equal numbers.
    s.precision(17);
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, OdInt64> || std::is_same_v<T, double> ||
                        std::is_same_v<T, bool>)
            s << x;
          else if constexpr (std::is_same_v<T, OdString>)
            s << '"' << x.toUtf8() << '"';
          else if constexpr (std::is_same_v<T, OdGePoint3d> || std::is_same_v<T, OdGeVector3d>)
            s << '(' << x.x << ',' << x.y << ',' << x.z << ')';
          else if constexpr (std::is_same_v<T, OdGePoint2d>)
            s << '(' << x.x << ',' << x.y << ')';
          else if constexpr (std::is_same_v<T, OdDbObjectId>)
            s << nameOf(x);
          else
            s << "...";
        },
        v);
    return s.str();
  }

  void object(const std::string& where, const OdDbObject& a, const OdDbObject& b) {
    auto note = [&](const std::string& field, const std::string& va, const std::string& vb) {
      if (!known_(a.isA(), field))
        diffs_.push_back(where + " " + className(a.isA()) + "." + field + ": " + va + " / " + vb);
    };
    // Must return here, since the getters used below are those of a's class and are applied to b
    // as well.
    if (a.isA() != b.isA()) {
      note("class", className(a.isA()), className(b.isA()));
      return;
    }
    auto* ea = dynamic_cast<const OdDbEntity*>(&a);
    auto* eb = dynamic_cast<const OdDbEntity*>(&b);
    if (ea && eb) {
      if (nameOf(ea->layerId()) != nameOf(eb->layerId()))
        note("layer", nameOf(ea->layerId()), nameOf(eb->layerId()));
      if (ea->color() != eb->color())
        note("color", std::to_string(ea->color().color()), std::to_string(eb->color().color()));
      if (nameOf(ea->linetypeId()) != nameOf(eb->linetypeId()))
        note("linetype", nameOf(ea->linetypeId()), nameOf(eb->linetypeId()));
    }
    // A class without a description has only had its common entity properties compared, if it is
    // an entity at all.
    const OdDbClassSpec* spec = oddbClassSpec(a.isA());
    if (!spec) return;
    for (const OdDbSubclassSpec* seg : spec->allSegments())
      for (const OdDbFieldSpec& f : seg->fields) {
        if (f.kind == OdDbFieldKind::kCustom || !f.get || f.hasFlag(OdDbFieldFlag::kReadOnly))
          continue;
        OdDbFieldValue va = f.get(&a), vb = f.get(&b);
        if (!same(va, vb)) note(f.name, show(va), show(vb));
      }
  }

  double tol_;
  KnownDifference known_;
  std::vector<std::string> diffs_;
};

}  // namespace prer13test
