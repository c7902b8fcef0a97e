/*
 * Keeps a drawing's objects behind stubs, looks them up by handle or by standard name, and builds
 * or repairs the contents that a drawing needs. An object id wraps a stub, so a reference can
 * exist before its object does, and adding the object later fills that same stub. New and repaired
 * drawings share one path: tables come first, then their records, the dictionaries, the two space
 * blocks with layouts, and the current values that point at them. Saving goes through a
 * process-wide table of writer functions, and summary information is handed out and taken back as
 * copies.
 */
#include "sdk/db/OdDbDatabase.h"

#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbDictionary.h"
#include "sdk/db/OdDbDimStyleTable.h"
#include "sdk/db/OdDbHostAppServices.h"
#include "sdk/db/OdDbLayerTable.h"
#include "sdk/db/OdDbLayout.h"
#include "sdk/db/OdDbLinetypeTable.h"
#include "sdk/db/OdDbObjects.h"
#include "sdk/db/OdDbRegAppTable.h"
#include "sdk/db/OdDbSummaryInfo.h"
#include "sdk/db/OdDbTextStyleTable.h"
#include "sdk/db/OdDbViewTables.h"

// The address of the static goes to the registration call, so once it is filled, later calls
// return the descriptor without registering again. The parent is passed as a function, not as a
// descriptor.
OdRxClass* OdDbDatabase::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdDbDatabase", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdDbDatabase::isA() const { return desc(); }

OdRxClass* OdDbHostAppServices::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdDbHostAppServices", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdDbHostAppServices::isA() const { return desc(); }

// These stock services have no means of asking for a password, so the answer is false for every
// file. appServices() falls back to them when the host has set none.
bool OdDbHostAppServices::getPassword(const OdString&, bool, OdString& password) {
  password.empty();
  return false;
}

OdDbDatabase::OdDbDatabase() = default;

// Only the objects are released here. The stubs live until the members are destroyed afterwards,
// so an id used while another object is being destroyed still points at a live stub.
OdDbDatabase::~OdDbDatabase() {
  // Objects may refer to each other by smart pointer (extension data chains do
  // not, but be safe): drop them in reverse order of creation.
  for (auto it = m_addOrder.rbegin(); it != m_addOrder.rend(); ++it) (*it)->setObject(nullptr);
}

OdDbObjectId OdDbDatabase::addOdDbObject(OdDbObject* object, const OdDbObjectId& ownerId, const OdDbHandle& handle) {
  if (!object) throw OdError(eInvalidInput);
  // Residence is checked before anything changes, because attach() overwrites the object's id,
  // database and owner without looking at the old values.
  if (object->isDBRO()) throw OdError(eAlreadyInDatabase);
  OdDbHandle h = handle;
  if (h.isNull() && m_deferHandles) return addHandleless(object, ownerId);
  // The seed is a starting point, not a promise that the handle is free: getOdDbObjectId() can put
  // a referenced handle in the map without moving the seed. With the seed at 0x20 and a reference
  // to 0x20 waiting, the new object gets 0x21.
  if (h.isNull()) {
    h = m_handseed;
    while (m_byHandle.contains(h.value())) ++h;
  }
  OdDbStub* stub = m_byHandle.find(h.value());
  if (stub) {
    if (stub->object()) throw OdError(eDuplicateKey, OdString("Handle ") + h.ascii() + " is used twice");
  } else {
    // The stubs sit in a deque because growing it at the end leaves existing elements where they
    // are. Ids, the handle map and m_addOrder all hold plain pointers to them.
    m_stubs.emplace_back(this, h);
    stub = &m_stubs.back();
    // If the map insertion fails, the new stub is taken off again, so the deque keeps no stub that
    // the map does not know. The object has not been touched by then.
    try {
      m_byHandle.insert(stub);
    } catch (...) {
      m_stubs.pop_back();
      throw;
    }
  }
  attach(object, stub, ownerId);
  noteHandle(h.value());
  // The seed moves only upwards. With a seed of 0x21, adding handle 0x50 makes it 0x51, while
  // adding 0x10 leaves it at 0x21.
  if (h.value() >= m_handseed.value()) m_handseed = OdDbHandle(h.value() + 1);
  return object->m_id;
}

