// The named sections of a 2004 or 2007 file, from the content: the big ones
// through the section encoders every family shares, the small fixed-layout
// ones here.

#include <cmath>
#include <string_view>

#include "sdk/dwg/write/DwgPagedContainerWriter.h"
#include "sdk/dwg/write/DwgRawOut.h"
#include "sdk/dwg/write/DwgSectionEncoders.h"

namespace dwg {

namespace {

// A date of the header (a Julian day number) as RL day and RL milliseconds.
void appendDate(std::vector<std::uint8_t>& out, double julian) {
  double day = std::floor(julian);
  std::int64_t ms = std::llround((julian - day) * 86400000.0);
  if (ms >= 86400000) {
    day += 1;
    ms -= 86400000;
  }
  appendRL(out, static_cast<std::uint32_t>(static_cast<std::int64_t>(day)));
  appendRL(out, static_cast<std::uint32_t>(ms));
}

double dateOf(const DwgWriteContent& content, const char* universal, const char* local) {
  return content.header.find(universal) ? content.header.doubleValue(universal)
                                        : content.header.doubleValue(local);
}

// A string with its count of units, the closing NUL included: 8-bit before
// 2007 (summary), UTF-16 otherwise.
void appendCountedString(std::vector<std::uint8_t>& out, std::u16string_view text, bool wide) {
  appendRS(out, static_cast<std::uint16_t>(text.size() + 1));
  for (char16_t c : text) appendRaw(out, wide ? c : (c < 0x100 ? c : '?'), wide ? 2 : 1);
  appendRaw(out, 0, wide ? 2 : 1);
}

std::vector<std::uint8_t> summaryInfo(const DwgWriteContent& content) {
  bool wide = content.version >= DwgVersion::R2007;
  std::vector<std::uint8_t> out;
  // Title, subject, author, keywords, comments, last saved by, revision,
  // hyperlink base: the drawing has none of its own.
  for (int i = 0; i < 8; ++i) appendCountedString(out, u"", wide);
  appendRL(out, 0);  // total editing time
  appendRL(out, 0);
  appendDate(out, dateOf(content, "$TDUCREATE", "$TDCREATE"));
  appendDate(out, dateOf(content, "$TDUUPDATE", "$TDUPDATE"));
  appendRS(out, 0);  // no custom properties
  appendRL(out, 0);
  appendRL(out, 0);
  return out;
}

std::vector<std::uint8_t> appInfo() {
  std::vector<std::uint8_t> out;
  appendRL(out, 3);
  appendCountedString(out, u"AppInfoDataList", true);
  appendRL(out, 3);
  // Version, comment and product information, each after 16 bytes of id data.
  for (std::u16string_view text :
       {std::u16string_view(u"1.0"), std::u16string_view(), std::u16string_view()}) {
    out.insert(out.end(), 16, 0);
    appendCountedString(out, text, true);
  }
  return out;
}

std::vector<std::uint8_t> objectFreeSpace(const DwgWriteContent& content) {
  std::vector<std::uint8_t> out;
  appendRL(out, 0);
  appendRL(out, static_cast<std::uint32_t>(content.objects.size()));
  appendDate(out, dateOf(content, "$TDUUPDATE", "$TDUPDATE"));
  appendRL(out, 0);
  out.push_back(4);
  for (std::uint64_t v : {0x32u, 0x64u, 0x200u, 0xFFFFFFFFu}) appendRLL(out, v);
  return out;
}

std::vector<std::uint8_t> templateSection(const DwgWriteContent& content) {
  std::vector<std::uint8_t> out;
  appendRS(out, 0);  // no description
  appendRS(out, static_cast<std::uint16_t>(content.measurement));
  return out;
}

}  // namespace

DwgPagedSections dwgPagedSectionsOf(const DwgWriteContent& content) {
  DwgPagedSections out;
  auto add = [&out](std::string_view name, std::vector<std::uint8_t> data, bool compressed) {
    DwgPagedSection s;
    s.name = std::string(name);
    s.data = std::move(data);
    s.compressed = compressed;
    out.sections.push_back(std::move(s));
  };
  // The objects section opens with a marker; the first record follows at 4.
  DwgEncodedObjects objects = dwgEncodeObjectsAndMap(content, 4);
  std::vector<std::uint8_t> objectSection;
  appendRL(objectSection, 0x0DCA);
  objectSection.insert(objectSection.end(), objects.objects.begin(), objects.objects.end());

  add(section::kHeader, dwgEncodeHeaderSection(content), true);
  add(section::kAuxHeader, dwgEncodeAuxHeader(content), true);
  add(section::kClasses, dwgEncodeClassesSection(content), true);
  add(section::kHandles, std::move(objects.map), true);
  add(section::kTemplate, templateSection(content), true);
  add(section::kObjFreeSpace, objectFreeSpace(content), true);
  add(section::kObjects, std::move(objectSection), true);
  add(section::kRevHistory, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, true);
  add(section::kSummaryInfo, summaryInfo(content), false);
  // Image offsets from the section start; the container makes them file offsets.
  add(section::kPreview, dwgEncodePreviewSection(content, 0), false);
  add(section::kAppInfo, appInfo(), false);
  if (content.version == DwgVersion::R2007)
    add(section::kAppInfoHistory, std::vector<std::uint8_t>(16, 0), false);
  return out;
}

}  // namespace dwg
