/*
 * Picks the container reader for a drawing by the release in its first six bytes and turns the
 * outcome into a result with an error text. It also holds two helpers on the shared DwgFile: one
 * takes the plain header fields, the other checks the object map during recovery and rebuilds it
 * from the object data where entries do not match.
 */
#include "sdk/dwg/DwgContainer.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "sdk/dwg/DwgContainers.h"
#include "sdk/dwg/objects/DwgParallel.h"

namespace dwg {

// There is no size check here: data must hold at least 0x15 bytes. The code page is little-endian,
// so 1E 00 gives 30.
void readDwgFileHeaderFields(const std::uint8_t* data, DwgFile& file) {
  file.maintenanceVersion = data[0x0B];
  file.appVersion = data[0x11];
  file.appMaintenanceVersion = data[0x12];
  file.codePage = data[0x13] | (data[0x14] << 8);
}

bool finishDwgObjectMap(DwgProblems& problems, bool mapRead, std::uint64_t objectsStart,
                        std::uint64_t objectsEnd) {
  DwgFile& file = problems.file();
  // Outside recovery the map is taken as read and its entries are not checked.
  if (!problems.recovering()) return mapRead;
  // Each entry is checked against its record alone, so a large map is checked
  // on several threads.
  const std::vector<DwgObjectLocation>& map = file.objectMap;
  // Bytes rather than vector<bool>, whose packed bits would make threads write to the same memory.
  std::vector<std::uint8_t> matches(map.size());
  dwgParallelFor(map.size(), 0, 16384, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) matches[i] = dwgObjectMatchesMap(file, map[i]);
  });
  std::vector<DwgObjectLocation> good;
  good.reserve(map.size());
  std::size_t bad = 0;
  for (std::size_t i = 0; i < map.size(); ++i) {
    if (matches[i])
      good.push_back(map[i]);
    else
      ++bad;
  }
  if (mapRead && bad == 0) return true;
  // Entries that point at nothing sound: look for the objects themselves.
  std::vector<std::uint64_t> goodOffsets;
  goodOffsets.reserve(good.size());
  for (const DwgObjectLocation& loc : good) goodOffsets.push_back(loc.offset);
  std::sort(goodOffsets.begin(), goodOffsets.end());
  std::vector<DwgObjectLocation> scanned =
      scanDwgObjects(file, objectsStart, objectsEnd, goodOffsets);
  std::unordered_set<std::uint64_t> known;
  for (const DwgObjectLocation& loc : good) known.insert(loc.handle);
  std::size_t added = 0;
  for (const DwgObjectLocation& loc : scanned) {
    // Entries that matched go in first, so a scanned object with the same handle does not replace
    // them; of several scanned ones the first stays.
    if (known.insert(loc.handle).second) {
      good.push_back(loc);
      ++added;
    }
  }
  std::stable_sort(
      good.begin(), good.end(),
      [](const DwgObjectLocation& a, const DwgObjectLocation& b) { return a.handle < b.handle; });
  file.objectMap = std::move(good);
  std::string what = mapRead ? std::to_string(bad) + " entries did not match their objects"
                             : std::string("object map unreadable");
  what +=
      "; rebuilt from the object data (" + std::to_string(added) + " objects found by scanning)";
  problems.report("object map", what, true);
  return true;
}

DwgContainerResult readDwgContainer(const std::uint8_t* data, std::size_t size, DwgReadMode mode,
                                    DwgFile& out) {
  // The reset below would lose this setting, which the caller makes in out beforehand.
  const bool objectsInPlace = out.objectsInPlace;
  out = DwgFile{};
  out.objectsInPlace = objectsInPlace;
  DwgContainerResult result;
  if (!data || size < 6) {
    result.error = "file too short to be a drawing";
    return result;
  }
  out.version = dwgVersionFromMagic(std::string_view(reinterpret_cast<const char*>(data), 6));
  if (out.version == DwgVersion::Unknown) {
    result.error = "not a DWG file of a supported release";
    return result;
  }
  DwgProblems problems(out, mode);
  bool ok = false;
  if (out.version <= DwgVersion::R2000)
    ok = readDwgContainerR13(data, size, problems);
  else if (out.version == DwgVersion::R2007)
    ok = readDwgContainer2007(data, size, problems);
  else
    ok = readDwgContainer2004(data, size, problems);
  // A reader can return true although a problem has failed the read, so both are checked.
  result.ok = ok && !problems.failed();
  if (!result.ok) {
    if (problems.failed())
      result.error = problems.error();
    else if (!out.problems.empty())
      result.error = out.problems.back().where + ": " + out.problems.back().what;
    else
      result.error = "damaged drawing file";
  }
  return result;
}

}  // namespace dwg
