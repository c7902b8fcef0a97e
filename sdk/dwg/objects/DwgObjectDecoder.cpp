#include "sdk/dwg/objects/DwgObjectDecoder.h"

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbBlockReference.h"
#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbClassDescription.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbDictionary.h"
#include "sdk/db/OdDbEntity.h"
#include "sdk/db/OdDbLayout.h"
#include "sdk/db/OdDbModelerEntities.h"
#include "sdk/db/OdDbObjects.h"
#include "sdk/db/OdDbPolylines.h"
#include "sdk/db/OdDbStoredBody.h"
#include "sdk/db/OdDbSymbolTable.h"
#include "sdk/db/OdDbWorldPlacement.h"
#include "sdk/dwg/DwgDataStore.h"
#include "sdk/dwg/DwgFile.h"
#include "sdk/dwg/objects/DwgCodecSpots.h"
#include "sdk/dwg/objects/DwgLinkedEntries.h"
#include "sdk/dwg/objects/DwgCustomFields.h"
#include "sdk/db/OdDbKeptGroups.h"
#include "sdk/dwg/objects/DwgDxfGroups.h"
#include "sdk/dwg/objects/DwgInFiler.h"
#include "sdk/dwg/objects/DwgLinker.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/objects/DwgParallel.h"
#include "sdk/dwg/objects/DwgRecipes.h"
#include "sdk/rx/OdCachedCast.h"
#include "sdk/rx/OdError.h"
#include "sdk/services/OdDbAuditInfo.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <memory>
#include <unordered_set>

