#pragma once
// Comparing two drawings object by object: the census (layers, layouts, entities by type),
// and each entity and table record, found by its handle, field by field through the class
// descriptions and the classes' own queries for the repeated spots. The DWG/DXF twin tests
// and the write round trips share it.

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbFieldCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace drawcmp {

inline std::string narrow(const OdString& s) { return s.toUtf8(); }

inline std::string upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Entities of classes without a stand-in count by the name they came with.
inline std::string typeKey(const OdDbObject* o) {
  if (auto* p = dynamic_cast<const OdDbProxyEntity*>(o))
    return "proxy " + narrow(p->originalDxfName());
  if (auto* g = dynamic_cast<const OdDbGenericEntity*>(o))
    return "proxy " + narrow(g->dxfName());
  if (auto* s = dynamic_cast<const OdDbSurface*>(o))
    return "surface " + narrow(s->dxfName());
  return narrow(o->isA()->name());
}

struct Drawing {
  std::set<std::string> layers, layouts;
  std::map<std::string, int> entityCounts;
  std::map<std::uint64_t, OdDbEntityPtr> entities;
  std::map<std::uint64_t, OdDbObjectPtr> records; // of the tables the import reads
};

inline Drawing drawingOf(OdDbDatabase& db) {
  Drawing d;
  OdDbObjectPtr layers = db.getLayerTableId().openObject();
  if (auto* t = dynamic_cast<OdDbSymbolTable*>(layers.get()))
    for (const OdDbObjectId& id : t->recordIds())
      if (OdDbObjectPtr r = id.openObject(); auto* rec = dynamic_cast<OdDbSymbolTableRecord*>(r.get()))
        d.layers.insert(upper(narrow(rec->getName())));
  OdDbObjectPtr nod = db.getNamedObjectsDictionaryId().openObject();
  if (auto* n = dynamic_cast<OdDbDictionary*>(nod.get())) {
    OdDbObjectPtr layouts = n->getAt("ACAD_LAYOUT", OdDb::kForRead);
    if (auto* l = dynamic_cast<OdDbDictionary*>(layouts.get()))
      for (OdDbDictionaryIteratorPtr it = l->newIterator(); !it->done(); it->next())
        d.layouts.insert(upper(narrow(it->name()))); // names are case-insensitive
  }
  for (OdDbObjectId tableId : {db.getLayerTableId(), db.getTextStyleTableId(), db.getLinetypeTableId(),
                               db.getDimStyleTableId(), db.getBlockTableId()})
    if (OdDbObjectPtr t = tableId.openObject(); auto* table = dynamic_cast<OdDbSymbolTable*>(t.get()))
      for (const OdDbObjectId& id : table->recordIds())
        d.records[id.getHandle().value()] = id.openObject();
  OdDbObjectPtr blocks = db.getBlockTableId().openObject();
  if (auto* t = dynamic_cast<OdDbSymbolTable*>(blocks.get()))
    for (const OdDbObjectId& id : t->recordIds()) {
      OdDbObjectPtr b = id.openObject();
      auto* btr = dynamic_cast<OdDbBlockTableRecord*>(b.get());
      if (!btr)
        continue;
      for (const OdDbObjectId& eid : btr->entityIds()) {
        OdDbObjectPtr e = eid.openObject();
        auto* ent = dynamic_cast<OdDbEntity*>(e.get());
        if (!ent)
          continue;
        ++d.entityCounts[typeKey(ent)];
        d.entities[eid.getHandle().value()] = OdDbEntityPtr(ent);
        // Vertices and attributes are compared too, though not counted.
        const OdDbOwnedSequence owned = oddbOwnedSequence(ent);
        for (const OdDbObjectId& sid : owned.parts ? *owned.parts : OdDbObjectIdArray())
          if (OdDbObjectPtr so = sid.openObject(); auto* sub = dynamic_cast<OdDbEntity*>(so.get()))
            d.entities[sid.getHandle().value()] = OdDbEntityPtr(sub);
      }
    }
  return d;
}

inline bool close(double a, double b, double tol) { return std::fabs(a - b) <= tol * std::max({1.0, std::fabs(a), std::fabs(b)}); }

inline bool sameValue(const OdDbFieldValue& a, const OdDbFieldValue& b, double tol) {
  if (a.index() != b.index())
    return false;
  if (auto* x = std::get_if<double>(&a))
    return close(*x, std::get<double>(b), tol);
  if (auto* p = std::get_if<OdGePoint3d>(&a)) {
    const OdGePoint3d& q = std::get<OdGePoint3d>(b);
    return close(p->x, q.x, tol) && close(p->y, q.y, tol) && close(p->z, q.z, tol);
  }
  if (auto* p = std::get_if<OdGePoint2d>(&a)) {
    const OdGePoint2d& q = std::get<OdGePoint2d>(b);
    return close(p->x, q.x, tol) && close(p->y, q.y, tol);
  }
  if (auto* v = std::get_if<OdGeVector3d>(&a)) {
    const OdGeVector3d& w = std::get<OdGeVector3d>(b);
    return close(v->x, w.x, tol) && close(v->y, w.y, tol) && close(v->z, w.z, tol);
  }
  if (auto* id = std::get_if<OdDbObjectId>(&a))
    return id->getHandle() == std::get<OdDbObjectId>(b).getHandle();
  return a == b;
}

inline std::string show(const OdDbFieldValue& v) {
  std::ostringstream s;
  s.precision(17);
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, OdInt64> || std::is_same_v<T, double> || std::is_same_v<T, bool>)
          s << x;
        else if constexpr (std::is_same_v<T, OdString>)
          s << '"' << narrow(x) << '"';
        else if constexpr (std::is_same_v<T, OdGePoint3d> || std::is_same_v<T, OdGeVector3d>)
          s << '(' << x.x << ',' << x.y << ',' << x.z << ')';
        else if constexpr (std::is_same_v<T, OdGePoint2d>)
          s << '(' << x.x << ',' << x.y << ')';
        else if constexpr (std::is_same_v<T, OdDbObjectId>)
          s << '#' << narrow(x.getHandle().ascii());
        else
          s << "...";
      },
      v);
  return s.str();
}

