// OdDbObject: the base of everything a drawing database holds.
//
// An object is database-resident once OdDbDatabase::addOdDbObject gave it an id
// and handle; the database then owns it and keeps it alive. Opening is by id
// (OdDbObjectId::safeOpenObject); the open mode is accepted for the interface and
// any number of openers may hold an object at once.
#pragma once
#include <memory>

#include "sdk/db/OdDbFieldValue.h"
#include "sdk/db/OdDbObjectId.h"
#include "sdk/db/OdResBuf.h"
#include "sdk/rx/OdRxClass.h"

class OdDbDwgFiler;
class OdDbDxfFiler;
class OdDbDatabase;

class OdDbObject : public OdRxObject {
  QV_RX_DECLARE_MEMBERS(OdDbObject);

  OdDbObject();
  // A copy is not database-resident: no id, no owner; it remembers the database.
  OdDbObject(const OdDbObject& other);
  OdDbObject& operator=(const OdDbObject& other);
  ~OdDbObject() override;

  OdDbObjectId objectId() const { return m_id; }
  OdDbHandle getDbHandle() const { return m_id.getHandle(); }
  OdDbHandle handle() const { return getDbHandle(); }
  OdDbObjectId ownerId() const { return m_ownerId; }
  void setOwnerId(const OdDbObjectId& id) { m_ownerId = id; }
  // The database the object lives in (or was cloned from); null for a new object.
  OdDbDatabase* database() const { return m_database; }
  bool isDBRO() const { return !m_id.isNull(); }
  bool isNewObject() const { return m_id.isNull(); }

  bool isErased() const { return m_erased; }
  // Erases (or, with false, restores) the object; it stays in its owner's list and
  // iterators that skip erased objects pass it by.
  OdResult erase(bool erasing = true);

  // Open state: every open succeeds, so these only answer and accept.
  bool isReadEnabled() const { return true; }
  bool isWriteEnabled() const { return true; }
  void upgradeOpen() {}
  void downgradeOpen() {}
  void assertReadEnabled() const {}
  void assertWriteEnabled() const {}

  OdDbObjectId extensionDictionary() const { return m_extras ? m_extras->xDictionary : OdDbObjectId(); }
  void setExtensionDictionary(const OdDbObjectId& id);
  // Makes an empty extension dictionary when there is none (the object must be
  // resident); answers whether it made one.
  bool createExtensionDictionary();
  const OdDbObjectIdArray& getPersistentReactors() const;
  void addPersistentReactor(const OdDbObjectId& id);
  void removePersistentReactor(const OdDbObjectId& id);

  // Extended data: the whole chain (each application's part starts with a 1001
  // group naming it), or only the part of one application. Null when none.
  OdResBufPtr xData(const OdString& regappName = OdString::kEmpty) const;
  // Replaces the parts of the applications that the chain names (a part with
  // only its 1001 group removes that application's data).
  void setXData(const OdResBuf* xdata);

  // DXF groups that no field description covers, in file order, kept so that a
  // writer can give them back. Each carries the subclass marker it came under as
  // a group 100 entry before it.
  const OdDbTypedValueArray& unhandledDxfGroups() const;
  void addUnhandledDxfGroup(int code, const OdDbFieldValue& value);
  void clearUnhandledDxfGroups();

  // Filing. The SDK's classes do not parse or format anything themselves: each
  // asks the filer to read or write the fields that the field description gives
  // for the nearest described class (OdDbClassDescription.h). A class of the
  // application overrides these, calls its base class's, and then files its own
  // members through the filer's value operations.
  virtual OdResult dwgInFields(OdDbDwgFiler* filer);
  virtual void dwgOutFields(OdDbDwgFiler* filer) const;
  virtual OdResult dxfInFields(OdDbDxfFiler* filer);
  virtual void dxfOutFields(OdDbDxfFiler* filer) const;

  // The DXF name the object is written with: its class's, unless it keeps its
  // own (generic objects and entities).
  virtual OdString dxfName() const;

  void copyFrom(const OdRxObject* source) override;

 protected:
  // Lets a new object know its future database (for look-ups by name before it
  // is added); ignored for a resident object.
  void setDatabaseHint(OdDbDatabase* db) {
    if (!isDBRO()) m_database = db;
  }

 private:
  friend class OdDbDatabase;
  friend class OdDbStub;
  OdDbObjectId m_id;
  OdDbObjectId m_ownerId;
  OdDbDatabase* m_database = nullptr;
  // What most objects do not have lives apart, made when first set: a drawing holds
  // hundreds of thousands of objects.
  struct Extras {
    OdDbObjectId xDictionary;
    OdDbObjectIdArray reactors;
    OdResBufPtr xdata;
    OdDbTypedValueArray unhandled;  // empty: none
  };
  std::unique_ptr<Extras> m_extras;
  Extras& extras();
  void copyDataFrom(const OdDbObject& other);
  bool m_erased = false;
};
using OdDbObjectPtr = OdSmartPtr<OdDbObject>;
