// Internal: the cursor the database's iterators share. It walks a copy of an
// id list taken when the iterator is made (see OdDbObjectIterator.h).
#pragma once
#include "sdk/db/OdDbObjectId.h"

class OdDbIdSnapshot {
 public:
  void take(const OdDbObjectIdArray& ids) { m_ids = ids; }
  bool done() const { return m_pos < 0 || m_pos >= static_cast<long>(m_ids.size()); }
  void start(bool atBeginning, bool skipErased) {
    m_pos = atBeginning ? 0 : static_cast<long>(m_ids.size()) - 1;
    skip(atBeginning, skipErased);
  }
  void step(bool forward, bool skipErased) {
    if (done()) return;
    m_pos += forward ? 1 : -1;
    skip(forward, skipErased);
  }
  OdDbObjectId current() const { return done() ? OdDbObjectId() : m_ids[static_cast<unsigned>(m_pos)]; }
  // Moves to id; false (and done()) when it is not in the list.
  bool seek(const OdDbObjectId& id) {
    unsigned index = 0;
    bool found = m_ids.find(id, index);
    m_pos = found ? static_cast<long>(index) : static_cast<long>(m_ids.size());
    return found;
  }

 private:
  void skip(bool forward, bool skipErased) {
    if (!skipErased) return;
    while (!done() && m_ids[static_cast<unsigned>(m_pos)].isErased()) m_pos += forward ? 1 : -1;
  }
  OdDbObjectIdArray m_ids;
  long m_pos = 0;
};
