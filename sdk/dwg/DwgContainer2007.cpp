// The container of 2007 files: a Reed-Solomon coded header, pages and sections
// maps in coded system pages, and data pages interleaved the same way, each
// compressed with this release's own compressor.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sdk/dwg/DwgContainers.h"
#include "sdk/dwg/DwgRawInts.h"
#include "sdk/dwg/DwgDecompress.h"
#include "sdk/dwg/DwgPagedLayout.h"
#include "sdk/dwg/DwgPagedReader.h"
#include "sdk/dwg/DwgReedSolomon.h"

namespace dwg {

namespace {

using paged2007::kPagesBase;

// Reads the container in three dependent steps, then joins pages into sections. The decoded file
// header says where the two maps lie, the pages map turns page ids into file offsets in m_pages,
// and the sections map fills m_sections with the pages that make up each named section. assemble
// uses both tables to build one section's bytes. The base class drives these steps through the
// private overrides. For damage that may be survivable, the answer of problems.report decides
// whether reading goes on with what is left.
std::uint64_t align(std::uint64_t v, std::uint64_t n) { return (v + n - 1) / n * n; }

using PageInfo = DwgPageLocation;
using SectionPage = DwgSectionPage;
using SectionInfo = DwgSectionDescription;

class Container2007 final : public DwgPagedReader {
 public:
  Container2007(const std::uint8_t* data, std::size_t size, DwgProblems& problems)
      : DwgPagedReader(data, size, problems, kPagesBase) {}

 private:
  // The order matters: the header supplies the location and sizes of the pages map, and the
  // sections map is found by page id, so m_pages must be filled first. The first failure stops the
  // chain.
  bool readMaps() override { return readFileHeader() && readPagesMap() && readSectionsMap(); }
  bool assemble(const SectionInfo& s, std::vector<std::uint8_t>& out,
                DwgProblems& problems) override;
  // The preview's offsets count from its first page.
  std::uint64_t previewBase(const SectionInfo& s) const override { return firstPageOffset(s); }
  bool storedCompressed(const SectionInfo& s) const override { return s.encoding == 4; }

  bool readFileHeader();
  // `copyOffset`: where the file keeps a copy of the page (0 when unknown).
  bool readSystemPage(std::uint64_t offset, std::uint64_t copyOffset, std::uint64_t compressed,
                      std::uint64_t uncompressed, std::uint64_t correction, const char* what,
                      std::vector<std::uint8_t>& out);
  bool readPagesMap();
  bool readSectionsMap();

