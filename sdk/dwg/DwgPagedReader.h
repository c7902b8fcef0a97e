#pragma once
// What the readers of the paged containers (the 2004 family and 2007) do
// alike: finding a section by name, reading the drawing's sections in the
// order it needs them, the preview, and collecting every section for writing
// it again. Each release's reader gives its own maps, page assembly and
// storage. Internal to the DWG reader.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "sdk/dwg/DwgPagedLayout.h"
#include "sdk/dwg/DwgSections.h"

namespace dwg {

// Sizes beyond these are damage, not drawings (they also bound memory).
inline constexpr std::uint64_t kMaxPagedSectionSize = 1ull << 30;
inline constexpr std::uint64_t kMaxSystemPageSize = 64ull << 20;
inline constexpr std::uint64_t kMaxDataPageSize = 16ull << 20;

class DwgPagedReader {
 public:
  virtual ~DwgPagedReader() = default;
  DwgPagedReader(const DwgPagedReader&) = delete;
  DwgPagedReader& operator=(const DwgPagedReader&) = delete;

  // The drawing: header, classes, objects and their map, template, preview.
  bool read();
  // Every named section, assembled, with its storage (for writing it again).
  bool collectSections(DwgPagedSections& out);

 protected:
  // `pagesStart`: no file shorter than this holds a page.
  DwgPagedReader(const std::uint8_t* data, std::size_t size, DwgProblems& problems,
                 std::uint64_t pagesStart)
      : m_data(data),
        m_size(size),
        m_problems(problems),
        m_file(problems.file()),
        m_pagesStart(pagesStart) {}

  // The file header, the page map and the section map; false when one is
  // unusable (reported).
  virtual bool readMaps() = 0;
  // In recovery, when the maps are lost: false when nothing is left to go on.
  virtual bool recoverMaps() { return false; }
  // Whether the drawing's sections can be read at all (not encrypted).
  virtual bool drawingReadable() { return true; }
  // Assembles a section; false when it is unusable (reported to `problems`).
  virtual bool assemble(const DwgSectionDescription& s, std::vector<std::uint8_t>& out,
                        DwgProblems& problems) = 0;
  // The file offset the preview's image offsets count from.
  virtual std::uint64_t previewBase(const DwgSectionDescription& s) const = 0;
  // Whether the section's pages are compressed (2004 family) or coded (2007).
  virtual bool storedCompressed(const DwgSectionDescription& s) const = 0;
  // The sections only this release has, after the others.
  virtual void readReleaseSections() {}

  const DwgSectionDescription* section(std::string_view name) const;
  // The file offset of a section's first page; 0 when it has none.
  std::uint64_t firstPageOffset(const DwgSectionDescription& s) const;

  const std::uint8_t* m_data;
  std::size_t m_size;
  DwgProblems& m_problems;
  DwgFile& m_file;
  std::map<std::int64_t, DwgPageLocation> m_pages;
  std::vector<DwgSectionDescription> m_sections;

 private:
  void readPreview();

  std::uint64_t m_pagesStart;
};

}  // namespace dwg
