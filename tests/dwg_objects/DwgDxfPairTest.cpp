// Every DWG of the corpus that has a DXF twin (the same drawing saved both
// ways: same name, same folder) must give the same drawing: the same layers,
// layouts and entities of each type, and each entity (found by its handle)
// the same described fields and common properties, to 1e-9 relative.
// Where a twin differs because the DXF file itself lacks or adds something,
// the table below says so.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbAll.h"
#include "sdk/dxf/DxfReader.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {

// What a DXF twin carries differently from its DWG: by file (corpus path
// without extension, "*" for every pair) and what it concerns: "Class.field",
// "Class" for all of a class's fields, or "layers" / "counts" for the census.
struct KnownDifference {
  const char* file;
  const char* what;
  const char* why;
};

const KnownDifference kKnown[] = {
    {"*", "OdDbViewport.status", "DXF gives the stacking order the program had on screen; DWG does not store it"},
    {"*", "OdDbViewport.number", "DXF numbers the viewports the program had opened; DWG does not store it"},
    {"*", "OdDbText.alignmentPoint", "left-aligned text: DXF leaves out the alignment point it does not use"},
    {"*", "OdDbShape.name", "DWG stores the shape number; the name is in the shape file"},
    {"*", "OdDbOle2Frame", "DWG keeps the OLE frame's user type and corners inside the OLE data"},
    {"2004/Surface", "OdDbSurface.uIsolineDensity", "a 2004 file keeps a surface as its modeler data only; the DXF twin writes its isoline counts"},
    {"2004/Surface", "OdDbSurface.vIsolineDensity", "a 2004 file keeps a surface as its modeler data only; the DXF twin writes its isoline counts"},
    {"*", "OdDbMLeader", "multileaders are kept with their common properties and graphics only"},
    {"2010/Leader", "OdDbLeader.hasHookLine", "the DXF writer adds the hook line (a flag and a vertex)"},
    {"2010/Leader", "OdDbLeader.annoHeight", "from 2010 DWG does not store the annotation box"},
    {"2010/Leader", "OdDbLeader.annoWidth", "from 2010 DWG does not store the annotation box"},
    {"2013/Leader", "OdDbLeader.annoHeight", "from 2010 DWG does not store the annotation box"},
    {"2013/Leader", "OdDbLeader.annoWidth", "from 2010 DWG does not store the annotation box"},
    {"2018/Leader", "OdDbLeader", "the DXF twin was saved later: an extra layer holds the leader"},
    {"2018/Leader", "layers", "the DXF twin was saved later with the extra layer \"0 @ 1\""},
    {"example_2010", "OdDbTable.tableStyle", "from 2010 the table style is inside the table content, not read"},
    {"example_2013", "OdDbTable.tableStyle", "from 2010 the table style is inside the table content, not read"},
    {"example_2018", "OdDbTable.tableStyle", "from 2010 the table style is inside the table content, not read"},
    {"example_2010", "OdDbTable.tableFlags", "from 2010 the table flags are inside the table content, not read"},
    {"example_2013", "OdDbTable.tableFlags", "from 2010 the table flags are inside the table content, not read"},
    {"example_2018", "OdDbTable.tableFlags", "from 2010 the table flags are inside the table content, not read"},
    {"r14/Leader", "OdDbLeader.annoWidth", "the DXF twin's annotation box was measured anew when it was saved"},
    {"example_2010", "OdDbLeader.annoHeight", "from 2010 DWG does not store the annotation box"},
    {"example_2010", "OdDbLeader.annoWidth", "from 2010 DWG does not store the annotation box"},
    {"example_2013", "OdDbLeader.annoHeight", "from 2010 DWG does not store the annotation box"},
    {"example_2013", "OdDbLeader.annoWidth", "from 2010 DWG does not store the annotation box"},
    {"example_2018", "OdDbLeader.annoHeight", "from 2010 DWG does not store the annotation box"},
    {"example_2018", "OdDbLeader.annoWidth", "from 2010 DWG does not store the annotation box"},
    {"2000/PolyLine2D", "OdDbViewport.paperSpace", "the DXF twin's writer leaves out group 67"},
    {"2000/entities-2d", "OdDbDimension.dimensionText", "the DXF twin's writer wrote the text \" \" as an empty line"},
    {"2000/entities-3d", "OdDbDimension.dimensionText", "the DXF twin's writer wrote the text \" \" as an empty line"},
    {"*", "OdDbProxyEntity.proxyClassId", "DXF stores no class numbers: the reader numbers classes in the order of the CLASSES section"},
    {"example_r13", "counts", "the R13 DXF twin has the newer entity kinds broken into lines, arcs and points"},
    {"example_r13", "OdDbBlockReference.blockTableRecord", "the R13 DXF twin numbers its blocks anew"},
    {"example_r14", "counts", "the R14 DXF twin has the newer entity kinds broken into pieces and one proxy"},
    {"r14/Leader", "counts", "the R14 DXF twin keeps the multileader as a proxy"},
    {"2004/material", "OdDbTextStyleTableRecord.fileName", "the DXF twin names the font file in lower case"},
    {"example_2018", "OdDbBlockTableRecord.name", "the DXF twin numbers its anonymous blocks anew"},
    {"example_r14", "OdDbBlockTableRecord.name", "the R14 DXF twin gives handle 1F to another block"},
    {"example_*", "OdDbSpline.controlPoints", "a fit tolerance of 1: the DXF twin has the writer's approximating curve, DWG only the fit points (read as the curve through them)"},
    {"example_*", "OdDbSpline.knots", "a fit tolerance of 1: the DXF twin has the writer's approximating curve, DWG only the fit points (read as the curve through them)"},
    {"2000/PolyLine2D", "OdDb2dVertex.startWidth", "the DXF twin's writer leaves out vertex widths equal to the polyline's"},
    {"2000/PolyLine2D", "OdDb2dVertex.endWidth", "the DXF twin's writer leaves out vertex widths equal to the polyline's"},
    {"2010/Leader", "OdDbLeader.vertices", "the DXF writer adds the hook line (a flag and a vertex)"},
    {"example_r13", "OdDbBlockTableRecord.layout", "the R13 and R14 DXF twins give the layouts other handles"},
    {"example_r14", "OdDbBlockTableRecord.layout", "the R13 and R14 DXF twins give the layouts other handles"},
    {"r14/Leader", "OdDbBlockTableRecord.layout", "the R13 and R14 DXF twins give the layouts other handles"},
    {"example_r13", "layouts", "R13 and R14 DXF files keep one paper-space layout"},
    {"example_r14", "layouts", "R13 and R14 DXF files keep one paper-space layout"},
    {"r14/Leader", "layouts", "R13 and R14 DXF files keep one paper-space layout"},
};

