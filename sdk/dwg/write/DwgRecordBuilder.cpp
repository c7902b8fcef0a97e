#include "sdk/dwg/write/DwgRecordBuilder.h"

#include "sdk/rx/OdStreamBuf.h" // before the modeler classes, which use it

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbClassDescription.h"
#include "sdk/db/OdDbOwnedSequence.h"
#include "sdk/db/OdDbProxy.h"
#include "sdk/db/OdDbWorldPlacement.h"
#include "sdk/db/OdDbKeptGroups.h"
#include "sdk/dwg/objects/DwgDxfGroups.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/objects/DwgRecipes.h"
#include "sdk/dwg/objects/DwgValues.h"
#include "sdk/dwg/write/DwgCustomGroups.h"
#include "sdk/dwg/write/DwgGroupFiler.h"
#include "sdk/dwg/write/DwgRecordLinks.h"

#include <algorithm>
#include <map>

namespace dwg {

namespace {

std::u16string u16(const OdString& s) { return std::u16string(s.c_str()); }

std::string narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s)
    out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// What a class-based object is declared as in the class section.
struct ClassIdentity {
  std::u16string dxfName, cppName, appName;
  int proxyFlags = 0;
  bool isEntity = false;
};

// Fixed types that files before 2004 give class numbers instead (their class
// records stay in later releases too).
bool classBasedBefore2004(int fixedType) { return fixedType == 80 || fixedType == 82; }

const OdDbProxyData* proxyDataOf(const OdDbObject* object) {
  if (auto* e = dynamic_cast<const OdDbProxyEntity*>(object))
    return e;
  if (auto* o = dynamic_cast<const OdDbProxyObject*>(object))
    return o;
  return nullptr;
}

// A proxy of a class the drawing does not name (a proxy record of a DXF or
// DWG file whose class number resolves to nothing, an entity of a release
// before R13 that no later one has): written as a proxy record (498, 499)
// that names no class.
bool unnamedProxy(const OdDbProxyData& proxy) {
  const OdString dxf = proxy.originalDxfName();
  return dxf.isEmpty() || dxf == OdString("ACAD_PROXY_ENTITY") || dxf == OdString("ACAD_PROXY_OBJECT") ||
         proxy.proxyClassId() == 498 || proxy.proxyClassId() == 499;
}

// A proxy of a named class that holds its data bits (not the groups of its
// own fields, which its class's recipe writes): written as a proxy record
// whose class number names its class's entry, its data as it came, tagged
// with the release it is in.
bool namedProxyRecord(const OdDbObject* object) {
  const OdDbProxyData* proxy = proxyDataOf(object);
  return proxy && !unnamedProxy(*proxy) && !dwgProxyKeptAsGroups(object);
}

// Data in the format of 2007 on ends in its record's string stream; whether
// that holds strings (its last bit, the stream's flag, is set).
bool dataFormatKeepsStrings(const OdDbProxyData& proxy) { return (proxy.dataFormat() & 0xFFFF) >= OdDb::vAC21; }
bool proxyDataHoldsStrings(const OdDbProxyData& proxy) {
  const OdInt32 bits = proxy.dataSizeInBits();
  if (!dataFormatKeepsStrings(proxy) || bits <= 0 || static_cast<std::size_t>(bits) > proxy.data().size() * 8u)
    return false;
  return (proxy.data()[static_cast<unsigned>((bits - 1) / 8)] >> (7 - (bits - 1) % 8)) & 1;
}

// The fixed type an object is written with in the release; 0 when it is
// class-based there.
int fixedTypeOf(const OdDbObject* object, DwgVersion version) {
  if (const OdDbProxyData* proxy = proxyDataOf(object))
    return !unnamedProxy(*proxy) && dwgProxyKeptAsGroups(object) ? 0
                                                                  : (dynamic_cast<const OdDbEntity*>(object) ? 498 : 499);
  const OdDbClassSpec* spec = oddbClassSpec(object->isA());
  if (!spec || spec->dwgType <= 0 || spec->dwgType >= 500)
    return 0;
  // An application class derived from a described one has a class of its own.
  if (spec != oddbClassSpecByName(object->isA()->name().toUtf8().c_str()))
    return 0;
  if (version < DwgVersion::R2004 && classBasedBefore2004(spec->dwgType))
    return 0;
  return spec->dwgType;
}

ClassIdentity classIdentityOf(const OdDbObject* object) {
  ClassIdentity id;
  if (const OdDbProxyData* proxy = proxyDataOf(object)) {
    id.dxfName = u16(proxy->originalDxfName());
    id.cppName = u16(proxy->originalClassName());
    id.appName = u16(proxy->applicationDescription());
    id.proxyFlags = proxy->proxyFlags();
    id.isEntity = dynamic_cast<const OdDbEntity*>(object) != nullptr;
    return id;
  }
  OdRxClass* cls = object->isA();
  id.dxfName = u16(object->dxfName());
  std::string cpp = cls->name().toUtf8();
  if (cpp.rfind("Od", 0) == 0)
    cpp = "Ac" + cpp.substr(2);
  id.cppName = u16(OdString(cpp.c_str()));
  // An object kept as its groups keeps the class name its file gave.
  if (auto* generic = dynamic_cast<const OdDbGenericObject*>(object))
    if (!generic->originalClassName().isEmpty())
      id.cppName = u16(generic->originalClassName());
  id.appName = u"ObjectDBX Classes";
  id.isEntity = dynamic_cast<const OdDbEntity*>(object) != nullptr;
  if (auto* surface = dynamic_cast<const OdDbSurface*>(object))
    id.dxfName = u16(surface->dxfName());
  return id;
}

// The record the recipes know a type by: the DXF name, or for a class of the
// application the known type it extends.
std::string recipeNameOf(const DwgRecord& r, const OdDbObject* object) {
  if (dwgRecipeFor(r.dxfName))
    return r.dxfName;
  if (dynamic_cast<const OdDbSurface*>(object))
    return "SURFACE";
  const OdDbClassSpec* spec = oddbClassSpec(object->isA());
  for (const OdDbClassSpec* s = spec; s; s = s->parent())
    if (s->dwgType > 0 && s->dwgType < 500) {
      DwgFixedTypeName t = dwgFixedTypeName(s->dwgType);
      if (!t.dxfName.empty() && dwgRecipeFor(t.dxfName))
        return std::string(t.dxfName);
    }
  return std::string();
}

// The recipe that writes the object's record; null when there is none.
DwgWriteRecipe writeRecipeOf(const OdDbObject* object, DwgVersion version) {
  DwgRecord r;
  if (int fixed = fixedTypeOf(object, version))
    r.dxfName = std::string(dwgFixedTypeName(fixed).dxfName);
  else
    r.dxfName = narrow(classIdentityOf(object).dxfName);
  const std::string name = recipeNameOf(r, object);
  return name.empty() ? nullptr : dwgWriteRecipeFor(name);
}

} // namespace

