/*
 * Writes a database as ASCII DXF text and registers itself as a file writer. writeDxf checks its
 * arguments, settles release and code page and hands over to a FileWriter, which builds the
 * sections in separate strings: tables, blocks, entities and objects come first, because writing
 * them uses up handles and counts classes, and the header and CLASSES are then made from those
 * totals and put in front. The filers ask the writer which ids may be named in the release. A
 * drawing with proxies of named classes is written twice. Writing also touches the database:
 * missing block marks are added and paper space flags are set.
 */
#include "sdk/dxf/DxfWriter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbHeaderDescription.h"
#include "sdk/db/OdDbKeptGroups.h"
#include "sdk/db/OdDbWorldPlacement.h"
#include "sdk/db/codecs/FieldCodecs.h"
#include "sdk/dxf/DxfGroupCode.h"
#include "sdk/dxf/DxfOlderForms.h"
#include "sdk/dxf/DxfOutFiler.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdStreamBuf.h"

namespace dxf {

namespace {

// Also the list of writable releases: isWritableDxfRelease takes null as "cannot be written", so a
// case added here opens a release to writeDxf.
const char* acadVersion(OdDb::DwgVersion v) {
  switch (v) {
    case OdDb::vAC12:
      return "AC1009";
    case OdDb::vAC13:
      return "AC1012";
    case OdDb::vAC14:
      return "AC1014";
    case OdDb::vAC15:
      return "AC1015";
    case OdDb::vAC18:
      return "AC1018";
    case OdDb::vAC21:
      return "AC1021";
    default:
      return nullptr;
  }
}

// Object kinds of 2000 and later, and the root entries that hold them.
bool onlyFrom2000(const OdDbObject* obj) {
  // written() asks this for releases before 2000, so these objects are neither written in the
  // dictionary tree nor named by the reactor and owner groups.
  return OdDbLayout::cast(obj).get() || OdDbPlaceHolder::cast(obj).get() ||
         OdDbDictionaryWithDefault::cast(obj).get() || OdDbPlotSettings::cast(obj).get();
}

// One CLASSES entry in the making, kept in classes_ under its DXF name. The descriptive fields are
// set by the first object noted; later ones raise the count and may clear onlyProxies.
struct ClassUse {
  OdString className;
  OdString appName;  // empty: the SDK's own
  int proxyFlags = 0;
  bool isEntity = false;
  bool onlyProxies = false;  // every object of it is a proxy: the class was not at hand
  int count = 0;
};

// A proxy holding the data bits of a class the drawing names (not the groups of
// its fields, which are written as a record of that class): an ACAD_PROXY_*
// record whose class number names its CLASSES entry.
const OdDbProxyData* namedProxyOf(const OdDbObject* obj) {
  // Proxy entities and proxy objects are separate classes that share OdDbProxyData, hence the two
  // casts. Null comes back for objects that are no proxies, for proxies kept as groups, and for
  // those whose only name is the general ACAD_PROXY_ one.
  const OdDbProxyData* proxy = dynamic_cast<const OdDbProxyEntity*>(obj);
  if (!proxy) proxy = dynamic_cast<const OdDbProxyObject*>(obj);
  if (!proxy || oddbProxyKeptAsDxfGroups(obj)) return nullptr;
  const OdString name = proxy->originalDxfName();
  if (name.isEmpty() || name == OdString("ACAD_PROXY_ENTITY") || name == OdString("ACAD_PROXY_OBJECT"))
    return nullptr;
  return proxy;
}

// The state serves a single pass: handles, class counts and the set of written objects only grow.
// A second pass therefore needs a new instance, as run() makes, or counts would double and objects
// would be taken as already written.
class FileWriter {
 public:
  FileWriter(OdDbDatabase* db, const WriteRelease& rel) : db_(db), rel_(rel) {
    nextHandle_ = db->handseed().value();
    // Before 2000 written() refuses these root entries, so the dictionary tree does not descend
    // into them. A name the drawing lacks is passed over.
    for (const char* name : {"ACAD_LAYOUT", "ACAD_PLOTSETTINGS", "ACAD_PLOTSTYLENAME"}) {
      OdDbObjectId id = db->getNamedDictionaryId(OdString(name), false);
      if (!id.isNull()) newerDictionaries_.push_back(id);
    }
  }

  // The file; when it holds proxies of named classes, written again knowing the
  // numbers their classes get in CLASSES (the list is complete only at the end).
  std::string run() {
    std::string file = runOnce();
    // Without named proxies the first text is final, as no record depends on a class number.
    if (!namedProxies_ || !proxyClassNumbers_.empty()) return file;
    FileWriter again(db_, rel_);
    // Class numbers start at 500 and follow the order of the map, which writeClasses walks too:
    // with ACDBPLACEHOLDER and LAYOUT in it, the first gets 500 and the second 501. The second
    // pass must note the same classes as the first for the numbers to hold.
    int number = 500;
    for (const auto& [dxfName, use] : classes_) again.proxyClassNumbers_[dxfName] = number++;
    return again.runOnce();
  }

