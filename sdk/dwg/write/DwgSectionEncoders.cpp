/*
 * Encodes the content of a drawing into the bytes of its metadata sections, its object area and
 * the object map. The header variables and classes go through one framing routine that adds
 * sentinels, size and CRC, while the preview builds its own frame and the small sections are plain
 * runs of fixed fields. The encoders share no state and can be called in any order, but the
 * preview and the object map store positions, so the caller must know where their data will lie
 * before calling them. Content that is refused throws, and no partial section is returned.
 */
#include "sdk/dwg/write/DwgSectionEncoders.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "sdk/dwg/DwgBitWriter.h"
#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/DwgSections.h"
#include "sdk/dwg/write/DwgWriteBytes.h"
#include "sdk/rx/OdError.h"

namespace dwg {

namespace {

// Object map pages stay at or below the size every reader takes.
constexpr std::size_t kMaxMapPage = 2032;

[[noreturn]] void cannotEncode(const std::string& what) {
  throw OdError(eInvalidInput, OdString(("DWG writing: " + what).c_str()));
}

// A sentinel-framed section: begin sentinel, RL size, the bit-coded body
// (2007: RL bit count, data, strings, handles), RS CRC over size and body, end
// sentinel. `body` writes into the data stream and, from 2007, the handle stream.
template <class Body>
std::vector<std::uint8_t> framedSection(const std::uint8_t (&begin)[16],
                                        const std::uint8_t (&end)[16],
                                        const DwgWriteContent& content, const char* what,
                                        Body&& body) {
  // Before 2007 the body gets the same writer as both arguments, so handles land among the data in
  // the order the body writes them. From 2007 they collect in a stream of their own.
  const bool split = content.version >= DwgVersion::R2007;
  DwgBitWriter data(content.version, content.codePage);
  DwgBitWriter strings(content.version, content.codePage);
  DwgBitWriter handles(content.version, content.codePage);
  if (split) {
    data.writeRL(0);  // the bit count, known at the end of the strings
    data.setStringStream(&strings);
    body(data, handles);
    dwgAppendStringStream(data, strings);
    // Taken after the strings are appended and before the handles, so the count is also the bit
    // position at which the handle stream begins. Moving either step would shift that point.
    data.overwriteRL(0, static_cast<std::int32_t>(data.position()));
    data.writeBitsOf(handles);
  } else {
    body(data, data);
  }
  // The writers remember a value that did not fit instead of stopping, so one check after the
  // whole body covers everything written.
  if (!data.ok() || !strings.ok() || !handles.ok())
    cannotEncode(std::string(what) + ": a value does not fit its code");
  const std::vector<std::uint8_t>& bytes = data.data();

  std::vector<std::uint8_t> out(begin, begin + 16);
  putRL(out, static_cast<std::uint32_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
  putRS(out, dwgCrc16(kDwgCrc16Seed, out.data() + 16, out.size() - 16));
  out.insert(out.end(), end, end + 16);
  return out;
}

// A counted text of the small metadata sections: RS count with the NUL, then
// the units (UTF-16 when `wide`, else bytes, which hold ASCII only here).
void putCountedText(std::vector<std::uint8_t>& out, std::u16string_view text, bool wide) {
  // The count includes the NUL: "AppInfoDataList" has 15 characters, so 16 is written, and its
  // wide form takes 2 + 30 + 2 = 34 bytes. An empty text has count 1 and takes 3 bytes, or 4 when
  // wide.
  putRS(out, static_cast<std::uint16_t>(text.size() + 1));
  for (char16_t c : text) {
    if (wide)
      putRS(out, c);
    else
      out.push_back(c < 0x80 ? static_cast<std::uint8_t>(c) : '?');
  }
  if (wide)
    putRS(out, 0);
  else
    out.push_back(0);
}

// Eight bytes: the day part first, then the milliseconds part.
void putJulian(std::vector<std::uint8_t>& out, double value) {
  std::int32_t day = 0, ms = 0;
  dwgSplitJulian(value, day, ms);
  putRL(out, static_cast<std::uint32_t>(day));
  putRL(out, static_cast<std::uint32_t>(ms));
}

// The release code of the database API (19 R13 ... 27 2007) that the auxiliary
// header repeats.
std::uint16_t releaseCode(DwgVersion v) {
  switch (v) {
    case DwgVersion::R13:
      return 19;
    case DwgVersion::R14:
      return 21;
    case DwgVersion::R2000:
      return 23;
    case DwgVersion::R2004:
      return 25;
    case DwgVersion::R2007:
      return 27;
    // Any release not named above gets 29.
    default:
      return 29;
  }
}

}  // namespace

std::vector<std::uint8_t> dwgEncodeHeaderSection(const DwgWriteContent& content) {
  return framedSection(sentinel::kHeaderBegin, sentinel::kHeaderEnd, content, "header variables",
                       [&](DwgBitWriter& data, DwgBitWriter& handles) {
                         writeDwgHeaderVars(content.header, content.handseed, data, handles);
                       });
}

std::vector<std::uint8_t> dwgEncodeClassesSection(const DwgWriteContent& content) {
  const bool r2004 = content.version >= DwgVersion::R2004;
  auto records = [&](DwgBitWriter& data, DwgBitWriter&) {
    if (r2004) {
      // The highest class number in use: three classes give 502, and an empty list gives 499.
      data.writeBS(static_cast<std::int16_t>(499 + content.classes.size()));
      data.writeRC(0);
      data.writeRC(0);
      data.writeB(true);
    }
    for (std::size_t i = 0; i < content.classes.size(); ++i) {
      const DwgClassDef& c = content.classes[i];
      // Objects refer to a class by its place in the list: a number that says
      // otherwise would give their records another class.
      if (c.number != 0 && c.number != int(500 + i))
        cannotEncode("class " + std::to_string(c.number) + " listed as number " +
                     std::to_string(500 + i));
      data.writeBS(static_cast<std::int16_t>(500 + i));
      data.writeBS(static_cast<std::int16_t>(c.proxyFlags));
      data.writeT(c.appName);
      data.writeT(c.cppName);
      data.writeT(c.dxfName);
      data.writeB(c.wasProxy);
      data.writeBS(static_cast<std::int16_t>(c.itemClassId));
      if (r2004) {
        data.writeBL(c.instanceCount);
        data.writeBL(c.dwgVersion);
        data.writeBL(c.maintenanceVersion);
        data.writeBL(0);
        data.writeBL(0);
      }
    }
  };
  std::vector<std::uint8_t> out =
      framedSection(sentinel::kClassesBegin, sentinel::kClassesEnd, content, "classes", records);
  // These bytes follow the end sentinel, so neither the size nor the CRC of the section counts
  // them.
  if (r2004) out.insert(out.end(), 8, 0);  // as other writers end the section
  return out;
}

std::vector<std::uint8_t> dwgEncodePreviewSection(const DwgWriteContent& content,
                                                  std::uint64_t fileOffset) {
  struct Block {
    std::uint8_t code;
    const std::vector<std::uint8_t>* bytes;
  };
  const DwgThumbnail& t = content.thumbnail;
  std::vector<Block> blocks;
  // Empty parts get no entry at all. The table and the data below both follow the order of this
  // list, which is what makes the running offsets right.
  for (Block b : {Block{1, &t.header}, Block{2, &t.bmp}, Block{3, &t.wmf}, Block{6, &t.png}})
    if (!b.bytes->empty()) blocks.push_back(b);

  // One byte for the entry count and nine per entry: the code, an RL offset and an RL size. A
  // header of 80 bytes and a BMP of 1000 give 1 + 18 + 1080 = 1099, with the data starting 16 + 4
  // + 1 + 18 = 39 bytes into the section; the two entries then point at fileOffset + 39 and
  // fileOffset + 119.
  std::uint64_t total = 1 + 9 * blocks.size();
  for (const Block& b : blocks) total += b.bytes->size();
  std::uint64_t dataStart = fileOffset + 16 + 4 + 1 + 9 * blocks.size();
  // Checked in 64 bits first, because the casts to RL below would silently cut larger sizes and
  // offsets.
  if (total > 0x7FFFFFFF || dataStart + total > 0xFFFFFFFFu)
    cannotEncode("preview: the thumbnail is too large");

  std::vector<std::uint8_t> out(sentinel::kPreviewBegin, sentinel::kPreviewBegin + 16);
  putRL(out, static_cast<std::uint32_t>(total));
  out.push_back(static_cast<std::uint8_t>(blocks.size()));
  std::uint64_t at = dataStart;
  for (const Block& b : blocks) {
    out.push_back(b.code);
    putRL(out, static_cast<std::uint32_t>(at));
    putRL(out, static_cast<std::uint32_t>(b.bytes->size()));
    at += b.bytes->size();
  }
  for (const Block& b : blocks) out.insert(out.end(), b.bytes->begin(), b.bytes->end());
  out.insert(out.end(), sentinel::kPreviewEnd, sentinel::kPreviewEnd + 16);
  return out;
}

DwgEncodedObjects dwgEncodeObjectsAndMap(const DwgWriteContent& content,
                                         std::uint64_t firstObjectOffset) {
  DwgEncodedObjects out;
  std::vector<DwgObjectLocation> entries;
  entries.reserve(content.objects.size());
  std::size_t total = 0;
  for (const DwgObjectBytes& o : content.objects) total += o.bytes.size();
  out.objects.reserve(total);
  for (const DwgObjectBytes& o : content.objects) {
    if (o.handle == 0) cannotEncode("an object without a handle");
    if (o.bytes.empty()) cannotEncode("object " + std::to_string(o.handle) + " has no record");
    // The size of the buffer before the insert is where this record starts. With a first offset of
    // 4, records of 10 and 20 bytes are mapped at 4 and 14.
    entries.push_back(DwgObjectLocation{o.handle, firstObjectOffset + out.objects.size()});
    out.objects.insert(out.objects.end(), o.bytes.begin(), o.bytes.end());
  }
  // Handle deltas are written unsigned, so handles must ascend. Records stay in content order, so
  // offsets may step backwards from one entry to the next, and their deltas are signed.
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const DwgObjectLocation& a, const DwgObjectLocation& b) { return a.handle < b.handle; });
  // After the sort equal handles stand side by side, so comparing neighbours finds every
  // duplicate.
  for (std::size_t i = 1; i < entries.size(); ++i)
    if (entries[i].handle == entries[i - 1].handle)
      cannotEncode("two objects with handle " + std::to_string(entries[i].handle));