OdDbObjectId OdDbDatabase::addHandleless(OdDbObject* object, const OdDbObjectId& ownerId) {
  // Space is reserved before the object is attached, since an object that was attached but missing
  // from this list would be passed over by endDeferredHandles() and keep its null handle.
  m_handleless.reserve(m_handleless.size() + 1);  // the push_back below cannot throw then
  // This stub stays out of the handle map, as it has no key yet. The id made from it works all the
  // same, because it refers to the stub and not to the handle.
  m_stubs.emplace_back(this, OdDbHandle());
  attach(object, &m_stubs.back(), ownerId);
  m_handleless.push_back(&m_stubs.back());
  return object->m_id;
}

// Common last step of both ways to add an object. It ties stub and object to each other and
// records the stub in m_addOrder, which therefore lists stubs that received an object and not mere
// references. Callers must have checked that the object is new and the stub is unfilled.
void OdDbDatabase::attach(OdDbObject* object, OdDbStub* stub, const OdDbObjectId& ownerId) {
  stub->setObject(object);
  object->m_id = OdDbObjectId(stub);
  object->m_database = this;
  object->m_ownerId = ownerId;
  m_addOrder.push_back(stub);
  ++m_objectCount;
}

void OdDbDatabase::endDeferredHandles() {
  // Deferral ends first, so objects added from here on get their handles at once.
  m_deferHandles = false;
  // Above every handle in use, referenced-only ones (dangling) included.
  OdUInt64 next = std::max(m_handseed.value(), m_handleCeiling);
  // Say the seed is 0x2B but something refers to 0x40: the ceiling is then 0x41, and two waiting
  // objects get 0x41 and 0x42, leaving the seed at 0x43. Starting at the seed alone could hand out
  // a number below a dangling reference. If the count runs past the largest value it wraps to 0,
  // which is the null handle and is skipped, and the search goes on from 1.
  for (OdDbStub* stub : m_handleless) {
    while (next == 0 || m_byHandle.contains(next)) ++next;  // a file may use the very last handle
    // The handle is set before the insertion because the map is given nothing but the stub. Ids
    // handed out earlier stay good, since the stub itself does not move.
    stub->m_handle = OdDbHandle(next);
    m_byHandle.insert(stub);
    ++next;
  }
  m_handleless.clear();
  m_handseed = OdDbHandle(next);
}

OdDbObjectId OdDbDatabase::getOdDbObjectId(const OdDbHandle& handle, bool createIfNotFound) {
  if (handle.isNull()) return OdDbObjectId();
  if (OdDbStub* found = m_byHandle.find(handle.value())) return OdDbObjectId(found);
  if (!createIfNotFound) return OdDbObjectId();
  // The placeholder enters the map but not m_addOrder, so allObjectIds() and numObjects() do not
  // count it until an object arrives.
  m_stubs.emplace_back(this, handle);
  OdDbStub* stub = &m_stubs.back();
  m_byHandle.insert(stub);
  // Only the ceiling is raised, not the seed. endDeferredHandles() needs this to stay above
  // handles that are merely referred to.
  noteHandle(handle.value());
  return OdDbObjectId(stub);
}

void OdDbDatabase::setHandseed(const OdDbHandle& seed) {
  OdUInt64 highest = 0;
  // Only stubs with objects are looked at. A seed of 0x20 with an object at 0x35 becomes 0x36.
  // Handles that are only referenced may lie above the result, and addOdDbObject() steps over
  // those when it picks a fresh one.
  for (const OdDbStub* s : m_addOrder) highest = std::max(highest, s->handle().value());
  m_handseed = OdDbHandle(std::max(seed.value(), highest + 1));
}

std::vector<OdDbObjectId> OdDbDatabase::allObjectIds() const {
  std::vector<OdDbObjectId> ids;
  ids.reserve(m_addOrder.size());
  for (OdDbStub* s : m_addOrder)
    if (s->object()) ids.emplace_back(s);
  return ids;
}

OdDbObjectId OdDbDatabase::getNamedDictionaryId(const OdString& name, bool create) {
  OdDbDictionaryPtr nod = OdDbDictionary::cast(m_namedObjects.openObject().get());
  if (nod.isNull()) return OdDbObjectId();
  OdDbObjectId id = nod->getAt(name);
  // Without create the entry is returned unchecked, so it may be dangling or name something that
  // is not a dictionary. Callers that need a dictionary must open and cast it.
  if (!create) return id;
  // A damaged file may leave the entry dangling or naming something else.
  if (!id.isNull() && !OdDbDictionary::cast(id.openObject().get()).isNull()) return id;
  // Reached when the entry is absent or unusable. Setting the new dictionary under the same name
  // makes later lookups find it.
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  return nod->setAt(name, dict.get());
}

