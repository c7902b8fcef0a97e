// The container of 2004-family files as written: the data pages of every
// section, then the section map and the page map, then the header block copy.

#include <cstring>
#include <string>

#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/write/DwgCompress.h"
#include "sdk/dwg/write/DwgPagedContainerWriter.h"
#include "sdk/dwg/write/DwgPagedWriterCommon.h"
#include "sdk/dwg/write/DwgWriteBytes.h"
#include "sdk/rx/OdError.h"

namespace dwg {

namespace {

using namespace paged2004;

// Page capacity for compressed sections that bring no maxPageSize of their own; the section map's
// head and its empty description list it too.
constexpr std::uint32_t kCompressedPageSize = 0x7400;
constexpr std::size_t kHeaderBlockSize = 0x6C;
// A name has to be shorter than this, so that at least one zero byte ends it within the field.
constexpr std::size_t kNameField = 64;
// Bytes 0xEC-0xFF of every file of the family.
constexpr std::uint8_t kHeaderTail[20] = {0xF8, 0x46, 0x6A, 0x04, 0x96, 0x73, 0x0E,
                                          0xD9, 0x16, 0x2F, 0x67, 0x68, 0xD4, 0xF7,
                                          0x4A, 0x4A, 0xD0, 0x57, 0x68, 0x76};

// The page map stores ids and sizes but no offsets, so a page's place follows from the sizes
// listed before it. The list of these has to stay in file order.
struct WrittenPage {
  std::int32_t id = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;  // as the page map lists it
};

// Builds the file front to back in m_file. Page masks and preview offsets depend on a page's
// absolute position, so nothing may be inserted ahead of a page once it is written. One object
// serves one run: run moves m_file out, and neither the ids nor the page lists are reset.
class Writer2004 {
 public:
  Writer2004(const DwgWriteContent& content, const DwgPagedSections& sections)
      : m_content(content), m_sections(sections) {
    dwgPagedKeyStream(m_key, sizeof m_key);
  }

  std::vector<std::uint8_t> run() {
    // Room for the file header, which is filled in last because it needs the addresses, ids and
    // offsets that only writing the pages yields.
    m_file.assign(kPagesStart, 0);
    DwgPagedHeaderAddresses addresses;
    for (const DwgPlannedSection& planned : dwgPlanPagedSections(m_sections)) {
      // Section data of the first page starts behind its 32-byte header.
      std::uint32_t dataAddress = static_cast<std::uint32_t>(m_file.size() + 0x20);
      const std::string& name = planned.section->name;
      if (name == section::kPreview) addresses.preview = dataAddress;
      if (name == section::kSummaryInfo) addresses.summaryInfo = dataAddress;
      if (name == section::kAppInfo) addresses.appInfo = dataAddress;
      if (name == section::kAppInfoHistory) addresses.appInfoHistory = dataAddress;
      writeSection(planned);
    }
    // The section map can be built only now, as it lists the ids and stored sizes of the pages
    // written above.
    std::int32_t sectionMapId = nextId();
    std::uint64_t sectionMapOffset = m_file.size();
    writeSystemPage(kSectionMapType, sectionMap(), true);
    m_pages.push_back(
        WrittenPage{sectionMapId, sectionMapOffset, m_file.size() - sectionMapOffset});
    std::int32_t pageMapId = nextId();
    std::uint64_t pageMapOffset = m_file.size();
    std::uint64_t pageMapSize = writePageMap(pageMapId, pageMapOffset);
    // The page map is not padded, so the copy starts right behind its trailer. With 50 bytes of
    // compressed data the page is 20 + 50 + 20 = 90 bytes long but is listed as 96: field 0x34
    // uses the 90, field 0x2C the 96.
    std::uint64_t copyOffset = m_file.size();

    std::vector<std::uint8_t> block(kHeaderBlockSize, 0);
    std::memcpy(block.data(), "AcFssFcAJMB", 12);
    patchRL(block, 0x10, kHeaderBlockSize);
    patchRL(block, 0x14, 4);
    patchRL(block, 0x24, 1);
    patchRL(block, 0x28, static_cast<std::uint32_t>(pageMapId));  // the page physically last
    patchRLL(block, 0x2C, pageMapOffset + pageMapSize - kPagesStart);
    patchRLL(block, 0x34, copyOffset);
    // Includes both map pages, as writePageMap has already added its own entry to m_pages.
    patchRL(block, 0x40, static_cast<std::uint32_t>(m_pages.size()));
    patchRL(block, 0x44, 0x20);
    patchRL(block, 0x48, 0x80);
    patchRL(block, 0x4C, 0x40);
    patchRL(block, 0x50, static_cast<std::uint32_t>(pageMapId));
    patchRLL(block, 0x54, pageMapOffset - kPagesStart);
    patchRL(block, 0x5C, static_cast<std::uint32_t>(sectionMapId));
    patchRL(block, 0x60, static_cast<std::uint32_t>(pageMapId));
    // The CRC is taken while its own field is still zero and before the key stream is applied. Any
    // field patched after this line would make it wrong.
    patchRL(block, 0x68, dwgCrc32(0, block.data(), block.size()));
    for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= m_key[i];

    dwgWritePagedFileHeader(m_file, m_content, addresses);
    // The block covers 0x80 to 0xEB and the tail the 20 bytes up to 0xFF. The copy at the end of
    // the file is the block alone, masked in the same way.
    std::memcpy(m_file.data() + 0x80, block.data(), block.size());
    std::memcpy(m_file.data() + 0x80 + kHeaderBlockSize, kHeaderTail, sizeof kHeaderTail);
    m_file.insert(m_file.end(), block.begin(), block.end());
    return std::move(m_file);
  }

