#include "sdk/dwg/DwgVersion.h"

namespace dwg {

namespace {
struct MagicRow {
  std::string_view magic;
  DwgVersion version;
};
constexpr MagicRow kMagics[] = {
    {"AC1012", DwgVersion::R13},   {"AC1013", DwgVersion::R13},   {"AC1014", DwgVersion::R14},
    {"AC1015", DwgVersion::R2000}, {"AC1018", DwgVersion::R2004}, {"AC1021", DwgVersion::R2007},
    {"AC1024", DwgVersion::R2010}, {"AC1027", DwgVersion::R2013}, {"AC1032", DwgVersion::R2018},
};
}  // namespace

DwgVersion dwgVersionFromMagic(std::string_view magic) {
  if (magic.size() < 6) return DwgVersion::Unknown;
  magic = magic.substr(0, 6);
  for (const MagicRow& row : kMagics)
    if (row.magic == magic) return row.version;
  return DwgVersion::Unknown;
}

std::string_view dwgMagicOf(DwgVersion v) {
  for (const MagicRow& row : kMagics)
    if (row.version == v && row.magic != "AC1013") return row.magic;
  return {};
}

}  // namespace dwg