const char* dwgNoFormReason(const OdDbObject* object, DwgVersion version) {
  if (!object)
    return "no object";
  if (const OdDbProxyData* proxy = proxyDataOf(object);
      proxy && version < DwgVersion::R2007 && !dwgProxyKeptAsGroups(object) && proxyDataHoldsStrings(*proxy))
    return "a proxy whose data holds strings of 2007 on (in the string stream of their records) has no place "
           "in a file of an earlier release";
  if (const OdDbProxyData* proxy = proxyDataOf(object); proxy && !unnamedProxy(*proxy)) {
    // One holding the groups of its own fields is written by its class's
    // recipe; one holding its data bits as a proxy record.
    if (dwgProxyKeptAsGroups(object) && !writeRecipeOf(object, version))
      return "no DWG recipe writes the class yet";
    return nullptr;
  }
  const bool fixed = fixedTypeOf(object, version) != 0;
  const bool described = fixed || oddbClassSpec(object->isA()) || oddbKeptAsDxfGroups(object->isA());
  if (!described || (!fixed && classIdentityOf(object).dxfName.empty()))
    return "the class has no DWG form";
  if (!writeRecipeOf(object, version))
    return "no DWG recipe writes the class yet";
  // A stand-in kept as its groups that came without them (from a writer that
  // left its body out) has nothing its recipe could write.
  if (oddbKeptAsDxfGroups(object->isA()) && object->unhandledDxfGroups().isEmpty() &&
      !dynamic_cast<const OdDbGenericObject*>(object))
    return "kept without the DXF groups of its own fields";
  return nullptr;
}

