// The object map ("handles" section): pages of delta-coded handle/offset pairs,
// each with a big-endian size and CRC; and its rebuilding by a scan of the
// object data when it is lost.

#include <algorithm>
#include <string>

#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/DwgObjectEnvelope.h"
#include "sdk/dwg/DwgSections.h"

namespace dwg {

namespace {

// Writers keep pages to about 2 KB; anything much larger is damage.
constexpr std::size_t kMaxPageSize = 4096;

std::string pageName(std::size_t index) { return "object map page " + std::to_string(index + 1); }

// A page's entries are whole bytes: modular chars, seven bits a byte, low
// first, the high bit saying another byte follows. Read straight from the
// bytes (the map of a large drawing has hundreds of thousands of entries).
// False when the value runs past `end` or past the longest a value may be.
bool readModularChar(const std::uint8_t*& p, const std::uint8_t* end, int maxBytes, bool isSigned,
                     std::uint64_t& value) {
  value = 0;
  unsigned shift = 0;
  for (int i = 0; i < maxBytes; ++i) {
    if (p == end) return false;
    std::uint8_t b = *p++;
    if (b & 0x80) {
      value |= std::uint64_t(b & 0x7F) << shift;
      shift += 7;
      continue;
    }
    if (!isSigned) {
      value |= std::uint64_t(b & 0x7F) << shift;
      return true;
    }
    value |= std::uint64_t(b & 0x3F) << shift;
    if (b & 0x40) value = std::uint64_t(-static_cast<std::int64_t>(value));
    return true;
  }
  return false;
}

}  // namespace

bool readDwgObjectMap(const std::uint8_t* bytes, std::size_t size, DwgProblems& problems) {
  DwgFile& file = problems.file();
  file.objectMap.clear();
  // An entry takes at least two bytes; most of a map's bytes are entries.
  file.objectMap.reserve(size / 3);
  std::size_t pos = 0;
  bool sawEnd = false;
  for (std::size_t page = 0; pos + 2 <= size; ++page) {
    std::size_t pageSize = std::size_t(bytes[pos]) << 8 | bytes[pos + 1];
    if (pageSize < 2 || pageSize > kMaxPageSize || pos + pageSize + 2 > size) {
      problems.report(pageName(page), "page size does not fit");
      return false;
    }
    std::uint16_t stored =
        static_cast<std::uint16_t>(bytes[pos + pageSize] << 8 | bytes[pos + pageSize + 1]);
    if (dwgCrc16(kDwgCrc16Seed, bytes + pos, pageSize) != stored &&
        !problems.report(pageName(page), "CRC mismatch", true))
      return false;
    if (pageSize == 2) {
      sawEnd = true;
      break;
    }
    const std::uint8_t* p = bytes + pos + 2;
    const std::uint8_t* end = bytes + pos + pageSize;
    std::uint64_t handle = 0;
    std::int64_t offset = 0;
    bool entriesRead = true;
    while (end - p >= 2) {
      std::uint64_t dh = 0, doff = 0;
      if (!readModularChar(p, end, 10, false, dh) || !readModularChar(p, end, 9, true, doff)) {
        entriesRead = false;
        break;
      }
      handle += dh;
      offset += static_cast<std::int64_t>(doff);
      if (offset < 0 || std::uint64_t(offset) >= file.objects().size()) {
        if (!problems.report(pageName(page), "object offset outside the object data", true))
          return false;
        continue;
      }
      file.objectMap.push_back(DwgObjectLocation{handle, std::uint64_t(offset)});
    }
    if ((!entriesRead || p != end) &&
        !problems.report(pageName(page), "entries do not fill the page", true))
      return false;
    pos += pageSize + 2;
  }
  if (!sawEnd && !problems.report("object map", "final empty page missing", true)) return false;
  return true;
}

namespace {

// Reads type and own handle of the record; false when they do not read.
bool readOwnHandle(const DwgFile& file, const DwgObjectEnvelope& env, std::uint64_t& handle) {
  DwgBitReader r = dwgObjectReader(file.objects(), env, file.version, file.codePage);
  std::uint16_t type = r.readObjectType();
  bool knownType = (type >= 1 && type <= 82) || type == 498 || type == 499 ||
                   (type >= 500 && (file.classes.empty() || file.classForType(type)));
  if (!knownType) return false;
  if (file.version >= DwgVersion::R2000 && file.version <= DwgVersion::R2007) {
    std::uint32_t bitSize = static_cast<std::uint32_t>(r.readRL());
    if (bitSize > std::uint64_t(env.size) * 8) return false;
  }
  DwgHandleRef h = r.readH();
  if (!r.ok() || h.code != 0 || h.counter == 0 || h.value == 0) return false;
  handle = h.value;
  return true;
}

}  // namespace

bool dwgObjectMatchesMap(const DwgFile& file, const DwgObjectLocation& loc) {
  DwgObjectEnvelope env = readDwgObjectEnvelope(file.objects(), loc.offset, file.version, false);
  std::uint64_t handle = 0;
  return env.valid && readOwnHandle(file, env, handle) && handle == loc.handle;
}

std::vector<DwgObjectLocation> scanDwgObjects(const DwgFile& file, std::uint64_t firstOffset,
                                              std::uint64_t endOffset,
                                              const std::vector<std::uint64_t>& known) {
  std::vector<DwgObjectLocation> found;
  std::span<const std::uint8_t> data = file.objects();
  endOffset = std::min<std::uint64_t>(endOffset, data.size());
  std::uint64_t pos = firstOffset;
  // Bytes the CRCs of rejected candidates may cost: data made to look like
  // records at every offset must not make the scan quadratic.
  std::uint64_t crcBudget = 16 * (endOffset - std::min(firstOffset, endOffset)) + (1u << 20);
  auto nextKnown = std::lower_bound(known.begin(), known.end(), pos);
  while (pos + 4 <= endOffset) {
    // A record the map gave rightly is not searched again.
    while (nextKnown != known.end() && *nextKnown < pos) ++nextKnown;
    if (nextKnown != known.end() && *nextKnown == pos) {
      DwgObjectEnvelope env = readDwgObjectEnvelope(data, pos, file.version, false);
      if (env.valid && env.dataStart + env.size + 2 <= endOffset) {
        pos = env.dataStart + env.size + 2;
        continue;
      }
    }
    // Cheap checks first: a frame that fits and a plausible own handle; the CRC
    // over the whole record only for the few candidates that pass.
    DwgObjectEnvelope env = readDwgObjectEnvelope(data, pos, file.version, false);
    std::uint64_t handle = 0;
    if (env.valid && env.dataStart + env.size + 2 <= endOffset &&
        readOwnHandle(file, env, handle) && (file.handseed == 0 || handle < file.handseed)) {
      std::uint64_t cost = env.dataStart + env.size - pos;
      if (dwgObjectCrcMatches(data, env)) {
        found.push_back(DwgObjectLocation{handle, pos});
        pos = env.dataStart + env.size + 2;
        continue;
      }
      if (cost > crcBudget) break;
      crcBudget -= cost;
    }
    ++pos;
  }
  std::stable_sort(
      found.begin(), found.end(),
      [](const DwgObjectLocation& a, const DwgObjectLocation& b) { return a.handle < b.handle; });
  // A handle found twice (an older copy left in the file): keep the later record.
  std::vector<DwgObjectLocation> unique;
  for (const DwgObjectLocation& loc : found) {
    if (!unique.empty() && unique.back().handle == loc.handle)
      unique.back() = loc;
    else
      unique.push_back(loc);
  }
  return unique;
}

}  // namespace dwg