  std::string runOnce() {
    // Comes before the sections because writeBlocks takes the BLOCK and ENDBLK records by the ids
    // set here.
    prepareBlocks();
    std::string tables, blocks, entities, objects;
    writeTables(tables);
    writeBlocks(blocks);
    writeEntities(entities);
    if (!rel_.r12()) writeObjects(objects);
    std::string file;
    // $HANDSEED depends on the last handle given out and CLASSES on the final counts, so both are
    // made after the other sections, though the file has them first. Moving either call up would
    // write stale values.
    writeHeader(file);
    if (!rel_.r12()) writeClasses(file);
    file += tables;
    file += blocks;
    file += entities;
    file += objects;
    file += "  0\r\nEOF\r\n";
    return file;
  }

  std::string record(const OdDbObject* obj) {
    // Stays empty when the object has no record to give: a symbol table, a class neither described
    // nor kept as groups, or an object left out of the release.
    std::string out;
    // A table's head is written from its records (writeTables).
    if ((!oddbClassSpec(obj->isA()) && !oddbKeptAsDxfGroups(obj->isA())) ||
        OdDbSymbolTable::cast(obj).get())
      return out;
    const OdDbObjectId owner = obj->ownerId();
    if (!OdDbBlockBegin::cast(obj).get() && !OdDbBlockEnd::cast(obj).get()) {
      if (auto* entity = OdDbEntity::cast(obj).get())
        writeEntity(out, entity, owner, false);
      else
        writeObject(out, obj, owner);
      return out;
    }
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(owner.openObject().get());
    if (rel_.r12() && !block.isNull() && block->isLayout()) return out;  // as writeBlocks
    DxfOutFiler f = filer(out);
    common(f, obj, obj->dxfName(), obj->objectId().getHandle(),
           written(owner) ? owner.getHandle() : OdDbHandle());
    obj->dxfOutFields(&f);
    return out;
  }

 private:
  DxfOutFiler filer(std::string& out) {
    // The callbacks hold this writer, so a filer must not outlive it.
    DxfOutFiler f(db_, rel_, out);
    f.isWritten = [this](const OdDbObjectId& id) { return written(id); };
    // Empty during the first pass, when the numbers are not yet known; the callback is then left
    // unset. Once set, it gives 0 for anything that is not a listed named proxy.
    if (!proxyClassNumbers_.empty())
      f.proxyClassNumber = [this](const OdDbObject* obj) {
        const OdDbProxyData* proxy = namedProxyOf(obj);
        auto it = proxy ? proxyClassNumbers_.find(proxy->originalDxfName().toUtf8()) : proxyClassNumbers_.end();
        return it == proxyClassNumbers_.end() ? 0 : it->second;
      };
    return f;
  }

  // Tells whether an id may be named in the file. From 2000 on a valid, unerased id is enough;
  // before that the object is opened to see whether its kind exists in the release. Callers drop
  // the reference or write a null handle when the answer is false.
  bool written(const OdDbObjectId& id) const {
    if (id.isNull() || !id.isValid() || id.isErased()) return false;
    if (rel_.version >= OdDb::vAC15) return true;
    if (std::find(newerDictionaries_.begin(), newerDictionaries_.end(), id) !=
        newerDictionaries_.end())
      return false;
    OdDbObjectPtr obj = id.openObject();
    return !obj.isNull() && !onlyFrom2000(obj.get());
  }

  OdDbHandle freshHandle() { return OdDbHandle(nextHandle_++); }

  void section(std::string& out, const char* name) {
    DxfOutFiler f = filer(out);
    f.wrRaw(0, "SECTION");
    f.wrRaw(2, name);
  }
  void endSection(std::string& out) { filer(out).wrRaw(0, "ENDSEC"); }

  // 0 NAME, then (R13 on) the handle, reactors, extension dictionary and owner.
  void common(DxfOutFiler& f, const OdDbObject* obj, const OdString& dxfName,
              const OdDbHandle& handle, const OdDbHandle& owner) {
    f.wrRaw(0, dxfName.toUtf8());
    if (rel_.r12()) return;
    // Dimension styles carry their handle under 105, since 5 is a dimension variable in that
    // record.
    f.wrHandle(OdDbDimStyleTableRecord::cast(obj).get() ? 105 : 5, handle);
    const OdDbObjectIdArray& reactors = obj->getPersistentReactors();
    // Looked through beforehand so that the braces are written only when at least one reactor will
    // stand between them.
    bool any = false;
    for (const OdDbObjectId& id : reactors) any = any || written(id);
    if (any) {
      f.wrRaw(102, "{ACAD_REACTORS");
      for (const OdDbObjectId& id : reactors)
        if (written(id)) f.wrObjectId(330, id);
      f.wrRaw(102, "}");
    }
    if (written(obj->extensionDictionary())) {
      f.wrRaw(102, "{ACAD_XDICTIONARY");
      f.wrObjectId(360, obj->extensionDictionary());
      f.wrRaw(102, "}");
    }
    // Reactors use 330 as well; the owner is told apart by standing outside the braces.
    f.wrHandle(330, owner);
    noteClass(obj, dxfName);
  }

