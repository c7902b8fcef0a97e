// The paged container of 2004, 2010, 2013 and 2018 files: an encrypted header
// block, a page map and a section map in compressed system pages, and named
// sections assembled from masked, compressed data pages.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sdk/dwg/DwgContainers.h"
#include "sdk/dwg/DwgRawInts.h"
#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/DwgDecompress.h"
#include "sdk/dwg/DwgPagedLayout.h"
#include "sdk/dwg/DwgPagedReader.h"

namespace dwg {

namespace {

using namespace paged2004;

// Data page headers are eight dwords masked with their own file offset.
void unmaskPageHeader(const std::uint8_t* at, std::uint64_t offset, std::uint32_t (&hdr)[8]) {
  // The mask depends on the page's offset, so a header unmasks correctly only at the place it was
  // written for. The caller must make sure that 32 bytes are there.
  std::uint32_t mask = dwgDataPageMask(offset);
  for (int k = 0; k < 8; ++k) hdr[k] = rawRL(at + 4 * k) ^ mask;
}

using PageInfo = DwgPageLocation;
using SectionPage = DwgSectionPage;
using SectionInfo = DwgSectionDescription;

// Supplies the steps that DwgPagedReader leaves to the release. readMaps fills m_pages (page id to
// file offset) and m_sections (name, sizes and page list); assemble then joins the pages of one
// section into a plain byte buffer. When the maps are lost, recoverMaps fills the same two tables
// from a scan of the file, so assemble works unchanged.
class Container2004 final : public DwgPagedReader {
 public:
  Container2004(const std::uint8_t* data, std::size_t size, DwgProblems& problems)
      : DwgPagedReader(data, size, problems, kPagesStart) {}

 private:
  // The order matters: the header gives the offset of the page map and the id of the section map,
  // and that id can be looked up only once the page map is read.
  bool readMaps() override { return readEncryptedHeader() && readPageMap() && readSectionMap(); }
  // Recovery when the page or section map is lost (a file cut short loses both):
  // finds the data pages by their headers and tells the sections by content.
  bool recoverMaps() override;
  bool drawingReadable() override;
  bool assemble(const SectionInfo& s, std::vector<std::uint8_t>& out,
                DwgProblems& problems) override;
  // Data pages start with a 32-byte header.
  std::uint64_t previewBase(const SectionInfo& s) const override {
    const std::uint64_t page = firstPageOffset(s);
    // A 0 from firstPageOffset means there is no page and must stay 0 instead of becoming 32.
    return page ? page + 32 : 0;
  }
  bool storedCompressed(const SectionInfo& s) const override { return s.compressed == 2; }
  void readReleaseSections() override;

  bool readEncryptedHeader();
  bool readSystemPage(std::uint64_t offset, std::uint32_t type, const char* what,
                      std::vector<std::uint8_t>& out);
  bool readPageMap();
  bool readSectionMap();

