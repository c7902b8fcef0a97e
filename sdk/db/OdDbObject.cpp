/*
 * Provides the shared behaviour of database objects: resolving ids, copying, extended data,
 * iteration and entity defaults. An id points to a stub, and opening it yields the stub's object
 * unless that is absent or erased. Extended data, reactors, the extension dictionary and unhandled
 * groups sit in one block allocated on the first write, so code that reads them must allow for a
 * null m_extras. Entities keep layer and linetype as ids and translate names through the
 * database's tables.
 */
#include "sdk/db/OdDbObject.h"

#include <algorithm>
#include <vector>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbDictionary.h"
#include "sdk/db/OdDbEntity.h"
#include "sdk/db/OdDbFiler.h"
#include "sdk/db/OdDbLayerTable.h"
#include "sdk/db/OdDbLinetypeTable.h"
#include "sdk/db/OdDbObjectIterator.h"

QV_RX_DEFINE_MEMBERS(OdDbObject, OdRxObject, "", kAbstract)
QV_RX_DEFINE_MEMBERS(OdDbEntity, OdDbObject, "", kAbstract)
QV_RX_DEFINE_MEMBERS(OdDbCurve, OdDbEntity, "", kAbstract)

const OdDbObjectId OdDbObjectId::kNull;

// --- ids --------------------------------------------------------------------

bool OdDbObjectId::isValid() const { return m_stub && m_stub->object(); }
// False also for a null id or one without an object, so a false answer does not mean the id can be
// opened. isValid, in turn, stays true for an erased object.
bool OdDbObjectId::isErased() const { return m_stub && m_stub->object() && m_stub->object()->isErased(); }
OdDbHandle OdDbObjectId::getHandle() const { return m_stub ? m_stub->handle() : OdDbHandle(); }
OdDbDatabase* OdDbObjectId::database() const { return m_stub ? m_stub->database() : nullptr; }

// The mode is not used. A null result does not say why the open failed; the overload that returns
// an OdResult does.
OdDbObjectPtr OdDbObjectId::openObject(OdDb::OpenMode, bool openErased) const {
  if (!m_stub || !m_stub->object()) return OdDbObjectPtr();
  if (m_stub->object()->isErased() && !openErased) return OdDbObjectPtr();
  return OdDbObjectPtr(m_stub->object());
}

OdResult OdDbObjectId::openObject(OdDbObjectPtr& object, OdDb::OpenMode mode, bool openErased) const {
  // Cleared first, so a failed open does not leave the caller holding an earlier object.
  object = nullptr;
  if (!m_stub) return eNullObjectId;
  if (!m_stub->object()) return eKeyNotFound;
  if (m_stub->object()->isErased() && !openErased) return eWasErased;
  object = openObject(mode, openErased);
  return eOk;
}

// Throws where the other overloads report failure, so the result is never null. A null id has no
// handle to show, so it is thrown without text.
OdDbObjectPtr OdDbObjectId::safeOpenObject(OdDb::OpenMode mode, bool openErased) const {
  OdDbObjectPtr object;
  OdResult res = openObject(object, mode, openErased);
  if (res == eOk) return object;
  if (res == eNullObjectId) throw OdError(eNullObjectId);
  OdString what = res == eWasErased ? OdString("Object was erased: ") : OdString("No object with handle ");
  throw OdError(res, what + getHandle().ascii());
}

// --- objects ----------------------------------------------------------------

OdDbObject::OdDbObject() = default;

// A copy starts unerased even when its source is erased, and gets extended data and unhandled
// groups through copyDataFrom, but not reactors or the extension dictionary.
OdDbObject::OdDbObject(const OdDbObject& other)
    : OdRxObject(other), m_database(other.m_database), m_erased(false) {
  copyDataFrom(other);
}

OdDbObject& OdDbObject::operator=(const OdDbObject& other) {
  // Without this test, self-assignment would clear the data below before it could be copied.
  if (this != &other) {
    // The extension dictionary and reactors belong to the resident object, not to the data.
    if (m_extras) {
      // Clearing has to come before copyDataFrom, which returns early when the source has no
      // extras and otherwise merges extended data by application. Old entries would survive in
      // both cases.
      m_extras->xdata = nullptr;
      m_extras->unhandled.clear();
    }
    copyDataFrom(other);
    // A resident object stays in its own database; only a free one takes over the source's.
    if (!isDBRO()) m_database = other.m_database;
  }
  return *this;
}