  // Each page restarts the deltas from (0, 0).
  std::vector<std::uint8_t> page;
  std::uint64_t lastHandle = 0;
  std::int64_t lastOffset = 0;
  // The size counts its own two bytes but not the CRC: 10 bytes of entries give size 12, a CRC
  // over those 12 bytes and 14 bytes in the map. An empty page has size 2.
  auto flush = [&]() {
    std::size_t size = page.size() + 2;
    std::size_t start = out.map.size();
    out.map.push_back(static_cast<std::uint8_t>(size >> 8));
    out.map.push_back(static_cast<std::uint8_t>(size));
    out.map.insert(out.map.end(), page.begin(), page.end());
    std::uint16_t crc = dwgCrc16(kDwgCrc16Seed, out.map.data() + start, size);
    out.map.push_back(static_cast<std::uint8_t>(crc >> 8));
    out.map.push_back(static_cast<std::uint8_t>(crc));
    page.clear();
    lastHandle = 0;
    lastOffset = 0;
  };
  // Codes an entry against the current lastHandle and lastOffset without changing them, so it can
  // be called again for the same entry. The fresh writer makes each entry start on a byte
  // boundary.
  auto entryBytes = [&](const DwgObjectLocation& e) {
    DwgBitWriter w;
    w.writeUMC(e.handle - lastHandle);
    w.writeMC(static_cast<std::int64_t>(e.offset) - lastOffset);
    return w.takeData();
  };
  for (const DwgObjectLocation& e : entries) {
    std::vector<std::uint8_t> bytes = entryBytes(e);
    if (2 + page.size() + bytes.size() > kMaxMapPage) {
      flush();
      // The flush has reset the deltas, so the bytes made for the old page no longer hold. Handle
      // 0x105 after 0x100 was coded as 5 there, but must be coded as 0x105 at the start of a page.
      bytes = entryBytes(e);
    }
    page.insert(page.end(), bytes.begin(), bytes.end());
    lastHandle = e.handle;
    lastOffset = static_cast<std::int64_t>(e.offset);
  }
  // The test keeps a drawing without objects from getting two empty pages; the flush after it is
  // unconditional because the map must end with one.
  if (!page.empty()) flush();
  flush();  // the final empty page
  return out;
}