namespace dwg {

namespace {

// ACAD's extended data 1000 "TREAT_AS_HARD" with 1070 1: the dictionary owns its entries hard.
bool saysTreatAsHard(const OdResBuf* chain) {
  bool acad = false;
  for (const OdResBuf* rb = chain; rb; rb = rb->next().get()) {
    if (rb->restype() == 1001)
      acad = rb->getString() == OdString("ACAD");
    else if (acad && rb->restype() == 1000 && rb->getString() == OdString("TREAT_AS_HARD"))
      return rb->next() && rb->next()->restype() == 1070 && rb->next()->getInt16() != 0;
  }
  return false;
}

// The database class of each fixed object type.
OdRxClass* classOfType(int type) {
  struct Row {
    int type;
    OdRxClass* (*desc)();
  };
  static constexpr Row kRows[] = {
      {1, &OdDbText::desc},
      {2, &OdDbAttribute::desc},
      {3, &OdDbAttributeDefinition::desc},
      {4, &OdDbBlockBegin::desc},
      {5, &OdDbBlockEnd::desc},
      {6, &OdDbSequenceEnd::desc},
      {7, &OdDbBlockReference::desc},
      {8, &OdDbMInsertBlock::desc},
      {10, &OdDb2dVertex::desc},
      {11, &OdDb3dPolylineVertex::desc},
      {12, &OdDbPolygonMeshVertex::desc},
      {13, &OdDbPolyFaceMeshVertex::desc},
      {14, &OdDbFaceRecord::desc},
      {15, &OdDb2dPolyline::desc},
      {16, &OdDb3dPolyline::desc},
      {17, &OdDbArc::desc},
      {18, &OdDbCircle::desc},
      {19, &OdDbLine::desc},
      {20, &OdDbOrdinateDimension::desc},
      {21, &OdDbRotatedDimension::desc},
      {22, &OdDbAlignedDimension::desc},
      {23, &OdDb3PointAngularDimension::desc},
      {24, &OdDb2LineAngularDimension::desc},
      {25, &OdDbRadialDimension::desc},
      {26, &OdDbDiametricDimension::desc},
      {27, &OdDbPoint::desc},
      {28, &OdDbFace::desc},
      {29, &OdDbPolyFaceMesh::desc},
      {30, &OdDbPolygonMesh::desc},
      {31, &OdDbSolid::desc},
      {32, &OdDbTrace::desc},
      {33, &OdDbShape::desc},
      {34, &OdDbViewport::desc},
      {35, &OdDbEllipse::desc},
      {36, &OdDbSpline::desc},
      {37, &OdDbRegion::desc},
      {38, &OdDb3dSolid::desc},
      {39, &OdDbBody::desc},
      {40, &OdDbRay::desc},
      {41, &OdDbXline::desc},
      {42, &OdDbDictionary::desc},
      {44, &OdDbMText::desc},
      {45, &OdDbLeader::desc},
      {46, &OdDbFcf::desc},
      {47, &OdDbMline::desc},
      {48, &OdDbBlockTable::desc},
      {49, &OdDbBlockTableRecord::desc},
      {50, &OdDbLayerTable::desc},
      {51, &OdDbLayerTableRecord::desc},
      {52, &OdDbTextStyleTable::desc},
      {53, &OdDbTextStyleTableRecord::desc},
      {56, &OdDbLinetypeTable::desc},
      {57, &OdDbLinetypeTableRecord::desc},
      {60, &OdDbViewTable::desc},
      {61, &OdDbViewTableRecord::desc},
      {62, &OdDbUCSTable::desc},
      {63, &OdDbUCSTableRecord::desc},
      {64, &OdDbViewportTable::desc},
      {65, &OdDbViewportTableRecord::desc},
      {66, &OdDbRegAppTable::desc},
      {67, &OdDbRegAppTableRecord::desc},
      {68, &OdDbDimStyleTable::desc},
      {69, &OdDbDimStyleTableRecord::desc},
      {72, &OdDbGroup::desc},
      {73, &OdDbMlineStyle::desc},
      {74, &OdDbOle2Frame::desc},
      {77, &OdDbPolyline::desc},
      {78, &OdDbHatch::desc},
      {79, &OdDbXrecord::desc},
      {80, &OdDbPlaceHolder::desc},
      {82, &OdDbLayout::desc},
  };
  for (const Row& r : kRows)
    if (r.type == type)
      return r.desc();
  return nullptr;
}

// Classes that files name in their class section; their descriptors must be
// registered before the section's C++ names can be looked up.
void registerClassBasedClasses() {
  for (OdRxClass* (*desc)() :
       {&OdDbPolyline::desc, &OdDbHatch::desc, &OdDbRasterImage::desc, &OdDbWipeout::desc, &OdDbHelix::desc,
        &OdDbArcDimension::desc, &OdDbRadialDimensionLarge::desc, &OdDbMLeader::desc, &OdDbTable::desc,
        &OdDbLight::desc, &OdDbPdfReference::desc, &OdDbDwfReference::desc, &OdDbDgnReference::desc,
        &OdDbSurface::desc, &OdAsSurfBody::desc, &OdDbArcAlignedText::desc, &OdDbDictionaryWithDefault::desc,
        &OdDbDictionaryVar::desc, &OdDbPlaceHolder::desc, &OdDbLayout::desc, &OdDbPlotSettings::desc,
        &OdDbRasterImageDef::desc, &OdDbXrecord::desc, &OdDbProxyEntity::desc, &OdDbProxyObject::desc})
    desc();
}

bool tableKindOfControl(int type, OdDb::TableKind& kind) {
  switch (type) {
  case 48: kind = OdDb::kBlockTable; return true;
  case 50: kind = OdDb::kLayerTable; return true;
  case 52: kind = OdDb::kTextStyleTable; return true;
  case 56: kind = OdDb::kLinetypeTable; return true;
  case 60: kind = OdDb::kViewTable; return true;
  case 62: kind = OdDb::kUCSTable; return true;
  case 64: kind = OdDb::kViewportTable; return true;
  case 66: kind = OdDb::kRegAppTable; return true;
  case 68: kind = OdDb::kDimStyleTable; return true;
  default: return false;
  }
}

// Class-based records whose database class is not found under the class
// section's C++ name: the surfaces share one class that keeps the DXF name; a
// kind without a recipe of its own is read as a surface's common part.
struct ClassByDxfName {
  const char* dxfName;
  OdRxClass* (*desc)();
  const char* recipe;
};
const ClassByDxfName kClassByDxfName[] = {
    {"PLANESURFACE", &OdDbSurface::desc, "PLANESURFACE"},   {"EXTRUDEDSURFACE", &OdDbSurface::desc, "EXTRUDEDSURFACE"},
    {"LOFTEDSURFACE", &OdDbSurface::desc, "LOFTEDSURFACE"}, {"REVOLVEDSURFACE", &OdDbSurface::desc, "REVOLVEDSURFACE"},
    {"SWEPTSURFACE", &OdDbSurface::desc, "SWEPTSURFACE"},   {"NURBSURFACE", &OdDbSurface::desc, "SURFACE"},
};

const ClassByDxfName* classByDxfName(const std::string& dxf) {
  for (const ClassByDxfName& c : kClassByDxfName)
    if (dxf == c.dxfName)
      return &c;
  return nullptr;
}

// How far parsing may run ahead of making objects: enough to keep the threads
// busy, little enough that the records in between take little memory.
constexpr std::size_t kParseWindow = 1024;

// Viewport entity headers exist only in DWG (R13-2000) and have no database form.
bool hasNoDatabaseForm(int type) { return type == 70 || type == 71; }

OdString hexOf(std::uint64_t h) { return OdDbHandle(h).ascii(); }

OdString narrowToOd(const std::string& s) { return OdString(s); }

class Decoder {
public:
  Decoder(const DwgFile& file, OdDbDatabase& db, OdDbAuditInfo* audit, unsigned parseThreads)
      : m_file(file), m_db(db), m_audit(audit), m_parseThreads(parseThreads) {
    m_idOf = [this](std::uint64_t h) { return idOf(h); };
  }