// Where the DXF reader does not yet give what the DXF file holds; each entry
// is to go when the reader is mended (the DWG side is checked against the file
// by the field-order test and the entries' reasons).
const KnownDifference kDxfReaderGaps[] = {
};

const char* knownDifference(const std::string& file, const std::string& what) {
  std::vector<const KnownDifference*> all;
  for (const KnownDifference& k : kKnown)
    all.push_back(&k);
  for (const KnownDifference& k : kDxfReaderGaps)
    all.push_back(&k);
  for (const KnownDifference* kp : all) {
      const KnownDifference& k = *kp;
        std::string pattern = k.file;
      if (pattern != "*" && file != pattern &&
          !(pattern.back() == '*' && file.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0))
        continue;
      std::string w = k.what;
      if (what == w || what.rfind(w + ".", 0) == 0)
        return k.why;
    }
  return nullptr;
}

// One DXF twin was written with six decimals.
double toleranceFor(const std::string& file) { return file == "2000/PolyLine2D" ? 1e-6 : 1e-9; }

std::string narrow(const OdString& s) { return s.toUtf8(); }

std::string upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Entities of classes without a stand-in count by the name they came with.
std::string typeKey(const OdDbObject* o) {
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

Drawing drawingOf(OdDbDatabase& db) {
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

bool close(double a, double b, double tol) { return std::fabs(a - b) <= tol * std::max({1.0, std::fabs(a), std::fabs(b)}); }

bool sameValue(const OdDbFieldValue& a, const OdDbFieldValue& b, double tol) {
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

std::string show(const OdDbFieldValue& v) {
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

// The repeated spots the field descriptions leave to the classes: compared
// through the classes' own queries.
void repeatedGeometry(const OdDbEntity& a, const OdDbEntity& b, double tol,
                      const std::function<void(const std::string&, const std::string&, const std::string&)>& note) {
  auto points = [&](const char* what, const OdGePoint3dArray& pa, const OdGePoint3dArray& pb) {
    if (pa.size() != pb.size()) {
      note(what, std::to_string(pa.size()) + " points", std::to_string(pb.size()) + " points");
      return;
    }
    for (unsigned i = 0; i < pa.size(); ++i)
      if (!sameValue(OdDbFieldValue(pa[i]), OdDbFieldValue(pb[i]), tol)) {
        note(std::string(what) + "[" + std::to_string(i) + "]", show(OdDbFieldValue(pa[i])), show(OdDbFieldValue(pb[i])));
        return;
      }
  };
  auto reals = [&](const char* what, const OdGeDoubleArray& da, const OdGeDoubleArray& db) {
    OdGePoint3dArray pa, pb;
    for (double v : da)
      pa.append(OdGePoint3d(v, 0, 0));
    for (double v : db)
      pb.append(OdGePoint3d(v, 0, 0));
    points(what, pa, pb);
  };
  if (auto* p = dynamic_cast<const OdDbPolyline*>(&a)) {
    auto* q = static_cast<const OdDbPolyline*>(&b);
    OdGePoint3dArray pa, pb;
    OdGeDoubleArray ba, bb;
    for (unsigned i = 0; i < p->numVerts(); ++i) {
      OdGePoint2d v;
      p->getPointAt(i, v);
      pa.append(OdGePoint3d(v.x, v.y, 0));
      ba.append(p->getBulgeAt(i));
    }
    for (unsigned i = 0; i < q->numVerts(); ++i) {
      OdGePoint2d v;
      q->getPointAt(i, v);
      pb.append(OdGePoint3d(v.x, v.y, 0));
      bb.append(q->getBulgeAt(i));
    }
    points("vertices", pa, pb);
    reals("bulges", ba, bb);
  } else if (auto* s = dynamic_cast<const OdDbSpline*>(&a)) {
    auto* t = static_cast<const OdDbSpline*>(&b);
    points("controlPoints", s->controlPoints(), t->controlPoints());
    reals("knots", s->knots(), t->knots());
    points("fitPoints", s->fitPoints(), t->fitPoints());
  } else if (auto* l = dynamic_cast<const OdDbLeader*>(&a)) {
    points("vertices", l->vertices(), static_cast<const OdDbLeader*>(&b)->vertices());
  } else if (auto* h = dynamic_cast<const OdDbHatch*>(&a)) {
    auto* k = static_cast<const OdDbHatch*>(&b);
    if (h->numLoops() != k->numLoops()) {
      note("loops", std::to_string(h->numLoops()), std::to_string(k->numLoops()));
      return;
    }
    for (int i = 0; i < h->numLoops(); ++i) {
      const OdDbHatchLoop &la = h->loopAt(i), &lb = k->loopAt(i);
      OdGePoint3dArray pa, pb;
      for (const OdGePoint2d& v : la.vertices)
        pa.append(OdGePoint3d(v.x, v.y, 0));
      for (const OdGePoint2d& v : lb.vertices)
        pb.append(OdGePoint3d(v.x, v.y, 0));
      for (const OdDbHatchEdge& e : la.edges)
        pa.append(OdGePoint3d(e.start.x + e.center.x, e.start.y + e.center.y, e.end.x + e.radius));
      for (const OdDbHatchEdge& e : lb.edges)
        pb.append(OdGePoint3d(e.start.x + e.center.x, e.start.y + e.center.y, e.end.x + e.radius));
      points("loop", pa, pb);
    }
  }
}

// The fields the description gives for the entity's class, plus the common
// entity properties.
std::vector<std::string> differences(const std::string& file, const OdDbObject& a, const OdDbObject& b) {
  std::vector<std::string> out;
  std::string cls = narrow(a.isA()->name());
  double tol = toleranceFor(file);
  auto known = [&](std::string field) {
    field = field.substr(0, field.find('[')); // an element of a repeated spot
    for (const OdRxClass* c = a.isA(); c; c = c->parent())
      if (knownDifference(file, narrow(c->name()) + "." + field))
        return true;
    return false;
  };
  auto note = [&](const std::string& field, const std::string& va, const std::string& vb) {
    if (!known(field))
      out.push_back(cls + " " + narrow(a.handle().ascii()) + " " + field + ": DWG " + va + ", DXF " + vb);
  };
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
  if (!spec)
    return out;
  for (const OdDbSubclassSpec* seg : spec->allSegments())
    for (const OdDbFieldSpec& f : seg->fields) {
      if (f.kind == OdDbFieldKind::kCustom || !f.get || f.hasFlag(OdDbFieldFlag::kReadOnly))
        continue;
      OdDbFieldValue va = f.get(&a), vb = f.get(&b);
      if (!sameValue(va, vb, tol))
        note(f.name, show(va), show(vb));
    }
  if (ea && eb)
    repeatedGeometry(*ea, *eb, tol, note);
  return out;
}

class DwgDxfPairs : public dwgotest::SdkTest {};

TEST_F(DwgDxfPairs, TwinsGiveTheSameDrawing) {
  REQUIRE_CORPUS();
  int pairs = 0;
  for (const std::string& name : dwgotest::corpusDwgFiles()) {
    std::filesystem::path dxfPath = dwgotest::corpus(name);
    dxfPath.replace_extension(".dxf");
    if (!std::filesystem::exists(dxfPath))
      continue;
    std::string base = name.substr(0, name.size() - 4);
    SCOPED_TRACE(base);
    ++pairs;
    OdDbDatabasePtr dwgDb = decode(dwgotest::readBytes(dwgotest::corpus(name)));
    OdDbDatabasePtr dxfDb = readDxfFile(dxfPath);
    ASSERT_FALSE(dxfDb.isNull());
    Drawing w = drawingOf(*dwgDb), x = drawingOf(*dxfDb);
    if (!knownDifference(base, "layers")) {
      EXPECT_EQ(w.layers, x.layers);
    }
    if (!knownDifference(base, "layouts")) {
      EXPECT_EQ(w.layouts, x.layouts);
    }
    if (!knownDifference(base, "counts")) {
      EXPECT_EQ(w.entityCounts, x.entityCounts);
    }
    std::vector<std::string> diffs;
    for (const auto& [handle, ent] : w.entities) {
      auto twin = x.entities.find(handle);
      if (twin == x.entities.end() || twin->second->isA() != ent->isA())
        continue; // counted above
      for (const std::string& d : differences(base, *ent, *twin->second))
        diffs.push_back(d);
    }
    for (const auto& [handle, rec] : w.records) {
      auto twin = x.records.find(handle);
      if (twin == x.records.end() || twin->second->isA() != rec->isA())
        continue;
      for (const std::string& d : differences(base, *rec, *twin->second))
        diffs.push_back(d);
    }
    std::ostringstream s;
    for (std::size_t i = 0; i < diffs.size() && i < 20; ++i)
      s << "\n  " << diffs[i];
    EXPECT_TRUE(diffs.empty()) << diffs.size() << " differences:" << s.str();
  }
  EXPECT_GE(pairs, 30);
}

} // namespace