// The fields have fixed places, so adding, dropping or resizing one moves all that follow.
std::vector<std::uint8_t> dwgEncodeAuxHeader(const DwgWriteContent& content) {
  const std::uint16_t release = releaseCode(content.version);
  const auto maintenance = static_cast<std::uint16_t>(content.maintenanceVersion);
  std::vector<std::uint8_t> out = {0xFF, 0x77, 0x01};
  putRS(out, release);
  putRS(out, maintenance);
  putRL(out, 1);  // saves
  putRL(out, 0xFFFFFFFF);
  putRS(out, 1);  // saves, in two parts
  putRS(out, 0);
  putRL(out, 0);
  for (int i = 0; i < 2; ++i) {
    putRS(out, release);
    putRS(out, maintenance);
  }
  for (std::uint16_t v : {0x0005, 0x0893, 0x0005, 0x0893, 0x0000, 0x0001}) putRS(out, v);
  for (int i = 0; i < 5; ++i) putRL(out, 0);
  putJulian(out, content.header.doubleValue("$TDUCREATE"));
  putJulian(out, content.header.doubleValue("$TDUUPDATE"));
  // A handseed above 0x7FFFFFFF does not go into this field; 0xFFFFFFFF is written in its place.
  putRL(out, content.handseed <= 0x7FFFFFFF ? static_cast<std::uint32_t>(content.handseed)
                                            : 0xFFFFFFFFu);
  putRL(out, 0);  // plot stamp
  putRS(out, 0);
  putRS(out, 1);  // saves, part one less part two
  for (int i = 0; i < 3; ++i) putRL(out, 0);
  putRL(out, 1);  // saves
  for (int i = 0; i < 4; ++i) putRL(out, 0);
  return out;
}