void OdDbObject::copyDataFrom(const OdDbObject& other) {
  if (!other.m_extras) return;
  // Going through setXData rebuilds the chain from new nodes, so the two objects do not share one.
  if (!other.m_extras->xdata.isNull()) setXData(other.m_extras->xdata.get());
  if (!other.m_extras->unhandled.isEmpty()) extras().unhandled = other.m_extras->unhandled;
}

// Allocates on demand, so call it only to write; readers test m_extras instead and leave plain
// objects without the block.
OdDbObject::Extras& OdDbObject::extras() {
  if (!m_extras) m_extras = std::make_unique<Extras>();
  return *m_extras;
}

OdDbObject::~OdDbObject() = default;

// Only the flag changes and the object stays behind its id, so erase(false) brings it back.
OdResult OdDbObject::erase(bool erasing) {
  if (!isDBRO()) return eNotInDatabase;
  m_erased = erasing;
  return eOk;
}

bool OdDbObject::createExtensionDictionary() {
  // False covers two cases, a dictionary that already exists and an object outside a database, so
  // it does not mean that there is no dictionary.
  if (!extensionDictionary().isNull() || !isDBRO()) return false;
  OdSmartPtr<OdDbDictionary> dict = OdDbDictionary::createObject();
  OdDbObjectId id = database()->addOdDbObject(dict.get(), objectId());
  extras().xDictionary = id;
  return true;
}

void OdDbObject::setExtensionDictionary(const OdDbObjectId& id) {
  // Setting a null id on an object without extras does nothing, which avoids allocating the block
  // just to store a null.
  if (m_extras || !id.isNull()) extras().xDictionary = id;
}

const OdDbObjectIdArray& OdDbObject::getPersistentReactors() const {
  // One shared empty list lets the method return a reference even when there are no extras.
  static const OdDbObjectIdArray kNone;
  return m_extras ? m_extras->reactors : kNone;
}
void OdDbObject::addPersistentReactor(const OdDbObjectId& id) {
  // An id already listed is not added again, so a single remove is enough to undo repeated adds.
  if (!getPersistentReactors().contains(id)) extras().reactors.append(id);
}
void OdDbObject::removePersistentReactor(const OdDbObjectId& id) {
  if (m_extras) m_extras->reactors.remove(id);
}

namespace {

struct XDataPart {
  OdString app;
  std::vector<std::pair<int, OdDbFieldValue>> items;  // the 1001 entry excluded
};

// Each 1001 entry opens a new part and later entries join it; entries before the first 1001 are
// dropped. The codes 1001, 1000, 1070, 1001 give one part with two items and one with none.
std::vector<XDataPart> splitXData(const OdResBuf* chain) {
  std::vector<XDataPart> parts;
  for (OdResBufPtr p(chain); !p.isNull(); p = p->next()) {
    if (p->restype() == 1001) {
      parts.push_back({p->getString(), {}});
    } else if (!parts.empty()) {
      parts.back().items.emplace_back(p->restype(), p->value());
    }
  }
  return parts;
}

// Reverses splitXData, putting the 1001 entry back in front of each part. The tail pointer lets
// each node be linked without walking the chain; no parts give a null chain.
OdResBufPtr joinXData(const std::vector<XDataPart>& parts) {
  OdResBufPtr head, tail;
  auto add = [&](int code, const OdDbFieldValue& v) {
    OdResBufPtr rb = OdResBuf::newRb(code);
    rb->setValue(v);
    if (head.isNull())
      head = rb;
    else
      tail->setNext(rb.get());
    tail = rb;
  };
  for (const XDataPart& part : parts) {
    add(1001, part.app);
    for (const auto& [code, value] : part.items) add(code, value);
  }
  return head;
}

}  // namespace

OdResBufPtr OdDbObject::xData(const OdString& regappName) const {
  if (!m_extras || m_extras->xdata.isNull()) return OdResBufPtr();
  std::vector<XDataPart> parts = splitXData(m_extras->xdata.get());
  // An empty name asks for the data of all applications. Either way the caller gets a new chain,
  // so relinking its nodes leaves the stored one alone.
  if (regappName.isEmpty()) return joinXData(parts);
  for (const XDataPart& part : parts)
    if (part.app.iCompare(regappName) == 0) return joinXData({part});
  return OdResBufPtr();
}

