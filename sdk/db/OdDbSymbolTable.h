// Symbol tables and their records: named records kept in file order.
//
// Names are compared without regard to case. add() checks names (see
// oddbIsValidSymbolName) and refuses duplicates; readers that must keep what a
// file holds use appendLoadedRecord(), which checks nothing.
//
// Iterators walk a snapshot of the table taken when they are made: records
// added meanwhile are not visited by that walk.
#pragma once
#include <map>
#include <unordered_set>

#include "sdk/db/OdDbIdSnapshot.h"
#include "sdk/db/OdDbObject.h"

class OdDbSymbolTableRecord;
using OdDbSymbolTableRecordPtr = OdSmartPtr<OdDbSymbolTableRecord>;

class OdDbSymbolTableIterator : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;
  static OdSmartPtr<OdDbSymbolTableIterator> createObject(const OdDbObjectIdArray& snapshot, bool atBeginning,
                                                           bool skipDeleted);

  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  OdDbObjectId getRecordId() const;
  OdDbSymbolTableRecordPtr getRecord(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  bool seek(const OdDbObjectId& id);

 private:
  OdDbIdSnapshot m_cursor;
};
using OdDbSymbolTableIteratorPtr = OdSmartPtr<OdDbSymbolTableIterator>;

class OdDbSymbolTable : public OdDbObject {
  QV_RX_DECLARE_MEMBERS(OdDbSymbolTable);

  // The record of that name (not erased), or null.
  OdDbObjectId getAt(const OdString& name, bool getErasedRecord = false) const;
  OdDbSymbolTableRecordPtr getAt(const OdString& name, OdDb::OpenMode mode, bool getErasedRecord = false) const;
  bool has(const OdString& name) const { return !getAt(name).isNull(); }
  bool has(const OdDbObjectId& id) const;

  // Adds a new record to the table and the table's database, and answers its id.
  // Throws OdError(eInvalidSymbolTableName) for an empty or invalid name,
  // OdError(eDuplicateRecordName) when the name is taken, and
  // OdError(eNotInDatabase) when the table is not in a database.
  OdDbObjectId add(OdDbSymbolTableRecord* record);
  // Links a record that is already in the database (as read from a file) at the
  // end of the table, without checks.
  void appendLoadedRecord(const OdDbObjectId& id);

  OdDbSymbolTableIteratorPtr newIterator(bool atBeginning = true, bool skipDeleted = true) const;
  // Record ids in file order, erased ones included.
  const OdDbObjectIdArray& recordIds() const { return m_records; }
  unsigned int numRecords() const { return m_records.size(); }

  // Called by a record whose name changes.
  void recordRenamed(const OdDbObjectId& id, const OdString& oldName, const OdString& newName);

  // The kind of record this table holds.
  virtual OdRxClass* recordClass() const;

 protected:
  OdDbSymbolTable() = default;

 private:
  OdDbObjectIdArray m_records;
  std::unordered_set<OdDbObjectId> m_members;  // keeps linking large tables linear
  std::multimap<OdString, OdDbObjectId, OdStringLessNoCase> m_byName;
};
using OdDbSymbolTablePtr = OdSmartPtr<OdDbSymbolTable>;

class OdDbSymbolTableRecord : public OdDbObject {
  QV_RX_DECLARE_MEMBERS(OdDbSymbolTableRecord);

  OdString getName() const { return m_name; }
  // Renames; the owning table's name index follows.
  void setName(const OdString& name);
  // The standard flags of group 70 (the record class gives its own bits meaning;
  // 16 = depends on an external reference, 32 = that reference is resolved,
  // 64 = referenced).
  OdInt16 flags() const { return m_flags; }
  void setFlags(OdInt16 f) { m_flags = f; }
  bool isDependent() const { return (m_flags & 16) != 0; }
  bool isResolved() const { return (m_flags & 32) != 0; }

 protected:
  OdDbSymbolTableRecord() = default;
  void setFlagBit(OdInt16 bit, bool on) { m_flags = static_cast<OdInt16>(on ? (m_flags | bit) : (m_flags & ~bit)); }

 private:
  OdString m_name;
  OdInt16 m_flags = 0;
};

// Whether a name can name a new record: not empty, at most 255 characters, none
// of  < > / \ " : ; ? * | , = `  and no leading or trailing space. Anonymous
// block names ("*U12") pass for blocks only (allowLeadingAsterisk).
bool oddbIsValidSymbolName(const OdString& name, bool allowLeadingAsterisk = false);