  // Class-based objects are listed in CLASSES from R13 on, as are the classes of proxies.
  void noteClass(const OdDbObject* obj, const OdString& dxfName) {
    // The kinds are tried in order and the first that fits decides: named proxy, generic object,
    // proxy kept as groups, then a described class. An object is thus counted under one name only.
    if (rel_.r12()) return;
    if (const OdDbProxyData* proxy = namedProxyOf(obj)) {
      namedProxies_ = true;
      ClassUse& use = classes_[proxy->originalDxfName().toUtf8()];
      // onlyProxies is set with the first object alone. If a real object of the same name came
      // earlier, the entry exists and stays false; one that comes later clears it.
      if (use.count++ == 0) {
        use.className = proxy->originalClassName().isEmpty() ? proxy->originalDxfName() : proxy->originalClassName();
        use.appName = proxy->applicationDescription();
        use.proxyFlags = proxy->proxyFlags();
        use.isEntity = obj->isKindOf(OdDbEntity::desc());
        use.onlyProxies = true;
      }
      return;
    }
    if (auto* generic = OdDbGenericObject::cast(obj).get()) {
      ClassUse& use = classes_[dxfName.toUtf8()];
      if (use.count++ == 0)
        use.className = generic->originalClassName().isEmpty() ? dxfName : generic->originalClassName();
      use.onlyProxies = false;
      return;
    }
    if (oddbProxyKeptAsDxfGroups(obj)) {
      // The cast and the entity flag below rely on oddbProxyKeptAsDxfGroups being true for proxy
      // entities alone.
      const auto* proxy = static_cast<const OdDbProxyEntity*>(obj);
      ClassUse& use = classes_[dxfName.toUtf8()];
      if (use.count++ == 0)
        use.className = proxy->originalClassName().isEmpty() ? dxfName : proxy->originalClassName();
      use.isEntity = true;
      use.onlyProxies = false;
      return;
    }
    const OdDbClassSpec* spec = oddbClassSpec(obj->isA());
    if (!spec) return;
    static const char* const classBased[] = {
        "ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER", "LAYOUT", "LWPOLYLINE", "HATCH",
        "DICTIONARYVAR",       "XRECORD",         "IMAGE",  "IMAGEDEF"};
    // A described class is listed when its dwgType is 0, or when its name is in the table above
    // whatever its dwgType. Others, such as plain lines, need no entry.
    bool listed = spec->dwgType == 0;
    for (const char* n : classBased) listed = listed || dxfName.iCompare(n) == 0;
    if (!listed) return;
    ClassUse& use = classes_[dxfName.toUtf8()];
    if (use.count == 0) {
      // CLASSES wants the Ac spelling of the class: OdDbLayout loses its first two letters and
      // becomes AcDbLayout.
      std::string cls = spec->className;
      if (cls.rfind("Od", 0) == 0) cls = "Ac" + cls.substr(2);
      use.className = OdString(cls.c_str());
      use.isEntity = spec->isEntity;
    }
    use.onlyProxies = false;
    ++use.count;
  }

  void writeObject(std::string& out, const OdDbObject* obj, const OdDbObjectId& owner) {
    const bool keptAsGroups = oddbKeptAsDxfGroups(obj->isA());
    if (!oddbClassSpec(obj->isA()) && !keptAsGroups) return;
    // The DXF name opens the record as its 0-group, so an object without one cannot be written.
    if (keptAsGroups && obj->dxfName().isEmpty()) return;
    DxfOutFiler f = filer(out);
    common(f, obj, obj->dxfName(), obj->objectId().getHandle(),
           written(owner) ? owner.getHandle() : OdDbHandle());
    obj->dxfOutFields(&f);
    // Described ones are written with their fields, by subclass.
    if (keptAsGroups && !oddbClassSpec(obj->isA())) writeKeptGroups(f, *obj);
    // The later passes of writeObjects look here to avoid a second record. The early returns above
    // leave no mark, so an object that was skipped does not count as written.
    objectsWritten_.insert(obj->objectId().getHandle().value());
  }

  // The name of the symbol table record a kept group of a text code refers
  // to by id; empty for any other group.
  static OdString namedRecord(const OdDbTypedValue& g) {
    // An id under a text code becomes the record's name, but a pointer code must keep its handle,
    // hence the separate isPointerCode test beside the value kind. An id that leads to no symbol
    // table record gives an empty name, and the caller then writes the id.
    const auto* id = std::get_if<OdDbObjectId>(&g.value);
    if (!id || valueKind(g.code) != ValueKind::String || isPointerCode(g.code)) return OdString();
    OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(id->openObject().get());
    return rec.isNull() ? OdString() : rec->getName();
  }

  // The groups an object keeps as read, as they came.
  static void writeKeptGroups(DxfOutFiler& f, const OdDbObject& obj) {
    // The type the value is stored as picks the call, not the group code. What matches none of the
    // types tested, plain strings included, goes out as text.
    for (const OdDbTypedValue& g : obj.unhandledDxfGroups()) {
      const OdDbFieldValue& v = g.value;
      // A DWG read keeps by id the records DXF names (a text style under 7).
      if (OdString name = namedRecord(g); !name.isEmpty()) f.wrString(g.code, name);
      else if (const auto* id = std::get_if<OdDbObjectId>(&v)) f.wrObjectId(g.code, *id);
      else if (const auto* h = std::get_if<OdDbHandle>(&v)) f.wrHandle(g.code, *h);
      else if (const auto* d = std::get_if<double>(&v)) f.wrDouble(g.code, *d);
      else if (const auto* b = std::get_if<bool>(&v)) f.wrBool(g.code, *b);
      else if (const auto* i = std::get_if<OdInt64>(&v)) f.wrInt64(g.code, *i);
      else if (const auto* bin = std::get_if<OdBinaryData>(&v)) f.wrBinaryChunk(g.code, *bin);
      else f.wrString(g.code, odFieldAsString(v));
    }
  }

