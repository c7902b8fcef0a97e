#pragma once
// What the paged containers (the 2004 family and 2007) have in common, for
// their readers and writers alike: where a page lies, a section's description
// and pages, the named sections with their bytes, and the 2004 key stream.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/dwg/DwgContainer.h"

namespace dwg {

// Names of the sections.
namespace section {
inline constexpr std::string_view kHeader = "AcDb:Header";
inline constexpr std::string_view kAuxHeader = "AcDb:AuxHeader";
inline constexpr std::string_view kClasses = "AcDb:Classes";
inline constexpr std::string_view kHandles = "AcDb:Handles";
inline constexpr std::string_view kTemplate = "AcDb:Template";
inline constexpr std::string_view kObjFreeSpace = "AcDb:ObjFreeSpace";
inline constexpr std::string_view kObjects = "AcDb:AcDbObjects";
inline constexpr std::string_view kRevHistory = "AcDb:RevHistory";
inline constexpr std::string_view kSummaryInfo = "AcDb:SummaryInfo";
inline constexpr std::string_view kPreview = "AcDb:Preview";
inline constexpr std::string_view kAppInfo = "AcDb:AppInfo";
inline constexpr std::string_view kAppInfoHistory = "AcDb:AppInfoHistory";
inline constexpr std::string_view kFileDepList = "AcDb:FileDepList";
inline constexpr std::string_view kDataStore = "AcDb:AcDsPrototype_1b";
}  // namespace section

// The 2004 family: pages start at 0x100; the types of its pages.
namespace paged2004 {
inline constexpr std::uint64_t kPagesStart = 0x100;
inline constexpr std::uint32_t kPageMapType = 0x41630E3B;
inline constexpr std::uint32_t kSectionMapType = 0x4163003B;
inline constexpr std::uint32_t kDataPageType = 0x4163043B;
}  // namespace paged2004

// 2007: page offsets in the maps count from 0x480.
namespace paged2007 {
inline constexpr std::uint64_t kPagesBase = 0x480;
}  // namespace paged2007

// Where a page lies in the file.
struct DwgPageLocation {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// One page of a section as its description lists it.
struct DwgSectionPage {
  std::int64_t pageId = 0;
  std::uint64_t start = 0;  // where its data goes in the assembled section
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;  // 2007 only
};

// A section as the section map describes it.
struct DwgSectionDescription {
  std::string name;
  std::uint64_t size = 0;
  std::uint64_t maxPageSize = 0;
  std::uint32_t id = 0;          // 2004 family
  std::uint32_t compressed = 0;  // 2004 family: 1 raw, 2 compressed
  std::uint64_t encoding = 0;    // 2007: 4 coded (and compressed where it pays), 1 raw
  std::uint64_t encrypted = 0;
  std::vector<DwgSectionPage> pages;
};

// A named section's bytes and how they are (to be) stored.
struct DwgPagedSection {
  std::string name;
  std::vector<std::uint8_t> data;
  // 2004 family: compressed pages (else raw); 2007: Reed-Solomon coded pages,
  // compressed where that is shorter (else raw pages).
  bool compressed = true;
  // The most data one page holds; 0 takes the container's usual size.
  std::uint32_t maxPageSize = 0;
};

// The named sections of a paged file. The image offsets in AcDb:Preview count
// from the start of the section; a container writer makes them file offsets.
struct DwgPagedSections {
  std::vector<DwgPagedSection> sections;
  const DwgPagedSection* find(std::string_view name) const;
  DwgPagedSection* find(std::string_view name);
};

// Every section of a 2004-family or 2007 file, assembled, with its storage as
// the file has it; the read is strict (any CRC or checksum mismatch fails).
DwgContainerResult readDwgPagedSections(const std::uint8_t* data, std::size_t size,
                                        DwgPagedSections& out);

// The 2004 family's key stream: it encrypts the header block and fills page padding.
void dwgPagedKeyStream(std::uint8_t* out, std::size_t count);

// The mask of a 2004-family data page header at `offset`, applied to each of its dwords.
inline std::uint32_t dwgDataPageMask(std::uint64_t offset) {
  return 0x4164536Bu ^ static_cast<std::uint32_t>(offset);
}

// Moves every image offset of a preview section by `delta` (from section
// offsets to file offsets and back). Leaves bytes that are no preview alone.
void dwgShiftPreviewOffsets(std::vector<std::uint8_t>& preview, std::int64_t delta);

}  // namespace dwg
