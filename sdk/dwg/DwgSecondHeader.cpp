// The second file header of R13-2000 files, used when the header variables
// cannot be read.

#include <cstring>
#include <iterator>

#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/DwgSections.h"

namespace dwg {

// Searches backwards from the end of the data for the begin sentinel, bounds a bit reader to the
// record behind it, steps over the fields it does not use and gathers the handle records. They
// reach the shared DwgFile only after the whole list has read, so a false return leaves it
// unchanged.
bool readDwgSecondHeader(const std::uint8_t* data, std::size_t size, DwgProblems& problems) {
  DwgFile& file = problems.file();
  // It lies near the end of the file; search backwards for its sentinel.
  std::size_t at = size;
  for (std::size_t pos = size >= 16 ? size - 16 : 0; pos-- > 0x19;) {
    if (std::memcmp(data + pos, sentinel::kSecondHeaderBegin, 16) == 0) {
      at = pos;
      break;
    }
  }
  if (at == size) return false;
  DwgBitReader r(data, size, file.version, file.codePage);
  r.setPosition(std::uint64_t(at + 16) * 8);
  std::uint32_t length = static_cast<std::uint32_t>(r.readRL());
  // The length counts the bytes after its own four: a sentinel at 1000 with length 100 ends at
  // 1120.
  if (std::uint64_t(at) + 20 + length > size) return false;
  r.setEndBit(std::uint64_t(at + 20 + length) * 8);
  r.readBL();  // its own offset
  r.skipBits(11 * 8 + 16);
  r.readBS();
  r.readRS();
  int sections = r.readBS();
  if (sections < 0 || sections > 16) return false;
  for (int i = 0; i < sections; ++i) {
    r.readRC();
    r.readBL();
    r.readBL();
  }
  int handles = r.readBS();
  if (handles < 0 || handles > 32) return false;
  std::vector<DwgHeaderValue> found;
  for (int i = 0; i < handles && r.ok(); ++i) {
    unsigned count = r.readRC();
    unsigned index = r.readRC();
    if (count > 8) return false;
    std::uint64_t value = 0;
    // Most significant byte first: 01 2F gives 0x12F.
    for (unsigned k = 0; k < count; ++k) value = (value << 8) | r.readRC();
    if (index < std::size(kDwgSecondHeaderHandles) && value != 0) {
      DwgHeaderValue v;
      v.name = std::string(kDwgSecondHeaderHandles[index]);
      v.kind = DwgHeaderValue::Kind::Handle;
      v.handle = value;
      found.push_back(std::move(v));
    }
  }
  if (!r.ok() || found.empty()) return false;
  for (DwgHeaderValue& v : found) {
    // The seed replaces any earlier one, while header values only fill gaps. This test must
    // precede the move, which gives up the name.
    if (v.name == "$HANDSEED") file.handseed = v.handle;
    if (!file.header.find(v.name)) file.header.values.push_back(std::move(v));
  }
  return true;
}

}  // namespace dwg
