// Dictionaries, layouts and the other non-graphical objects.
#include <algorithm>

#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbDictionary.h"
#include "sdk/db/OdDbLayout.h"
#include "sdk/db/OdDbObjects.h"

// Registers the run-time classes of the non-graphical objects and implements dictionaries, their
// iterators and the model test of layouts. A dictionary holds its entries in a vector and, beside
// it, a map from the upper-case name to the position in that vector; code that adds, removes or
// renames an entry must keep the two in step. Lookups by name go through the map, lookups by id
// scan the vector. Iterators own a copy of the entries, so later changes to the dictionary do not
// reach them.
QV_RX_DEFINE_MEMBERS(OdDbDictionary, OdDbObject, "DICTIONARY", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbDictionaryWithDefault, OdDbDictionary, "ACDBDICTIONARYWDFLT", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbPlotSettings, OdDbObject, "PLOTSETTINGS", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbLayout, OdDbPlotSettings, "LAYOUT", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbXrecord, OdDbObject, "XRECORD", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbGroup, OdDbObject, "GROUP", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbPlaceHolder, OdDbObject, "ACDBPLACEHOLDER", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbDictionaryVar, OdDbObject, "DICTIONARYVAR", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbMlineStyle, OdDbObject, "MLINESTYLE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbRasterImageDef, OdDbObject, "IMAGEDEF", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbGenericObject, OdDbObject, "", kConcrete)

// --- iterator ------------------------------------------------------------------

OdRxClass* OdDbDictionaryIterator::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdDbDictionaryIterator", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdDbDictionaryIterator::isA() const { return desc(); }

OdSmartPtr<OdDbDictionaryIterator> OdDbDictionaryIterator::createObject(std::vector<Entry> snapshot) {
  OdSmartPtr<OdDbDictionaryIterator> it(new OdDbDictionaryIterator);
  it->m_entries = std::move(snapshot);
  return it;
}

bool OdDbDictionaryIterator::next() {
  // A new iterator already stands on the first entry, so loops test done() before they call
  // next(). With two entries, next() answers true once and then false.
  if (done()) return false;
  ++m_pos;
  return !done();
}
// Past the end the answer is an empty name, and objectId() gives a null id, so neither indexes
// beyond the vector.
OdString OdDbDictionaryIterator::name() const { return done() ? OdString() : m_entries[m_pos].name; }
OdDbObjectId OdDbDictionaryIterator::objectId() const { return done() ? OdDbObjectId() : m_entries[m_pos].id; }
OdDbObjectPtr OdDbDictionaryIterator::getObject(OdDb::OpenMode mode) const { return objectId().openObject(mode); }

// --- dictionary ------------------------------------------------------------------

namespace {
// Both storing and finding in m_index must use this key: "Abc" and "ABC" then meet in one entry,
// while the entry itself keeps its spelling.
OdString keyOf(const OdString& name) {
  OdString k(name);
  k.makeUpper();
  return k;
}
}  // namespace

std::size_t OdDbDictionary::indexOf(const OdString& name) const {
  auto it = m_index.find(keyOf(name));
  // The cast -1 is the largest size_t, which callers must rule out before indexing m_entries.
  return it == m_index.end() ? static_cast<std::size_t>(-1) : it->second;
}

// Needed after an erase because the map stores positions: with A, B, C, removing A moves B from 1
// to 0 and C from 2 to 1.
void OdDbDictionary::reindex() {
  m_index.clear();
  for (std::size_t i = 0; i < m_entries.size(); ++i) m_index.emplace(keyOf(m_entries[i].name), i);
}

OdDbObjectId OdDbDictionary::getAt(const OdString& name) const {
  std::size_t i = indexOf(name);
  return i == static_cast<std::size_t>(-1) ? OdDbObjectId() : m_entries[i].id;
}

OdDbObjectPtr OdDbDictionary::getAt(const OdString& name, OdDb::OpenMode mode) const {
  return getAt(name).openObject(mode);
}

bool OdDbDictionary::has(const OdDbObjectId& id) const {
  return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.id == id; });
}

OdString OdDbDictionary::nameAt(const OdDbObjectId& id) const {
  // An id stored under several names answers with the earliest entry.
  for (const auto& e : m_entries)
    if (e.id == id) return e.name;
  return OdString();
}

OdDbObjectId OdDbDictionary::setAt(const OdString& name, OdDbObject* obj) {
  // Both checks come before the object is added, so a refused call leaves the database and the
  // entries as they were.
  if (!obj) throw OdError(eInvalidInput);
  if (name.isEmpty()) throw OdError(eInvalidInput, "Empty dictionary key");
  OdDbObjectId id = obj->objectId();
  if (id.isNull()) {
    if (!isDBRO()) throw OdError(eNotInDatabase, "The dictionary is not in a database");
    // The entry needs an id, so a new object joins the database before setAtId() runs; one that
    // has an id keeps it and only changes owner.
    id = database()->addOdDbObject(obj, objectId());
  } else {
    obj->setOwnerId(objectId());
  }
  setAtId(name, id);
  return id;
}

void OdDbDictionary::setAtId(const OdString& name, const OdDbObjectId& id) {
  std::size_t i = indexOf(name);
  if (i != static_cast<std::size_t>(-1)) {
    // Replacing keeps the entry's position and its first spelling, so the map stays valid.
    m_entries[i].id = id;
    return;
  }
  // size() is the position push_back is about to fill, so this must be read before the vector
  // grows.
  m_index.emplace(keyOf(name), m_entries.size());
  m_entries.push_back({name, id});
}

OdDbObjectId OdDbDictionary::remove(const OdString& name) {
  std::size_t i = indexOf(name);
  if (i == static_cast<std::size_t>(-1)) return OdDbObjectId();
  OdDbObjectId id = m_entries[i].id;
  m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
  reindex();
  return id;
}

bool OdDbDictionary::setName(const OdString& oldName, const OdString& newName) {
  if (newName.isEmpty() || !getAt(newName).isNull()) return false;
  std::size_t i = indexOf(oldName);
  if (i == static_cast<std::size_t>(-1)) return false;
  m_entries[i].name = newName;
  reindex();
  return true;
}

OdDbDictionaryIteratorPtr OdDbDictionary::newIterator(OdRx::DictIterType type) const {
  std::vector<OdDbDictionaryIterator::Entry> snapshot = m_entries;
  // Sorts the copy only; reordering m_entries would break the positions in m_index.
  if (type == OdRx::kDictSorted)
    std::stable_sort(snapshot.begin(), snapshot.end(),
                     [](const auto& a, const auto& b) { return a.name.iCompare(b.name) < 0; });
  return OdDbDictionaryIterator::createObject(std::move(snapshot));
}

// --- layouts ---------------------------------------------------------------------

bool OdDbLayout::modelType() const {
  // The block's name decides when the id opens a block record; otherwise the layout's own name
  // does.
  OdSmartPtr<OdDbBlockTableRecord> block = OdDbBlockTableRecord::cast(m_blockId.openObject().get());
  if (!block.isNull()) return block->getName().iCompare(OdDbBlockTableRecord::modelSpaceStr()) == 0;
  return m_name.iCompare("Model") == 0;
}