  void run() {
    m_modelSpace = m_file.header.handle(hv::kModelSpaceBlock);
    m_paperSpace = m_file.header.handle(hv::kPaperSpaceBlock);
    m_linetypeByLayer = m_file.header.handle(hv::kLinetypeByLayer);
    m_linetypeByBlock = m_file.header.handle(hv::kLinetypeByBlock);
    m_linetypeContinuous = m_file.header.handle(hv::kLinetypeContinuous);
    registerClassBasedClasses();
    computeAliases();
    decodeAll();
    link();
    applyExtendedData();
    attachStoredBodies();
  }

private:
  OdDbObjectId idOf(std::uint64_t h) {
    if (h == 0)
      return OdDbObjectId();
    return m_db.getOdDbObjectId(OdDbHandle(h), true);
  }

  // A problem with one object: fatal for a plain read, reported for a recovery.
  void problem(std::uint64_t handle, const std::string& what, const char* done, bool fatalWhenStrict = true) {
    if (!m_audit) {
      if (fatalWhenStrict)
        throw OdError(eBadFileData, OdString("DWG object ") + hexOf(handle) + ": " + narrowToOd(what));
      return;
    }
    m_audit->printError(OdString("DWG object ") + hexOf(handle), narrowToOd(what), "readable object",
                        done ? OdString(done) : OdString());
  }

  // From 2013 most modeler entities keep their body in the data store, under
  // their handle, instead of in their own record.
  void attachStoredBodies() {
    if (m_file.dataStore.empty())
      return;
    std::vector<DwgDataStoreRecord> records;
    std::string error;
    // A damaged or unknown body costs that body, never the drawing: even a
    // plain read goes on with the bodies that were read.
    if (!readDwgDataStore(m_file.dataStore.data(), m_file.dataStore.size(), records, &error) && m_audit)
      m_audit->printError(OdString("DWG data store"), narrowToOd(error), "readable store",
                          "bodies that were read kept");
    for (DwgDataStoreRecord& rec : records) {
      OdDbObjectPtr obj = open(rec.handle);
      if (!obj.isNull())
        oddbAttachStoredBody(obj.get(), std::string(rec.data.begin(), rec.data.end()));
    }
  }

  // Classes of the application that extend a type with a recipe read that
  // type's fields first ("ACIDBLOCKREFERENCE" is read as an INSERT).
  void computeAliases() {
    for (const DwgClassDef& c : m_file.classes) {
      std::string dxf(c.dxfName.begin(), c.dxfName.end());
      if (dwgRecipeFor(dxf))
        continue;
      if (const ClassByDxfName* special = classByDxfName(dxf)) {
        m_aliases[dxf] = special->recipe;
        continue;
      }
      OdRxClass* cls = odrxFindClass(OdString(c.cppName));
      for (OdRxClass* k = cls ? cls->parent() : nullptr; k; k = k->parent()) {
        const OdDbClassSpec* spec = oddbClassSpecByName(OdString(k->name()).toUtf8().c_str());
        if (spec && spec->dwgType > 0 && spec->dwgType < 500) {
          DwgFixedTypeName t = dwgFixedTypeName(spec->dwgType);
          if (!t.dxfName.empty()) {
            m_aliases[dxf] = std::string(t.dxfName);
            break;
          }
        }
      }
    }
  }

  OdRxClass* classFor(const DwgRecord& rec, const DwgClassDef*& classDef) {
    classDef = nullptr;
    if (rec.type < 500) {
      OdRxClass* cls = classOfType(rec.type);
      return (cls && cls->constructor()) ? cls : nullptr;
    }
    classDef = m_file.classForType(rec.type);
    if (!classDef)
      return nullptr;
    OdRxClass* cls = odrxFindClass(OdString(classDef->cppName));
    if (!cls)
      if (const ClassByDxfName* special = classByDxfName(rec.dxfName))
        cls = special->desc();
    if (cls && cls->constructor())
      return cls;
    // A type read by its own recipe but without a class of its own is kept as
    // its groups, as the DXF reader keeps it.
    if (!rec.isEntity && rec.known && rec.recipeName == rec.dxfName)
      return OdDbGenericObject::desc();
    return nullptr;
  }

  // An object kept as its DXF groups: what its DWG recipe filed, and its names.
  void keepAsGroups(OdDbObject& obj, const DwgRecord& rec, const DwgClassDef* classDef) {
    if (auto* generic = odCachedCast<OdDbGenericObject>(&obj)) {
      generic->setDxfName(narrowToOd(rec.dxfName));
      if (classDef)
        generic->setOriginalClassName(OdString(classDef->cppName));
      generic->setDwgOnlyValues(dwgOnlyValuesOf(rec.kept, [this](std::uint64_t h) { return OdDbFieldValue(idOf(h)); }));
    }
    obj.clearUnhandledDxfGroups();
    for (const OdDbTypedValue& g : dwgDxfGroupsOf(rec.fields, [this](std::uint64_t h) { return OdDbFieldValue(idOf(h)); }))
      obj.addUnhandledDxfGroup(g.code, g.value);
  }