  void writeEntity(std::string& out, const OdDbEntity* e, const OdDbObjectId& owner,
                   bool withSequence = true) {
    if (e->isErased() || !oddbClassSpec(e->isA())) return;
    std::vector<OdDbEntityPtr> forms;
    OlderForm form = olderForm(e, rel_, forms);
    if (form == OlderForm::kLeftOut) return;
    DxfOutFiler f = filer(out);
    if (form == OlderForm::kAsIs) {
      writeRecord(f, e, e->objectId().getHandle(), owner.getHandle());
      if (withSequence) writeOwnedSequence(f, e);
      return;
    }
    // The stand-ins: a POLYLINE owns the VERTEX and SEQEND records after it.
    OdDbHandle polyline;
    // Relies on the POLYLINE coming before its parts. With the next handle at 2A0, the POLYLINE
    // gets 2A0 and is owned by the block, while the VERTEX records get 2A1, 2A2 and so on and name
    // 2A0 as owner. R12 records carry no handles here, so none are used up.
    for (const OdDbEntityPtr& part : forms) {
      bool sub = OdDbVertex::cast(part.get()).get() || OdDbSequenceEnd::cast(part.get()).get();
      OdDbHandle h = rel_.r12() ? OdDbHandle() : freshHandle();
      common(f, part.get(), part->dxfName(), h, sub ? polyline : owner.getHandle());
      part->dxfOutFields(&f);
      if (!sub) polyline = h;
    }
  }

  void writeRecord(DxfOutFiler& f, const OdDbEntity* e, const OdDbHandle& handle,
                   const OdDbHandle& owner) {
    // A proxy that keeps its fields as groups is a record of its own class.
    if (oddbProxyKeptAsDxfGroups(e)) {
      // The record goes under the original class name rather than the proxy's, and its fields are
      // written as far as OdDbEntity describes them plus those kept.
      common(f, e, static_cast<const OdDbProxyEntity*>(e)->originalDxfName(), handle, owner);
      f.writeDescribedFields(e, OdDbEntity::desc());
      return;
    }
    common(f, e, e->dxfName(), handle, owner);
    // The conversion is done on a clone so that the drawing's own entity keeps its coordinates.
    // common() has already run on the original, so handle, reactors and extension dictionary are
    // not taken from the clone.
    if (oddbHasObjectPoints(e)) {
      // The file gives these points in the object coordinates of the normal.
      OdDbEntityPtr copy = OdDbEntity::cast(e->clone().get());
      oddbPlaceInObject(copy.get());
      copy->dxfOutFields(&f);
    } else {
      e->dxfOutFields(&f);
    }
  }

  OdDbHandle handleOf(const OdDbObjectId& id) {
    // A valid id keeps its handle, so a SEQEND made anew in writeOwnedSequence can still go out
    // under the handle its owner knows. Only without one is a fresh handle drawn.
    return id.isValid() && !id.getHandle().isNull() ? id.getHandle() : freshHandle();
  }

  // A polyline's vertices or an insert's attributes are records of their own after it,
  // owned by it, up to its SEQEND.
  void writeOwnedSequence(DxfOutFiler& f, const OdDbEntity* e) {
    const auto [parts, seqend] = oddbOwnedSequence(e);
    // No parts list means the entity is of a kind that owns no sequence, and no SEQEND may follow
    // it. The same goes for an insert without attributes to follow.
    if (!parts) return;
    if (auto* ref = OdDbBlockReference::cast(e).get(); ref && !qvcodec::attributesFollow(ref)) return;
    OdDbHandle owner = e->objectId().getHandle();
    for (const OdDbObjectId& id : *parts) {
      OdDbEntityPtr part = OdDbEntity::cast(id.openObject().get());
      if (part.isNull() || part->isErased() || !oddbClassSpec(part->isA())) continue;
      // Parts must lie in the same space as their owner; the flag is set on the database's own
      // object just before it is written.
      part->setInPaperSpaceFlag(e->isInPaperSpace());
      writeRecord(f, part.get(), handleOf(id), owner);
    }
    OdDbEntityPtr end = OdDbEntity::cast(seqend.openObject().get());
    // Once a sequence is begun it has to be closed, so a missing or erased end is replaced by one
    // with the owner's properties. The replacement is not added to the database.
    if (end.isNull() || end->isErased()) {
      OdDbSequenceEndPtr fresh = OdDbSequenceEnd::createObject();
      fresh->setPropertiesFrom(e);
      end = fresh;
    }
    end->setInPaperSpaceFlag(e->isInPaperSpace());
    writeRecord(f, end.get(), handleOf(seqend), owner);
  }