 private:
  struct SectionPages {
    DwgPlannedSection planned;
    std::uint32_t maxPageSize = 0;
    std::vector<DwgSectionPage> pages;
  };

  std::int32_t nextId() { return m_nextId++; }

  // Fills with the key stream, starting from its first byte on each call. `to` must not lie before
  // the end of the file, or the unsigned difference wraps to a huge count; both callers round up
  // to 0x20 and so ask for at most 31 bytes.
  void pad(std::uint64_t to) {
    std::size_t n = static_cast<std::size_t>(to - m_file.size());
    for (std::size_t i = 0; i < n; ++i) m_file.push_back(m_key[i % sizeof m_key]);
  }

  void writeSection(const DwgPlannedSection& planned) {
    const DwgPagedSection& s = *planned.section;
    SectionPages out{planned, s.maxPageSize, {}};
    // A copy, because the preview's offsets are changed for this file while the caller's sections
    // stay as they were.
    std::vector<std::uint8_t> data = s.data;
    if (s.name == section::kPreview) {
      // Image offsets become file offsets; the preview stays in one page so
      // that they run on inside it.
      dwgShiftPreviewOffsets(data, static_cast<std::int64_t>(m_file.size() + 0x20));
      out.maxPageSize = std::max<std::uint32_t>(
          out.maxPageSize, static_cast<std::uint32_t>(dwgAlignUp(data.size(), 0x400)));
    }
    // An uncompressed section without a page size goes into one page: 300 bytes give a page of
    // 384.
    if (out.maxPageSize == 0)
      out.maxPageSize = s.compressed ? kCompressedPageSize
                                     : static_cast<std::uint32_t>(dwgAlignUp(data.size(), 0x80));
    // Reached by an empty uncompressed section. The loop below writes no page for it, so this
    // value only shows up in the section map.
    if (out.maxPageSize == 0) out.maxPageSize = 0x80;
    std::vector<std::uint8_t> slice;
    // With pages of 0x7400 (29696) bytes, 70000 bytes give pages starting at 0, 29696 and 59392.
    // The last holds 10608 bytes and zeros; the section map keeps the real length of 70000.
    for (std::uint64_t start = 0; start < data.size(); start += out.maxPageSize) {
      // Every page holds a whole page of section data, the last one zero-filled.
      std::size_t n =
          static_cast<std::size_t>(std::min<std::uint64_t>(out.maxPageSize, data.size() - start));
      slice.assign(out.maxPageSize, 0);
      std::memcpy(slice.data(), data.data() + start, n);
      std::vector<std::uint8_t> payload =
          s.compressed ? dwgCompress2004(slice.data(), slice.size()) : slice;
      // Only a compressed section can get here, since an uncompressed slice is at least one byte
      // long.
      if (payload.empty())
        throw OdError(eInvalidInput, "DWG section " + s.name + ": page too small");
      std::int32_t id = nextId();
      std::uint64_t offset = m_file.size();
      std::uint64_t pageSize = dwgAlignUp(0x20 + payload.size(), 0x20);
      // The data checksum seeds the header checksum, which is computed with 0x1C filled in and
      // 0x18 still zero. Both must be done before the masking below.
      std::uint32_t dataChecksum = dwgPageChecksum(0, payload.data(), payload.size());
      std::vector<std::uint8_t> header(0x20, 0);
      patchRL(header, 0x00, kDataPageType);
      patchRL(header, 0x04, planned.id);
      patchRL(header, 0x08, static_cast<std::uint32_t>(payload.size()));
      patchRL(header, 0x0C, static_cast<std::uint32_t>(pageSize));
      patchRLL(header, 0x10, start);
      patchRL(header, 0x1C, dataChecksum);
      patchRL(header, 0x18, dwgPageChecksum(dataChecksum, header.data(), header.size()));
      // The mask comes from the page's file offset, which ties the finished header to this
      // position.
      std::uint32_t mask = dwgDataPageMask(offset);
      for (std::size_t k = 0; k < 0x20; k += 4) {
        std::uint32_t v = std::uint32_t(header[k]) | std::uint32_t(header[k + 1]) << 8 |
                          std::uint32_t(header[k + 2]) << 16 | std::uint32_t(header[k + 3]) << 24;
        patchRL(header, k, v ^ mask);
      }
      m_file.insert(m_file.end(), header.begin(), header.end());
      m_file.insert(m_file.end(), payload.begin(), payload.end());
      pad(offset + pageSize);
      m_pages.push_back(WrittenPage{id, offset, pageSize});
      DwgSectionPage page;
      page.pageId = id;
      page.start = start;
      page.compressedSize = payload.size();
      out.pages.push_back(page);
    }
    m_written.push_back(std::move(out));
  }

