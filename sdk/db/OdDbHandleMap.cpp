#include "sdk/db/OdDbHandleMap.h"

#include "sdk/db/OdDbDatabase.h"

namespace {

OdUInt64 mix(OdUInt64 h) {
  // Handles are mostly consecutive: spread them over the table.
  h ^= h >> 31;
  h *= 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

}  // namespace

std::size_t OdDbHandleMap::slotOf(OdUInt64 handle) const {
  return static_cast<std::size_t>(mix(handle)) & (m_capacity - 1);
}

OdDbStub* OdDbHandleMap::find(OdUInt64 handle) const {
  if (!m_capacity) return nullptr;
  for (std::size_t i = slotOf(handle);; i = (i + 1) & (m_capacity - 1)) {
    OdDbStub* s = m_slots[i];
    if (!s) return nullptr;
    if (s->handle().value() == handle) return s;
  }
}

void OdDbHandleMap::insert(OdDbStub* stub) {
  // At most half full, so that probes stay short.
  if ((m_size + 1) * 2 > m_capacity) grow(m_capacity ? m_capacity * 2 : 64);
  std::size_t i = slotOf(stub->handle().value());
  while (m_slots[i]) i = (i + 1) & (m_capacity - 1);
  m_slots[i] = stub;
  ++m_size;
}

void OdDbHandleMap::reserve(std::size_t n) {
  std::size_t capacity = m_capacity ? m_capacity : 64;
  while (capacity < n * 2) capacity *= 2;
  if (capacity > m_capacity) grow(capacity);
}

void OdDbHandleMap::grow(std::size_t capacity) {
  std::unique_ptr<OdDbStub*[]> old(new OdDbStub*[capacity]());  // may throw: the map stays whole
  old.swap(m_slots);
  const std::size_t oldCapacity = m_capacity;
  m_capacity = capacity;
  m_size = 0;
  for (std::size_t i = 0; i < oldCapacity; ++i)
    if (old[i]) insert(old[i]);
}
