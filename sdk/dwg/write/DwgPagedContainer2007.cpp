// The container of 2007 files as written: the pages map and its copy, the data
// pages of every section, the sections map and its copy, each system page
// Reed-Solomon coded; the coded header block at 0x80 and again at the end.

#include <algorithm>
#include <cstring>
#include <string>

#include "sdk/dwg/DwgReedSolomon.h"
#include "sdk/dwg/write/DwgCompress.h"
#include "sdk/dwg/write/DwgPagedContainerWriter.h"
#include "sdk/dwg/write/DwgPagedWriterCommon.h"
#include "sdk/dwg/write/DwgWriteBytes.h"
#include "sdk/rx/OdError.h"

namespace dwg {

namespace {

using paged2007::kPagesBase;
// Three blocks of 239 data bytes code to 3 * 255 = 765 bytes, which fit this area; the rest stays
// zero.
constexpr std::size_t kHeaderArea = 0x400;
constexpr std::size_t kHeaderFields = 0x110;
constexpr std::size_t kHeaderBlocks = 3;
// Section bytes per coded page where the section names no size of its own.
constexpr std::uint64_t kCodedPageSize = 0xF800;
// A coded block is 255 bytes, so this code adds 16 check bytes to a block and the data pages' code
// adds 4.
constexpr std::size_t kSystemData = 239;  // data bytes per block of the system pages' code
constexpr std::size_t kPageData = 251;    // ... and of the data pages' code
// The slots are target sizes, not limits: 0x400 holds 4 whole blocks and 0x1300 holds 19, and
// larger content makes a larger page.
constexpr std::uint64_t kPagesMapSlot = 0x400;
constexpr std::uint64_t kSectionsMapSlot = 0x1300;

// The name hashes other readers find sections by.
struct NameHash {
  std::string_view name;
  std::uint64_t hash;
};
constexpr NameHash kHashes[] = {
    {section::kHeader, 0x32B803D9},      {section::kAuxHeader, 0x54F0050A},
    {section::kClasses, 0x3F54045F},     {section::kHandles, 0x3F6E0450},
    {section::kObjects, 0x674C05A9},     {section::kObjFreeSpace, 0x77E2061F},
    {section::kTemplate, 0x4A1404CE},    {section::kRevHistory, 0x60A205B3},
    {section::kSummaryInfo, 0x717A060F}, {section::kPreview, 0x40AA0473},
    {section::kAppInfo, 0x3FA0043E},     {section::kAppInfoHistory, 0x96DE0737},
    {section::kFileDepList, 0x6C4205CA},
};

// A name missing from the table gets 0, which goes into the sections map without an error.
std::uint64_t nameHash(std::string_view name) {
  for (const NameHash& h : kHashes)
    if (h.name == name) return h.hash;
  return 0;
}

// Disk size of a data page coded in `blocks` blocks.
std::uint64_t codedPageSize(std::uint64_t bytes) {
  // For 1000 bytes: 4 blocks of 251 are needed, 4 * 255 = 1020, rounded up to 1024. codeDataPage
  // counts its blocks by the same formula, and the two must stay in step or the coder's output
  // would not match the buffer.
  return dwgAlignUp((dwgAlignUp(bytes, 8) + kPageData - 1) / kPageData * 255, 32);
}

struct Page {
  std::int64_t id = 0;
  std::vector<std::uint8_t> bytes;  // as on disk, padded to its size
};

// A system page: the stream (or the raw bytes where the stream is no
// shorter), repeated to fill its slot, coded.
struct SystemPage {
  std::vector<std::uint8_t> bytes;
  std::uint64_t compressedSize = 0;
  std::uint64_t correction = 0;
};

SystemPage codeSystemPage(const std::vector<std::uint8_t>& content, std::uint64_t slot) {
  SystemPage page;
  std::vector<std::uint8_t> stored = dwgCompress2007(content.data(), content.size());
  // Compressed data is kept only when strictly shorter, so a compressedSize equal to the content's
  // size marks content stored as it is.
  if (stored.empty() || stored.size() >= content.size()) stored = content;
  page.compressedSize = stored.size();
  // At least 8 even for empty content, which keeps the division below from dividing by zero.
  std::uint64_t a8 = dwgAlignUp(std::max<std::uint64_t>(stored.size(), 1), 8);
  // How often the data fits into the slot's whole blocks. 300 stored bytes round to 304; a 0x400
  // slot has 4 * 239 = 956 data bytes, so they are repeated 3 times. These 912 bytes take 4
  // blocks, 1020 bytes coded and 1024 after rounding. For 2000 bytes the quotient is 0, so one
  // copy is written in 9 blocks and the page outgrows the slot.
  page.correction = std::max<std::uint64_t>(1, (slot / 255) * kSystemData / a8);
  std::uint64_t blocks = (a8 * page.correction + kSystemData - 1) / kSystemData;
  std::vector<std::uint8_t> data(static_cast<std::size_t>(blocks * kSystemData), 0);
  // Copies start at multiples of the rounded size; the gap behind each stays zero.
  for (std::uint64_t c = 0; c < page.correction; ++c)
    std::memcpy(data.data() + c * a8, stored.data(), stored.size());
  page.bytes.assign(static_cast<std::size_t>(dwgAlignUp(blocks * 255, 8)), 0);
  dwgReedSolomonEncode(data.data(), data.size(), static_cast<std::size_t>(blocks),
                       page.bytes.data());
  return page;
}

std::vector<std::uint8_t> codeDataPage(const std::vector<std::uint8_t>& stored) {
  std::uint64_t size = codedPageSize(stored.size());
  std::size_t blocks = (dwgAlignUp(stored.size(), 8) + kPageData - 1) / kPageData;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size), 0);
  dwgReedSolomonEncodeDataPage(stored.data(), stored.size(), blocks, bytes.data());
  return bytes;
}

