#pragma once
// The sections every container family holds, encoded from the content of a
// file: header variables, classes, the preview, the objects with their map, and
// the auxiliary header. Each returns the section's bytes as they go into the file
// (R13-2000) or into the section's pages (2004, 2007): sentinels, sizes and CRCs
// included. Throws OdError(eInvalidInput) for content that cannot be encoded
// (a value a code cannot hold, two objects with one handle).

#include <cstdint>
#include <vector>

#include "sdk/dwg/write/DwgWriteContent.h"

namespace dwg {

// Begin sentinel, RL size, (2007: RL bit count), the variables of the release in
// the reader's list (2007: data, string and handle streams), RS CRC, end sentinel.
std::vector<std::uint8_t> dwgEncodeHeaderSection(const DwgWriteContent& content);

// Begin sentinel, RL size, (2007: RL bit count), (2004+: the highest class
// number and its flags), the class records, RS CRC, end sentinel; 2004+: eight
// zero bytes after it.
std::vector<std::uint8_t> dwgEncodeClassesSection(const DwgWriteContent& content);

// The image section: sentinels, the entry table and the blocks of the thumbnail
// (header block, BMP, WMF, PNG, those it has). Entry offsets are file offsets:
// `fileOffset` is where the section's first byte will lie in the file. An empty
// thumbnail gives the 37-byte section with no entries.
std::vector<std::uint8_t> dwgEncodePreviewSection(const DwgWriteContent& content,
                                                  std::uint64_t fileOffset = 0);

// The object records one after another (content order) and the object map
// that finds them: pages of at most 2032 bytes of delta-coded handle and offset
// pairs, sorted by handle, each with its big-endian size and CRC, and the final
// empty page. `firstObjectOffset` is the offset the map gives the first record:
// its file offset for R13-2000, 4 in the 2004/2007 objects section (after RL 0x0DCA).
struct DwgEncodedObjects {
  std::vector<std::uint8_t> objects;
  std::vector<std::uint8_t> map;
};
DwgEncodedObjects dwgEncodeObjectsAndMap(const DwgWriteContent& content,
                                         std::uint64_t firstObjectOffset);

// The 123-byte auxiliary header (R2000 locator 5, 2004+ AcDb:AuxHeader):
// releases, save counts, the creation and update dates and the next handle.
std::vector<std::uint8_t> dwgEncodeAuxHeader(const DwgWriteContent& content);

// The template section: RS description length 0, RS MEASUREMENT.
std::vector<std::uint8_t> dwgEncodeTemplateSection(const DwgWriteContent& content);

// The small sections of the 2004 and 2007 files:
// AcDb:ObjFreeSpace (53 bytes: object count, update time, the four limits),
std::vector<std::uint8_t> dwgEncodeObjFreeSpace(const DwgWriteContent& content);
// AcDb:RevHistory (no revisions),
std::vector<std::uint8_t> dwgEncodeRevHistory();
// AcDb:SummaryInfo (empty document properties, the editing time and the
// creation and update dates of the header; 2007 strings in UTF-16),
std::vector<std::uint8_t> dwgEncodeSummaryInfo(const DwgWriteContent& content);
// AcDb:AppInfo (the list of three empty entries),
std::vector<std::uint8_t> dwgEncodeAppInfo();
// AcDb:AppInfoHistory (2007: 16 zero bytes).
std::vector<std::uint8_t> dwgEncodeAppInfoHistory();

}  // namespace dwg
