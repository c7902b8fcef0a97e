#include "sdk/db/OdDbHandleMap.h"

#include <algorithm>

#include "sdk/db/OdDbDatabase.h"

namespace {

// Probes an insert may take before the handles are spread by a mixing hash instead.
constexpr std::size_t kLongRun = 64;

OdUInt64 mix(OdUInt64 h) {
  h ^= h >> 31;
  h *= 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

}  // namespace

// Files number their objects mostly one after another: taken as they are, neighbouring
// handles sit in neighbouring slots, which keeps reading a drawing in step with the memory
// cache. Handles that pile up (a damaged or hostile file) switch the table to a mixing hash.
std::size_t OdDbHandleMap::slotOf(OdUInt64 handle) const {
  return static_cast<std::size_t>(m_mixed ? mix(handle) : handle) & (m_capacity - 1);
}

OdDbStub* OdDbHandleMap::find(OdUInt64 handle) const {
  if (!m_capacity) return nullptr;
  for (std::size_t i = slotOf(handle);; i = (i + 1) & (m_capacity - 1)) {
    const Slot& s = m_slots[i];
    if (!s.stub) return nullptr;
    if (s.handle == handle) return s.stub;
  }
}

void OdDbHandleMap::insert(OdDbStub* stub) {
  // At most three quarters full, so that probes stay short.
  if ((m_size + 1) * 4 > m_capacity * 3) grow(m_capacity ? m_capacity * 2 : 64);
  const OdUInt64 handle = stub->handle().value();
  std::size_t i = slotOf(handle), probes = 0;
  while (m_slots[i].stub) {
    i = (i + 1) & (m_capacity - 1);
    if (++probes > kLongRun && !m_mixed) {
      grow(m_capacity, true);  // the same room, each handle in its mixed place
      i = slotOf(handle);
      probes = 0;
    }
  }
  m_slots[i] = Slot{handle, stub};
  ++m_size;
}

void OdDbHandleMap::reserve(std::size_t n) {
  std::size_t capacity = m_capacity ? m_capacity : 64;
  while (capacity * 3 < n * 4) capacity *= 2;
  if (capacity > m_capacity) grow(capacity);
}

void OdDbHandleMap::grow(std::size_t capacity, bool mixed) {
  std::unique_ptr<Slot[]> old(new Slot[capacity]());  // may throw: the map stays whole
  old.swap(m_slots);
  if (mixed) m_mixed = true;
  const std::size_t oldCapacity = m_capacity;
  m_capacity = capacity;
  for (;;) {
    m_size = 0;
    bool piledUp = false;
    for (std::size_t i = 0; i < oldCapacity && !piledUp; ++i) {
      if (!old[i].stub) continue;
      std::size_t k = slotOf(old[i].handle), probes = 0;
      while (m_slots[k].stub && !piledUp) {
        k = (k + 1) & (m_capacity - 1);
        piledUp = ++probes > kLongRun && !m_mixed;
      }
      if (piledUp) break;
      m_slots[k] = old[i];
      ++m_size;
    }
    if (!piledUp) return;
    m_mixed = true;  // place them all again, spread
    std::fill(m_slots.get(), m_slots.get() + m_capacity, Slot{0, nullptr});
  }
}