  // Blocks made after the database was filled have no BLOCK and ENDBLK records yet.
  void prepareBlocks() {
    OdDbBlockTablePtr table = OdDbBlockTable::cast(db_->getBlockTableId().openObject().get());
    if (table.isNull()) return;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
      if (block.isNull()) continue;
      // The new marks are added to the database itself, owned by the block, so a second pass finds
      // them and adds nothing.
      if (!block->blockBeginId().isValid()) {
        OdDbBlockBeginPtr begin = OdDbBlockBegin::createObject();
        block->setBlockBeginId(db_->addOdDbObject(begin.get(), block->objectId()));
      }
      if (!block->blockEndId().isValid()) {
        OdDbBlockEndPtr end = OdDbBlockEnd::createObject();
        block->setBlockEndId(db_->addOdDbObject(end.get(), block->objectId()));
      }
    }
  }

  // --- HEADER -------------------------------------------------------------------------
  void writeHeaderValue(DxfOutFiler& f, const OdDbHeaderVarSpec& spec) {
    // spec.get must be set; writeHeader skips the variables that have no getter.
    OdDbFieldValue v = spec.get(db_);
    switch (spec.kind) {
      case OdDbFieldKind::kPoint3d:
        f.wrPoint3d(spec.dxfCode, odFieldAsPoint3d(v));
        break;
      case OdDbFieldKind::kPoint2d:
        f.wrPoint2d(spec.dxfCode, odFieldAsPoint2d(v));
        break;
      case OdDbFieldKind::kDouble:
        f.wrDouble(spec.dxfCode, odFieldAsDouble(v));
        break;
      case OdDbFieldKind::kAngle:
        f.wrAngle(spec.dxfCode, odFieldAsDouble(v));
        break;
      case OdDbFieldKind::kString:
        f.wrString(spec.dxfCode, odFieldAsString(v));
        break;
      case OdDbFieldKind::kBool:
        f.wrBool(spec.dxfCode, odFieldAsBool(v));
        break;
      case OdDbFieldKind::kSymbolName: {
        OdDbSymbolTableRecordPtr rec =
            OdDbSymbolTableRecord::cast(odFieldAsObjectId(v).openObject().get());
        // When the record cannot be opened, a layer variable (code 8) falls back to layer 0 and
        // the others to an empty name, so the 9-group is still followed by a value.
        f.wrString(spec.dxfCode, rec.isNull() ? OdString(spec.dxfCode == 8 ? "0" : "")
                                              : f.recordName(rec->getName()));
        break;
      }
      default:
        f.wrInt64(spec.dxfCode, odFieldAsInt(v));
        break;
    }
  }