  // The section map: an empty description, then the sections by descending id.
  std::vector<std::uint8_t> sectionMap() const {
    std::vector<std::uint8_t> map;
    // One more than the sections written, for the empty description that comes first.
    std::uint32_t count = static_cast<std::uint32_t>(m_written.size() + 1);
    putRL(map, count);
    putRL(map, 2);
    putRL(map, kCompressedPageSize);
    putRL(map, 0);
    putRL(map, count);
    // Appends 32 bytes of fields and the 64-byte name. It does not check the name's length, so
    // callers must do that before the copy into the field. Each page entry that follows takes 16
    // bytes: a section of three pages needs 96 + 48 = 144.
    auto describe = [&map](std::uint64_t size, std::uint32_t pages, std::uint32_t maxPage,
                           std::uint32_t compressed, std::uint32_t id, const std::string& name) {
      putRLL(map, size);
      putRL(map, pages);
      putRL(map, maxPage);
      putRL(map, 1);
      putRL(map, compressed);
      putRL(map, id);
      putRL(map, 0);  // not encrypted
      std::size_t at = map.size();
      map.resize(at + kNameField, 0);
      std::memcpy(map.data() + at, name.data(), name.size());
    };
    describe(0, 0, kCompressedPageSize, 2, 0, std::string());
    // Pointers are sorted instead of the records, so m_written keeps its file order.
    std::vector<const SectionPages*> byId;
    for (const SectionPages& w : m_written) byId.push_back(&w);
    std::sort(byId.begin(), byId.end(), [](const SectionPages* a, const SectionPages* b) {
      return a->planned.id > b->planned.id;
    });
    for (const SectionPages* w : byId) {
      const DwgPagedSection& s = *w->planned.section;
      if (s.name.size() >= kNameField)
        throw OdError(eInvalidInput, "DWG section name too long: " + s.name);
      describe(s.data.size(), static_cast<std::uint32_t>(w->pages.size()), w->maxPageSize,
               s.compressed ? 2 : 1, w->planned.id, s.name);
      for (const DwgSectionPage& p : w->pages) {
        putRL(map, static_cast<std::uint32_t>(p.pageId));
        putRL(map, static_cast<std::uint32_t>(p.compressedSize));
        putRLL(map, p.start);
      }
    }
    return map;
  }