// A raw page: the bytes, then zeros to a size that other readers do not take
// for a coded page's.
std::vector<std::uint8_t> rawPage(const std::vector<std::uint8_t>& data) {
  std::uint64_t size = dwgAlignUp(std::max<std::size_t>(data.size(), 1), 0x80);
  // 1000 bytes round up to 1024, which is also the size of a coded page for 1000 bytes, so the
  // page becomes 1152. The result depends on the data's length alone, which run relies on when it
  // replaces the preview page.
  if (size == codedPageSize(data.size())) size += 0x80;
  std::vector<std::uint8_t> bytes(data);
  bytes.resize(static_cast<std::size_t>(size), 0);
  return bytes;
}

// Collects the pages in memory and gives them offsets only when their sizes are known, because the
// pages map stands first in the file yet lists the pages behind it. The order in run matters:
// sections, sections map, pages map, offsets, header fields. One object serves one run, as the
// page lists and the description count are not reset.
class Writer2007 {
 public:
  Writer2007(const DwgWriteContent& content, const DwgPagedSections& sections)
      : m_content(content), m_sections(sections) {}

  std::vector<std::uint8_t> run() {
    m_nextId = 3;  // 1 and 2: the pages map and its copy
    for (const DwgPlannedSection& planned : dwgPlanPagedSections(m_sections)) writeSection(planned);

    // Must run once, after the last section: it reads m_written and also counts the descriptions
    // for header field 0xA0.
    std::vector<std::uint8_t> sectionsMapContent = sectionsMap();
    SystemPage sectionsMapPage = codeSystemPage(sectionsMapContent, kSectionsMapSlot);
    std::int64_t sectionsMapId = m_nextId++;
    std::int64_t sectionsMapCopyId = m_nextId++;
    m_pages.push_back(Page{sectionsMapId, sectionsMapPage.bytes});
    m_pages.push_back(Page{sectionsMapCopyId, sectionsMapPage.bytes});

    // The pages map lists itself and its copy: grow their entries until the
    // coded page fits them.
    std::uint64_t ownSize = 0;
    // Both stay as the last round left them, since the header fields need their sizes and the
    // repeat count.
    SystemPage pagesMapPage;
    std::vector<std::uint8_t> pagesMapContent;
    // The first round lists size 0 and cannot fit, so there are at least two. Ten pages make 12
    // entries of 16 bytes; stored uncompressed, these 192 bytes code to 1024. The second round
    // lists 1024 and ends, as the page still fits.
    for (;;) {
      pagesMapContent.clear();
      for (std::int64_t id : {1, 2}) {
        putRLL(pagesMapContent, ownSize);
        putRLL(pagesMapContent, static_cast<std::uint64_t>(id));
      }
      for (const Page& p : m_pages) {
        putRLL(pagesMapContent, p.bytes.size());
        putRLL(pagesMapContent, static_cast<std::uint64_t>(p.id));
      }
      pagesMapPage = codeSystemPage(pagesMapContent, kPagesMapSlot);
      if (pagesMapPage.bytes.size() <= ownSize) break;
      ownSize = pagesMapPage.bytes.size();
    }
    // The last round may have coded smaller than the size it lists; the zeros make the page as
    // long as its entry says.
    pagesMapPage.bytes.resize(static_cast<std::size_t>(ownSize), 0);

    // Page offsets (from 0x480) now follow; the preview learns its own.
    std::vector<std::uint64_t> offsets;
    // Both copies of the pages map come before the first page in m_pages.
    std::uint64_t at = 2 * ownSize;
    for (const Page& p : m_pages) {
      offsets.push_back(at);
      at += p.bytes.size();
    }
    std::uint64_t header2Offset = at;
    DwgPagedHeaderAddresses addresses;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
      std::uint32_t fileOffset = static_cast<std::uint32_t>(kPagesBase + offsets[i]);
      // Null for later pages of a section and for the sections map pages. A section without data
      // has no page, so its address keeps its default.
      const std::string* name = sectionOfFirstPage(m_pages[i].id);
      if (!name) continue;
      if (*name == section::kPreview) {
        addresses.preview = fileOffset;
        // Starts again from the caller's unshifted data. The preview was written as a single raw
        // page, so the new page has the same size as long as the shift keeps the data's length;
        // otherwise the offsets and the pages map would no longer hold.
        std::vector<std::uint8_t> data = m_sections.find(section::kPreview)->data;
        dwgShiftPreviewOffsets(data, fileOffset);
        m_pages[i].bytes = rawPage(data);
      }
      if (*name == section::kSummaryInfo) addresses.summaryInfo = fileOffset;
      if (*name == section::kAppInfo) addresses.appInfo = fileOffset;
      if (*name == section::kAppInfoHistory) addresses.appInfoHistory = fileOffset;
    }

