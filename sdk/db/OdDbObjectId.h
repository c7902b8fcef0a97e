// OdDbObjectId: the in-memory reference to an object of a database. An id stays
// the same for the life of the database, whether or not the object it names has
// been read yet, was erased or never existed (a dangling reference of a damaged
// file): isNull() is false for all of those, isValid() only when an object is
// there.
#pragma once
#include <functional>

#include "sdk/db/OdDbHandle.h"
#include "sdk/rx/OdArray.h"
#include "sdk/rx/OdSmartPtr.h"

class OdDbDatabase;
class OdDbObject;
class OdDbStub;
using OdDbObjectPtr = OdSmartPtr<OdDbObject>;

namespace OdDb {
enum OpenMode { kNotOpen = -1, kForRead = 0, kForWrite = 1, kForNotify = 2 };
}

class OdDbObjectId {
 public:
  static const OdDbObjectId kNull;

  OdDbObjectId() = default;
  explicit OdDbObjectId(OdDbStub* stub) : m_stub(stub) {}

  bool isNull() const { return m_stub == nullptr; }
  // Not null and an object is there (erased or not).
  bool isValid() const;
  bool isErased() const;
  OdDbHandle getHandle() const;
  OdDbDatabase* database() const;
  OdDbStub* stub() const { return m_stub; }
  void setNull() { m_stub = nullptr; }

  // The object, or null when the id is null or dangling, or the object is erased
  // and openErased is false. Never throws.
  OdDbObjectPtr openObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  OdResult openObject(OdDbObjectPtr& object, OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  // Like openObject but throws OdError when there is no object to open: eNullObjectId
  // for a null id, eKeyNotFound for a dangling one, eWasErased for an erased one.
  // Assigning the result to a smart pointer of the wrong class throws
  // OdError_NotThatKindOfClass.
  OdDbObjectPtr safeOpenObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;

  bool operator==(const OdDbObjectId& o) const { return m_stub == o.m_stub; }
  bool operator!=(const OdDbObjectId& o) const { return m_stub != o.m_stub; }
  bool operator<(const OdDbObjectId& o) const { return getHandle() < o.getHandle(); }
  explicit operator bool() const { return m_stub != nullptr; }

 private:
  OdDbStub* m_stub = nullptr;
};

using OdDbObjectIdArray = OdArray<OdDbObjectId>;

template <>
struct std::hash<OdDbObjectId> {
  std::size_t operator()(const OdDbObjectId& id) const noexcept { return std::hash<const void*>()(id.stub()); }
};