// Called for each difference: the field, the value on the first side and on the second.
using DifferenceNote = std::function<void(const std::string&, const std::string&, const std::string&)>;

// How the codecs of the repeated spots report differences: lists of another length, or the
// first element that differs beyond the tolerance.
class SpotComparer final : public OdDbSpotComparer {
 public:
  SpotComparer(double tol, const DifferenceNote& note) : m_tol(tol), m_note(note) {}
  void points(const char* what, const OdGePoint3dArray& pa, const OdGePoint3dArray& pb) override {
    if (pa.size() != pb.size()) {
      m_note(what, std::to_string(pa.size()) + " points", std::to_string(pb.size()) + " points");
      return;
    }
    for (unsigned i = 0; i < pa.size(); ++i)
      if (!sameValue(OdDbFieldValue(pa[i]), OdDbFieldValue(pb[i]), m_tol)) {
        m_note(std::string(what) + "[" + std::to_string(i) + "]", show(OdDbFieldValue(pa[i])),
               show(OdDbFieldValue(pb[i])));
        return;
      }
  }
  void reals(const char* what, const OdGeDoubleArray& da, const OdGeDoubleArray& db) override {
    OdGePoint3dArray pa, pb;
    for (double v : da)
      pa.append(OdGePoint3d(v, 0, 0));
    for (double v : db)
      pb.append(OdGePoint3d(v, 0, 0));
    points(what, pa, pb);
  }

 private:
  double m_tol;
  const DifferenceNote& m_note;
};

// Which described fields are compared (all when empty).
using FieldFilter = std::function<bool(const OdDbFieldSpec&)>;

// The common entity properties, every described field of the class (repeated spots through
// their codecs) of a and b, which are of the same class.
inline void fieldDifferences(const OdDbObject& a, const OdDbObject& b, double tol, const DifferenceNote& note,
                             const FieldFilter& compared = {}) {
  auto* ea = dynamic_cast<const OdDbEntity*>(&a);
  auto* eb = dynamic_cast<const OdDbEntity*>(&b);
  if (ea && eb) {
    if (ea->layerId().getHandle() != eb->layerId().getHandle())
      note("layer", narrow(ea->layerId().getHandle().ascii()), narrow(eb->layerId().getHandle().ascii()));
    if (ea->color() != eb->color())
      note("color", std::to_string(ea->color().color()), std::to_string(eb->color().color()));
    if (ea->lineWeight() != eb->lineWeight())
      note("lineWeight", std::to_string(ea->lineWeight()), std::to_string(eb->lineWeight()));
    if (!close(ea->linetypeScale(), eb->linetypeScale(), tol))
      note("linetypeScale", std::to_string(ea->linetypeScale()), std::to_string(eb->linetypeScale()));
    if (ea->visibility() != eb->visibility())
      note("visibility", std::to_string(ea->visibility()), std::to_string(eb->visibility()));
  }
  const OdDbClassSpec* spec = oddbClassSpec(a.isA());
  if (spec)
    for (const OdDbSubclassSpec* seg : spec->allSegments())
      for (const OdDbFieldSpec& f : seg->fields) {
        if (f.codec) {  // repeated spots are compared whatever the filter says
          SpotComparer cmp(tol, note);
          f.codec->compare(a, b, cmp);
          continue;
        }
        if (compared && !compared(f))
          continue;
        if (f.kind == OdDbFieldKind::kCustom || !f.get || f.hasFlag(OdDbFieldFlag::kReadOnly))
          continue;
        OdDbFieldValue va = f.get(&a), vb = f.get(&b);
        if (!sameValue(va, vb, tol))
          note(f.name, show(va), show(vb));
      }
}

}  // namespace drawcmp