  // An entity read by its own recipe but without a class of its own is kept,
  // as the DXF reader keeps it, as a proxy of its class holding its groups.
  // Only one that stands in a block or a space: a class may declare its
  // objects entities though they live in a dictionary (DXF lists them with
  // the objects), and those stay proxies of their bits.
  bool entityKeptAsGroups(const DwgRecord& rec, const DwgClassDef* classDef) const {
    if (!classDef || !rec.isEntity || !rec.known || rec.recipeName != rec.dxfName || rec.type < 500)
      return false;
    if (rec.ent.entityMode != 0)
      return true;
    const auto& map = m_file.objectMap;
    auto at = std::lower_bound(map.begin(), map.end(), rec.owner,
                               [](const DwgObjectLocation& l, std::uint64_t h) { return l.handle < h; });
    DwgRecord owner;
    return at != map.end() && at->handle == rec.owner &&
           parseDwgObject(m_file, *at, owner).status == DwgParseStatus::Ok && owner.dxfName == "BLOCK_RECORD";
  }

  OdDbObjectPtr makeProxy(const DwgRecord& rec, const DwgClassDef* classDef, DwgObjectStreams& streams,
                          bool keptAsGroups) {
    if (keptAsGroups) {
      OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
      proxy->setOriginalDxfName(OdString(classDef->dxfName));
      proxy->setOriginalClassName(OdString(classDef->cppName));
      proxy->setApplicationDescription(OdString(classDef->appName));
      proxy->setProxyFlags(classDef->proxyFlags);
      proxy->setProxyClassId(rec.type);
      return OdDbObjectPtr(proxy.get());
    }
    DwgProxyOrigin origin;
    origin.dxfName = classDef ? OdString(classDef->dxfName) : narrowToOd(rec.dxfName);
    if (classDef) {
      origin.className = OdString(classDef->cppName);
      origin.appName = OdString(classDef->appName);
      origin.proxyFlags = classDef->proxyFlags;
    }
    origin.classNumber = rec.type;
    // A class's own record is in the format of the file's release.
    if (rec.type != 498 && rec.type != 499)
      origin.dataFormat = static_cast<int>(dwgDbVersion(m_file.version)) | (m_file.maintenanceVersion & 0xFFFF) << 16;
    // A proxy record names the class it stands for by number (group 91).
    if (rec.type == 498 || rec.type == 499)
      for (const DwgGroup& g : rec.fields)
        if (g.code == 91)
          if (const DwgClassDef* real = m_file.classForType(static_cast<int>(g.i))) {
            origin.dxfName = OdString(real->dxfName);
            origin.className = OdString(real->cppName);
            origin.appName = OdString(real->appName);
            origin.proxyFlags = real->proxyFlags;
            origin.classNumber = real->number;
          }
    // The fields a recipe read go into the proxy too (a proxy's own recipe
    // reads only what precedes its data).
    if (rec.known && rec.type != 498 && rec.type != 499) {
      streams.data.setPosition(streams.fieldsData);
      streams.handles.setPosition(streams.fieldsHandles);
    }
    return dwgMakeProxy(rec.isEntity, origin, streams.data, streams.handles, rec, m_idOf);
  }

  // One object's record as parsed: the parse touches nothing but its own
  // record and streams, so records are parsed on other threads ahead of their
  // turn.
  struct Parsed {
    std::unique_ptr<DwgRecord> rec;
    DwgParseResult result;
    // The field list a record consumed from this slot gave up, for the next
    // record parsed here: parsing then seldom has to allocate.
    std::vector<DwgGroup> spareFields;
  };

  // Records are parsed ahead on helper threads and made into database objects in
  // map order on this one: the database, the handles and every report come out
  // as a read on one thread gives them.
  void decodeAll() {
    const std::vector<DwgObjectLocation>& map = m_file.objectMap;
    // At most one kept record per map entry: the records never move.
    m_records.reserve(map.size());
    // Room in the database for the objects at once (a damaged map cannot claim
    // more than its object data could hold).
    m_db.reserveObjects(std::min<std::size_t>(map.size(), m_file.objects().size() / 8));
    // One thread parses each record just before its object is made: one slot,
    // whose streams and field list stay in the cache.
    const std::size_t window =
        m_parseThreads == 1 ? 1 : std::min<std::size_t>(std::max<std::size_t>(map.size(), 1), kParseWindow);
    std::unique_ptr<DwgObjectStreams[]> streams(new DwgObjectStreams[window]);
    std::vector<Parsed> parsed(window);
    auto parse = [&](std::size_t item, std::size_t slot) {
      Parsed& p = parsed[slot];
      std::destroy_at(&streams[slot]);
      std::construct_at(&streams[slot]);
      p.rec = std::make_unique<DwgRecord>();
      p.rec->fields.swap(p.spareFields);
      p.result = parseDwgObject(m_file, map[item], *p.rec, streams[slot], &m_aliases);
    };
    auto use = [&](std::size_t item, std::size_t slot) {
      Parsed& p = parsed[slot];
      m_spareFields = &p.spareFields;
      build(map[item], std::move(p.rec), p.result, streams[slot]);
      m_spareFields = nullptr;
    };
    dwgPipeline(map.size(), m_parseThreads, window, parse, use);
    m_byHandle.build(m_records);
  }