  // A system page at the end of the file: header, compressed data, the trailer
  // and, unless it is the last page, key-stream padding. Returns its data size.
  std::size_t writeSystemPage(std::uint32_t type, const std::vector<std::uint8_t>& content,
                              bool padded) {
    // Appends at the current end of m_file; writePageMap relies on this to cut a failed attempt
    // off again.
    std::vector<std::uint8_t> data = dwgCompress2004(content.data(), content.size());
    std::uint64_t offset = m_file.size();
    std::vector<std::uint8_t> header(20, 0);
    patchRL(header, 0, type);
    patchRL(header, 4, static_cast<std::uint32_t>(content.size()));
    patchRL(header, 8, static_cast<std::uint32_t>(data.size()));
    patchRL(header, 12, 2);
    // The reverse of a data page: the header, with its checksum field still zero, is summed first
    // and seeds the sum over the data.
    std::uint32_t checksum =
        dwgPageChecksum(dwgPageChecksum(0, header.data(), header.size()), data.data(), data.size());
    patchRL(header, 16, checksum);
    m_file.insert(m_file.end(), header.begin(), header.end());
    m_file.insert(m_file.end(), data.begin(), data.end());
    for (std::uint32_t v : {type, 0u, 0u, 2u, 0u}) putRL(m_file, v);
    // The length is rounded relative to the page's own start, not to the start of the file.
    if (padded) pad(dwgAlignUp(m_file.size() - offset, 0x20) + offset);
    return data.size();
  }

  // The page map lists itself; its own size depends on how its content
  // compresses, so the entry grows until the page fits it.
  std::uint64_t writePageMap(std::int32_t id, std::uint64_t offset) {
    // Too small for any page, as header and trailer alone take 40 bytes, so at least two rounds
    // run. If 30 bytes of data come out, 70 rounds up to 96; the next round lists 96 and ends if
    // the page still needs no more.
    std::uint64_t ownSize = 0x20;
    for (;;) {
      std::vector<std::uint8_t> map;
      for (const WrittenPage& p : m_pages) {
        putRL(map, static_cast<std::uint32_t>(p.id));
        putRL(map, static_cast<std::uint32_t>(p.size));
      }
      putRL(map, static_cast<std::uint32_t>(id));
      putRL(map, static_cast<std::uint32_t>(ownSize));
      std::size_t before = m_file.size();
      std::size_t dataSize = writeSystemPage(kPageMapType, map, false);
      std::uint64_t needed = dwgAlignUp(20 + dataSize + 20, 0x20);
      // The entry is added only once the size is settled; adding it earlier would list the page
      // map twice in the next round.
      if (needed <= ownSize) {
        m_pages.push_back(WrittenPage{id, offset, ownSize});
        return ownSize;
      }
      m_file.resize(before);
      ownSize = needed;
    }
  }

  // Both are references, and the planned sections are read again for the section map, so the
  // caller's objects must outlive run.
  const DwgWriteContent& m_content;
  const DwgPagedSections& m_sections;
  std::uint8_t m_key[0x100];
  std::vector<std::uint8_t> m_file;
  std::vector<WrittenPage> m_pages;
  std::vector<SectionPages> m_written;
  std::int32_t m_nextId = 1;
};

}  // namespace

std::vector<std::uint8_t> writeDwgContainer2004(const DwgWriteContent& content,
                                                const DwgPagedSections& sections) {
  if (content.version != DwgVersion::R2004)
    throw OdError(eInvalidInput, "the 2004 container holds AC1018 drawings only");
  return Writer2004(content, sections).run();
}

}  // namespace dwg