namespace {
// Gives a null id when the table is absent, is of another class or lacks the name, so the getters
// built on it need no checks of their own.
template <class Table>
OdDbObjectId byName(const OdDbObjectId& tableId, const char* name) {
  OdSmartPtr<Table> t = Table::cast(tableId.openObject().get());
  return t.isNull() ? OdDbObjectId() : t->getAt(OdString(name));
}
}  // namespace

// A valid stored id wins over the name and is not checked to be a block.
// addMissingStandardObjects() makes that check and falls back to the name itself.
OdDbObjectId OdDbDatabase::getModelSpaceId() const {
  if (m_modelSpace.isValid()) return m_modelSpace;
  return byName<OdDbBlockTable>(getBlockTableId(), "*Model_Space");
}
OdDbObjectId OdDbDatabase::getPaperSpaceId() const {
  if (m_paperSpace.isValid()) return m_paperSpace;
  return byName<OdDbBlockTable>(getBlockTableId(), "*Paper_Space");
}
OdDbObjectId OdDbDatabase::getLinetypeByLayerId() const { return byName<OdDbLinetypeTable>(getLinetypeTableId(), "ByLayer"); }
OdDbObjectId OdDbDatabase::getLinetypeByBlockId() const { return byName<OdDbLinetypeTable>(getLinetypeTableId(), "ByBlock"); }
OdDbObjectId OdDbDatabase::getLinetypeContinuousId() const {
  return byName<OdDbLinetypeTable>(getLinetypeTableId(), "Continuous");
}
OdDbObjectId OdDbDatabase::getLayerZeroId() const { return byName<OdDbLayerTable>(getLayerTableId(), "0"); }
OdDbObjectId OdDbDatabase::getLayerDefpointsId() const { return byName<OdDbLayerTable>(getLayerTableId(), "Defpoints"); }
OdDbObjectId OdDbDatabase::getTextStyleStandardId() const {
  return byName<OdDbTextStyleTable>(getTextStyleTableId(), "Standard");
}
OdDbObjectId OdDbDatabase::getDimStyleStandardId() const {
  return byName<OdDbDimStyleTable>(getDimStyleTableId(), "Standard");
}
OdDbObjectId OdDbDatabase::getRegAppAcadId() const { return byName<OdDbRegAppTable>(getRegAppTableId(), "ACAD"); }

bool OdDbDatabase::newRegApp(const OdString& name) {
  OdDbRegAppTablePtr table = OdDbRegAppTable::cast(getRegAppTableId().openObject().get());
  // A missing table is an error here and is not created; addMissingStandardObjects() is what
  // supplies one.
  if (table.isNull()) throw OdError(eNoDatabase, "The drawing has no registered application table");
  if (table->has(name)) return false;
  OdDbRegAppTableRecordPtr rec = OdDbRegAppTableRecord::createObject();
  rec->setName(name);
  table->add(rec.get());
  return true;
}

void OdDbDatabase::setMeasurementDefaults(OdDb::MeasurementValue measurement) {
  bool metric = measurement == OdDb::kMetric;
  // The list macro expands over the dimension variables, taking either the metric or the English
  // default of each, so values set earlier are overwritten.
  if (metric) {
    QV_DIMVARS(QV_DIMVAR_METRIC, QV_DIMVAR_NONE)
  } else {
    QV_DIMVARS(QV_DIMVAR_ENGLISH, QV_DIMVAR_NONE)
  }
  m_MEASUREMENT = metric ? 1 : 0;
  m_INSUNITS = metric ? 4 : 1;
  m_LIMMAX = metric ? OdGePoint2d(420.0, 297.0) : OdGePoint2d(12.0, 9.0);
  m_PLIMMAX = metric ? OdGePoint2d(420.0, 297.0) : OdGePoint2d(12.0, 9.0);
  m_TEXTSIZE = metric ? 2.5 : 0.2;
  m_TRACEWID = metric ? 1.0 : 0.05;
  m_LTSCALE = 1.0;
}