  void writeExtents(DxfOutFiler& f) {
    OdGePoint3d lo = db_->getEXTMIN(), hi = db_->getEXTMAX();
    // Asked as "not in order" so that a NaN, which fails each comparison, counts as unset too, as
    // does a minimum of 1e20 against a maximum of -1e20. The extents are then gathered from model
    // space; entities that cannot give theirs are passed over, and if none can, the stored values
    // go out unchanged.
    if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)) {
      OdGeExtents3d all;
      OdDbBlockTableRecordPtr model =
          OdDbBlockTableRecord::cast(db_->getModelSpaceId().openObject().get());
      if (!model.isNull())
        for (const OdDbObjectId& id : model->entityIds()) {
          OdDbEntityPtr e = OdDbEntity::cast(id.openObject().get());
          OdGeExtents3d ext;
          if (!e.isNull() && !e->isErased() && e->getGeomExtents(ext) == eOk &&
              ext.isValidExtents()) {
            all.addPoint(ext.minPoint());
            all.addPoint(ext.maxPoint());
          }
        }
      if (all.isValidExtents()) {
        lo = all.minPoint();
        hi = all.maxPoint();
      }
    }
    f.wrRaw(9, "$EXTMIN");
    f.wrPoint3d(10, lo);
    f.wrRaw(9, "$EXTMAX");
    f.wrPoint3d(10, hi);
  }

  void writeHeader(std::string& out) {
    section(out, "HEADER");
    DxfOutFiler f = filer(out);
    f.wrRaw(9, "$ACADVER");
    f.wrRaw(1, acadVersion(rel_.version));
    f.wrRaw(9, "$DWGCODEPAGE");
    const char* cp = odCodePageName(rel_.codePage);
    f.wrRaw(3, cp && *cp ? cp : "ANSI_1252");
    for (const OdDbHeaderVarSpec& spec : oddbHeaderVarSpecs()) {
      std::string name = spec.name;
      // The first three are written by hand around this loop; $ACADMAINTVER is left out.
      if (name == "$ACADVER" || name == "$DWGCODEPAGE" || name == "$HANDSEED" ||
          name == "$ACADMAINTVER")
        continue;
      // Dimension variables live in the dimension styles; readers take their defaults.
      if (name.rfind("$DIM", 0) == 0 && name != "$DIMSTYLE") continue;
      if (!spec.releases.contains(rel_.version) || !spec.get) continue;
      if (name == "$EXTMIN") {
        writeExtents(f);
        continue;
      }
      // Already written by writeExtents with $EXTMIN, so that both corners come from the same
      // source.
      if (name == "$EXTMAX") continue;
      f.wrRaw(9, name);
      writeHeaderValue(f, spec);
    }
    if (!rel_.r12()) {
      if (rel_.version < OdDb::vAC15) {
        f.wrRaw(9, "$HANDLING");
        f.wrInt16(70, 1);
      }
      f.wrRaw(9, "$HANDSEED");
      OdUInt64 seed = std::max<OdUInt64>(nextHandle_, db_->handseed().value());
      f.wrHandle(5, OdDbHandle(seed));
    }
    endSection(out);
  }

  void writeClasses(std::string& out) {
    section(out, "CLASSES");
    DxfOutFiler f = filer(out);
    // The order must stay that of the map, because a proxy record names its class by position,
    // counted from 500.
    for (const auto& [dxfName, use] : classes_) {
      f.wrRaw(0, "CLASS");
      f.wrRaw(1, dxfName);
      f.wrString(2, use.className);
      if (use.appName.isEmpty()) f.wrRaw(3, "ObjectDBX Classes");
      else f.wrString(3, use.appName);
      f.wrInt32(90, use.proxyFlags);
      // The count of objects is a group of 2004 and later.
      if (rel_.version >= OdDb::vAC18) f.wrInt32(91, use.count);
      f.wrInt16(280, use.onlyProxies ? 1 : 0);
      f.wrInt16(281, use.isEntity ? 1 : 0);
    }
    endSection(out);
  }

  // --- TABLES -------------------------------------------------------------------------
  bool recordWritten(const OdDbSymbolTableRecord* rec) const {
    if (rec->isErased()) return false;
    if (rel_.r12()) {
      // R12 knows BYLAYER and BYBLOCK as words, not as records.
      if (OdDbLinetypeTableRecord::cast(rec).get() &&
          (rec->getName().iCompare("ByLayer") == 0 || rec->getName().iCompare("ByBlock") == 0))
        return false;
    }
    return true;
  }

  // The extended data R12 keeps viewports' views in is of application ACAD, which readers
  // look up in APPID.
  void ensureAcadApp(std::vector<OdDbSymbolTableRecordPtr>& records) const {
    if (!rel_.r12()) return;
    // Names are compared without regard to case, so an existing "Acad" is enough.
    for (const OdDbSymbolTableRecordPtr& rec : records)
      if (rec->getName().iCompare("ACAD") == 0) return;
    OdDbRegAppTableRecordPtr acad = OdDbRegAppTableRecord::createObject();
    acad->setName(OdString("ACAD"));
    // Goes only into the list to be written, not into the database. It has no handle there, which
    // does no harm as common() writes none for R12.
    records.insert(records.begin(), acad);
  }

  void writeTables(std::string& out) {
    section(out, "TABLES");
    struct Row {
      const char* name;
      OdDb::TableKind kind;
    };
    static const Row rows[] = {
        {"VPORT", OdDb::kViewportTable},    {"LTYPE", OdDb::kLinetypeTable},
        {"LAYER", OdDb::kLayerTable},       {"STYLE", OdDb::kTextStyleTable},
        {"VIEW", OdDb::kViewTable},         {"UCS", OdDb::kUCSTable},
        {"APPID", OdDb::kRegAppTable},      {"DIMSTYLE", OdDb::kDimStyleTable},
        {"BLOCK_RECORD", OdDb::kBlockTable}};
    for (const Row& row : rows) {
      // R12 has no BLOCK_RECORD table; its blocks appear in the BLOCKS section alone.
      if (rel_.r12() && row.kind == OdDb::kBlockTable) continue;
      OdDbSymbolTablePtr table =
          OdDbSymbolTable::cast(db_->getTableId(row.kind).openObject().get());
      // Collected before the head is written, because group 70 gives the number of records and
      // must not count those left out.
      std::vector<OdDbSymbolTableRecordPtr> records;
      if (!table.isNull())
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
          OdDbSymbolTableRecordPtr rec = it->getRecord();
          if (!rec.isNull() && recordWritten(rec.get())) records.push_back(rec);
        }
      if (row.kind == OdDb::kRegAppTable) ensureAcadApp(records);
      DxfOutFiler f = filer(out);
      f.wrRaw(0, "TABLE");
      f.wrRaw(2, row.name);
      // A table the database lacks is still written, empty and under a fresh handle, so that the
      // section has all its tables.
      OdDbHandle tableHandle = table.isNull() ? freshHandle() : table->objectId().getHandle();
      if (!rel_.r12()) {
        f.wrHandle(5, tableHandle);
        f.wrHandle(330, OdDbHandle());
        f.wrRaw(100, "AcDbSymbolTable");
      }
      f.wrInt16(70, static_cast<OdInt16>(records.size()));
      for (const OdDbSymbolTableRecordPtr& rec : records) {
        // The records take the table's name as their type and the handle from its head as owner;
        // both must match what was written above.
        common(f, rec.get(), OdString(row.name), rec->objectId().getHandle(), tableHandle);
        rec->dxfOutFields(&f);
      }
      f.wrRaw(0, "ENDTAB");
    }
    endSection(out);
  }

  // --- BLOCKS and ENTITIES ------------------------------------------------------------
  bool inEntitiesSection(const OdDbObjectId& block) const {
    // Just these two spaces have their entities in ENTITIES. Those of the other layouts stand
    // between BLOCK and ENDBLK, like the contents of ordinary blocks.
    return block == db_->getModelSpaceId() || block == db_->getPaperSpaceId();
  }

  void writeBlockEntities(std::string& out, const OdDbBlockTableRecord* block) {
    // Each layout other than model space is paper. In ordinary blocks the flag is left as the
    // entities have it.
    bool paper = block->objectId() != db_->getModelSpaceId() && block->isLayout();
    for (const OdDbObjectId& id : block->entityIds()) {
      OdDbEntityPtr e = OdDbEntity::cast(id.openObject().get());
      if (e.isNull()) continue;
      if (block->isLayout()) e->setInPaperSpaceFlag(paper);
      writeEntity(out, e.get(), block->objectId());
    }
  }

  void writeBlockMark(std::string& out, const OdDbBlockTableRecord* block, const OdDbObjectId& id,
                      bool paper) {
    OdDbEntityPtr mark = OdDbEntity::cast(id.openObject().get());
    if (mark.isNull()) return;
    mark->setInPaperSpaceFlag(paper);
    DxfOutFiler f = filer(out);
    common(f, mark.get(), mark->dxfName(), mark->objectId().getHandle(),
           block->objectId().getHandle());
    mark->dxfOutFields(&f);
  }

  void writeBlocks(std::string& out) {
    section(out, "BLOCKS");
    OdDbBlockTablePtr table = OdDbBlockTable::cast(db_->getBlockTableId().openObject().get());
    if (!table.isNull())
      for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
        if (block.isNull()) continue;
        if (rel_.r12() && block->isLayout()) continue;
        bool paper = block->isLayout() && block->objectId() != db_->getModelSpaceId();
        writeBlockMark(out, block.get(), block->blockBeginId(), paper);
        // Model space and the current paper space get an empty BLOCK and ENDBLK pair here, since
        // writeEntities gives their contents; writing them here too would double each entity.
        if (!inEntitiesSection(block->objectId())) writeBlockEntities(out, block.get());
        writeBlockMark(out, block.get(), block->blockEndId(), paper);
      }
    endSection(out);
  }

  void writeEntities(std::string& out) {
    section(out, "ENTITIES");
    // Model space first, then paper space. The entities carry the paper flag, as the section
    // itself does not part the two.
    for (const OdDbObjectId& id : {db_->getModelSpaceId(), db_->getPaperSpaceId()}) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject().get());
      if (!block.isNull()) writeBlockEntities(out, block.get());
    }
    endSection(out);
  }

  // --- OBJECTS ------------------------------------------------------------------------
  void writeDictionaryTree(std::string& out, const OdDbObjectId& id, int depth) {
    // The depth limit ends the descent when dictionaries own each other in a ring. An extension
    // dictionary counts as one level as well.
    if (depth > 64 || !written(id)) return;
    OdDbObjectPtr obj = id.openObject();
    if (obj.isNull()) return;
    // The parent is written, and marked, before its extension dictionary and its entries.
    writeObject(out, obj.get(), obj->ownerId());
    writeExtensionDictionary(out, *obj, depth);
    OdDbDictionaryPtr dict = OdDbDictionary::cast(obj.get());
    if (dict.isNull()) return;
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
      OdDbObjectId entry = it->objectId();
      OdDbObjectPtr child = entry.openObject();
      // Only what the dictionary owns is written under it.
      if (!child.isNull() && child->ownerId() == id) writeDictionaryTree(out, entry, depth + 1);
    }
  }

  // An object's extension dictionary and what it owns, once.
  void writeExtensionDictionary(std::string& out, const OdDbObject& obj, int depth) {
    const OdDbObjectId xdict = obj.extensionDictionary();
    // An extension dictionary that names another owner is not written here; the last loop of
    // writeObjects picks it up.
    if (!written(xdict) || objectsWritten_.count(xdict.getHandle().value())) return;
    OdDbObjectPtr dict = xdict.openObject();
    if (!dict.isNull() && dict->ownerId() == obj.objectId()) writeDictionaryTree(out, xdict, depth + 1);
  }

  void writeObjects(std::string& out) {
    section(out, "OBJECTS");
    // The root dictionary has to be the first record of OBJECTS, so this walk comes before the
    // passes over all ids.
    writeDictionaryTree(out, db_->getNamedObjectsDictionaryId(), 0);
    // The extension dictionaries of entities, table records and other objects
    // outside the tree (a dimension's associativity lives in one).
    for (const OdDbObjectId& id : db_->allObjectIds()) {
      OdDbObjectPtr obj = id.openObject();
      if (!obj.isNull() && !obj->isErased() && written(id)) writeExtensionDictionary(out, *obj, 0);
    }
    // Objects kept as read that no dictionary owns (an image definition's
    // reactor is owned by its image, a proxy by the proxy that holds it), and
    // records of data such objects own (a data table's cells), follow the tree.
    for (const OdDbObjectId& id : db_->allObjectIds()) {
      if (objectsWritten_.count(id.getHandle().value())) continue;
      OdDbObjectPtr obj = id.openObject();
      // Leaves out entities, which have their own sections, and lets through only kept objects,
      // xrecords and proxies.
      if (obj.isNull() || obj->isErased() || OdDbEntity::cast(obj.get()).get() ||
          (!oddbKeptAsDxfGroups(obj->isA()) && OdDbXrecord::cast(obj.get()).isNull() &&
           OdDbProxyObject::cast(obj.get()).isNull()))
        continue;
      OdDbObjectPtr owner = obj->ownerId().openObject();
      // The owner must itself be in the file and be no dictionary; entries of dictionaries belong
      // to the tree walk above.
      if (!owner.isNull() && !OdDbDictionary::cast(owner.get()).get() && written(obj->ownerId())) {
        writeObject(out, obj.get(), obj->ownerId());
        writeExtensionDictionary(out, *obj, 0);
      }
    }
    // Extension dictionaries (which the records above name with 360), with
    // what they own; what those hold may have dictionaries of their own.
    for (bool more = true; more;) {
      // Another round is made only when this one wrote something, as a dictionary just written may
      // hold objects with dictionaries of their own. One that could not be written sets no mark,
      // so it cannot keep the loop going.
      more = false;
      for (const OdDbObjectId& id : db_->allObjectIds()) {
        OdDbObjectPtr obj = id.openObject();
        // Not that of an object the release has no record for (a layout before 2000).
        if (obj.isNull() || obj->isErased() || !written(id)) continue;
        const OdDbObjectId xd = obj->extensionDictionary();
        if (!written(xd) || objectsWritten_.count(xd.getHandle().value())) continue;
        writeDictionaryTree(out, xd, 1);
        more = more || objectsWritten_.count(xd.getHandle().value()) != 0;
      }
    }
    endSection(out);
  }

  OdDbDatabase* db_;
  WriteRelease rel_;
  OdUInt64 nextHandle_;
  std::vector<OdDbObjectId> newerDictionaries_;
  std::map<std::string, ClassUse> classes_;
  // Handle values of the objects writeObject has put out.
  std::set<OdUInt64> objectsWritten_;
  bool namedProxies_ = false;
  std::map<std::string, int> proxyClassNumbers_;  // by DXF name, as CLASSES numbers them
};

