/*
 * Reads the sections of a paged drawing into memory and holds two byte-level helpers for such
 * files. The first six bytes give the version, which picks the 2007 or the 2004-family reader;
 * both fill the same list, which find then searches by exact name. The key stream and the preview
 * shift work on the caller's bytes alone and need no earlier read.
 */
#include "sdk/dwg/DwgPagedLayout.h"

#include <cstring>

#include "sdk/dwg/DwgContainers.h"
#include "sdk/dwg/DwgRawInts.h"
#include "sdk/dwg/DwgSections.h"

namespace dwg {

const DwgPagedSection* DwgPagedSections::find(std::string_view name) const {
  for (const DwgPagedSection& s : sections)
    if (s.name == name) return &s;
  return nullptr;
}

DwgPagedSection* DwgPagedSections::find(std::string_view name) {
  for (DwgPagedSection& s : sections)
    if (s.name == name) return &s;
  return nullptr;
}

DwgContainerResult readDwgPagedSections(const std::uint8_t* data, std::size_t size,
                                        DwgPagedSections& out) {
  out = DwgPagedSections{};
  DwgFile file;
  DwgContainerResult result;
  file.version = data && size >= 6
                     ? dwgVersionFromMagic(std::string_view(reinterpret_cast<const char*>(data), 6))
                     : DwgVersion::Unknown;
  if (file.version < DwgVersion::R2004) {
    result.error = "not a DWG file with a paged container";
    return result;
  }
  DwgProblems problems(file, DwgReadMode::Strict);
  bool ok = file.version == DwgVersion::R2007 ? readDwgPagedSections2007(data, size, problems, out)
                                              : readDwgPagedSections2004(data, size, problems, out);
  result.ok = ok && !problems.failed();
  // A reader can fail without reporting a problem; the general text covers that.
  if (!result.ok) result.error = problems.failed() ? problems.error() : "damaged drawing file";
  return result;
}

void dwgPagedKeyStream(std::uint8_t* out, std::size_t count) {
  std::uint32_t seed = 1;
  // The seed restarts at each call and wraps at 32 bits. The first step gives 0x29E2C0, so the
  // first byte is 0x29.
  for (std::size_t i = 0; i < count; ++i) {
    seed = seed * 0x343FD + 0x269EC3;
    out[i] = static_cast<std::uint8_t>(seed >> 16);
  }
}

void dwgShiftPreviewOffsets(std::vector<std::uint8_t>& preview, std::int64_t delta) {
  // Begin sentinel, RL size, RC entry count, then (RC code, RL start, RL size) each.
  if (preview.size() < 21 || std::memcmp(preview.data(), sentinel::kPreviewBegin, 16) != 0) return;
  std::size_t count = preview[20];
  // Two entries need 21 + 18 = 39 bytes; a count that runs past the end changes nothing.
  if (21 + count * 9 > preview.size()) return;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* start = preview.data() + 21 + i * 9 + 1;
    std::uint32_t moved = static_cast<std::uint32_t>(std::int64_t(rawRL(start)) + delta);
    for (int k = 0; k < 4; ++k) start[k] = static_cast<std::uint8_t>(moved >> (8 * k));
  }
}

}  // namespace dwg