std::string dwgReportNameOf(const OdDbObject* object) {
  if (const OdDbProxyData* proxy = proxyDataOf(object))
    if (!proxy->originalDxfName().isEmpty())
      return proxy->originalDxfName().toUtf8();
  std::string name = object->dxfName().toUtf8();
  return name.empty() ? object->isA()->name().toUtf8() : name;
}

std::vector<DwgClassDef> dwgClassesFor(OdDbDatabase* db, DwgVersion version,
                                       const std::unordered_set<std::uint64_t>* leftOut) {
  std::vector<DwgClassDef> out;
  if (!db)
    return out;
  std::map<std::u16string, std::size_t> index;
  for (const OdDbObjectId& id : db->allObjectIds()) {
    if (leftOut && leftOut->count(id.getHandle().value()))
      continue;
    OdDbObjectPtr object = id.openObject();
    if (object.isNull() || object->isErased())
      continue;
    const bool proxyRecord = namedProxyRecord(object.get());
    if (!proxyRecord && fixedTypeOf(object.get(), version) != 0)
      continue;
    if (!oddbClassSpec(object->isA()) && !proxyDataOf(object.get()) && !oddbKeptAsDxfGroups(object->isA()))
      continue;
    ClassIdentity c = classIdentityOf(object.get());
    if (c.dxfName.empty())
      continue;
    auto [it, added] = index.emplace(c.dxfName, out.size());
    if (added) {
      DwgClassDef def;
      def.number = 500 + static_cast<int>(out.size());
      def.proxyFlags = c.proxyFlags;
      def.appName = c.appName;
      def.cppName = c.cppName;
      def.dxfName = c.dxfName;
      def.itemClassId = c.isEntity ? 0x1F2 : 0x1F3;
      def.wasProxy = true;
      out.push_back(def);
    }
    // The class was not at hand when the drawing was saved as long as every
    // object of it is a proxy.
    DwgClassDef& def = out[it->second];
    def.wasProxy = def.wasProxy && proxyRecord;
    ++def.instanceCount;
  }
  return out;
}

std::uint64_t dwgHandseedOf(OdDbDatabase* db) {
  std::uint64_t seed = db ? db->handseed().value() : 1;
  if (db)
    for (const OdDbObjectId& id : db->allObjectIds())
      seed = std::max<std::uint64_t>(seed, id.getHandle().value() + 1);
  return std::max<std::uint64_t>(seed, 1);
}

DwgRecordBuilder::DwgRecordBuilder(OdDbDatabase* db, DwgVersion version, const std::vector<DwgClassDef>& classes)
    : m_db(db), m_version(version), m_classes(classes), m_links(std::make_unique<DwgRecordLinks>(db, version)) {}

DwgRecordBuilder::~DwgRecordBuilder() = default;

void DwgRecordBuilder::leaveOut(std::unordered_set<std::uint64_t> handles) {
  m_leftOut = std::move(handles);
  m_links->leaveOut(&m_leftOut);
}

void DwgRecordBuilder::dropLinksToLeftOut(DwgRecord& r) const {
  if (m_leftOut.empty())
    return;
  const auto clear = [&](std::uint64_t& h) {
    if (isLeftOut(h))
      h = 0;
  };
  for (DwgGroup& g : r.fields)
    if (g.kind == DwgGroup::Kind::Handle && isLeftOut(static_cast<std::uint64_t>(g.i)))
      g.i = 0;
  for (DwgNamedValue& k : r.kept)
    if (k.value.kind == DwgGroup::Kind::Handle && isLeftOut(static_cast<std::uint64_t>(k.value.i)))
      k.value.i = 0;
  for (DwgGroup& g : r.eed)
    if (g.code == 1005 && isLeftOut(static_cast<std::uint64_t>(g.i)))
      g.i = 0;
  std::erase_if(r.reactors, [&](std::uint64_t h) { return isLeftOut(h); });
  clear(r.xdictionary);
  clear(r.owner);
  DwgLinks& l = r.links;
  for (std::size_t i = l.entries.size(); i-- > 0;)
    if (isLeftOut(l.entries[i])) {
      l.entries.erase(l.entries.begin() + static_cast<std::ptrdiff_t>(i));
      if (i < l.names.size())
        l.names.erase(l.names.begin() + static_cast<std::ptrdiff_t>(i));
      if (i < l.entryCodes.size())
        l.entryCodes.erase(l.entryCodes.begin() + static_cast<std::ptrdiff_t>(i));
    }
  clear(l.defaultEntry);
  std::erase_if(l.extra, [&](std::uint64_t h) { return isLeftOut(h); });
}