    std::vector<std::uint8_t> fields(kHeaderFields, 0);
    patchRLL(fields, 0x00, 0x70);
    // The length of the whole file: everything up to the second header area, and that area itself.
    patchRLL(fields, 0x08, kPagesBase + header2Offset + kHeaderArea);
    patchRLL(fields, 0x18, pagesMapPage.correction);
    // Offsets in these fields count from kPagesBase, so the first pages map is at 0 and its copy
    // at ownSize.
    patchRLL(fields, 0x28, ownSize);  // the copy follows the pages map
    patchRLL(fields, 0x30, 2);
    patchRLL(fields, 0x38, 0);
    patchRLL(fields, 0x40, 1);
    patchRLL(fields, 0x48, header2Offset);
    patchRLL(fields, 0x50, pagesMapPage.compressedSize);
    patchRLL(fields, 0x58, pagesMapContent.size());
    // The two extra pages are the pages map and its copy, which are not in m_pages. Ids run on
    // from 3 without gaps, so the highest id, in the next field, is the same number.
    patchRLL(fields, 0x60, m_pages.size() + 2);
    patchRLL(fields, 0x68, static_cast<std::uint64_t>(m_nextId - 1));
    patchRLL(fields, 0x70, 0x20);
    patchRLL(fields, 0x78, 0x40);
    patchRLL(fields, 0x88, kCodedPageSize);
    patchRLL(fields, 0x90, 4);
    patchRLL(fields, 0x98, 1);
    // The closing empty description is not counted in m_descriptions, hence the one added.
    patchRLL(fields, 0xA0, m_descriptions + 1);
    patchRLL(fields, 0xB0, sectionsMapPage.compressedSize);
    patchRLL(fields, 0xB8, static_cast<std::uint64_t>(sectionsMapCopyId));
    patchRLL(fields, 0xC0, static_cast<std::uint64_t>(sectionsMapId));
    patchRLL(fields, 0xC8, sectionsMapContent.size());
    patchRLL(fields, 0xD8, sectionsMapPage.correction);
    patchRLL(fields, 0xE8, 0x60100);
    std::vector<std::uint8_t> headerArea = codeHeader(fields);