  std::uint32_t m_pageMapId = 0;
  // Counted from the start of the file; kPagesStart is already added.
  std::uint64_t m_pageMapOffset = 0;
  std::uint32_t m_sectionMapId = 0;
};

bool Container2004::readEncryptedHeader() {
  if (m_size < kPagesStart) {
    m_problems.report("file header", "file too short");
    return false;
  }
  std::uint8_t block[0x6C];
  dwgPagedKeyStream(block, sizeof block);
  // The key stream is laid down first and XORed with the 0x6C file bytes from 0x80, which yields
  // the plain block.
  for (std::size_t i = 0; i < sizeof block; ++i) block[i] ^= m_data[0x80 + i];
  // Twelve bytes are compared: the eleven letters and the terminating NUL.
  if (std::memcmp(block, "AcFssFcAJMB", 12) != 0 &&
      !m_problems.report("file header", "encrypted header does not decrypt", false))
    return false;
  std::uint32_t storedCrc = rawRL(block + 0x68);
  // The CRC occupies the last four bytes of the block and is computed with them set to zero, so it
  // has to be saved before this.
  std::memset(block + 0x68, 0, 4);
  if (dwgCrc32(0, block, sizeof block) != storedCrc &&
      !m_problems.report("file header", "CRC mismatch", true))
    return false;
  m_pageMapId = rawRL(block + 0x50);
  m_pageMapOffset = rawRLL(block + 0x54) + kPagesStart;
  m_sectionMapId = rawRL(block + 0x5C);
  return true;
}

// Reads one map page: a 20-byte header (type, decompressed size, compressed size, compression,
// checksum) and its payload. On success out has exactly the decompressed size, with zeros wherever
// the payload gives nothing.
bool Container2004::readSystemPage(std::uint64_t offset, std::uint32_t type, const char* what,
                                   std::vector<std::uint8_t>& out) {
  if (offset + 20 > m_size) {
    m_problems.report(what, "page outside the file");
    return false;
  }
  const std::uint8_t* h = m_data + offset;
  std::uint32_t decompressedSize = rawRL(h + 4);
  std::uint32_t compressedSize = rawRL(h + 8);
  std::uint32_t compression = rawRL(h + 12);
  std::uint32_t checksum = rawRL(h + 16);
  if (rawRL(h) != type) {
    m_problems.report(what, "page type is wrong");
    return false;
  }
  // Both sizes come from the file, so they are limited before one is used for reading and the
  // other for allocating.
  if (compressedSize > m_size - offset - 20 || decompressedSize > kMaxSystemPageSize) {
    m_problems.report(what, "page size does not fit");
    return false;
  }
  std::uint8_t header[20];
  std::memcpy(header, h, 20);
  std::memset(header + 16, 0, 4);
  // The checksum runs over the header with its own field zeroed, and that result seeds the run
  // over the payload.
  std::uint32_t computed = dwgPageChecksum(dwgPageChecksum(0, header, 20), h + 20, compressedSize);
  if (computed != checksum && !m_problems.report(what, "checksum mismatch", true)) return false;
  out.assign(decompressedSize, 0);
  if (out.empty()) return true;  // a page of no bytes: nothing to take (and no buffer to copy into)
  if (compression == 2) {
    if (!dwgDecompress2004(h + 20, compressedSize, out.data(), out.size()) &&
        !m_problems.report(what, "compressed data is damaged", true))
      return false;
  } else {
    std::memcpy(out.data(), h + 20, std::min<std::size_t>(compressedSize, decompressedSize));
  }
  return true;
}

// The map stores sizes, not offsets: pages lie one after another from kPagesStart, so each offset
// is the sum of the sizes before it. With page 1 of 0x80 bytes, a gap of 0x40 and then page 2,
// page 2 starts at kPagesStart + 0xC0.
bool Container2004::readPageMap() {
  std::vector<std::uint8_t> map;
  if (!readSystemPage(m_pageMapOffset, kPageMapType, "page map", map)) return false;
  std::uint64_t offset = kPagesStart;
  std::size_t pos = 0;
  while (pos + 8 <= map.size()) {
    std::int32_t id = static_cast<std::int32_t>(rawRL(map.data() + pos));
    std::uint32_t size = rawRL(map.data() + pos + 4);
    pos += 8;
    if (id < 0)
      pos += 16;  // a gap: its tree links follow
    else
      m_pages[id] = PageInfo{offset, size};
    // Gaps take up file space too; leaving them out would shift every later page.
    offset += size;
  }
  if (m_pages.empty()) {
    m_problems.report("page map", "no pages listed");
    return false;
  }
  return true;
}

// Reads a 20-byte head that starts with the section count, then for each section a 96-byte
// description followed directly by 16 bytes per page. Since the descriptions have no fixed
// spacing, pos must move past each page list exactly.
bool Container2004::readSectionMap() {
  auto it = m_pages.find(static_cast<std::int32_t>(m_sectionMapId));
  if (it == m_pages.end()) {
    m_problems.report("section map", "page not in the page map");
    return false;
  }
  std::vector<std::uint8_t> map;
  if (!readSystemPage(it->second.offset, kSectionMapType, "section map", map)) return false;
  if (map.size() < 20) {
    m_problems.report("section map", "too short");
    return false;
  }
  std::uint32_t count = rawRL(map.data());
  std::size_t pos = 20;
  for (std::uint32_t i = 0; i < count && pos + 96 <= map.size(); ++i) {
    const std::uint8_t* d = map.data() + pos;
    SectionInfo s;
    s.size = rawRLL(d);
    std::uint32_t pageCount = rawRL(d + 8);
    s.maxPageSize = rawRL(d + 12);
    s.compressed = rawRL(d + 20);
    s.id = rawRL(d + 24);
    s.encrypted = rawRL(d + 28);
    const char* name = reinterpret_cast<const char*>(d + 32);
    // A name that fills all 64 bytes has no terminating NUL, hence the bound.
    s.name.assign(name, strnlen(name, 64));
    pos += 96;
    // Dividing the remaining bytes avoids the overflow that pageCount * 16 could have in 32 bits.
    if (pageCount > (map.size() - pos) / 16) {
      m_problems.report("section map", "page list of " + s.name + " does not fit");
      return false;
    }
    for (std::uint32_t p = 0; p < pageCount; ++p) {
      const std::uint8_t* e = map.data() + pos;
      SectionPage page;
      page.pageId = static_cast<std::int32_t>(rawRL(e));
      page.compressedSize = rawRL(e + 4);
      page.start = rawRLL(e + 8);
      s.pages.push_back(page);
      pos += 16;
    }
    m_sections.push_back(std::move(s));
  }
  return true;
}

// Builds the whole section in out, placing each page at its own start offset, so the order of the
// page list does not matter. Problems go to the object passed in, not to m_problems, which lets
// recoverMaps probe sections without failing the read.
bool Container2004::assemble(const SectionInfo& s, std::vector<std::uint8_t>& out,
                             DwgProblems& problems) {
  const std::string where = s.name;
  if (s.encrypted == 1) {
    problems.report(where, "section is encrypted (password-protected drawing)");
    return false;
  }
  if (s.pages.empty()) {
    out.clear();  // listed without pages: nothing stored
    return true;
  }
  // A compressed byte expands to at most a few hundred bytes; sizes beyond that
  // (or beyond what the pages can hold) come from damage and would only cost memory.
  std::uint64_t physicalLimit = (s.compressed == 2 ? 300 : 1) * std::uint64_t(m_size) + (1u << 20);
  if (s.size > kMaxPagedSectionSize || s.size > physicalLimit || s.maxPageSize > kMaxDataPageSize ||
      s.size > std::uint64_t(s.pages.size()) * s.maxPageSize) {
    problems.report(where, "section size is impossible");
    return false;
  }
  // Filled with zeros, so a page that recovery skips leaves a zero gap and the pages after it keep
  // their positions.
  out.assign(static_cast<std::size_t>(s.size), 0);
  std::vector<std::uint8_t> page;
  std::size_t index = 0;
  for (const SectionPage& sp : s.pages) {
    std::string pageWhere = where + " page " + std::to_string(++index);
    auto it = m_pages.find(sp.pageId);
    if (it == m_pages.end() || it->second.offset + 32 > m_size) {
      if (!problems.report(pageWhere, "page missing from the file", true)) return false;
      continue;
    }
    std::uint64_t offset = it->second.offset;
    std::uint32_t hdr[8];
    unmaskPageHeader(m_data + offset, offset, hdr);
    std::uint32_t compressedSize = hdr[2];
    // As the mask comes from the offset, a wrong offset in the page map shows up here as a wrong
    // type.
    if (hdr[0] != kDataPageType || compressedSize > m_size - offset - 32) {
      if (!problems.report(pageWhere, "page header is damaged", true)) return false;
      continue;
    }
    const std::uint8_t* payload = m_data + offset + 32;
    std::uint32_t dataChecksum = dwgPageChecksum(0, payload, compressedSize);
    if (dataChecksum != hdr[7] && !problems.report(pageWhere, "checksum mismatch", true))
      return false;
    std::uint64_t start = sp.start;
    if (start >= out.size()) continue;
    // The last page is cut to the section size: with 0x7500 bytes in all and a page starting at
    // 0x7400, only 0x100 bytes are taken.
    std::size_t room = out.size() - static_cast<std::size_t>(start);
    if (s.compressed == 2) {
      // Cleared for each page, so a short or damaged one does not carry over bytes of the page
      // before.
      page.assign(s.maxPageSize, 0);
      std::size_t produced = 0;
      if (!dwgDecompress2004(payload, compressedSize, page.data(), page.size(), &produced) &&
          !problems.report(pageWhere, "compressed data is damaged", true))
        return false;
      if (!page.empty()) std::memcpy(out.data() + start, page.data(), std::min(room, page.size()));
    } else if (compressedSize > 0) {
      std::memcpy(out.data() + start, payload, std::min<std::size_t>(room, compressedSize));
    }
  }
  return true;
}

// Works in three steps: scan the file for data pages, group them by the section id in their
// headers, then assemble each group and name it by its first bytes. It succeeds only if the
// objects section is among those named.
bool Container2004::recoverMaps() {
  m_pages.clear();
  m_sections.clear();
  struct FoundPage {
    std::uint32_t sectionId;
    std::uint64_t start;
    std::uint32_t compressedSize;
    std::int32_t pageId;
  };
  std::vector<FoundPage> found;
  std::int32_t nextId = 1;
  for (std::uint64_t offset = kPagesStart; offset + 32 <= m_size;) {
    std::uint32_t hdr[8];
    unmaskPageHeader(m_data + offset, offset, hdr);
    // The type alone could turn up by chance in other data; a fitting size and a matching payload
    // checksum are needed as well.
    if (hdr[0] == kDataPageType && hdr[2] <= m_size - offset - 32 &&
        dwgPageChecksum(0, m_data + offset + 32, hdr[2]) == hdr[7]) {
      // The real page ids were in the lost map, so new ones are counted up; they only have to link
      // m_pages with the page lists.
      std::int32_t id = nextId++;
      m_pages[id] = PageInfo{offset, 32 + std::uint64_t(hdr[2])};
      found.push_back(FoundPage{hdr[1], hdr[4], hdr[2], id});
      // Moves on to the next multiple of 32: a payload of 0x105 bytes makes 0x125 with the header,
      // rounded up to 0x140.
      offset += (32 + std::uint64_t(hdr[2]) + 0x1F) & ~std::uint64_t(0x1F);
      continue;
    }
    offset += 0x20;
  }
  // One section per id, its pages by start offset.
  std::map<std::uint32_t, SectionInfo> byId;
  for (const FoundPage& f : found) {
    SectionInfo& sec = byId[f.sectionId];
    sec.id = f.sectionId;
    SectionPage page;
    page.pageId = f.pageId;
    page.compressedSize = f.compressedSize;
    page.start = f.start;
    sec.pages.push_back(page);
  }
  // Works on the same file but always in recovery mode, so a group that fails to assemble does not
  // fail the real read. Its entries land in m_file.problems and are cut off again after the loop.
  DwgProblems quiet(m_file, DwgReadMode::Recover);
  std::size_t problemsBefore = m_file.problems.size();
  std::vector<std::uint8_t> bytes;
  for (auto& [id, sec] : byId) {
    std::uint64_t lastStart = 0;
    for (const SectionPage& p : sec.pages) lastStart = std::max(lastStart, p.start);
    // Compressed pages decompress to a whole page; raw ones do not.
    const SectionPage& first = sec.pages.front();
    // A trial run on the first page found tells compressed groups from raw ones, since the headers
    // are not used for that here.
    std::vector<std::uint8_t> probe(0x7400);
    bool compressed = dwgDecompress2004(m_data + m_pages[first.pageId].offset + 32,
                                        first.compressedSize, probe.data(), probe.size());
    sec.compressed = compressed ? 2 : 1;
    sec.maxPageSize = compressed ? 0x7400 : first.compressedSize;
    // The true size is lost, so this is an upper limit: pages starting at 0 and 0x7400 give
    // 0xE800, and the end may be zero padding.
    sec.size = lastStart + sec.maxPageSize;
    if (!assemble(sec, bytes, quiet) || bytes.size() < 16) continue;
    if (std::memcmp(bytes.data(), sentinel::kHeaderBegin, 16) == 0)
      sec.name = section::kHeader;
    else if (std::memcmp(bytes.data(), sentinel::kClassesBegin, 16) == 0)
      sec.name = section::kClasses;
    else if (std::memcmp(bytes.data(), sentinel::kPreviewBegin, 16) == 0)
      sec.name = section::kPreview;
    else if (compressed && rawRL(bytes.data()) == 0x0DCA)
      sec.name = section::kObjects;
    else if (compressed) {
      // The object map: pages with a big-endian size and CRC.
      std::size_t pageSize = std::size_t(bytes[0]) << 8 | bytes[1];
      // The size counts its own two bytes but not the CRC behind it: 07 F0 means 2032 bytes, with
      // the CRC in bytes 2032 and 2033.
      if (pageSize >= 2 && pageSize + 2 <= bytes.size() &&
          dwgCrc16(kDwgCrc16Seed, bytes.data(), pageSize) ==
              static_cast<std::uint16_t>(bytes[pageSize] << 8 | bytes[pageSize + 1]))
        sec.name = section::kHandles;
    }
    // Groups that no test recognised are left out, as sections are looked up by name.
    if (!sec.name.empty()) m_sections.push_back(sec);
  }
  m_file.problems.resize(problemsBefore);  // the probing above is not damage
  if (!section(section::kObjects)) {
    m_problems.report("page map", "lost, and no object pages found in the file");
    return false;
  }
  m_problems.report("page map",
                    "lost; " + std::to_string(found.size()) +
                        " data pages found by scanning, sections told by content",
                    true);
  return true;
}

bool Container2004::drawingReadable() {
  // The flag lies in the plain part of the file header, before the encrypted block, so it can be
  // read without decrypting. The file must reach at least to 0x1C.
  if (rawRL(m_data + 0x18) & 1) {
    m_problems.report("file header", "drawing data is encrypted (password-protected drawing)");
    return false;
  }
  return true;
}

void Container2004::readReleaseSections() {
  const SectionInfo* store = section(section::kDataStore);
  // A drawing without this section is normal and reports no problem.
  if (!store || store->pages.empty()) return;
  // The bodies of modeler entities live here: damage fails a plain read, as in
  // the other sections, and costs a recovery those bodies only.
  if (!assemble(*store, m_file.dataStore, m_problems)) m_file.dataStore.clear();
}

}  // namespace

// The reader object lives for this one call, so no page or section table carries over to another
// file; what was read stays in the DwgFile behind problems.
bool readDwgContainer2004(const std::uint8_t* data, std::size_t size, DwgProblems& problems) {
  return Container2004(data, size, problems).read();
}

bool readDwgPagedSections2004(const std::uint8_t* data, std::size_t size, DwgProblems& problems,
                             DwgPagedSections& out) {
  return Container2004(data, size, problems).collectSections(out);
}

}  // namespace dwg
