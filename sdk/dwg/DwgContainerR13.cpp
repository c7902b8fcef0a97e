// R13, R14 and 2000 files: a plain file header with section locators; objects
// lie in the file itself and the object map gives their file offsets.

#include <cstring>

#include "sdk/dwg/DwgContainers.h"
#include "sdk/dwg/DwgRawInts.h"
#include "sdk/dwg/DwgCrc.h"

namespace dwg {

namespace {


// Reads the fixed header and its locator table, checks the CRC, then hands each located section to
// its own reader: header variables, classes, object map, template and preview. Results gather in
// the DwgFile behind DwgProblems. Object data is set before finishDwgObjectMap runs. In recovery,
// a lost header section or object map does not by itself end the read.
struct Locator {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  bool present = false;
};

// These values are the record numbers stored in the file and also index the locator array, so they
// must not be renumbered.
enum LocatorIndex {
  kHeaderVars = 0,
  kClasses = 1,
  kObjectMap = 2,
  kFreeSpace = 3,
  kTemplate = 4,
  kAuxHeader = 5
};

}  // namespace

bool readDwgContainerR13(const std::uint8_t* data, std::size_t size, DwgProblems& problems) {
  DwgFile& file = problems.file();
  if (size < 0x19 + 2) {
    problems.report("file header", "file too short");
    return false;
  }
  readDwgFileHeaderFields(data, file);
  std::uint32_t imageOffset = rawRL(data + 0x0D);
  std::uint32_t count = rawRL(data + 0x15);
  // Each locator record takes 9 bytes and a 2-byte CRC follows the last one: six records need 25 +
  // 54 + 2 = 81 bytes.
  if (count > 16 || 0x19 + std::size_t(count) * 9 + 2 > size) {
    problems.report("file header", "section locator count is impossible");
    return false;
  }
  Locator locators[16];
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* rec = data + 0x19 + i * 9;
    std::uint8_t number = rec[0];
    // Keeps the index inside the array. If a number occurs twice, the later record wins.
    if (number >= 16) continue;
    locators[number] = Locator{rawRL(rec + 1), rawRL(rec + 5), true};
  }
  std::size_t crcPos = 0x19 + std::size_t(count) * 9;
  std::uint16_t storedCrc = static_cast<std::uint16_t>(data[crcPos] | (data[crcPos + 1] << 8));
  if (dwgCrc16(kDwgCrc16Seed, data, crcPos) != storedCrc &&
      !problems.report("file header", "CRC mismatch", true))
    return false;

  if (problems.previewOnly()) {
    if (imageOffset != 0 && imageOffset < size)
      readDwgPreviewSection(data + imageOffset, size - imageOffset, imageOffset, problems);
    return true;
  }

  // The sum is made in 64 bits, since a 32-bit offset plus size could wrap and seem to fit.
  auto sectionFits = [&](const Locator& l) {
    return l.present && l.size > 0 && std::uint64_t(l.offset) + l.size <= size;
  };

  const Locator& header = locators[kHeaderVars];
  bool headerRead =
      sectionFits(header) && readDwgHeaderSection(data + header.offset, header.size, problems);
  if (!headerRead) {
    if (!sectionFits(header))
      problems.report("header variables", "section locator outside the file");
    if (!problems.recovering() || problems.failed()) return false;
    // The second header repeats the handles of the tables and dictionaries.
    if (readDwgSecondHeader(data, size, problems))
      problems.report("header variables",
                      "handles of tables and dictionaries taken from the second header", true);
  }

  const Locator& classes = locators[kClasses];
  if (!sectionFits(classes)) {
    if (!problems.report("classes", "section locator outside the file", true)) return false;
  } else if (!readDwgClassesSection(data + classes.offset, classes.size, problems)) {
    if (problems.failed()) return false;
  }

  // Objects are found by file offset: the object data is the whole file.
  if (file.objectsInPlace)
    file.objectsReadInPlace = std::span<const std::uint8_t>(data, size);
  else
    file.objectData.assign(data, data + size);

  const Locator& map = locators[kObjectMap];
  // An unusable locator and a failed read both leave mapOk false, which finishDwgObjectMap
  // receives.
  bool mapOk = sectionFits(map) && readDwgObjectMap(data + map.offset, map.size, problems);
  if (!mapOk) {
    if (!problems.recovering()) {
      if (!problems.failed()) problems.report("object map", "section locator outside the file");
      return false;
    }
  }
  // Objects lie between the classes section and the object map.
  std::uint64_t objectsStart = classes.present ? std::uint64_t(classes.offset) + classes.size : 0;
  // The map bounds the object range only if it lies after the start: with classes ending at
  // 0x5200, a map at 0x9000 ends the range there, while one at 0x4000 is ignored and the range
  // runs to the end of the file.
  std::uint64_t objectsEnd = map.present && map.offset > objectsStart ? map.offset : size;
  if (!finishDwgObjectMap(problems, mapOk, objectsStart, objectsEnd)) return false;

  const Locator& tmpl = locators[kTemplate];
  // The result is not used, so a missing template section does not stop the read.
  if (sectionFits(tmpl)) readDwgTemplateSection(data + tmpl.offset, tmpl.size, problems);

  // The header gives no preview length, so everything up to the end of the file is passed on.
  if (imageOffset != 0 && imageOffset < size)
    readDwgPreviewSection(data + imageOffset, size - imageOffset, imageOffset, problems);
  return true;
}

}  // namespace dwg
