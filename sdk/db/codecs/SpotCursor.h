// A cursor over a spot's groups in file order, for spots that are small grammars (hatch
// boundaries and pattern lines): counts and values in a fixed order, each optional.
#pragma once

#include <cstdint>

#include "sdk/db/OdDbFieldCodec.h"
#include "sdk/ge/OdGePoint2d.h"

namespace qvcodec {

class SpotCursor {
 public:
  explicit SpotCursor(const OdDbSpotGroups& gs, std::size_t from = 0) : gs_(gs), i_(from) {}
  bool at(int code) const { return i_ < gs_.size() && gs_.code(i_) == code; }
  double real(int code, double fallback = 0.0) { return at(code) ? gs_.real(i_++) : fallback; }
  std::int64_t integer(int code, std::int64_t fallback = 0) {
    return at(code) ? gs_.integer(i_++) : fallback;
  }
  // x under the code, y under code + 10 (and a z under code + 20 passed over).
  OdGePoint2d point(int code) {
    OdGePoint2d p;
    p.x = real(code);
    p.y = real(code + 10);
    if (at(code + 20)) ++i_;
    return p;
  }
  OdDbObjectId objectId(int code) { return at(code) ? gs_.objectId(i_++) : OdDbObjectId(); }
  // How many of a count to believe: never more than the spot's groups could hold.
  std::size_t bounded(std::int64_t count) const {
    if (count < 0) return 0;
    return static_cast<std::size_t>(count) > gs_.size() ? gs_.size() : static_cast<std::size_t>(count);
  }

 private:
  const OdDbSpotGroups& gs_;
  std::size_t i_;
};

// The index of the first group of `code` at or after `from` (size() when none).
inline std::size_t firstOf(const OdDbSpotGroups& gs, int code, std::size_t from = 0) {
  while (from < gs.size() && gs.code(from) != code) ++from;
  return from;
}

}  // namespace qvcodec
