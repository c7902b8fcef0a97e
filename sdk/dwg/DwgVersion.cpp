/*
 * Maps the six-character release mark at the start of a drawing to a DwgVersion and back, and
 * words the refusal for a mark without one. Two constant tables drive this, one of readable
 * releases and one of older ones, each scanned from the top. The refusal wording does not consult
 * the readable table, so it makes sense only after dwgVersionFromMagic has returned Unknown.
 */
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
// Release marks of the files before R13, with the release names users know them by.
struct OldRelease {
  std::string_view magic;
  std::string_view name;
};
constexpr OldRelease kOldReleases[] = {
    {"MC0.0", "1.0"},   {"AC1.40", "1.4"},  {"AC1.50", "2.0"}, {"AC2.10", "2.10"},
    {"AC2.21", "2.21"}, {"AC2.22", "2.22"}, {"AC1001", "2.4"}, {"AC1002", "2.5"},
    {"AC1003", "2.6"},  {"AC1004", "R9"},   {"AC1006", "R10"}, {"AC1009", "R11/R12"},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes as a quoted text, with anything unprintable as \xNN.
std::string quoted(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text = "\"";
  for (char ch : bytes) {
    // The cast keeps bytes from 0x80 up positive where char is signed; otherwise the shift below
    // would give a negative index into kHex. Byte 0xAC becomes \xAC.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      text += ch;
    } else {
      text += "\\x";
      text += kHex[c >> 4];
      text += kHex[c & 15];
    }
  }
  return text + "\"";
}

}  // namespace

std::string unsupportedDwgReason(std::string_view magic) {
  magic = magic.substr(0, 6);
  // Compares over each row's own length because "MC0.0" has five characters and must match
  // whatever the sixth byte is.
  for (const OldRelease& row : kOldReleases)
    if (magic.substr(0, row.magic.size()) == row.magic)
      return "DWG release " + std::string(row.magic) + " (" + std::string(row.name) +
             ") is not supported";
  if (magic.size() == 6 && magic.substr(0, 2) == "AC" && isDigit(magic[2]) && isDigit(magic[3]) &&
      isDigit(magic[4]) && isDigit(magic[5])) {
    const int number =
        (magic[2] - '0') * 1000 + (magic[3] - '0') * 100 + (magic[4] - '0') * 10 + (magic[5] - '0');
    // AC1040 gives 1040, above 1032, so it is called newer; AC1016 gives 1016 and gets the unknown
    // wording.
    if (number > static_cast<int>(DwgVersion::R2018))
      return "DWG release " + std::string(magic) + " is newer than 2018 and not supported";
    return "DWG release " + std::string(magic) + " is not one this reader knows";
  }
  return "damaged DWG file: the release mark at the start of the file is damaged (it reads " +
         quoted(magic) + ")";
}

DwgVersion dwgVersionFromMagic(std::string_view magic) {
  if (magic.size() < 6) return DwgVersion::Unknown;
  magic = magic.substr(0, 6);
  for (const MagicRow& row : kMagics)
    if (row.magic == magic) return row.version;
  return DwgVersion::Unknown;
}

std::string_view dwgMagicOf(DwgVersion v) {
  // R13 has two rows; skipping AC1013 makes AC1012 its mark whatever the row order.
  for (const MagicRow& row : kMagics)
    if (row.version == v && row.magic != "AC1013") return row.magic;
  return {};
}

}  // namespace dwg