  void build(const DwgObjectLocation& loc, std::unique_ptr<DwgRecord> rec, const DwgParseResult& res,
             DwgObjectStreams& streams) {
    if (res.status != DwgParseStatus::Ok) {
      // An attribute whose fields do not fit (other programs write layouts of
      // their own) costs that attribute, never the drawing.
      const bool attribute = rec->overrun && (rec->dxfName == "ATTRIB" || rec->dxfName == "ATTDEF");
      problem(loc.handle, res.detail, "object left out", !attribute);
      return;
    }
    if (rec->badCrc)
      problem(rec->handle, "CRC mismatch", "data used as decoded");
    if (hasNoDatabaseForm(rec->type)) {
      keep(std::move(rec));
      return;
    }

    const DwgClassDef* classDef = nullptr;
    OdRxClass* cls = classFor(*rec, classDef);
    OdDbObjectPtr obj;
    if (cls)
      obj = OdDbObject::cast(cls->create().get());
    const bool keptAsGroups = obj.isNull() && entityKeptAsGroups(*rec, classDef);
    // A proxy of a record its class's recipe read holds the record's bits;
    // the groups the recipe filed are no proxy's fields.
    const bool proxyOfBits = obj.isNull() && !keptAsGroups && rec->type != 498 && rec->type != 499;
    if (obj.isNull())
      obj = makeProxy(*rec, classDef, streams, keptAsGroups);
    if (obj.isNull()) {
      problem(rec->handle, "no class for " + rec->dxfName, "object left out");
      return;
    }

    OdDbObjectId owner = idOf(rec->owner);
    if (rec->isEntity) {
      if (rec->ent.entityMode == 2)
        owner = idOf(m_modelSpace);
      else if (rec->ent.entityMode == 1)
        owner = idOf(m_paperSpace);
    }
    OdDbObjectId id;
    try {
      id = m_db.addOdDbObject(obj.get(), owner, OdDbHandle(rec->handle));
    } catch (const OdError&) {
      problem(rec->handle, "handle used twice", "object left out");
      return;
    }
    for (std::uint64_t r : rec->reactors)
      if (r)
        obj->addPersistentReactor(idOf(r));
    if (rec->xdictionary)
      obj->setExtensionDictionary(idOf(rec->xdictionary));
    if (rec->isEntity)
      if (OdDbEntity* ent = odCachedCast<OdDbEntity>(obj.get()))
        applyEntityCommon(*ent, *rec);
    if (OdDbSurface* surface = odCachedCast<OdDbSurface>(obj.get()))
      surface->setDxfName(narrowToOd(rec->dxfName));
    if (OdDbSymbolTableRecord* str = odCachedCast<OdDbSymbolTableRecord>(obj.get())) {
      str->setName(OdString(rec->name));
      str->setFlags(static_cast<OdInt16>(rec->tableFlags));
    }

    if (keptAsGroups) {
      keepAsGroups(*obj, *rec, classDef);
    } else if (rec->known && !proxyOfBits) {
      DwgInFiler filer(&m_db, dwgDbVersion(m_file.version), *rec, streams, m_idOf);
      try {
        obj->dwgInFields(&filer);
        const OdDbClassSpec* spec = filer.describedSpec() ? filer.describedSpec() : oddbClassSpec(obj->isA());
        dwgReadCodecSpots(obj.get(), spec, filer.dwgVersion(), filer.customGroups(), rec->fields, m_idOf);
        dwgApplyCustomFields(obj.get(), filer.customGroups(), *rec, m_idOf);
        // DWG, like DXF, gives some points in object coordinates.
        if (auto* ent = odCachedCast<OdDbEntity>(obj.get()))
          oddbPlaceInWorld(ent);
        for (const std::string& field : filer.fieldsOutOfRange())
          problem(rec->handle, rec->dxfName + " " + field + " out of range", "default used", false);
        if (rec->recipeName == rec->dxfName && oddbKeptAsDxfGroups(obj->isA()))
          keepAsGroups(*obj, *rec, classDef);
      } catch (const OdError& e) {
        problem(rec->handle, "fields of " + rec->dxfName + " could not be set", "object kept with defaults", false);
      }
    }
    keep(std::move(rec), id, obj.get());
  }

  // The object has taken what it needs of the record; linking needs little of
  // it, and its field list serves the next record parsed in its slot.
  void keep(std::unique_ptr<DwgRecord> rec, const OdDbObjectId& id = OdDbObjectId(),
            const OdDbObject* object = nullptr) {
    DwgLinkRecord& kept = m_records.emplace_back(std::move(*rec));
    kept.id = id;
    if (kept.isEntity && object)
      kept.knownOwner = object->ownerId();
    if (m_spareFields) {
      m_spareFields->swap(rec->fields);
      m_spareFields->clear();
    }
  }