void OdDbDatabase::setHeaderVar(const OdString& name, const OdDbTypedValueArray& values) {
  auto it = m_otherVars.find(name);
  if (it == m_otherVars.end()) {
    m_otherVars.emplace(name, values);
    // A name enters the order list on its first set only. Setting it again replaces the values and
    // keeps its place, so a writer meets each name once.
    m_otherOrder.push_back(name);
  } else {
    it->second = values;
  }
}

// The pointer leads into the map itself: it survives the adding of other names, but setting the
// same name again changes what it shows.
const OdDbTypedValueArray* OdDbDatabase::getHeaderVar(const OdString& name) const {
  auto it = m_otherVars.find(name);
  return it == m_otherVars.end() ? nullptr : &it->second;
}

OdDbHostAppServices* OdDbDatabase::appServices() const {
  // One fallback object serves every database without services of its own, so the result is not
  // null. Services set by a host are held by plain pointer, and the host must keep them alive
  // while the database may use them.
  static OdStaticRxObject<OdDbHostAppServices> fallback;
  return m_services ? m_services : &fallback;
}

namespace {
// Indexed by save type and shared by all databases in the process.
OdDbFileWriterFn g_writers[3] = {nullptr, nullptr, nullptr};
}

void oddbRegisterFileWriter(OdDb::SaveType type, OdDbFileWriterFn writer) {
  // Types outside 0 to 2 are ignored. Registering again for a type replaces its writer, and a null
  // writer removes it.
  if (type >= 0 && type <= 2) g_writers[type] = writer;
}

void OdDbDatabase::writeFile(OdStreamBuf* stream, OdDb::SaveType type, OdDb::DwgVersion version, bool saveThumbnail,
                             int dxfPrecision) {
  if (!stream) throw OdError(eInvalidInput);
  // An out-of-range type ends up as a null writer and so gets the same exception as a type nobody
  // registered for.
  OdDbFileWriterFn writer = (type >= 0 && type <= 2) ? g_writers[type] : nullptr;
  if (!writer) throw OdError(eNotImplementedYet, type == OdDb::kDwg ? "DWG writing not available" : "DXF writing not available");
  writer(this, stream, type, version, saveThumbnail, dxfPrecision);
}

// The date must be in universal time: it is stored as given, and a copy converted to local time
// goes into the companion variable, so the two describe the same instant.
void odDbSetTDUCREATE(OdDbDatabase* db, const OdDbDate& date) {
  if (!db) return;
  db->setTDUCREATE(date);
  OdDbDate local = date;
  local.universalToLocal();
  db->setTDCREATE(local);
}

void odDbSetTDUUPDATE(OdDbDatabase* db, const OdDbDate& date) {
  if (!db) return;
  db->setTDUUPDATE(date);
  OdDbDate local = date;
  local.universalToLocal();
  db->setTDUPDATE(local);
}

// --- standard objects -----------------------------------------------------------

