#pragma once
// DWG releases this reader understands, ordered so that comparisons like
// `version >= DwgVersion::R2007` read naturally.

#include <cstdint>
#include <string>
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

// Why a file that starts like a DWG is not read: the release named ("DWG release AC1009
// (R11/R12) is not supported", "... AC1040 is newer than 2018 ...") when the six bytes are
// a release mark, else that the file header is damaged and what it holds.
std::string unsupportedDwgReason(std::string_view magic);

}  // namespace dwg