int DwgRecordBuilder::classNumberOf(const OdDbObject* object) const {
  ClassIdentity c = classIdentityOf(object);
  for (const DwgClassDef& def : m_classes)
    if (def.dxfName == c.dxfName)
      return def.number;
  return 0;
}

int DwgRecordBuilder::typeOf(const OdDbObject* object) const {
  int fixed = fixedTypeOf(object, m_version);
  return fixed ? fixed : classNumberOf(object);
}

DwgRecord DwgRecordBuilder::recordOf(const OdDbObject* object) const {
  DwgRecord r;
  if (!object)
    return r;
  r.handle = object->objectId().getHandle().value();
  r.type = typeOf(object);
  if (r.type == 0)
    return r;
  if (r.type < 500) {
    DwgFixedTypeName t = dwgFixedTypeName(r.type);
    r.dxfName = std::string(t.dxfName);
    r.isEntity = t.isEntity;
  } else {
    const DwgClassDef& def = m_classes[static_cast<std::size_t>(r.type - 500)];
    r.dxfName = narrow(def.dxfName);
    r.isEntity = def.isEntity();
  }
  r.recipeName = recipeNameOf(r, object);
  r.known = !r.recipeName.empty() && (!proxyDataOf(object) || dwgProxyKeptAsGroups(object));
  r.owner = dwgHandleOf(object->ownerId());
  for (const OdDbObjectId& id : object->getPersistentReactors())
    r.reactors.push_back(dwgHandleOf(id));
  r.xdictionary = dwgHandleOf(object->extensionDictionary());
  extendedData(object, r);
  if (auto* rec = dynamic_cast<const OdDbSymbolTableRecord*>(object)) {
    r.name = u16(rec->getName());
    // The record keeps an anonymous block's name short ("*D", "*Paper_Space");
    // its BLOCK entity has the whole name.
    if (dynamic_cast<const OdDbBlockTableRecord*>(object) && !r.name.empty() && r.name[0] == u'*')
      while (r.name.size() > 1 && r.name.back() >= u'0' && r.name.back() <= u'9')
        r.name.pop_back();
    r.tableFlags = rec->flags();
  }
  if (auto* e = dynamic_cast<const OdDbEntity*>(object))
    entityCommon(*e, r);
  if (r.known)
    ownFields(object, r);
  else if (const OdDbProxyData* proxy = proxyDataOf(object))
    proxyContents(*proxy, namedProxyRecord(object) ? classNumberOf(object) : r.type, r);
  m_links->linksOf(object, r);
  dropLinksToLeftOut(r);
  if (r.known)
    structuralFields(object, r);
  return r;
}

void DwgRecordBuilder::entityCommon(const OdDbEntity& e, DwgRecord& r) const {
  DwgEntityCommon& c = r.ent;
  const OdDbObjectId owner = e.ownerId();
  if (owner == m_db->getModelSpaceId())
    c.entityMode = 2;
  else if (owner == m_db->getPaperSpaceId())
    c.entityMode = 1;
  else
    c.entityMode = 0;
  if (c.entityMode != 0)
    r.owner = 0; // the mode names the owner
  c.color = dwgColorFor(e.color(), m_version);
  c.linetypeScale = e.linetypeScale();
  c.layer = dwgHandleOf(e.layerId());
  const OdDbObjectId lt = e.linetypeId();
  if (lt.isNull() || lt == m_db->getLinetypeByLayerId())
    c.linetypeFlags = 0;
  else if (m_version >= DwgVersion::R2000 && lt == m_db->getLinetypeByBlockId())
    c.linetypeFlags = 1;
  else
    c.linetypeFlags = 3;
  if (c.linetypeFlags == 3)
    c.linetype = dwgHandleOf(lt);
  if (m_version >= DwgVersion::R2007 && !e.materialId().isNull()) {
    c.materialFlags = 3;
    c.material = dwgHandleOf(e.materialId());
  }
  c.invisibility = e.visibility() == OdDb::kInvisible ? 1 : 0;
  c.lineweightCode = dwgLineweightCodeOf(static_cast<int>(e.lineWeight()));
  const OdBinaryData& graphics = e.proxyGraphics();
  c.hasGraphics = !graphics.isEmpty();
  c.graphics.assign(graphics.begin(), graphics.end());
}

