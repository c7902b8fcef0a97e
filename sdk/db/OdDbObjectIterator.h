// Iterators over the objects a database object owns (the entities of a block,
// the vertices of a polyline, the attributes of a block reference).
//
// SNAPSHOT RULE: an iterator walks the list as it was when the iterator was
// made. Objects appended to the list while it is walked (an explode that adds
// its pieces to the block being walked, for instance) are not visited by that
// walk; objects erased meanwhile are still skipped when skipErased is asked.
#pragma once
#include "sdk/db/OdDbIdSnapshot.h"
#include "sdk/db/OdDbObjectId.h"
#include "sdk/rx/OdRxObject.h"

class OdDbEntity;
using OdDbEntityPtr = OdSmartPtr<OdDbEntity>;

class OdDbObjectIterator : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;
  static OdSmartPtr<OdDbObjectIterator> createObject(const OdDbObjectIdArray& snapshot, bool atBeginning = true,
                                                      bool skipErased = true);

  bool done() const;
  void start(bool atBeginning = true, bool skipErased = true);
  void step(bool forward = true, bool skipErased = true);
  OdDbObjectId objectId() const;
  // The current entity; null when it is erased (unless openErased), dangling or
  // not an entity.
  OdDbEntityPtr entity(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  // Moves to the given object; false (and done()) when it is not in the list.
  bool seek(const OdDbObjectId& id);

 private:
  OdDbIdSnapshot m_cursor;
};
using OdDbObjectIteratorPtr = OdSmartPtr<OdDbObjectIterator>;
