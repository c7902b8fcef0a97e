// The values each enumeration of the database classes may take, so that a number read
// from a file is checked before it becomes one: a value outside an enumeration's range
// is undefined behaviour, and a damaged drawing can hold any number.
#pragma once

#include <limits>
#include <type_traits>

#include "sdk/rx/OdTypes.h"

// Specialised for every enumeration that a described field holds; a field of an
// enumeration without one does not compile.
template <class T>
struct OdDbEnumRange;

template <class T, OdInt64 First, OdInt64 Last>
struct OdDbEnumRangeOf {
  static constexpr bool contains(OdInt64 n) { return n >= First && n <= Last; }
};

// Enumerations with a fixed underlying type take every value of that type.
template <class T>
struct OdDbEnumRangeOfUnderlying {
  using U = std::underlying_type_t<T>;
  static constexpr bool contains(OdInt64 n) {
    if constexpr (sizeof(U) >= sizeof(OdInt64)) {
      return true;
    } else {
      return n >= static_cast<OdInt64>(std::numeric_limits<U>::min()) &&
             n <= static_cast<OdInt64>(std::numeric_limits<U>::max());
    }
  }
};

#define QV_ENUM_RANGE(Enum, first, last) \
  template <>                            \
  struct OdDbEnumRange<Enum> : OdDbEnumRangeOf<Enum, first, last> {}