std::vector<std::uint8_t> dwgEncodeTemplateSection(const DwgWriteContent& content) {
  std::vector<std::uint8_t> out;
  putRS(out, 0);  // no description
  putRS(out, static_cast<std::uint16_t>(content.measurement));
  return out;
}

std::vector<std::uint8_t> dwgEncodeObjFreeSpace(const DwgWriteContent& content) {
  std::vector<std::uint8_t> out;
  putRL(out, 0);
  putRL(out, static_cast<std::uint32_t>(content.objects.size()));
  putJulian(out, content.header.doubleValue("$TDUUPDATE"));
  putRL(out, 0);
  out.push_back(4);  // four limits follow
  // Each limit takes 64 bits, low half first, so the last goes out as 0xFFFFFFFF and then 0. The
  // count byte above must match the length of this list.
  for (std::uint64_t limit : {0x32ull, 0x64ull, 0x200ull, 0xFFFFFFFFull}) {
    putRL(out, static_cast<std::uint32_t>(limit));
    putRL(out, static_cast<std::uint32_t>(limit >> 32));
  }
  return out;
}

std::vector<std::uint8_t> dwgEncodeRevHistory() {
  std::vector<std::uint8_t> out;
  for (std::uint32_t v : {0u, 0u, 1u, 0u}) putRL(out, v);
  return out;
}

// Only the dates vary with the drawing, so the section is 58 bytes long before 2007 and 66 from
// then on, where each of the eight empty texts takes one byte more.
std::vector<std::uint8_t> dwgEncodeSummaryInfo(const DwgWriteContent& content) {
  const bool wide = content.version >= DwgVersion::R2007;
  std::vector<std::uint8_t> out;
  // Title, subject, author, keywords, comments, last saved by, revision
  // number, hyperlink base.
  for (int i = 0; i < 8; ++i) putCountedText(out, u"", wide);
  putJulian(out, content.header.doubleValue("$TDINDWG"));
  putJulian(out, content.header.doubleValue("$TDUCREATE"));
  putJulian(out, content.header.doubleValue("$TDUUPDATE"));
  putRS(out, 0);  // no custom properties
  putRL(out, 0);
  putRL(out, 0);
  return out;
}

std::vector<std::uint8_t> dwgEncodeAppInfo() {
  std::vector<std::uint8_t> out;
  putRL(out, 3);
  putCountedText(out, u"AppInfoDataList", true);
  // Must equal the number of passes of the loop below. Each entry is 16 zero bytes and an empty
  // wide text, 20 bytes in all.
  putRL(out, 3);
  for (int i = 0; i < 3; ++i) {
    out.insert(out.end(), 16, 0);
    putCountedText(out, u"", true);
  }
  return out;
}

std::vector<std::uint8_t> dwgEncodeAppInfoHistory() { return std::vector<std::uint8_t>(16, 0); }

}  // namespace dwg
