#include "sdk/dwg/write/DwgContainerR13Writer.h"

#include <iterator>
#include <string_view>

#include "sdk/dwg/DwgBitWriter.h"
#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/DwgSections.h"
#include "sdk/dwg/write/DwgSectionEncoders.h"
#include "sdk/dwg/write/DwgWriteBytes.h"
#include "sdk/rx/OdError.h"

namespace dwg {

namespace {

struct Locator {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

// Locator numbers: header variables, classes, object map, free space,
// template, and from 2000 the auxiliary header.
enum { kHeaderVars, kClasses, kObjectMap, kFreeSpace, kTemplate, kAuxHeader };

std::uint32_t offset32(std::size_t pos) {
  if (pos > 0x7FFFFFFF) throw OdError(eInvalidInput, "DWG writing: the file would pass 2 GB");
  return static_cast<std::uint32_t>(pos);
}

std::vector<std::uint8_t> magicBytes(DwgVersion v) {
  std::string_view magic = dwgMagicOf(v);
  return std::vector<std::uint8_t>(magic.begin(), magic.end());
}

std::vector<std::uint8_t> fileHeader(const DwgWriteContent& content, std::uint32_t imageOffset,
                                     const std::vector<Locator>& locators) {
  std::vector<std::uint8_t> out = magicBytes(content.version);
  out.insert(out.end(), 5, 0);
  out.push_back(static_cast<std::uint8_t>(content.maintenanceVersion));
  out.push_back(1);
  putRL(out, imageOffset);
  out.push_back(0);  // saving application's release and maintenance
  out.push_back(0);
  putRS(out, static_cast<std::uint16_t>(content.codePage));
  putRL(out, static_cast<std::uint32_t>(locators.size()));
  for (std::size_t i = 0; i < locators.size(); ++i) {
    out.push_back(static_cast<std::uint8_t>(i));
    putRL(out, locators[i].offset);
    putRL(out, locators[i].size);
  }
  putRS(out, dwgCrc16(kDwgCrc16Seed, out.data(), out.size()));
  out.insert(out.end(), sentinel::kFileHeaderEnd, sentinel::kFileHeaderEnd + 16);
  return out;
}

// The copy of the locators and of the main handles that older readers find
// by its sentinel when the header variables are lost.
std::vector<std::uint8_t> secondHeader(const DwgWriteContent& content, std::uint32_t at,
                                       const std::vector<Locator>& locators) {
  DwgBitWriter w(content.version, content.codePage);
  w.writeRL(0);  // size, patched below
  w.writeBL(static_cast<std::int32_t>(at));
  std::vector<std::uint8_t> magic = magicBytes(content.version);
  magic.resize(11, 0);
  w.writeBytes(magic);
  w.writeRC(static_cast<std::uint8_t>(content.maintenanceVersion));
  w.writeRC(1);
  w.writeBS(0);  // saving application
  w.writeRS(static_cast<std::int16_t>(content.codePage));
  w.writeBS(static_cast<std::int16_t>(locators.size()));
  for (std::size_t i = 0; i < locators.size(); ++i) {
    // Free space and template are left out, as the files of other writers do.
    bool listed = i != kFreeSpace && i != kTemplate;
    w.writeRC(static_cast<std::uint8_t>(i));
    w.writeBL(listed ? static_cast<std::int32_t>(locators[i].offset) : 0);
    w.writeBL(listed ? static_cast<std::int32_t>(locators[i].size) : 0);
  }
  constexpr std::size_t kHandles = std::size(kDwgSecondHeaderHandles);
  w.writeBS(static_cast<std::int16_t>(kHandles));
  for (std::size_t i = 0; i < kHandles; ++i) {
    std::uint64_t value = i == 0 && content.handseed
                              ? content.handseed
                              : content.header.handle(kDwgSecondHeaderHandles[i]);
    std::uint8_t bytes[8];
    unsigned count = 0;
    for (std::uint64_t v = value; v != 0; v >>= 8) bytes[count++] = static_cast<std::uint8_t>(v);
    w.writeRC(static_cast<std::uint8_t>(count));
    w.writeRC(static_cast<std::uint8_t>(i));
    for (unsigned k = count; k-- > 0;) w.writeRC(bytes[k]);
  }
  w.alignToByte();
  const std::size_t trailer = content.version >= DwgVersion::R14 ? 8 : 0;
  // The size counts from its own field to the end sentinel.
  w.overwriteRL(0, static_cast<std::int32_t>(w.data().size() + 2 + trailer));
  std::vector<std::uint8_t> body = w.takeData();

  std::vector<std::uint8_t> out(sentinel::kSecondHeaderBegin, sentinel::kSecondHeaderBegin + 16);
  out.insert(out.end(), body.begin(), body.end());
  putRS(out, dwgCrc16(kDwgCrc16Seed, body.data(), body.size()));
  out.insert(out.end(), trailer, 0);
  out.insert(out.end(), sentinel::kSecondHeaderEnd, sentinel::kSecondHeaderEnd + 16);
  return out;
}

}  // namespace

std::vector<std::uint8_t> writeDwgContainerR13(const DwgWriteContent& content) {
  if (content.version != DwgVersion::R13 && content.version != DwgVersion::R14 &&
      content.version != DwgVersion::R2000)
    throw OdError(eInvalidInput, "DWG writing: not an R13, R14 or 2000 release");
  const std::size_t locatorCount = content.version >= DwgVersion::R2000 ? 6 : 5;
  std::vector<Locator> locators(locatorCount);

  // The file header's size is fixed by the number of locators; it is filled
  // in once every section has its place.
  const std::size_t headerSize = 0x19 + 9 * locatorCount + 2 + 16;
  std::vector<std::uint8_t> out(headerSize, 0);
  auto append = [&](const std::vector<std::uint8_t>& bytes, Locator* where) {
    if (where) *where = Locator{offset32(out.size()), offset32(bytes.size())};
    out.insert(out.end(), bytes.begin(), bytes.end());
  };

  if (content.version >= DwgVersion::R2000)
    append(dwgEncodeAuxHeader(content), &locators[kAuxHeader]);
  const std::uint32_t imageOffset = offset32(out.size());
  append(dwgEncodePreviewSection(content, imageOffset), nullptr);
  append(dwgEncodeHeaderSection(content), &locators[kHeaderVars]);
  append(dwgEncodeClassesSection(content), &locators[kClasses]);
  putRL(out, 0x0DCA);  // as other writers put before the objects

  DwgEncodedObjects objects = dwgEncodeObjectsAndMap(content, out.size());
  append(objects.objects, nullptr);
  append(objects.map, &locators[kObjectMap]);

  const std::uint32_t secondAt = offset32(out.size());
  std::vector<std::uint8_t> tmpl = dwgEncodeTemplateSection(content);
  // The second header lists the template's place, which follows it.
  std::vector<std::uint8_t> second = secondHeader(content, secondAt, locators);
  append(second, nullptr);
  append(tmpl, &locators[kTemplate]);

  std::vector<std::uint8_t> header = fileHeader(content, imageOffset, locators);
  std::copy(header.begin(), header.end(), out.begin());
  return out;
}

}  // namespace dwg