void DwgRecordBuilder::extendedData(const OdDbObject* object, DwgRecord& r) const {
  OdDbRegAppTablePtr apps = OdDbRegAppTable::cast(m_db->getRegAppTableId().openObject().get());
  OdDbLayerTablePtr layers = OdDbLayerTable::cast(m_db->getLayerTableId().openObject().get());
  std::vector<DwgGroup> items;
  DwgGroupFiler out(m_db, m_version, items);
  bool appKnown = false;
  const auto put = [&](const OdResBuf& rb) {
    const int code = rb.restype();
    if (code == 1001) {
      OdDbObjectId app = apps.isNull() ? OdDbObjectId() : apps->getAt(rb.getString());
      appKnown = !app.isNull();
      if (appKnown)
        out.wrHandle(1001, dwgHandleOf(app));
    } else if (!appKnown) {
      return;
    } else if (code == 1003) {
      OdDbObjectId layer = layers.isNull() ? OdDbObjectId() : layers->getAt(rb.getString());
      out.wrHandle(1003, dwgHandleOf(layer));
    } else if (code == 1005) {
      const OdDbFieldValue& v = rb.value();
      out.wrHandle(1005, std::holds_alternative<OdDbObjectId>(v) ? dwgHandleOf(odFieldAsObjectId(v))
                                                                  : odFieldAsHandle(v).value());
    } else {
      dwgWriteResBuf(rb, out);
    }
  };
  // Before 2000 a viewport keeps its view in ACAD "MVIEW" extended data: made
  // afresh from the viewport, in place of any ACAD data it carries.
  const auto* viewport = m_version < DwgVersion::R2000 ? dynamic_cast<const OdDbViewport*>(object) : nullptr;
  bool inAcad = false;
  for (OdResBufPtr rb = object->xData(); !rb.isNull(); rb = rb->next()) {
    if (rb->restype() == 1001)
      inAcad = viewport && rb->getString().iCompare(OdString("ACAD")) == 0;
    if (!inAcad)
      put(*rb);
  }
  if (viewport)
    for (OdResBufPtr rb = oddbMViewExtendedData(viewport); !rb.isNull(); rb = rb->next())
      put(*rb);
  r.eed = std::move(items);
}

