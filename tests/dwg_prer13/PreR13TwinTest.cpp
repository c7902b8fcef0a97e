// A DWG of a release before R13 and its DXF twin (the same drawing saved both ways) give
// the same drawing: the same layers, the same entities of each kind in every block and
// space, and each entity, taken in drawing order, the same described fields and
// properties. The twins were written with six decimals; what a twin holds differently
// is listed with its reason.

#include <cmath>
#include <sstream>

#include "tests/dwg_prer13/PreR13Support.h"

namespace {

using namespace prer13test;

struct KnownDifference {
  const char* file;  // corpus path without extension, "*" for every pair
  const char* what;  // "Class.field"
  const char* why;
};

const KnownDifference kKnown[] = {
    {"*", "OdDbShape.name", "DWG stores the shape's number; its name lives only in the shape file"},
    {"r2.6/entities", "OdDbDimension.dimensionText",
     "DWG stores \" \" (no text; the dimension block has none), the twin an empty line"},
    {"r2.6/dim", "OdDbDimension.dimensionText",
     "DWG stores \" \" (no text; the dimension block has none), the twin an empty line"},
    {"r11/entities-2d", "OdDbDimension.dimensionText",
     "DWG stores \" \" (no text; the dimension block has none), the twin an empty line"},
    {"r11/entities-3d", "OdDbDimension.dimensionText",
     "DWG stores \" \" (no text; the dimension block has none), the twin an empty line"},
};

std::string className(const OdRxClass* c) { return OdString(c->name()).toUtf8(); }

bool known(const std::string& file, const OdRxClass* cls, const std::string& field) {
  for (const OdRxClass* c = cls; c; c = c->parent())
    for (const KnownDifference& k : kKnown)
      if ((std::string(k.file) == "*" || file == k.file) && className(c) + "." + field == k.what)
        return true;
  return false;
}

constexpr double kTolerance = 1e-6;  // the twins carry six decimals

bool close(double a, double b) {
  return std::fabs(a - b) <= kTolerance * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool sameValue(const OdDbFieldValue& a, const OdDbFieldValue& b) {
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
  if (auto* id = std::get_if<OdDbObjectId>(&a))
    return nameOf(*id) == nameOf(std::get<OdDbObjectId>(b));
  return a == b;
}

std::string show(const OdDbFieldValue& v) {
  std::ostringstream s;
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

// The described fields of the object's class and the common entity properties.
void compare(const std::string& file, const std::string& where, const OdDbObject& a,
             const OdDbObject& b, std::vector<std::string>& diffs) {
  auto note = [&](const std::string& field, const std::string& va, const std::string& vb) {
    if (!known(file, a.isA(), field))
      diffs.push_back(where + " " + className(a.isA()) + "." + field + ": DWG " + va + ", DXF " +
                      vb);
  };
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
  const OdDbClassSpec* spec = oddbClassSpec(a.isA());
  if (!spec) return;
  for (const OdDbSubclassSpec* seg : spec->allSegments())
    for (const OdDbFieldSpec& f : seg->fields) {
      if (f.kind == OdDbFieldKind::kCustom || !f.get || f.hasFlag(OdDbFieldFlag::kReadOnly))
        continue;
      OdDbFieldValue va = f.get(&a), vb = f.get(&b);
      if (!sameValue(va, vb)) note(f.name, show(va), show(vb));
    }
}

std::vector<OdDbObjectPtr> tableRecords(const OdDbObjectId& tableId) {
  std::vector<OdDbObjectPtr> out;
  OdDbObjectPtr t = tableId.openObject();
  if (auto* table = dynamic_cast<OdDbSymbolTable*>(t.get()))
    for (const OdDbObjectId& id : table->recordIds()) out.push_back(id.openObject());
  return out;
}

TEST_F(PreR13Test, TwinsGiveTheSameDrawing) {
  REQUIRE_CORPUS();
  int pairs = 0;
  for (const std::string& name : preR13Files()) {
    std::filesystem::path dxfPath = corpus(name);
    dxfPath.replace_extension(".dxf");
    if (!std::filesystem::exists(dxfPath) || name.rfind("r1.4/", 0) == 0)
      continue;  // r1.4: a value dump
    const std::string base = name.substr(0, name.size() - 4);
    SCOPED_TRACE(base);
    ++pairs;
    OdDbDatabasePtr dwgDb = readDwg(readBytes(corpus(name)));
    OdDbDatabasePtr dxfDb = readDxfFile(dxfPath);
    ASSERT_FALSE(dxfDb.isNull());
    EXPECT_EQ(layerNames(*dwgDb), layerNames(*dxfDb));

    std::vector<Space> w = spacesOf(*dwgDb), x = spacesOf(*dxfDb);
    std::map<std::string, const Space*> twinSpace;
    for (const Space& s : x) twinSpace[s.name] = &s;
    std::vector<std::string> diffs;
    ASSERT_EQ(w.size(), x.size());
    for (const Space& s : w) {
      auto it = twinSpace.find(s.name);
      if (it == twinSpace.end()) {
        diffs.push_back("block " + s.name + " only in the DWG");
        continue;
      }
      EXPECT_EQ(s.counts, it->second->counts) << s.name;
      if (s.entities.size() != it->second->entities.size()) continue;  // counted above
      for (std::size_t i = 0; i < s.entities.size(); ++i)
        compare(base, s.name + "[" + std::to_string(i) + "]", *s.entities[i],
                *it->second->entities[i], diffs);
    }
    for (OdDbObjectId (OdDbDatabase::*table)() const :
         {&OdDbDatabase::getLayerTableId, &OdDbDatabase::getTextStyleTableId,
          &OdDbDatabase::getLinetypeTableId}) {
      std::vector<OdDbObjectPtr> a = tableRecords(((*dwgDb).*table)()),
                                 b = tableRecords(((*dxfDb).*table)());
      std::map<std::string, OdDbObjectPtr> byName;
      for (const OdDbObjectPtr& r : b) byName[nameOf(r->objectId())] = r;
      for (const OdDbObjectPtr& r : a) {
        auto twin = byName.find(nameOf(r->objectId()));
        if (twin == byName.end())
          diffs.push_back("record " + nameOf(r->objectId()) + " only in the DWG");
        else
          compare(base, "record " + nameOf(r->objectId()), *r, *twin->second, diffs);
      }
    }
    std::ostringstream s;
    for (std::size_t i = 0; i < diffs.size() && i < 20; ++i) s << "\n  " << diffs[i];
    EXPECT_TRUE(diffs.empty()) << diffs.size() << " differences:" << s.str();
  }
  EXPECT_GE(pairs, 6);
}

}  // namespace