namespace {

template <class Table>
OdSmartPtr<Table> ensureTable(OdDbDatabase* db, OdDb::TableKind kind, int& fixes) {
  // A slot that names an object of the wrong class counts as missing. The slot is pointed at a new
  // table, while the old object stays in the database.
  OdSmartPtr<Table> table = Table::cast(db->getTableId(kind).openObject().get());
  if (!table.isNull()) return table;
  table = Table::createObject();
  db->setTableId(kind, db->addOdDbObject(table.get()));
  ++fixes;
  return table;
}

// An existing record is returned as it is; init runs only for a new one, so values that a file
// gave are kept. Name and contents are set before the record joins the table.
template <class Record, class Table, class Init>
OdDbObjectId ensureRecord(Table* table, const char* name, int& fixes, Init init) {
  OdDbObjectId id = table->getAt(OdString(name));
  if (!id.isNull()) return id;
  OdSmartPtr<Record> rec = Record::createObject();
  rec->setName(OdString(name));
  init(rec.get());
  ++fixes;
  return table->add(rec.get());
}

OdDbObjectId ensureLayout(OdDbDatabase* db, OdDbDictionary* layouts, OdDbBlockTableRecord* block,
                          const char* name, int tabOrder, int& fixes) {
  // A layout the block already has is kept, whatever its name or tab order.
  if (!block->getLayoutId().isNull() && block->getLayoutId().isValid()) return block->getLayoutId();
  OdDbLayoutPtr layout = OdDbLayout::createObject();
  layout->setLayoutName(OdString(name));
  layout->setTabOrder(tabOrder);
  layout->setBlockTableRecordId(block->objectId());
  // Another layout may already use the name, so underscores are added until it is free: if
  // "Layout1" and "Layout1_" are taken, the entry becomes "Layout1__".
  OdString layoutName(name);
  while (layouts->has(layoutName)) layoutName += "_";
  OdDbObjectId id = layouts->setAt(layoutName, layout.get());
  // The name is set again because it may have grown underscores, and the layout must carry the
  // name it is filed under.
  layout->setLayoutName(layoutName);
  // The link back can be made only now, since the layout gets its id by entering the dictionary.
  block->setLayoutId(id);
  ++fixes;
  (void)db;
  return id;
}

// The space block under its standard name when the header's pointer to it is lost or names
// something else; a name taken by what is not a block is damage that nothing can mend.
OdDbBlockTableRecordPtr spaceBlockByName(OdDbBlockTable* blocks, const OdString& name, int& fixes) {
  OdDbObjectId id = blocks->getAt(name);
  // Nothing under this name is no damage: the null result tells the caller to create the block.
  if (id.isNull()) return OdDbBlockTableRecordPtr();
  // Erased objects are opened too, so that the message can tell an entry with an object behind it
  // from one that is missing.
  OdDbObjectPtr found = id.openObject(OdDb::kForRead, true);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(found.get());
  if (block.isNull() || block->isErased())
    throw OdError(eBadFileData, OdString("damaged drawing: the block table's entry ") + name +
                                    " is " +
                                    (found.isNull() ? OdString("missing") : found->isA()->name()) +
                                    ", not a block");
  ++fixes;
  return block;
}

}  // namespace