void writeDxfFile(OdDbDatabase* db, OdStreamBuf* stream, OdDb::SaveType type,
                  OdDb::DwgVersion version, bool, int precision) {
  // The binary kind is registered too, so that asking for it ends in this error.
  if (type == OdDb::kDxb) throw OdError(eNotImplementedYet, "binary DXF writing not available");
  // The whole text is built before the first byte goes out, so an error thrown while writing
  // records leaves the stream untouched.
  std::string bytes = writeDxf(db, version, precision);
  // putBytes takes a 32-bit length, so the text goes in pieces of 1 MiB: 2.5 MiB makes two full
  // pieces and one of half the size.
  constexpr std::size_t kPiece = 1 << 20;
  for (std::size_t pos = 0; pos < bytes.size(); pos += kPiece)
    stream->putBytes(bytes.data() + pos,
                     static_cast<OdUInt32>(std::min(kPiece, bytes.size() - pos)));
}

// The constructor of the global below registers the writer during static initialisation, before
// main in an ordinary program.
struct WriterRegistration {
  WriterRegistration() {
    oddbRegisterFileWriter(OdDb::kDxf, &writeDxfFile);
    oddbRegisterFileWriter(OdDb::kDxb, &writeDxfFile);
  }
} g_registration;

}  // namespace

