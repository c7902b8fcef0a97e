/*
 * Runs the read that the paged containers share and leaves maps, page assembly and storage to the
 * derived reader. read() first has readMaps() supply m_pages and m_sections, then looks up
 * sections by name, assembles each one's pages into a buffer and hands that to the section's
 * parser, which works on m_file. Objects come before the object map, since the map's offsets are
 * checked against the object data. collectSections() uses the same maps and assembly but keeps the
 * assembled bytes and parses nothing.
 */
#include "sdk/dwg/DwgPagedReader.h"

#include "sdk/dwg/DwgContainers.h"

namespace dwg {

const DwgSectionDescription* DwgPagedReader::section(std::string_view name) const {
  for (const DwgSectionDescription& s : m_sections)
    if (s.name == name) return &s;
  return nullptr;
}

// The result is also 0 when the page map lacks the first page's id, so 0 means unknown and not a
// real position.
std::uint64_t DwgPagedReader::firstPageOffset(const DwgSectionDescription& s) const {
  if (s.pages.empty()) return 0;
  auto it = m_pages.find(s.pages.front().pageId);
  return it == m_pages.end() ? 0 : it->second.offset;
}

void DwgPagedReader::readPreview() {
  const DwgSectionDescription* preview = section(section::kPreview);
  if (!preview || preview->pages.empty()) return;
  DwgProblems lenient(m_file, DwgReadMode::Recover);  // a damaged preview never fails the drawing
  std::vector<std::uint8_t> bytes;
  if (assemble(*preview, bytes, lenient))
    readDwgPreviewSection(bytes.data(), bytes.size(), previewBase(*preview), lenient);
}

bool DwgPagedReader::read() {
  if (m_size < m_pagesStart) {
    m_problems.report("file header", "file too short");
    return false;
  }
  readDwgFileHeaderFields(m_data, m_file);
  // The maps are rebuilt only in recovery, and only while no problem has failed the read for good;
  // a strict read stops here.
  if (!readMaps() && (!m_problems.recovering() || m_problems.failed() || !recoverMaps()))
    return false;
  if (m_problems.previewOnly()) {
    readPreview();
    return true;
  }
  if (!drawingReadable()) return false;

  std::vector<std::uint8_t> bytes;
  const DwgSectionDescription* header = section(section::kHeader);
  // `bytes` is scratch space shared by the header, classes, map and template sections, so nothing
  // may keep pointers into it past the next assemble().
  bool headerRead = header && assemble(*header, bytes, m_problems) &&
                    readDwgHeaderSection(bytes.data(), bytes.size(), m_problems);
  if (!headerRead) {
    if (!header) m_problems.report(std::string(section::kHeader), "section missing");
    // Recovery goes on with the header defaults; the objects do not need it.
    if (!m_problems.recovering() || m_problems.failed()) return false;
  }

  const DwgSectionDescription* classes = section(section::kClasses);
  if (!classes || !assemble(*classes, bytes, m_problems)) {
    if (!m_problems.report(std::string(section::kClasses), "section missing or unreadable", true))
      return false;
  } else if (!readDwgClassesSection(bytes.data(), bytes.size(), m_problems) &&
             m_problems.failed()) {
    return false;
  }

  const DwgSectionDescription* objects = section(section::kObjects);
  if (!objects || !assemble(*objects, m_file.objectData, m_problems)) {
    if (!objects) m_problems.report(std::string(section::kObjects), "section missing");
    return false;
  }

  const DwgSectionDescription* handles = section(section::kHandles);
  bool mapOk = handles && assemble(*handles, bytes, m_problems) &&
               readDwgObjectMap(bytes.data(), bytes.size(), m_problems);
  // In recovery a missing or broken map does not end the read: mapOk tells finishDwgObjectMap()
  // about it.
  if (!mapOk && !m_problems.recovering()) {
    if (!m_problems.failed()) m_problems.report(std::string(section::kHandles), "section missing");
    return false;
  }
  // The object section starts with a 4-byte marker; the first object follows.
  if (!finishDwgObjectMap(m_problems, mapOk, 4, m_file.objectData.size())) return false;

  if (const DwgSectionDescription* tmpl = section(section::kTemplate);
      tmpl && !tmpl->pages.empty()) {
    if (assemble(*tmpl, bytes, m_problems))
      readDwgTemplateSection(bytes.data(), bytes.size(), m_problems);
  }
  readPreview();
  readReleaseSections();
  return true;
}

bool DwgPagedReader::collectSections(DwgPagedSections& out) {
  if (m_size < m_pagesStart || !readMaps()) return false;
  for (const DwgSectionDescription& s : m_sections) {
    if (s.name.empty()) continue;
    DwgPagedSection ps;
    ps.name = s.name;
    ps.compressed = storedCompressed(s);
    ps.maxPageSize = static_cast<std::uint32_t>(s.maxPageSize);
    if (!assemble(s, ps.data, m_problems)) return false;
    // With a base of 0x5000 an image offset of 0x5080 becomes 0x80, which stays right wherever a
    // writer puts the section.
    if (s.name == section::kPreview)
      dwgShiftPreviewOffsets(ps.data, -static_cast<std::int64_t>(previewBase(s)));
    out.sections.push_back(std::move(ps));
  }
  return true;
}

}  // namespace dwg