void DwgRecordBuilder::ownFields(const OdDbObject* object, DwgRecord& r) const {
  DwgGroupFiler filer(m_db, m_version, r.fields);
  const OdDbEntity* e = dynamic_cast<const OdDbEntity*>(object);
  OdDbEntityPtr placed;
  if (e && oddbHasObjectPoints(e)) {
    // The file gives these points in the object coordinates of the normal.
    placed = OdDbEntity::cast(e->clone().get());
    oddbPlaceInObject(placed.get());
    object = placed.get();
  }
  const bool proxyGroups = dwgProxyKeptAsGroups(object);
  if (!proxyGroups)
    object->dxfOutFields(&filer);
  if (proxyGroups || oddbKeptAsDxfGroups(object->isA())) {
    // Its recipe writes what the object keeps as groups, markers and all, and
    // the values of its record no group carries.
    const auto written = [this](std::uint64_t h) { return dwgHandleOf(m_db->getOdDbObjectId(OdDbHandle(h))); };
    std::vector<DwgGroup> kept = dwgGroupsFromDxf(object->unhandledDxfGroups(), written);
    if (auto* generic = dynamic_cast<const OdDbGenericObject*>(object))
      for (DwgNamedValue& v : dwgNamedValuesOf(generic->dwgOnlyValues(), written))
        r.kept.push_back(std::move(v));
    // DXF names a text style (7) that the DWG record refers to by handle.
    OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(m_db->getTextStyleTableId().openObject().get());
    for (DwgGroup& g : kept)
      if (g.code == 7 && g.kind == DwgGroup::Kind::Text && !styles.isNull())
        if (OdDbObjectId style = styles->getAt(OdString(g.s.c_str())); !style.isNull()) {
          g.kind = DwgGroup::Kind::Handle;
          g.i = static_cast<std::int64_t>(dwgHandleOf(style));
        }
    r.fields.insert(r.fields.end(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    return;
  }
  // Every dimension's DWG record places its block; DXF gives the point for
  // the linear types only.
  if (auto* dim = dynamic_cast<const OdDbDimension*>(object))
    if (!dynamic_cast<const OdDbRotatedDimension*>(dim) && !dynamic_cast<const OdDbAlignedDimension*>(dim))
      filer.wrPoint3d(12, dim->dimBlockPosition());
  // A subclass marker tells a recipe what a code means only where a record
  // has more than one.
  const auto marker = [](const DwgGroup& g) { return g.code == 100; };
  if (std::count_if(r.fields.begin(), r.fields.end(), marker) == 1)
    r.fields.erase(std::remove_if(r.fields.begin(), r.fields.end(), marker), r.fields.end());
}

// A proxy's own data goes back as the bits it was read as (90 their number,
// 310 the bytes), the ids it references after them. A proxy record also
// gives the number of the class it stands for (its own type when the class is
// not named), data format and whether its data came from DXF, and writes the
// bits after them.
void DwgRecordBuilder::proxyContents(const OdDbProxyData& proxy, int classNumber, DwgRecord& r) const {
  DwgGroupFiler out(m_db, m_version, r.fields);
  out.wrInt32(90, proxy.dataSizeInBits());
  out.wrBinaryChunk(310, proxy.data());
  if (r.type == 498 || r.type == 499) {
    out.wrInt32(91, classNumber);
    out.wrInt32(95, proxy.dataFormat());
    out.wrBool(70, proxy.originalDataIsDxf());
    DwgNamedValue bits{"proxyData", DwgGroup()};
    bits.value.kind = DwgGroup::Kind::Binary;
    bits.value.i = std::max<std::int64_t>(0, proxy.dataSizeInBits());
    bits.value.bin.assign(proxy.data().begin(), proxy.data().end());
    if (static_cast<std::uint64_t>(bits.value.i) > bits.value.bin.size() * 8u)
      bits.value.i = static_cast<std::int64_t>(bits.value.bin.size() * 8u);
    r.kept.push_back(std::move(bits));
    // Data of 2007 on ends in the string stream it was read with.
    r.dataEndsInStrings = m_version >= DwgVersion::R2007 && dataFormatKeepsStrings(proxy);
  }
  for (const OdDbObjectId& id : proxy.referencedIds())
    r.links.extra.push_back(dwgHandleOf(id));
}

// Values DWG files on another object than DXF does, or that the structure gives.
void DwgRecordBuilder::structuralFields(const OdDbObject* object, DwgRecord& r) const {
  std::vector<DwgGroup> more;
  DwgGroupFiler out(m_db, m_version, more);
  if (dynamic_cast<const OdDbSymbolTable*>(object)) {
    // A control stores the number of its entries, the extra records left out.
    out.wrInt32(70, static_cast<OdInt32>(r.links.entries.size()));
  } else if (auto* block = dynamic_cast<const OdDbBlockTableRecord*>(object)) {
    // DWG keeps on the record what DXF gives on the BLOCK entity.
    out.wrPoint3d(10, block->origin());
    out.wrString(1, block->pathName());
    out.wrString(4, block->comments());
    // From 2000 a block record lists the inserts of it (by the recipe's name).
    if (m_version >= DwgVersion::R2000)
      for (const OdDbObjectId& id : block->getBlockReferenceIds())
        if (std::uint64_t h = dwgHandleOf(id); h && !isLeftOut(h)) {
          DwgNamedValue insert{"insert", DwgGroup()};
          insert.value.kind = DwgGroup::Kind::Handle;
          insert.value.i = static_cast<std::int64_t>(h);
          r.kept.push_back(insert);
        }
  }
  r.fields.insert(r.fields.begin(), more.begin(), more.end());
}

} // namespace dwg
