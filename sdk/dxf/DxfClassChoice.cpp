/*
 * Maps a DXF record to the database class that will hold it, and wraps a record without a class in
 * a proxy. Most names go through classForName; the ambiguous ones are settled from flag groups in
 * the record. A VERTEX also depends on the polyline still open, so complexKindOf has to be asked
 * about the polyline entity before its vertices are classified. ClassTable backs the name lookup
 * and the proxies, and must be filled in the order of the CLASSES section, because an entry's
 * number comes from its position.
 */
#include "sdk/dxf/DxfClassChoice.h"

#include <strings.h>

#include <cstring>

#include "sdk/db/OdDbBasicCurves.h"
#include "sdk/db/OdDbBlockReference.h"
#include "sdk/db/OdDbClassDescription.h"
#include "sdk/db/OdDbDimensions.h"
#include "sdk/db/OdDbMeshes.h"
#include "sdk/db/OdDbObjects.h"
#include "sdk/db/OdDbOtherEntities.h"
#include "sdk/db/OdDbPolylines.h"
#include "sdk/db/OdDbProxy.h"

namespace dxf {

namespace {

// Folds ASCII letters only, whatever the locale; add and find both build their keys with it, which
// makes the table case-insensitive.
std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

bool is(std::string_view a, const char* b) {
  // The length test comes first because a string_view has no terminator, and it stops a mere
  // prefix from matching.
  return a.size() == std::strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

std::int64_t intOf(const Record& r, int code, std::int64_t fallback = 0) {
  const Group* g = r.find(code);
  // The fallback stands in for an absent group only; a group holding 0 gives 0. A real is
  // truncated toward zero.
  if (!g) return fallback;
  return g->kind == ValueKind::Double ? static_cast<std::int64_t>(g->real()) : g->i;
}

// A record name to the class the SDK or the application registered for it.
OdRxClass* classForName(std::string_view name, const ClassTable& classes) {
  // The first hit wins, so a class registered under the record name takes precedence over what the
  // file's CLASSES section says.
  OdString n(std::string(name).c_str());
  if (OdRxClass* cls = odrxFindClassByDxfName(n)) return cls;
  if (const OdDbClassSpec* spec = oddbClassSpecByDxfName(n))
    if (OdRxClass* cls = odrxFindClass(OdString(spec->className))) return cls;
  // The file's CLASSES section may name the class by its C++ name only.
  if (const ClassEntry* e = classes.find(name))
    if (OdRxClass* cls = odrxFindClass(e->className)) return cls;
  return nullptr;
}

}  // namespace

void ClassTable::add(ClassEntry entry) {
  // The key is taken before entry is moved from. A repeated name still uses up a number, which
  // keeps the later entries in step with the file, while emplace leaves the first entry in place.
  std::string key = upper(entry.dxfName);
  entry.number = 500 + count_++;
  byNumber_.push_back(key);
  byName_.emplace(std::move(key), std::move(entry));
}

const ClassEntry* ClassTable::findNumber(std::int64_t number) const {
  // For the names A, B, A the numbers are 500, 501, 502: 501 finds B, but 502 leads to A's entry,
  // which carries 500, so the answer is null.
  if (number < 500 || number - 500 >= static_cast<std::int64_t>(byNumber_.size())) return nullptr;
  const ClassEntry* e = find(byNumber_[static_cast<std::size_t>(number - 500)]);
  // A name listed twice keeps its first entry.
  return e && e->number == number ? e : nullptr;
}

const ClassEntry* ClassTable::find(std::string_view dxfName) const {
  auto it = byName_.find(upper(dxfName));
  return it == byName_.end() ? nullptr : &it->second;
}

OdRxClass* chooseEntityClass(const Record& r, PolylineKind open, const ClassTable& classes) {
  std::string_view t = r.type;
  if (is(t, "POLYLINE")) {
    // Bits are tested from the most specific kind down; with none of them set, or no group 70 at
    // all, the polyline is 2D.
    std::int64_t flags = intOf(r, 70);
    if (flags & 64) return OdDbPolyFaceMesh::desc();
    if (flags & 16) return OdDbPolygonMesh::desc();
    if (flags & 8) return OdDb3dPolyline::desc();
    return OdDb2dPolyline::desc();
  }
  if (is(t, "VERTEX")) {
    std::int64_t flags = intOf(r, 70);
    switch (open) {
      case PolylineKind::k3d: return OdDb3dPolylineVertex::desc();
      case PolylineKind::kMesh: return OdDbPolygonMeshVertex::desc();
      case PolylineKind::kPolyFace:
        // In a polyface mesh, bit 64 marks a vertex with a position: 192 (128 + 64) is a vertex,
        // 128 alone a face record.
        return (flags & 64) ? OdDbPolyFaceMeshVertex::desc() : OdDbFaceRecord::desc();
      default: return OdDb2dVertex::desc();
    }
  }
  if (is(t, "DIMENSION")) {
    // The low three bits hold the type and the mask drops the flags above them: 33 gives 1,
    // aligned, and 160 gives 0, rotated.
    switch (intOf(r, 70) & 7) {
      case 1: return OdDbAlignedDimension::desc();
      case 2: return OdDb2LineAngularDimension::desc();
      case 3: return OdDbDiametricDimension::desc();
      case 4: return OdDbRadialDimension::desc();
      case 5: return OdDb3PointAngularDimension::desc();
      case 6: return OdDbOrdinateDimension::desc();
      default: return OdDbRotatedDimension::desc();
    }
  }
  if (is(t, "INSERT")) {
    // Missing column and row counts default to 1, so a plain INSERT stays a simple block
    // reference.
    if (intOf(r, 70, 1) > 1 || intOf(r, 71, 1) > 1) return OdDbMInsertBlock::desc();
    return OdDbBlockReference::desc();
  }
  if (is(t, "SEQEND")) return OdDbSequenceEnd::desc();
  if (is(t, "3DLINE")) return OdDbLine::desc();  // the line of releases before R11
  return classForName(t, classes);
}

OdRxClass* chooseObjectClass(const Record& r, const ClassTable& classes) {
  return classForName(r.type, classes);
}

PolylineKind complexKindOf(const OdDbEntity* entity, const Record& r) {
  if (entity->isKindOf(OdDb2dPolyline::desc())) return PolylineKind::k2d;
  if (entity->isKindOf(OdDb3dPolyline::desc())) return PolylineKind::k3d;
  if (entity->isKindOf(OdDbPolygonMesh::desc())) return PolylineKind::kMesh;
  if (entity->isKindOf(OdDbPolyFaceMesh::desc())) return PolylineKind::kPolyFace;
  // Attributes follow a block reference whose group 66 is set.
  if (entity->isKindOf(OdDbBlockReference::desc()) && intOf(r, 66) != 0) return PolylineKind::kInsert;
  return PolylineKind::kNone;
}

OdDbObjectPtr makeProxy(const Record& r, const ClassTable& classes, bool entity, ReadContext& ctx) {
  std::string_view type = r.type;
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  OdString dxfName = ctx.text(type);
  const ClassEntry* e = classes.find(r.type);
  // Without a CLASSES entry the record name doubles as the class name, and the application, flags
  // and class number below stay unset.
  OdString className = e ? e->className : dxfName;
  if (entity) {
    // As the DWG reader keeps such an entity: a proxy with its class; the record's own groups
    // stay with it as read.
    OdDbProxyEntityPtr p = OdDbProxyEntity::createObject();
    p->setOriginalDxfName(dxfName);
    p->setOriginalClassName(className);
    if (e) {
      p->setApplicationDescription(e->appName);
      p->setProxyFlags(e->proxyFlags);
      p->setProxyClassId(e->number);
    }
    return OdDbObjectPtr(p.get());
  }
  // Non-graphical records become generic objects, which get the two names but no class number or
  // flags.
  OdSmartPtr<OdDbGenericObject> g = OdDbGenericObject::createObject();
  g->setDxfName(dxfName);
  g->setOriginalClassName(className);
  return OdDbObjectPtr(g.get());
}

}  // namespace dxf
