// The stubs of a database by handle: an open-addressing table of handles and stub
// pointers, so that a drawing of hundreds of thousands of objects needs no node per object
// and the table goes in one piece.
#pragma once

#include <cstddef>
#include <memory>

#include "sdk/rx/OdTypes.h"

class OdDbStub;

class OdDbHandleMap {
 public:
  OdDbHandleMap() = default;
  OdDbHandleMap(const OdDbHandleMap&) = delete;
  OdDbHandleMap& operator=(const OdDbHandleMap&) = delete;

  // The stub with that handle, or null.
  OdDbStub* find(OdUInt64 handle) const;
  bool contains(OdUInt64 handle) const { return find(handle) != nullptr; }
  // Adds a stub whose handle is not in the map yet (its handle is read from it).
  void insert(OdDbStub* stub);
  // Room for n stubs without growing.
  void reserve(std::size_t n);
  std::size_t size() const { return m_size; }

 private:
  std::size_t slotOf(OdUInt64 handle) const;
  // Places every stub again in `capacity` slots (spread by the mixing hash from now on when
  // `mixed`); if the room cannot be had, the map stays as it was.
  void grow(std::size_t capacity, bool mixed = false);

  struct Slot {
    OdUInt64 handle;
    OdDbStub* stub;  // null: the slot is free
  };
  std::unique_ptr<Slot[]> m_slots;
  std::size_t m_capacity = 0;  // a power of two, or 0
  std::size_t m_size = 0;
  bool m_mixed = false;  // slots by a mixing hash of the handle instead of the handle itself
};