  void applyEntityCommon(OdDbEntity& ent, const DwgRecord& rec) {
    const DwgEntityCommon& c = rec.ent;
    ent.setLayer(idOf(c.layer));
    switch (c.linetypeFlags) {
    case 0:
      ent.setLinetype(idOf(m_linetypeByLayer));
      break;
    case 1:
      ent.setLinetype(idOf(m_linetypeByBlock));
      break;
    case 2:
      ent.setLinetype(idOf(m_linetypeContinuous));
      break;
    default:
      ent.setLinetype(idOf(c.linetype));
      break;
    }
    ent.setColor(dwgColorOf(c.color));
    ent.setLinetypeScale(c.linetypeScale);
    ent.setLineWeight(dwgLineWeightOfCode(c.lineweightCode));
    ent.setVisibility((c.invisibility & 1) ? OdDb::kInvisible : OdDb::kVisible);
    if (c.materialFlags == 3)
      ent.setMaterial(idOf(c.material));
    ent.setInPaperSpaceFlag(c.entityMode == 1);
    if (c.hasGraphics && !c.graphics.empty()) {
      OdBinaryData g;
      for (std::uint8_t b : c.graphics)
        g.append(b);
      ent.setProxyGraphics(g);
    }
  }

  // A kept record's object, without looking its handle up again.
  OdDbObjectPtr openRecord(const DwgLinkRecord& r) {
    return r.id.isNull() ? open(r.handle) : r.id.openObject(OdDb::kForWrite, true);
  }

  OdDbObjectPtr open(std::uint64_t h) {
    if (!h)
      return OdDbObjectPtr();
    return idOf(h).openObject(OdDb::kForWrite, true);
  }

  const DwgLinkRecord* recordAt(std::uint64_t h) const { return m_byHandle.find(h); }

  void link() {
    // Model and paper space as the block control names them when the header
    // did not.
    for (const DwgLinkRecord& r : m_records)
      if (r.role == DwgLinkRecord::Role::BlockControl) {
        if (!m_modelSpace)
          m_modelSpace = r.links().modelSpace;
        if (!m_paperSpace)
          m_paperSpace = r.links().paperSpace;
      }
    if (m_modelSpace)
      m_db.setModelSpaceId(idOf(m_modelSpace));
    if (m_paperSpace)
      m_db.setPaperSpaceId(idOf(m_paperSpace));
    if (std::uint64_t nod = m_file.header.handle(hv::kDictionaryNamedObjects))
      m_db.setNamedObjectsDictionaryId(idOf(nod));

    linkTables();
    linkBlocks();
    for (const DwgLinkRecord& r : m_records)
      linkObject(r);
  }

  void linkTables() {
    for (const DwgLinkRecord& rec : m_records) {
      const DwgLinkRecord* r = &rec;
      OdDb::TableKind kind;
      if (!tableKindOfControl(r->type, kind))
        continue;
      const DwgLinks& links = r->links();
      OdDbObjectPtr obj = openRecord(*r);
      OdDbSymbolTable* table = obj.isNull() ? nullptr : odCachedCast<OdDbSymbolTable>(obj.get());
      if (!table)
        continue;
      m_db.setTableId(kind, obj->objectId());
      // The records DWG keeps outside the count come first, as DXF lists them.
      std::vector<std::uint64_t> ids;
      if (r->type == 48)
        ids = {links.modelSpace, links.paperSpace};
      else if (r->type == 56)
        ids = {links.byBlock, links.byLayer};
      ids.insert(ids.end(), links.entries.begin(), links.entries.end());
      std::unordered_set<std::uint64_t> seen;
      for (std::uint64_t h : ids) {
        if (!h || !seen.insert(h).second)
          continue;
        OdDbObjectPtr rec = open(h);
        if (rec.isNull() || !odCachedCast<OdDbSymbolTableRecord>(rec.get()) ||
            !rec->isKindOf(table->recordClass())) {
          problem(r->handle, "table entry " + hexOf(h).toUtf8() + " is missing or of another kind", "entry dropped",
                  false);
          continue;
        }
        table->appendLoadedRecord(rec->objectId());
        if (rec->ownerId().isNull())
          rec->setOwnerId(obj->objectId());
      }
    }
  }