// The order matters: records need their tables, layer "0" needs the Continuous linetype, the
// dimension style needs the text style, and layouts need the named-objects dictionary. The
// function may throw from spaceBlockByName() after part of the work is done.
int OdDbDatabase::addMissingStandardObjects() {
  int fixes = 0;
  auto layers = ensureTable<OdDbLayerTable>(this, OdDb::kLayerTable, fixes);
  auto linetypes = ensureTable<OdDbLinetypeTable>(this, OdDb::kLinetypeTable, fixes);
  auto styles = ensureTable<OdDbTextStyleTable>(this, OdDb::kTextStyleTable, fixes);
  auto dimstyles = ensureTable<OdDbDimStyleTable>(this, OdDb::kDimStyleTable, fixes);
  auto blocks = ensureTable<OdDbBlockTable>(this, OdDb::kBlockTable, fixes);
  auto regapps = ensureTable<OdDbRegAppTable>(this, OdDb::kRegAppTable, fixes);
  ensureTable<OdDbViewTable>(this, OdDb::kViewTable, fixes);
  ensureTable<OdDbViewportTable>(this, OdDb::kViewportTable, fixes);
  ensureTable<OdDbUCSTable>(this, OdDb::kUCSTable, fixes);

  OdDbObjectId byBlock = ensureRecord<OdDbLinetypeTableRecord>(linetypes.get(), "ByBlock", fixes, [](auto*) {});
  OdDbObjectId byLayer = ensureRecord<OdDbLinetypeTableRecord>(linetypes.get(), "ByLayer", fixes, [](auto*) {});
  OdDbObjectId continuous = ensureRecord<OdDbLinetypeTableRecord>(
      linetypes.get(), "Continuous", fixes, [](OdDbLinetypeTableRecord* r) { r->setComments("Solid line"); });
  (void)byBlock;
  OdDbObjectId layer0 = ensureRecord<OdDbLayerTableRecord>(layers.get(), "0", fixes, [&](OdDbLayerTableRecord* r) {
    r->setColorIndex(7);
    r->setLinetypeObjectId(continuous);
  });
  OdDbObjectId standard = ensureRecord<OdDbTextStyleTableRecord>(styles.get(), "Standard", fixes, [&](OdDbTextStyleTableRecord* r) {
    r->setFileName("txt");
    // Taken from the header, so a new metric drawing gets 2.5 here and an English one 0.2.
    r->setPriorSize(getTEXTSIZE());
  });
  OdDbObjectId dimStandard = ensureRecord<OdDbDimStyleTableRecord>(
      dimstyles.get(), "Standard", fixes, [&](OdDbDimStyleTableRecord* r) {
        r->setDefaults(getMEASUREMENT() == 1 ? OdDb::kMetric : OdDb::kEnglish);
        r->setDimtxsty(standard);
      });
  ensureRecord<OdDbRegAppTableRecord>(regapps.get(), "ACAD", fixes, [](auto*) {});

  // This must precede the group and layout lookups, because getNamedDictionaryId() gives a null
  // id, even with create, when there is no such dictionary.
  if (m_namedObjects.isNull() || !m_namedObjects.isValid() ||
      OdDbDictionary::cast(m_namedObjects.openObject().get()).isNull()) {
    OdDbDictionaryPtr nod = OdDbDictionary::createObject();
    m_namedObjects = addOdDbObject(nod.get());
    ++fixes;
  }
  if (getGroupDictionaryId(false).isNull()) {
    getGroupDictionaryId(true);
    ++fixes;
  }
  // Looked up first without creating, so that a created dictionary can be counted as a fix. The
  // cast also catches an entry that is dangling or of another class, which the second call then
  // replaces.
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(getLayoutDictionaryId(false).openObject().get());
  if (layouts.isNull()) {
    layouts = OdDbDictionary::cast(getLayoutDictionaryId(true).openObject().get());
    ++fixes;
  }

  // An unset pointer has been resolved by name inside getModelSpaceId() already and is not
  // counted. The search below is for a pointer that is set but does not lead to a block.
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(getModelSpaceId().openObject().get());
  if (model.isNull())
    model = spaceBlockByName(blocks.get(), OdDbBlockTableRecord::modelSpaceStr(), fixes);
  if (model.isNull()) {
    model = OdDbBlockTableRecord::createObject();
    model->setName(OdDbBlockTableRecord::modelSpaceStr());
    blocks->add(model.get());
    ++fixes;
  }
  // Read after the block has been added, since a new block has no id before that. Storing it also
  // replaces a wrong pointer from the header.
  m_modelSpace = model->objectId();
  ensureLayout(this, layouts.get(), model.get(), "Model", 0, fixes);
  OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(getPaperSpaceId().openObject().get());
  if (paper.isNull())
    paper = spaceBlockByName(blocks.get(), OdDbBlockTableRecord::paperSpaceStr(), fixes);
  if (paper.isNull()) {
    paper = OdDbBlockTableRecord::createObject();
    paper->setName(OdDbBlockTableRecord::paperSpaceStr());
    blocks->add(paper.get());
    ++fixes;
  }
  m_paperSpace = paper->objectId();
  ensureLayout(this, layouts.get(), paper.get(), "Layout1", 1, fixes);

  // Current values must name records that are there.
  auto fix = [&](OdDbObjectId& current, const OdDbObjectId& fallback) {
    if (!current.isValid() || current.isErased()) {
      current = fallback;
      ++fixes;
    }
  };
  fix(m_CLAYER, layer0);
  fix(m_CELTYPE, byLayer);
  fix(m_TEXTSTYLE, standard);
  fix(m_DIMSTYLE, dimStandard);
  return fixes;
}

