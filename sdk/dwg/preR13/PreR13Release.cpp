/*
 * Maps between the six magic bytes and the release through one table, searched in both directions.
 */
#include "sdk/dwg/preR13/PreR13Release.h"

#include <cstring>

namespace dwg::preR13 {

namespace {
struct Row {
  const char* magic;
  Release release;
};
constexpr Row kRows[] = {
    {"AC1.40", Release::AC1_40}, {"AC1.50", Release::AC1_50}, {"AC2.10", Release::AC2_10},
    {"AC2.21", Release::AC2_21}, {"AC2.22", Release::AC2_22}, {"AC1001", Release::AC1001},
    {"AC1002", Release::AC1002}, {"AC1003", Release::AC1003}, {"AC1004", Release::AC1004},
    {"AC1006", Release::AC1006}, {"AC1009", Release::AC1009},
};
}  // namespace

Release releaseOfMagic(const std::uint8_t* data, std::size_t size) {
  if (!data || size < 6) return Release::Unknown;
  // Exactly six bytes are compared, so the data needs no terminator and whatever follows the magic
  // is ignored.
  for (const Row& r : kRows)
    if (std::memcmp(data, r.magic, 6) == 0) return r.release;
  return Release::Unknown;
}

std::string magicOf(Release r) {
  // Unknown has no row and gives an empty string.
  for (const Row& row : kRows)
    if (row.release == r) return row.magic;
  return {};
}

}  // namespace dwg::preR13