  void linkBlocks() {
    DwgOwnership own =
        linkDwgEntities(m_byHandle, m_records, m_modelSpace, m_paperSpace, m_file.version < DwgVersion::R2004);
    for (const DwgLinkIssue& issue : own.issues)
      problem(issue.handle, issue.what, "relinked", false);

    // Before 2000 a block record does not name its layout: the layout names
    // the block record.
    std::unordered_set<std::uint64_t> layoutBlocks;
    for (const DwgLinkRecord& rec : m_records)
      if (rec.role == DwgLinkRecord::Role::Layout && rec.links().blockRecord)
        layoutBlocks.insert(rec.links().blockRecord);
    for (const DwgLinkRecord& rec : m_records) {
      const DwgLinkRecord* r = &rec;
      const DwgLinks& links = r->links();
      if (r->role == DwgLinkRecord::Role::BlockRecord) {
        OdDbObjectPtr obj = openRecord(*r);
        OdDbBlockTableRecord* btr = obj.isNull() ? nullptr : odCachedCast<OdDbBlockTableRecord>(obj.get());
        if (!btr)
          continue;
        // The record keeps anonymous names short ("*D", "*Paper_Space"); the
        // BLOCK entity has the whole name.
        if (const DwgLinkRecord* begin = recordAt(links.blockEntity)) {
          if (!begin->blockName().empty())
            btr->setName(OdString(begin->blockName()));
          btr->setBlockBeginId(idOf(links.blockEntity));
        }
        if (recordAt(links.endBlock))
          btr->setBlockEndId(idOf(links.endBlock));
        if (links.layout)
          btr->setLayoutId(idOf(links.layout));
        // Entities of a paper-space layout other than the active one say so
        // only through their owner.
        bool paperLayout = (links.layout || layoutBlocks.count(r->handle)) && r->handle != m_modelSpace;
        // Viewports are numbered in drawing order within their layout (the
        // first is the layout's own view); DWG stores neither the number nor
        // the stacking order.
        bool activeLayout = r->handle == m_paperSpace;
        OdInt16 viewports = 0;
        auto it = own.blockEntities.find(r->handle);
        if (it != own.blockEntities.end())
          for (const DwgLinkRecord* listed : it->second) {
            const std::uint64_t e = listed->handle;
            btr->appendEntityId(idOf(e));
            setOwner(e, obj->objectId());
            OdDbObjectPtr o = (paperLayout || activeLayout) ? open(e) : OdDbObjectPtr();
            auto* ent = odCachedCast<OdDbEntity>(o.get());
            if (!ent)
              continue;
            ent->setInPaperSpaceFlag(true);
            if (auto* vp = odCachedCast<OdDbViewport>(ent)) {
              bool off = (vp->statusFlags() & 0x20000) != 0;
              OdInt16 n = ++viewports;
              vp->setNumber(n);
              vp->setStatus(off ? 0 : n);
            }
          }
        for (std::uint64_t frame : {links.blockEntity, links.endBlock})
          setOwner(frame, obj->objectId());
      } else if (r->isEntity) {
        auto it = own.subEntities.find(r->handle);
        OdDbObjectPtr obj;
        if (it != own.subEntities.end() || links.seqend)
          obj = openRecord(*r);
        if (obj.isNull())
          continue;
        if (OdDbPolylineBase* poly = odCachedCast<OdDbPolylineBase>(obj.get())) {
          if (it != own.subEntities.end())
            for (const DwgLinkRecord* listed : it->second) {
            const std::uint64_t v = listed->handle;
              poly->appendVertexId(idOf(v));
              setOwner(v, obj->objectId());
              // A vertex names its polyline as owner, not the space: it lies
              // where its polyline lies.
              if (odCachedCast<OdDbEntity>(obj.get())->isInPaperSpace()) {
                OdDbObjectPtr vertex = open(v);
                if (auto* ent = odCachedCast<OdDbEntity>(vertex.get()))
                  ent->setInPaperSpaceFlag(true);
              }
            }
          if (recordAt(links.seqend))
            poly->setSeqendId(idOf(links.seqend));
        } else if (OdDbBlockReference* ref = odCachedCast<OdDbBlockReference>(obj.get())) {
          if (it != own.subEntities.end())
            for (const DwgLinkRecord* listed : it->second) {
            const std::uint64_t a = listed->handle;
              ref->appendAttributeId(idOf(a));
              setOwner(a, obj->objectId());
            }
          if (recordAt(links.seqend))
            ref->setSeqendId(idOf(links.seqend));
        }
        setOwner(links.seqend, obj->objectId());
      }
    }
  }

  void setOwner(std::uint64_t h, const OdDbObjectId& owner) {
    const DwgLinkRecord* r = recordAt(h);
    if (!r)
      return;
    // Most entities got their owner when they were added: their objects
    // need not be opened again for it.
    const bool tracked = r->isEntity && !r->id.isNull();
    if (tracked && r->knownOwner == owner)
      return;
    OdDbObjectPtr o = openRecord(*r);
    if (!o.isNull())
      o->setOwnerId(owner);
    if (tracked)
      r->knownOwner = owner;
  }

