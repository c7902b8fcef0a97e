// The preview (thumbnail) section and the small template section.

#include <cstring>

#include "sdk/dwg/DwgSections.h"
#include "sdk/dwg/DwgRawInts.h"

namespace dwg {

namespace {


struct Entry {
  std::uint8_t code;
  std::uint64_t start;
  std::uint32_t size;
};

}  // namespace

bool readDwgPreviewSection(const std::uint8_t* bytes, std::size_t size, std::uint64_t baseOffset,
                           DwgProblems& problems) {
  DwgFile& file = problems.file();
  file.thumbnail = DwgThumbnail{};
  if (size < 16 + 4 + 1 || std::memcmp(bytes, sentinel::kPreviewBegin, 16) != 0) {
    problems.note("preview", "begin sentinel missing");
    return false;
  }
  std::size_t count = bytes[20];
  std::size_t tableEnd = 21 + count * 9;
  if (tableEnd > size) {
    problems.note("preview", "entry table does not fit");
    return false;
  }
  Entry entries[32];
  if (count > 32) count = 32;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* e = bytes + 21 + i * 9;
    entries[i] = Entry{e[0], rawRL(e + 1), rawRL(e + 5)};
  }
  // Entry offsets are file offsets. Where they do not fall inside the section
  // (a writer that stored section offsets, or a base we could not know), the
  // blocks are taken to follow the table in entry order.
  bool absoluteFits = true;
  for (std::size_t i = 0; i < count; ++i)
    if (entries[i].start < baseOffset || entries[i].start - baseOffset + entries[i].size > size)
      absoluteFits = false;
  std::uint64_t running = tableEnd;
  bool any = false;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint64_t rel = absoluteFits ? entries[i].start - baseOffset : running;
    running += entries[i].size;
    if (rel + entries[i].size > size) {
      problems.note("preview", "image data outside the section");
      continue;
    }
    std::vector<std::uint8_t> blob(bytes + rel, bytes + rel + entries[i].size);
    switch (entries[i].code) {
      case 1:
        file.thumbnail.header = std::move(blob);
        break;
      case 2:
        file.thumbnail.bmp = std::move(blob);
        any = true;
        break;
      case 3:
        file.thumbnail.wmf = std::move(blob);
        any = true;
        break;
      case 6:
        file.thumbnail.png = std::move(blob);
        any = true;
        break;
      default:
        break;
    }
  }
  return any;
}

void readDwgTemplateSection(const std::uint8_t* bytes, std::size_t size, DwgProblems& problems) {
  DwgFile& file = problems.file();
  if (size < 4) return;
  // RS description length, the description (bytes before 2007, UTF-16 after), RS MEASUREMENT.
  std::size_t len = std::size_t(bytes[0]) | std::size_t(bytes[1]) << 8;
  std::size_t unit = file.version >= DwgVersion::R2007 ? 2 : 1;
  std::size_t pos = 2 + len * unit;
  if (pos + 2 > size) return;
  int m = bytes[pos] | (bytes[pos + 1] << 8);
  if (m == 0 || m == 1) file.measurement = m;
}

}  // namespace dwg