    std::vector<std::uint8_t> file(kPagesBase, 0);
    dwgWritePagedFileHeader(file, m_content, addresses);
    // Fills 0x80 to 0x47F, right up to the first page.
    std::memcpy(file.data() + 0x80, headerArea.data(), headerArea.size());
    file.reserve(static_cast<std::size_t>(kPagesBase + header2Offset + kHeaderArea));
    // From here the order must match the offsets computed above: pages map, its copy, m_pages,
    // second header area.
    file.insert(file.end(), pagesMapPage.bytes.begin(), pagesMapPage.bytes.end());
    file.insert(file.end(), pagesMapPage.bytes.begin(), pagesMapPage.bytes.end());
    for (const Page& p : m_pages) file.insert(file.end(), p.bytes.begin(), p.bytes.end());
    file.insert(file.end(), headerArea.begin(), headerArea.end());
    return file;
  }

 private:
  struct WrittenSection {
    const DwgPagedSection* section = nullptr;
    std::uint32_t id = 0;
    std::uint64_t maxPageSize = 0;
    std::vector<DwgSectionPage> pages;
  };

  const std::string* sectionOfFirstPage(std::int64_t id) const {
    for (const WrittenSection& w : m_written)
      if (!w.pages.empty() && w.pages.front().pageId == id) return &w.section->name;
    return nullptr;
  }

  void writeSection(const DwgPlannedSection& planned) {
    const DwgPagedSection& s = *planned.section;
    WrittenSection w{&s, planned.id, s.maxPageSize, {}};
    bool coded = s.compressed;
    // The preview stays raw and in one page, so that its image offsets run on
    // from the page's own.
    if (s.name == section::kPreview) coded = false;
    // An uncoded section ignores its own maxPageSize and takes one page, so the loop below runs at
    // most once for it. A coded section keeps its size and falls back on kCodedPageSize only for
    // 0.
    if (!coded || w.maxPageSize == 0)
      w.maxPageSize = coded ? kCodedPageSize
                            : dwgAlignUp(std::max<std::size_t>(s.data.size(), 1),
                                         s.name == section::kPreview ? 0x400 : 0x80);
    for (std::uint64_t start = 0; start < s.data.size(); start += w.maxPageSize) {
      std::size_t n =
          static_cast<std::size_t>(std::min<std::uint64_t>(w.maxPageSize, s.data.size() - start));
      // The last slice is cut to the bytes that are left; padding is added when the page is coded
      // or laid out raw.
      std::vector<std::uint8_t> slice(s.data.begin() + static_cast<std::ptrdiff_t>(start),
                                      s.data.begin() + static_cast<std::ptrdiff_t>(start + n));
      DwgSectionPage page;
      page.pageId = m_nextId++;
      page.start = start;
      page.uncompressedSize = n;
      if (coded) {
        std::vector<std::uint8_t> stream = dwgCompress2007(slice.data(), slice.size());
        // Refers to one of the two local buffers without copying. Equal compressed and
        // uncompressed sizes in the map mean that the slice was stored as it is.
        std::vector<std::uint8_t>& stored =
            !stream.empty() && stream.size() < slice.size() ? stream : slice;
        page.compressedSize = stored.size();
        m_pages.push_back(Page{page.pageId, codeDataPage(stored)});
      } else {
        page.compressedSize = n;
        m_pages.push_back(Page{page.pageId, rawPage(slice)});
      }
      w.pages.push_back(page);
    }
    m_written.push_back(std::move(w));
  }

  // The descriptions by descending id, as other writers list them, then an
  // empty one.
  std::vector<std::uint8_t> sectionsMap() {
    std::vector<std::uint8_t> map;
    std::vector<const WrittenSection*> byId;
    for (const WrittenSection& w : m_written) byId.push_back(&w);
    std::sort(byId.begin(), byId.end(),
              [](const WrittenSection* a, const WrittenSection* b) { return a->id > b->id; });
    for (const WrittenSection* written : byId) {
      const WrittenSection& w = *written;
      const DwgPagedSection& s = *w.section;
      // Has to repeat the choice made in writeSection, or the map would describe the preview as
      // coded although its page is raw.
      bool coded = s.compressed && s.name != section::kPreview;
      putRLL(map, s.data.size());
      putRLL(map, w.maxPageSize);
      putRLL(map, 0);  // not encrypted
      putRLL(map, nameHash(s.name));
      // Length in bytes of the name as 16-bit units with its closing zero: 11 characters give 24.
      putRLL(map, (s.name.size() + 1) * 2);
      putRLL(map, 0);
      putRLL(map, coded ? 4 : 1);
      putRLL(map, w.pages.size());
      // The cast keeps a byte above 0x7F from being sign-extended into the 16-bit unit.
      for (char c : s.name) putRS(map, static_cast<std::uint8_t>(c));
      putRS(map, 0);
      for (const DwgSectionPage& p : w.pages) {
        putRLL(map, p.start);
        putRLL(map, p.uncompressedSize);
        putRLL(map, static_cast<std::uint64_t>(p.pageId));
        putRLL(map, p.uncompressedSize);
        putRLL(map, p.compressedSize);
        putRLL(map, 0);  // page checksum and CRC: left 0, no reader checks them
        putRLL(map, 0);
      }
      ++m_descriptions;
    }
    // The closing empty description.
    for (std::uint64_t v : {std::uint64_t(0), kCodedPageSize, std::uint64_t(0), std::uint64_t(0),
                            std::uint64_t(0), std::uint64_t(0), std::uint64_t(4), std::uint64_t(0)})
      putRLL(map, v);
    return map;
  }

  // The 0x400-byte header area: the three coded blocks hold the (compressed)
  // header fields behind their 32-byte prefix.
  static std::vector<std::uint8_t> codeHeader(const std::vector<std::uint8_t>& fields) {
    // The prefix and the 0x110 bytes of fields take 304 of these 717 bytes even uncompressed; the
    // rest stays zero but is coded too.
    std::vector<std::uint8_t> data(kHeaderBlocks * kSystemData, 0);
    std::vector<std::uint8_t> stream = dwgCompress2007(fields.data(), fields.size());
    if (!stream.empty() && stream.size() < fields.size()) {
      patchRL(data, 0x18, static_cast<std::uint32_t>(stream.size()));
      std::memcpy(data.data() + 0x20, stream.data(), stream.size());
    } else {
      // A negative length marks fields stored uncompressed: -272 is written as 0xFFFFFEF0.
      patchRL(data, 0x18, static_cast<std::uint32_t>(-static_cast<std::int32_t>(fields.size())));
      std::memcpy(data.data() + 0x20, fields.data(), fields.size());
    }
    std::vector<std::uint8_t> area(kHeaderArea, 0);
    dwgReedSolomonEncode(data.data(), data.size(), kHeaderBlocks, area.data());
    return area;
  }

  // WrittenSection points into these sections and run reads the preview's data from them again, so
  // they must outlive the writer.
  const DwgWriteContent& m_content;
  const DwgPagedSections& m_sections;
  std::vector<Page> m_pages;  // data pages in file order, then the sections map and its copy
  std::vector<WrittenSection> m_written;
  // run sets this to 3 before the first page takes an id.
  std::int64_t m_nextId = 1;
  std::uint64_t m_descriptions = 0;
};

}  // namespace

std::vector<std::uint8_t> writeDwgContainer2007(const DwgWriteContent& content,
                                                const DwgPagedSections& sections) {
  if (content.version != DwgVersion::R2007)
    throw OdError(eInvalidInput, "the 2007 container holds AC1021 drawings only");
  return Writer2007(content, sections).run();
}

}  // namespace dwg
