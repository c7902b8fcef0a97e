#pragma once
// Readers of the sections every release shares once a container has located
// (and, from 2004, assembled) them. Internal to the DWG reader.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgFile.h"

namespace dwg {

class DwgBitWriter;

namespace sentinel {
extern const std::uint8_t kHeaderBegin[16];
extern const std::uint8_t kHeaderEnd[16];
extern const std::uint8_t kClassesBegin[16];
extern const std::uint8_t kClassesEnd[16];
extern const std::uint8_t kPreviewBegin[16];
extern const std::uint8_t kPreviewEnd[16];
extern const std::uint8_t kSecondHeaderBegin[16];
extern const std::uint8_t kSecondHeaderEnd[16];
extern const std::uint8_t kFileHeaderEnd[16];
}  // namespace sentinel

// Collects problems and decides, by read mode, whether one is fatal.
class DwgProblems {
 public:
  DwgProblems(DwgFile& file, DwgReadMode mode) : m_file(file), m_mode(mode) {}
  // Records the problem. Returns true when reading may go on (Recover mode);
  // in Strict mode the first problem becomes the error of the read.
  bool report(std::string where, std::string what, bool fixed = false);
  // Records something worth knowing that never fails a read (a damaged preview).
  void note(std::string where, std::string what);
  bool recovering() const { return m_mode != DwgReadMode::Strict; }
  bool previewOnly() const { return m_mode == DwgReadMode::PreviewOnly; }
  bool failed() const { return !m_error.empty(); }
  const std::string& error() const { return m_error; }
  DwgFile& file() { return m_file; }

 private:
  DwgFile& m_file;
  DwgReadMode m_mode;
  std::string m_error;
};

// Each reader takes the section's bytes (starting at its begin sentinel where it
// has one) and fills `problems.file()`. They return false when the section is
// unusable.
bool readDwgHeaderSection(const std::uint8_t* data, std::size_t size, DwgProblems& problems);
bool readDwgClassesSection(const std::uint8_t* data, std::size_t size, DwgProblems& problems);
bool readDwgObjectMap(const std::uint8_t* data, std::size_t size, DwgProblems& problems);
// `baseOffset`: the file offset of data[0]; entry offsets in the section are
// file offsets.
bool readDwgPreviewSection(const std::uint8_t* data, std::size_t size, std::uint64_t baseOffset,
                           DwgProblems& problems);
// R13-2000: finds the second file header (it follows the object map) and takes
// from it the next free handle and the handles of the table controls and the
// three dictionaries. False when there is none that reads.
bool readDwgSecondHeader(const std::uint8_t* data, std::size_t size, DwgProblems& problems);

// The header values the second header repeats, by its handle record index.
inline constexpr std::string_view kDwgSecondHeaderHandles[] = {
    "$HANDSEED",          hv::kBlockControl,         hv::kLayerControl,
    hv::kStyleControl,    hv::kLinetypeControl,      hv::kViewControl,
    hv::kUcsControl,      hv::kVportControl,         hv::kAppidControl,
    hv::kDimstyleControl, hv::kVxControl,            hv::kDictionaryNamedObjects,
    hv::kDictionaryMlineStyle, hv::kDictionaryAcadGroup,
};

// The template section: a description string and MEASUREMENT.
void readDwgTemplateSection(const std::uint8_t* data, std::size_t size, DwgProblems& problems);

// The writer's walk of the header variable list: every variable the release
// stores, taken from `vars` by name (the variable's default when `vars` lacks
// it). `handseed`, when not 0, overrides $HANDSEED. Handles go to `handles`,
// which before 2007 is `data` itself; from 2007 `data` has its string stream set.
void writeDwgHeaderVars(const DwgHeaderVars& vars, std::uint64_t handseed, DwgBitWriter& data,
                        DwgBitWriter& handles);
// The FLAGS word: as read when `vars` holds it, else packed from $CELWEIGHT,
// $LWDISPLAY and the other variables the reader expands it into.
std::int64_t dwgHeaderFlagsOf(const DwgHeaderVars& vars);
// Adds the variables the FLAGS word packs ($CELWEIGHT, $LWDISPLAY, ...), as the
// reader gives them after FLAGS.
void dwgExpandHeaderFlags(DwgHeaderVars& vars, std::int64_t flags);
// The names of the variables the FLAGS word packs, in the order the reader
// gives them.
void forEachDwgHeaderFlagPart(const std::function<void(std::string_view)>& fn);
// Every variable the reader gives for a release, in file order, with its kind.
void forEachDwgHeaderVar(DwgVersion version,
                         const std::function<void(std::string_view, DwgHeaderValue::Kind)>& fn);

// Recovery: finds the objects by walking the object data between the two
// offsets, accepting every record whose frame and CRC check out and whose own
// handle reads. Sorted by handle. `known` lists records already found (their
// offsets, ascending), which the walk steps over instead of searching inside them.
std::vector<DwgObjectLocation> scanDwgObjects(const DwgFile& file, std::uint64_t firstOffset,
                                              std::uint64_t endOffset,
                                              const std::vector<std::uint64_t>& known = {});

// Whether the object at `loc` has a frame that fits and the map's handle. Its
// CRC is left to the object decoder, which reports a mismatch and still uses
// what decodes.
bool dwgObjectMatchesMap(const DwgFile& file, const DwgObjectLocation& loc);

}  // namespace dwg