  // Offsets as stored in the header, counted from kPagesBase; readPagesMap adds the base.
  std::uint64_t m_pagesMapOffset = 0, m_pagesMapComp = 0, m_pagesMapUncomp = 0,
                m_pagesMapCorrection = 0;
  std::uint64_t m_pagesMapCopyOffset = 0;
  // The sections map is located by page id, not by offset, so these values mean nothing until the
  // pages map is read.
  std::uint64_t m_sectionsMapId = 0, m_sectionsMapComp = 0, m_sectionsMapUncomp = 0,
                m_sectionsMapCorrection = 0;
  std::uint64_t m_sectionsMapCopyId = 0;
};

bool Container2007::readFileHeader() {
  constexpr std::size_t kBlocks = 3;
  // The coded header starts at 0x80 and takes three blocks of 255 bytes, so the file needs at
  // least 128 + 765 = 893 bytes.
  if (m_size < 0x80 + kBlocks * 255) {
    m_problems.report("file header", "file too short");
    return false;
  }
  std::vector<std::uint8_t> plain;
  std::size_t corrected = 0;
  bool clean = dwgReedSolomonDecode(m_data + 0x80, kBlocks, plain, &corrected);
  if (!clean) {
    // The copy at the end of the file is byte-identical; try it.
    std::vector<std::uint8_t> copy;
    // The copy starts 0x400 bytes before the end of the file, which leaves room for its 765 coded
    // bytes.
    if (m_size >= 0x400 + 0x480 &&
        dwgReedSolomonDecode(m_data + m_size - 0x400, kBlocks, copy, nullptr)) {
      plain = std::move(copy);
      m_problems.report("file header",
                        "damaged beyond correction; the copy at the end of the file was used",
                        true);
    } else if (!m_problems.report("file header", "damaged beyond correction", true)) {
      return false;
    }
  } else if (corrected > 0) {
    m_problems.note("file header", std::to_string(corrected) + " bytes corrected");
  }
  // Read as signed: a zero, negative or too large length selects the branch that takes the fields
  // as stored, without decompression.
  std::int32_t compressed = static_cast<std::int32_t>(rawRL(plain.data() + 0x18));
  std::uint8_t fields[0x110] = {};
  if (compressed > 0 && std::size_t(compressed) <= plain.size() - 0x20) {
    if (!dwgDecompress2007(plain.data() + 0x20, std::size_t(compressed), fields, sizeof fields) &&
        !m_problems.report("file header", "compressed data is damaged", true))
      return false;
  } else {
    std::memcpy(fields, plain.data() + 0x20, sizeof fields);
  }
  // Each value is a 64-bit number at a fixed place in the unpacked fields. They are only collected
  // here; readSystemPage checks sizes and offsets before it uses them.
  m_pagesMapCorrection = rawRLL(fields + 0x18);
  m_pagesMapCopyOffset = rawRLL(fields + 0x28);
  m_pagesMapOffset = rawRLL(fields + 0x38);
  m_pagesMapComp = rawRLL(fields + 0x50);
  m_pagesMapUncomp = rawRLL(fields + 0x58);
  m_sectionsMapComp = rawRLL(fields + 0xB0);
  m_sectionsMapCopyId = rawRLL(fields + 0xB8);
  m_sectionsMapId = rawRLL(fields + 0xC0);
  m_sectionsMapUncomp = rawRLL(fields + 0xC8);
  m_sectionsMapCorrection = rawRLL(fields + 0xD8);
  return true;
}

bool Container2007::readSystemPage(std::uint64_t offset, std::uint64_t copyOffset,
                                   std::uint64_t compressed, std::uint64_t uncompressed,
                                   std::uint64_t correction, const char* what,
                                   std::vector<std::uint8_t>& out) {
  // These limits come before the block arithmetic and the allocation below, both of which work
  // with numbers straight from the file. An uncompressed size of 0 passes and gives an empty
  // result.
  if (compressed == 0 || compressed > kMaxSystemPageSize || uncompressed > kMaxSystemPageSize ||
      correction == 0 || correction > 64) {
    m_problems.report(what, "sizes in the file header are impossible");
    return false;
  }
  // The data is padded to 8 bytes, repeated `correction` times and cut into blocks that hold 239
  // data bytes in 255 coded ones. With 1000 compressed bytes and a correction of 3, 3000 bytes
  // need 13 blocks, or 3315 bytes in the file.
  std::uint64_t blocks = (align(compressed, 8) * correction + 238) / 239;
  // The offset is tested first so that the unsigned subtraction cannot wrap.
  if (offset > m_size || blocks * 255 > m_size - offset) {
    m_problems.report(what, "page outside the file");
    return false;
  }
  std::vector<std::uint8_t> plain;
  std::size_t corrected = 0;
  if (!dwgReedSolomonDecode(m_data + offset, static_cast<std::size_t>(blocks), plain, &corrected)) {
    std::vector<std::uint8_t> copy;
    // A copy at the same offset as the page would only fail again, so it is not tried.
    bool copyFits = copyOffset != 0 && copyOffset != offset && copyOffset <= m_size &&
                    blocks * 255 <= m_size - copyOffset;
    if (copyFits && dwgReedSolomonDecode(m_data + copyOffset, static_cast<std::size_t>(blocks),
                                         copy, nullptr)) {
      plain = std::move(copy);
      if (!m_problems.report(what, "damaged beyond correction; its copy was used", true))
        return false;
    } else if (!m_problems.report(what, "damaged beyond correction", true)) {
      return false;
    }
  }
  if (corrected > 0) m_problems.note(what, std::to_string(corrected) + " bytes corrected");
  out.assign(static_cast<std::size_t>(uncompressed), 0);
  // A compressed size that is not smaller than the uncompressed one means the page is stored as
  // is. The copy then stops at the shorter of the two buffers and the rest of `out` stays zero.
  if (compressed < uncompressed) {
    if (!dwgDecompress2007(plain.data(), static_cast<std::size_t>(compressed), out.data(),
                           out.size()) &&
        !m_problems.report(what, "compressed data is damaged", true))
      return false;
  } else if (!out.empty() && !plain.empty()) {
    std::memcpy(out.data(), plain.data(),
                static_cast<std::size_t>(std::min(uncompressed, std::uint64_t(plain.size()))));
  }
  return true;
}

bool Container2007::readPagesMap() {
  std::vector<std::uint8_t> map;
  if (!readSystemPage(kPagesBase + m_pagesMapOffset, kPagesBase + m_pagesMapCopyOffset,
                      m_pagesMapComp, m_pagesMapUncomp, m_pagesMapCorrection, "pages map", map))
    return false;
  // The map stores sizes, not offsets: each page begins where the previous one ends. Sizes 0x400
  // and 0x800 put the second page at kPagesBase + 0x400 and the third at kPagesBase + 0xC00, so
  // entries must be walked in order.
  std::uint64_t offset = kPagesBase;
  for (std::size_t pos = 0; pos + 16 <= map.size(); pos += 16) {
    std::uint64_t size = rawRLL(map.data() + pos);
    std::int64_t id = static_cast<std::int64_t>(rawRLL(map.data() + pos + 8));
    // Entries with an id of zero or below are not recorded, but their size still moves the offset
    // on. A repeated id keeps the last entry.
    if (id > 0) m_pages[id] = PageInfo{offset, size};
    if (size > m_size) break;  // the running offset is lost; what was read is still usable
    offset += size;
  }
  if (m_pages.empty()) {
    m_problems.report("pages map", "no pages listed");
    return false;
  }
  return true;
}

bool Container2007::readSectionsMap() {
  auto it = m_pages.find(static_cast<std::int64_t>(m_sectionsMapId));
  if (it == m_pages.end()) {
    m_problems.report("sections map", "page not in the pages map");
    return false;
  }
  std::vector<std::uint8_t> map;
  auto copy = m_pages.find(static_cast<std::int64_t>(m_sectionsMapCopyId));
  // Offset 0 tells readSystemPage that there is no copy to fall back on.
  std::uint64_t copyOffset = copy == m_pages.end() ? 0 : copy->second.offset;
  if (!readSystemPage(it->second.offset, copyOffset, m_sectionsMapComp, m_sectionsMapUncomp,
                      m_sectionsMapCorrection, "sections map", map))
    return false;
  std::size_t pos = 0;
  // Each description is a 64-byte head, then the name, then 56 bytes for each page.
  while (pos + 64 <= map.size()) {
    const std::uint8_t* d = map.data() + pos;
    SectionInfo s;
    s.size = rawRLL(d);
    s.maxPageSize = rawRLL(d + 0x08);
    s.encrypted = rawRLL(d + 0x10);
    std::uint64_t nameLength = rawRLL(d + 0x20);
    s.encoding = rawRLL(d + 0x30);
    std::uint64_t pageCount = rawRLL(d + 0x38);
    pos += 64;
    // The name is checked first so that the second subtraction cannot wrap, and dividing the
    // remaining bytes by 56 avoids a product that a huge page count could overflow.
    if (nameLength > map.size() - pos || pageCount > (map.size() - pos - nameLength) / 56) {
      m_problems.report("sections map", "section description does not fit");
      return false;
    }
    // The name length is in bytes, two to a character, low byte first. Reading ends at a
    // terminating zero, and characters outside ASCII become '?'.
    for (std::uint64_t i = 0; i + 1 < nameLength; i += 2) {
      char16_t c = static_cast<char16_t>(map[pos + i] | (map[pos + i + 1] << 8));
      if (c == 0) break;
      s.name.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    // Skips the whole stored name, even when the loop stopped early at a zero.
    pos += static_cast<std::size_t>(nameLength);
    for (std::uint64_t p = 0; p < pageCount; ++p) {
      const std::uint8_t* e = map.data() + pos;
      SectionPage sp;
      sp.start = rawRLL(e);
      sp.pageId = static_cast<std::int64_t>(rawRLL(e + 0x10));
      sp.uncompressedSize = rawRLL(e + 0x18);
      sp.compressedSize = rawRLL(e + 0x20);
      s.pages.push_back(sp);
      pos += 56;
    }
    // A nameless section is dropped only after its page entries were walked, so the next
    // description is still found at the right place.
    if (!s.name.empty()) m_sections.push_back(std::move(s));
  }
  return true;
}

bool Container2007::assemble(const SectionInfo& s, std::vector<std::uint8_t>& out,
                             DwgProblems& problems) {
  if (s.encrypted == 1) {
    problems.report(s.name, "section is encrypted (password-protected drawing)");
    return false;
  }
  // Pages may reach past the declared size; the buffer covers them all.
  std::uint64_t total = s.size;
  // A declared size of 1000 with a last page of 200 bytes at 900 gives a buffer of 1100. Pages
  // with impossible values are left out, so that one bad entry cannot inflate the buffer.
  for (const SectionPage& p : s.pages)
    if (p.start <= kMaxPagedSectionSize && p.uncompressedSize <= kMaxDataPageSize)
      total = std::max(total, p.start + p.uncompressedSize);
  // The second test rejects a size that the listed pages could not fill. A section without pages
  // passes only with size 0.
  if (total > kMaxPagedSectionSize || total > std::uint64_t(s.pages.size()) * kMaxDataPageSize) {
    problems.report(s.name, "section size is impossible");
    return false;
  }
  out.assign(static_cast<std::size_t>(total), 0);
  std::vector<std::uint8_t> raw;
  std::size_t index = 0;
  for (const SectionPage& sp : s.pages) {
    std::string where = s.name + " page " + std::to_string(++index);
    auto it = m_pages.find(sp.pageId);
    // Skipped pages leave zeros in the buffer, so the pages after them keep their positions.
    if (it == m_pages.end() || sp.compressedSize > kMaxDataPageSize || sp.start > out.size() ||
        sp.uncompressedSize > out.size() - sp.start) {
      if (!problems.report(where, "page missing or its sizes are impossible", true)) return false;
      continue;
    }
    std::uint64_t offset = it->second.offset;
    const std::uint8_t* payload = nullptr;
    if (s.encoding == 4) {
      // Here a block of 255 bytes carries 251 data bytes: 1000 compressed bytes need 4 blocks, or
      // 1020 bytes in the file.
      std::uint64_t blocks = (align(sp.compressedSize, 8) + 250) / 251;
      if (offset > m_size || blocks * 255 > m_size - offset) {
        if (!problems.report(where, "page outside the file", true)) return false;
        continue;
      }
      // Data pages carry no usable parity: de-interleave only.
      dwgDeinterleave(m_data + offset, static_cast<std::size_t>(blocks), 251, raw);
      payload = raw.data();
    } else {
      if (offset > m_size || sp.compressedSize > m_size - offset) {
        if (!problems.report(where, "page outside the file", true)) return false;
        continue;
      }
      payload = m_data + offset;
    }
    std::uint8_t* dst = out.data() + sp.start;
    if (sp.compressedSize < sp.uncompressedSize) {
      if (!dwgDecompress2007(payload, static_cast<std::size_t>(sp.compressedSize), dst,
                             static_cast<std::size_t>(sp.uncompressedSize)) &&
          !problems.report(where, "compressed data is damaged", true))
        return false;
    } else {
      // This branch has at least as many stored bytes as the page needs; padding beyond the
      // uncompressed size is not copied.
      std::memcpy(dst, payload, static_cast<std::size_t>(sp.uncompressedSize));
    }
  }
  return true;
}

}  // namespace

// Each call builds its own reader, so no maps carry over from one file to the next.
bool readDwgContainer2007(const std::uint8_t* data, std::size_t size, DwgProblems& problems) {
  return Container2007(data, size, problems).read();
}

bool readDwgPagedSections2007(const std::uint8_t* data, std::size_t size, DwgProblems& problems,
                             DwgPagedSections& out) {
  return Container2007(data, size, problems).collectSections(out);
}

}  // namespace dwg