namespace {

// What a new drawing holds beyond the standard objects, so that every release written from it
// is complete: the active viewport, the multiline style Standard, the plot settings and plot
// style dictionaries; texts in the system's code page.
void addNewDrawingObjects(OdDbDatabase* db) {
  db->setDWGCODEPAGE(odAnsiCodePage());
  OdDbSymbolTablePtr vports = OdDbSymbolTable::cast(db->getViewportTableId().openObject().get());
  // An existing active viewport is left alone, so a second one is not added.
  if (!vports.isNull() && vports->getAt(OdString("*Active")).isNull()) {
    OdDbViewportTableRecordPtr active = OdDbViewportTableRecord::createObject();
    active->setName(OdString("*Active"));
    // The reserved name is no user name, so the record is linked as readers link it.
    vports->appendLoadedRecord(db->addOdDbObject(active.get(), vports->objectId()));
  }
  OdDbDictionaryPtr root = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject().get());
  if (root.isNull()) return;
  OdDbDictionaryPtr styles = OdDbDictionary::cast(db->getMLStyleDictionaryId(true).openObject().get());
  if (!styles.isNull() && !styles->has(OdString("Standard"))) {
    OdDbMlineStyle::Element upper, lower;
    upper.offset = 0.5;
    lower.offset = -0.5;
    // Both lines, at half a unit to either side, take the linetype of the layer they are drawn on.
    upper.linetypeId = lower.linetypeId = db->getLinetypeByLayerId();
    OdDbMlineStylePtr standard = OdDbMlineStyle::createObject();
    standard->setName(OdString("Standard"));
    standard->addElement(upper);
    standard->addElement(lower);
    styles->setAt(OdString("Standard"), standard.get());
  }
  db->getPlotSettingsDictionaryId(true);
  if (root->getAt(OdString("ACAD_PLOTSTYLENAME")).isNull()) {
    OdDbDictionaryWithDefaultPtr plotStyles = OdDbDictionaryWithDefault::createObject();
    root->setAt(OdString("ACAD_PLOTSTYLENAME"), plotStyles.get());
    OdSmartPtr<OdDbPlaceHolder> normal = OdDbPlaceHolder::createObject();
    // The placeholder goes into the dictionary first, because the id it gets there serves both as
    // the dictionary's default and as the plot style of layer "0".
    OdDbObjectId normalId = plotStyles->setAt(OdString("Normal"), normal.get());
    plotStyles->setDefaultId(normalId);
    OdDbLayerTableRecordPtr layer0 = OdDbLayerTableRecord::cast(db->getLayerZeroId().openObject().get());
    if (!layer0.isNull()) layer0->setPlotStyleName(normalId);
  }
}

}  // namespace

OdDbDatabasePtr oddbCreateDatabase(bool defaultContents, OdDb::MeasurementValue measurement) {
  OdDbDatabasePtr db(new OdDbDatabase);
  if (!defaultContents) return db;
  // The defaults must be set before the standard objects are made, since the text style copies
  // TEXTSIZE and the dimension style chooses its values by MEASUREMENT.
  db->setMeasurementDefaults(measurement);
  db->addMissingStandardObjects();
  addNewDrawingObjects(db.get());
  OdDbDate now;
  now.getUniversalTime();
  // One reading of the clock serves both calls, so a new drawing shows the same time for creation
  // and last update.
  odDbSetTDUCREATE(db.get(), now);
  odDbSetTDUUPDATE(db.get(), now);
  return db;
}

// --- summary information -----------------------------------------------------------

OdRxClass* OdDbDatabaseSummaryInfo::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdDbDatabaseSummaryInfo", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdDbDatabaseSummaryInfo::isA() const { return desc(); }

void OdDbDatabaseSummaryInfo::getCustomSummaryInfo(int index, OdString& key, OdString& value) const {
  // The range is checked before either output is written, so a bad index leaves key and value as
  // they were.
  if (index < 0 || index >= numCustomInfo()) throw OdError_InvalidIndex();
  key = m_custom[static_cast<std::size_t>(index)].first;
  value = m_custom[static_cast<std::size_t>(index)].second;
}

OdSmartPtr<OdDbDatabaseSummaryInfo> OdDbDatabase::summaryInfo() const { return m_summary; }
void OdDbDatabase::setSummaryInfo(OdDbDatabaseSummaryInfo* info) { m_summary = OdSmartPtr<OdDbDatabaseSummaryInfo>(info); }

// The caller gets a copy of its own, and edits reach the drawing only through
// oddbPutSummaryInfo(). A null database, or one with nothing stored, gives a fresh object and not
// a null pointer.
OdDbDatabaseSummaryInfoPtr oddbGetSummaryInfo(OdDbDatabase* db) {
  OdDbDatabaseSummaryInfoPtr copy(new OdDbDatabaseSummaryInfo);
  if (db && !db->summaryInfo().isNull()) *copy = *db->summaryInfo();
  // Set after the assignment, which would otherwise overwrite it. oddbPutSummaryInfo() relies on
  // this link to find the drawing.
  copy->setDatabase(db);
  return copy;
}

void oddbPutSummaryInfo(const OdDbDatabaseSummaryInfo* info) {
  if (!info || !info->database()) return;
  // A second copy is stored, so the caller may go on changing its own object without altering the
  // drawing.
  OdDbDatabaseSummaryInfoPtr stored(new OdDbDatabaseSummaryInfo);
  *stored = *info;
  info->database()->setSummaryInfo(stored.get());
}