// Merges by application name, ignoring case, and does not replace the whole chain. If the object
// holds A and B, and the input holds A without items and C with one, the result is B and C. An
// application absent from the input keeps its data.
void OdDbObject::setXData(const OdResBuf* xdata) {
  const bool had = m_extras && !m_extras->xdata.isNull();
  std::vector<XDataPart> mine = had ? splitXData(m_extras->xdata.get()) : std::vector<XDataPart>();
  for (XDataPart& incoming : splitXData(xdata)) {
    auto it = std::find_if(mine.begin(), mine.end(), [&](const XDataPart& p) { return p.app.iCompare(incoming.app) == 0; });
    // A lone 1001 entry is a request to delete that application's data; it is ignored when there
    // is none.
    if (incoming.items.empty()) {
      if (it != mine.end()) mine.erase(it);
    } else if (it != mine.end()) {
      *it = std::move(incoming);
    } else {
      mine.push_back(std::move(incoming));
    }
  }
  if (mine.empty()) {
    // The had test also guards the pointer: with nothing stored before, m_extras may itself be
    // null.
    if (had) m_extras->xdata = nullptr;
  } else {
    extras().xdata = joinXData(mine);
  }
}

const OdDbTypedValueArray& OdDbObject::unhandledDxfGroups() const {
  static const OdDbTypedValueArray kNone;
  return m_extras ? m_extras->unhandled : kNone;
}
void OdDbObject::addUnhandledDxfGroup(int code, const OdDbFieldValue& value) {
  extras().unhandled.append(OdDbTypedValue{code, value});
}
void OdDbObject::clearUnhandledDxfGroups() {
  if (m_extras) m_extras->unhandled.clear();
}

OdResult OdDbObject::dwgInFields(OdDbDwgFiler* filer) {
  if (!filer) return eInvalidInput;
  // Passing the run-time class lets this one body serve derived classes, each with its own field
  // description.
  return filer->readDescribedFields(this, isA());
}
void OdDbObject::dwgOutFields(OdDbDwgFiler* filer) const {
  if (filer) filer->writeDescribedFields(this, isA());
}
OdResult OdDbObject::dxfInFields(OdDbDxfFiler* filer) {
  if (!filer) return eInvalidInput;
  return filer->readDescribedFields(this, isA());
}
void OdDbObject::dxfOutFields(OdDbDxfFiler* filer) const {
  if (filer) filer->writeDescribedFields(this, isA());
}

// Walks up from the run-time class to the first non-empty name: OdAsSurfBody is registered with an
// empty one, so it answers BODY from OdDbBody. The result is empty if no class on the way has a
// name.
OdString OdDbObject::dxfName() const {
  // An application class without a DXF name of its own files as its base.
  for (OdRxClass* c = isA(); c; c = c->myParent())
    if (!c->dxfName().isEmpty()) return c->dxfName();
  return OdString();
}

void OdDbObject::copyFrom(const OdRxObject* source) {
  // A null source or one of another kind fails the cast, and this object is left unchanged without
  // an error.
  const OdDbObject* other = dynamic_cast<const OdDbObject*>(source);
  if (other) *this = *other;
}

// --- iterators ----------------------------------------------------------------

OdRxClass* OdDbObjectIterator::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdDbObjectIterator", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdDbObjectIterator::isA() const { return desc(); }

OdSmartPtr<OdDbObjectIterator> OdDbObjectIterator::createObject(const OdDbObjectIdArray& snapshot, bool atBeginning,
                                                                bool skipErased) {
  OdSmartPtr<OdDbObjectIterator> it(new OdDbObjectIterator);
  // The cursor needs its list before start can place it, so these two calls must keep this order.
  it->m_cursor.take(snapshot);
  it->start(atBeginning, skipErased);
  return it;
}

bool OdDbObjectIterator::done() const { return m_cursor.done(); }
void OdDbObjectIterator::start(bool atBeginning, bool skipErased) { m_cursor.start(atBeginning, skipErased); }
void OdDbObjectIterator::step(bool forward, bool skipErased) { m_cursor.step(forward, skipErased); }
OdDbObjectId OdDbObjectIterator::objectId() const { return m_cursor.current(); }
bool OdDbObjectIterator::seek(const OdDbObjectId& id) { return m_cursor.seek(id); }

// Null means either that the object could not be opened or that it is not an entity.
OdDbEntityPtr OdDbObjectIterator::entity(OdDb::OpenMode mode, bool openErased) const {
  OdDbObjectPtr obj = objectId().openObject(mode, openErased);
  return OdDbEntity::cast(obj.get());
}

// --- entities ----------------------------------------------------------------

