// The container family of each release. The paged families (2004, 2007) get
// the sections encoded from the content, named and with the storage other
// writers give them: the small metadata sections raw, the rest compressed.

#include "sdk/dwg/DwgPagedLayout.h"
#include "sdk/dwg/write/DwgContainerR13Writer.h"
#include "sdk/dwg/write/DwgPagedContainerWriter.h"
#include "sdk/dwg/write/DwgSectionEncoders.h"
#include "sdk/dwg/write/DwgWriteBytes.h"
#include "sdk/dwg/write/DwgWriteContent.h"
#include "sdk/rx/OdError.h"

namespace dwg {

namespace {

DwgPagedSections pagedSectionsOf(const DwgWriteContent& content) {
  DwgPagedSections out;
  auto add = [&](std::string_view name, std::vector<std::uint8_t> data, bool compressed) {
    DwgPagedSection s;
    s.name = std::string(name);
    s.data = std::move(data);
    s.compressed = compressed;
    out.sections.push_back(std::move(s));
  };
  add(section::kHeader, dwgEncodeHeaderSection(content), true);
  add(section::kAuxHeader, dwgEncodeAuxHeader(content), true);
  add(section::kClasses, dwgEncodeClassesSection(content), true);
  // The objects section starts with RL 0x0DCA; the first record follows it.
  DwgEncodedObjects objects = dwgEncodeObjectsAndMap(content, 4);
  std::vector<std::uint8_t> objectSection;
  objectSection.reserve(4 + objects.objects.size());
  putRL(objectSection, 0x0DCA);
  objectSection.insert(objectSection.end(), objects.objects.begin(), objects.objects.end());
  add(section::kHandles, std::move(objects.map), true);
  add(section::kTemplate, dwgEncodeTemplateSection(content), true);
  add(section::kObjFreeSpace, dwgEncodeObjFreeSpace(content), true);
  add(section::kObjects, std::move(objectSection), true);
  add(section::kRevHistory, dwgEncodeRevHistory(), true);
  add(section::kSummaryInfo, dwgEncodeSummaryInfo(content), false);
  // Image offsets count from the section here; the container makes them file
  // offsets. A 2007 file without a thumbnail has no preview section: some
  // readers overrun on the empty one.
  if (content.version != DwgVersion::R2007 || !content.thumbnail.empty() ||
      !content.thumbnail.header.empty())
    add(section::kPreview, dwgEncodePreviewSection(content, 0), false);
  add(section::kAppInfo, dwgEncodeAppInfo(), false);
  if (content.version == DwgVersion::R2007)
    add(section::kAppInfoHistory, dwgEncodeAppInfoHistory(), false);
  return out;
}

}  // namespace

std::vector<std::uint8_t> writeDwgContainer(const DwgWriteContent& content) {
  switch (content.version) {
    case DwgVersion::R13:
    case DwgVersion::R14:
    case DwgVersion::R2000:
      return writeDwgContainerR13(content);
    case DwgVersion::R2004:
      return writeDwgContainer2004(content, pagedSectionsOf(content));
    case DwgVersion::R2007:
      return writeDwgContainer2007(content, pagedSectionsOf(content));
    default:
      throw OdError(eInvalidInput, "DWG writing: releases R13 to 2007 only");
  }
}

}  // namespace dwg