bool isWritableDxfRelease(OdDb::DwgVersion version) { return acadVersion(version) != nullptr; }

namespace {

WriteRelease releaseFor(OdDbDatabase* db, OdDb::DwgVersion version, int precision) {
  WriteRelease rel;
  rel.version = version;
  rel.precision = precision;
  // From 2007 the texts are UTF-8; $DWGCODEPAGE still names the drawing's code page.
  rel.codePage = db->getDWGCODEPAGE();
  // A code page without a name could not be given in $DWGCODEPAGE, so texts and header both fall
  // back to 1252.
  const char* cpName = odCodePageName(rel.codePage);
  if (cpName == nullptr || *cpName == '\0') rel.codePage = CP_ANSI_1252;
  return rel;
}

}  // namespace

std::string writeDxfRecord(OdDbDatabase* db, const OdDbObject* object, OdDb::DwgVersion version) {
  if (!db || !object) throw OdError(eInvalidInput);
  // Each call has a writer of its own: fresh handles start at the seed again, and named proxies
  // get no class number, as no CLASSES list is made.
  return FileWriter(db, releaseFor(db, version, 16)).record(object);
}

std::string writeDxf(OdDbDatabase* db, OdDb::DwgVersion version, int precision) {
  if (!db) throw OdError(eInvalidInput);
  // Checked before any work, since writeHeader passes the result of acadVersion on without a test
  // for null.
  if (!isWritableDxfRelease(version))
    throw OdError(eInvalidInput,
                  "DXF files are written in releases R12, R13, R14, 2000, 2004 and 2007 only");
  return FileWriter(db, releaseFor(db, version, precision)).run();
}

}  // namespace dxf