namespace {
template <class Table>
OdDbObjectId recordByName(OdDbDatabase* db, const OdDbObjectId& tableId, const OdString& name) {
  OdSmartPtr<Table> table = Table::cast(tableId.openObject().get());
  if (table.isNull()) return OdDbObjectId();
  return table->getAt(name);
}

// Erased records are opened too, so an entity on an erased layer can still report the layer's
// name.
OdString recordName(const OdDbObjectId& id) {
  OdSmartPtr<OdDbSymbolTableRecord> rec = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true).get());
  return rec.isNull() ? OdString() : rec->getName();
}
}  // namespace

OdString OdDbEntity::layer() const { return recordName(m_layerId); }

// The id is assigned last, after all the checks, so a throw leaves the entity on its old layer.
// The bool argument is ignored.
void OdDbEntity::setLayer(const OdString& name, bool) {
  OdDbDatabase* db = database();
  if (!db) throw OdError(eNoDatabase, OdString("No database to find layer ") + name);
  if (!oddbIsValidSymbolName(name)) throw OdError(eInvalidSymbolTableName, OdString("Invalid layer name ") + name);
  OdDbObjectId id = recordByName<OdDbLayerTable>(db, db->getLayerTableId(), name);
  if (id.isNull()) throw OdError(eKeyNotFound, OdString("No layer ") + name);
  m_layerId = id;
}

void OdDbEntity::setTrueColorValue(OdInt32 rgb) {
  // A negative value leaves the colour as it is. Otherwise the casts keep the low byte of each
  // shift: 0xFF8000 gives red 255, green 128, blue 0.
  if (rgb < 0) return;
  m_color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
}

OdString OdDbEntity::linetype() const { return recordName(m_linetypeId); }

// Unlike setLayer, this does not check the name's syntax first; a name without a record ends in
// eKeyNotFound.
void OdDbEntity::setLinetype(const OdString& name, bool) {
  OdDbDatabase* db = database();
  if (!db) throw OdError(eNoDatabase, OdString("No database to find linetype ") + name);
  OdDbObjectId id = recordByName<OdDbLinetypeTable>(db, db->getLinetypeTableId(), name);
  if (id.isNull()) throw OdError(eKeyNotFound, OdString("No linetype ") + name);
  m_linetypeId = id;
}

void OdDbEntity::setDatabaseDefaults(OdDbDatabase* db, bool) {
  // A null argument falls back to the object's own database; if that is null too, nothing is
  // changed.
  if (!db) db = database();
  if (!db) return;
  setDatabaseHint(db);
  OdDbObjectId layerId = db->getCLAYER();
  // A current layer id that leads to no object is replaced by layer zero, just as a missing
  // linetype below becomes ByLayer.
  m_layerId = layerId.isValid() ? layerId : db->getLayerZeroId();
  OdDbObjectId ltId = db->getCELTYPE();
  m_linetypeId = ltId.isValid() ? ltId : db->getLinetypeByLayerId();
  m_color = db->getCECOLOR();
  m_linetypeScale = db->getCELTSCALE();
  m_lineWeight = static_cast<OdInt16>(db->getCELWEIGHT());
}

// These base answers leave the output arguments untouched, so callers must check the result before
// using them. A derived class overrides just the operations it supports.
OdResult OdDbEntity::getGeomExtents(OdGeExtents3d&) const { return eInvalidExtents; }
OdResult OdDbEntity::transformBy(const OdGeMatrix3d&) { return eNotApplicable; }
OdResult OdDbEntity::explode(OdRxObjectPtrArray&) const { return eNotApplicable; }
OdResult OdDbEntity::explodeGeometryToBlock(OdDbBlockTableRecord*, OdDbObjectIdArray*) const {
  return eNotApplicable;
}

// Curve queries are refused by default in the same way; a leader, for example, overrides the start
// and end points and inherits the refusal for its parameters.
OdResult OdDbCurve::getStartParam(double&) const { return eNotApplicable; }
OdResult OdDbCurve::getEndParam(double&) const { return eNotApplicable; }
OdResult OdDbCurve::getStartPoint(OdGePoint3d&) const { return eNotApplicable; }
OdResult OdDbCurve::getEndPoint(OdGePoint3d&) const { return eNotApplicable; }
OdResult OdDbCurve::getPointAtParam(double, OdGePoint3d&) const { return eNotApplicable; }
OdResult OdDbCurve::getArea(double&) const { return eNotApplicable; }
OdResult OdDbCurve::getSpline(OdDbSplinePtr*) const { return eNotApplicable; }
