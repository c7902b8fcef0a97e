#pragma once
// DWG releases this reader understands, ordered so that comparisons like
// `version >= DwgVersion::R2007` read naturally.

#include <cstdint>
#include <string_view>

namespace dwg {

enum class DwgVersion : int {
  Unknown = 0,
  R13 = 1012,    // AC1012
  R14 = 1014,    // AC1014
  R2000 = 1015,  // AC1015
  R2004 = 1018,  // AC1018
  R2007 = 1021,  // AC1021
  R2010 = 1024,  // AC1024
  R2013 = 1027,  // AC1027
  R2018 = 1032,  // AC1032
};

// Maps the six magic bytes at the start of a file to a release; Unknown for
// anything else (including the pre-R13 releases, which this reader does not read).
DwgVersion dwgVersionFromMagic(std::string_view magic);

// "AC1015" etc.; empty for Unknown.
std::string_view dwgMagicOf(DwgVersion v);

}  // namespace dwg
