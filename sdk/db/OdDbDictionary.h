// Dictionaries: named object ids. Entries keep the order they were added in
// (the file's order); iterators can also walk them sorted by name. Names are
// compared without regard to case.
//
// Iterators walk a snapshot taken when they are made.
#pragma once
#include <unordered_map>
#include <vector>

#include "sdk/db/OdDbObject.h"

namespace OdRx {
enum DictIterType { kDictCollated = 0, kDictSorted = 1 };
}

class OdDbDictionaryIterator : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;

  struct Entry {
    OdString name;
    OdDbObjectId id;
  };
  static OdSmartPtr<OdDbDictionaryIterator> createObject(std::vector<Entry> snapshot);

  bool done() const { return m_pos >= m_entries.size(); }
  bool next();
  OdString name() const;
  OdDbObjectId objectId() const;
  OdDbObjectPtr getObject(OdDb::OpenMode mode = OdDb::kForRead) const;

 private:
  std::vector<Entry> m_entries;
  std::size_t m_pos = 0;
};
using OdDbDictionaryIteratorPtr = OdSmartPtr<OdDbDictionaryIterator>;

class OdDbDictionary : public OdDbObject {
  QV_RX_DECLARE_MEMBERS(OdDbDictionary);
  OdDbDictionary() = default;

  OdDbObjectId getAt(const OdString& name) const;
  OdDbObjectPtr getAt(const OdString& name, OdDb::OpenMode mode) const;
  bool has(const OdString& name) const { return !getAt(name).isNull(); }
  bool has(const OdDbObjectId& id) const;
  OdString nameAt(const OdDbObjectId& id) const;
  unsigned int numEntries() const { return static_cast<unsigned int>(m_entries.size()); }

  // Stores obj under name (replacing what was there) and answers its id. A new
  // object is added to the dictionary's database first, owned by the dictionary;
  // throws OdError(eNotInDatabase) when the dictionary is not in a database.
  OdDbObjectId setAt(const OdString& name, OdDbObject* obj);
  // Stores an id directly (as read from a file), without checks.
  void setAtId(const OdString& name, const OdDbObjectId& id);
  // Removes the entry; answers the id it held (null if none).
  OdDbObjectId remove(const OdString& name);
  bool setName(const OdString& oldName, const OdString& newName);

  OdDbDictionaryIteratorPtr newIterator(OdRx::DictIterType type = OdRx::kDictCollated) const;

  // Group 280 (hard owner of the entries) and 281 (duplicate record cloning).
  bool isTreatElementsAsHard() const { return m_hardOwner; }
  void setTreatElementsAsHard(bool on) { m_hardOwner = on; }
  OdInt16 mergeStyle() const { return m_mergeStyle; }
  void setMergeStyle(OdInt16 s) { m_mergeStyle = s; }

 private:
  std::size_t indexOf(const OdString& name) const;  // npos when absent
  void reindex();
  std::vector<OdDbDictionaryIterator::Entry> m_entries;
  std::unordered_map<OdString, std::size_t> m_index;  // upper-case name -> entry
  bool m_hardOwner = false;
  OdInt16 m_mergeStyle = 1;
};
using OdDbDictionaryPtr = OdSmartPtr<OdDbDictionary>;

// A dictionary with a default entry (ACDBDICTIONARYWDFLT).
class OdDbDictionaryWithDefault : public OdDbDictionary {
  QV_RX_DECLARE_MEMBERS(OdDbDictionaryWithDefault);
  OdDbDictionaryWithDefault() = default;

  OdDbObjectId defaultId() const { return m_defaultId; }
  void setDefaultId(const OdDbObjectId& id) { m_defaultId = id; }

 private:
  OdDbObjectId m_defaultId;
};
using OdDbDictionaryWithDefaultPtr = OdSmartPtr<OdDbDictionaryWithDefault>;
