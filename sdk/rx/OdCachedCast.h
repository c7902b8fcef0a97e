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
#include <unordered_map>

template <class T, class From>
T* odCachedCast(From* p) {
  static_assert(std::is_polymorphic_v<From>, "odCachedCast needs a polymorphic source type");
  if (!p) return nullptr;
  constexpr std::ptrdiff_t kNotAT = PTRDIFF_MIN;
  // Type infos of one type may differ between libraries: then each has an entry,
  // with the same answer.
  thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsetOf;
  const std::type_info* type = &typeid(*p);
  auto it = offsetOf.find(type);
  if (it == offsetOf.end()) {
    T* t = dynamic_cast<T*>(p);
    std::ptrdiff_t offset =
        t ? reinterpret_cast<const volatile char*>(t) - reinterpret_cast<const volatile char*>(p)
          : kNotAT;
    it = offsetOf.emplace(type, offset).first;
  }
  if (it->second == kNotAT) return nullptr;
  using Bytes = std::conditional_t<std::is_const_v<From>, const char, char>;
  return reinterpret_cast<T*>(reinterpret_cast<Bytes*>(p) + it->second);
}