  void linkObject(const DwgLinkRecord& r) {
    using Role = DwgLinkRecord::Role;
    if (r.role == Role::Other && !r.isEntity)
      return;
    const DwgLinks& links = r.links();
    if (r.role == Role::Dictionary) {
      OdDbObjectPtr obj = openRecord(r);
      if (OdDbDictionary* dict = obj.isNull() ? nullptr : odCachedCast<OdDbDictionary>(obj.get()))
        dwgReadDictionaryEntries(dict, links, dwgDbVersion(m_file.version), m_idOf);
    } else if (r.role == Role::Group) {
      OdDbObjectPtr obj = openRecord(r);
      if (OdDbGroup* group = obj.isNull() ? nullptr : odCachedCast<OdDbGroup>(obj.get()))
        dwgReadGroupEntities(group, links, dwgDbVersion(m_file.version), m_idOf);
    } else if (r.role == Role::Layout) {
      OdDbObjectPtr obj = openRecord(r);
      if (OdDbLayout* layout = obj.isNull() ? nullptr : odCachedCast<OdDbLayout>(obj.get()))
        if (links.blockRecord) {
          layout->setBlockTableRecordId(idOf(links.blockRecord));
          // Before 2000 the block record does not name its layout.
          OdDbObjectPtr blk = open(links.blockRecord);
          if (auto* btr = blk.isNull() ? nullptr : odCachedCast<OdDbBlockTableRecord>(blk.get()))
            if (btr->getLayoutId().isNull())
              btr->setLayoutId(obj->objectId());
        }
    } else if (r.role == Role::Mline) {
      // DWG names the style by handle only.
      OdDbObjectPtr obj = openRecord(r);
      if (OdDbMline* mline = obj.isNull() ? nullptr : odCachedCast<OdDbMline>(obj.get())) {
        OdDbObjectPtr style = mline->style().openObject();
        if (auto* s = odCachedCast<OdDbMlineStyle>(style.get()))
          mline->setStyleName(s->name());
      }
    } else if (r.isEntity && links.blockRecord) {
      // Inserts and dimensions name their block; the block keeps its inserts.
      if (r.insertsBlock) {
        OdDbObjectPtr blk = open(links.blockRecord);
        if (OdDbBlockTableRecord* btr = blk.isNull() ? nullptr : odCachedCast<OdDbBlockTableRecord>(blk.get()))
          btr->addBlockReferenceId(idOf(r.handle));
      }
    }
  }

  // Extended data needs the application names, so it comes after every APPID.
  void applyExtendedData() {
    for (const DwgLinkRecord& rec : m_records) {
      const DwgLinkRecord* r = &rec;
      if (r->eed().empty())
        continue;
      OdDbObjectPtr obj = openRecord(*r);
      if (obj.isNull())
        continue;
      OdResBufPtr head, tail;
      auto append = [&](OdResBufPtr rb) {
        if (head.isNull())
          head = tail = rb;
        else
          tail = tail->setNext(rb.get());
      };
      bool appOk = false;
      for (const DwgGroup& g : r->eed()) {
        if (g.code == 1001) {
          OdString app;
          OdDbObjectPtr appObj = open(static_cast<std::uint64_t>(g.i));
          if (OdDbSymbolTableRecord* rec = appObj.isNull() ? nullptr : odCachedCast<OdDbSymbolTableRecord>(appObj.get()))
            app = rec->getName();
          appOk = !app.isEmpty();
          if (appOk)
            append(OdResBuf::newRb(1001, app));
          continue;
        }
        if (!appOk)
          continue;
        if (g.code == 1003 && g.kind == DwgGroup::Kind::Handle) {
          // A layer item names the layer.
          OdDbObjectPtr layer = open(static_cast<std::uint64_t>(g.i));
          OdDbSymbolTableRecord* rec = layer.isNull() ? nullptr : odCachedCast<OdDbSymbolTableRecord>(layer.get());
          append(OdResBuf::newRb(g.code, rec ? rec->getName() : OdString()));
        } else {
          append(dwgResBufOf(g, m_idOf));
        }
      }
      if (!head.isNull()) {
        obj->setXData(head.get());
        if (auto* viewport = odCachedCast<OdDbViewport>(obj.get()))
          oddbApplyMViewExtendedData(viewport);
        // Before R14 a dictionary has no hard-owner flag: one that owns its entries
        // hard says so in its extended data.
        if (m_file.version < DwgVersion::R14 && saysTreatAsHard(head.get()))
          if (auto* dict = odCachedCast<OdDbDictionary>(obj.get()))
            dict->setTreatElementsAsHard(true);
      }
    }
  }

  const DwgFile& m_file;
  OdDbDatabase& m_db;
  OdDbAuditInfo* m_audit;
  unsigned m_parseThreads;
  DwgIdOf m_idOf;
  DwgRecipeAliases m_aliases;
  std::vector<DwgLinkRecord> m_records; // every kept record, in map order
  DwgRecordIndex m_byHandle;
  std::vector<DwgGroup>* m_spareFields = nullptr; // where a kept record leaves its field list
  std::uint64_t m_modelSpace = 0, m_paperSpace = 0;
  // Looked up once: every entity names its linetype through one of them.
  std::uint64_t m_linetypeByLayer = 0, m_linetypeByBlock = 0, m_linetypeContinuous = 0;
};

} // namespace

void decodeDwgObjects(const DwgFile& file, OdDbDatabase& db, OdDbAuditInfo* auditOrNull, unsigned parseThreads) {
  Decoder(file, db, auditOrNull, parseThreads).run();
}

} // namespace dwg
