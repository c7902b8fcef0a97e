#pragma once
// odCachedCast<T>(p): dynamic_cast<T*>(p), with the answer remembered per
// dynamic type of *p.
//
// A failed dynamic_cast across shared libraries compares type names along the
// class tree; a reader that asks the same questions of every object of a large
// drawing spends much of its time there. Whether the object is a T, and where its
// T part lies, depend only on its most derived type, so they are worked out once
// per type (and per thread) and the same offset is applied afterwards.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

template <class T, class From>
T* odCachedCast(From* p) {
  static_assert(std::is_polymorphic_v<From>, "odCachedCast needs a polymorphic source type");
  if (!p) return nullptr;
  constexpr std::ptrdiff_t kNotAT = PTRDIFF_MIN;
  // A small direct-mapped table: a drawing has a few dozen types, and a type that
  // loses its slot to another is simply worked out again. Type infos of one type
  // may differ between libraries: each then has its own slot, with the same answer.
  struct Slot {
    const std::type_info* type;
    std::ptrdiff_t offset;
  };
  thread_local Slot slots[64] = {};
  const std::type_info* type = &typeid(*p);
  Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 3) & 63];
  if (slot.type != type) {
    T* t = dynamic_cast<T*>(p);
    slot.offset =
        t ? reinterpret_cast<const volatile char*>(t) - reinterpret_cast<const volatile char*>(p)
          : kNotAT;
    slot.type = type;
  }
  if (slot.offset == kNotAT) return nullptr;
  using Bytes = std::conditional_t<std::is_const_v<From>, const char, char>;
  return reinterpret_cast<T*>(reinterpret_cast<Bytes*>(p) + slot.offset);
}
