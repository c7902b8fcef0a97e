#include "sdk/dwg/write/DwgPagedWriterCommon.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "sdk/dwg/write/DwgWriteBytes.h"
#include "sdk/rx/OdError.h"

namespace dwg {

namespace {

// Section ids in the order other writers hand them out.
constexpr std::string_view kIdOrder[] = {
    section::kHeader,      section::kAuxHeader,    section::kClasses, section::kHandles,
    section::kTemplate,    section::kObjFreeSpace, section::kObjects, section::kRevHistory,
    section::kSummaryInfo, section::kPreview,      section::kAppInfo, section::kAppInfoHistory,
    section::kFileDepList, section::kDataStore,
};
// From this place in the order on, sections go first in the file.
constexpr std::size_t kFirstInFile = 8;  // SummaryInfo

}  // namespace

std::vector<DwgPlannedSection> dwgPlanPagedSections(const DwgPagedSections& sections) {
  std::set<std::string> seen;
  for (const DwgPagedSection& s : sections.sections) {
    if (s.name.empty()) throw OdError(eInvalidInput, "DWG section without a name");
    if (!seen.insert(s.name).second)
      throw OdError(eInvalidInput, "DWG section " + s.name + " given twice");
  }
  std::vector<DwgPlannedSection> early, late;
  std::uint32_t id = 0;
  for (std::size_t i = 0; i < std::size(kIdOrder); ++i) {
    const DwgPagedSection* s = sections.find(kIdOrder[i]);
    if (!s) continue;
    (i >= kFirstInFile ? early : late).push_back(DwgPlannedSection{s, ++id});
  }
  for (const DwgPagedSection& s : sections.sections)
    if (std::find(std::begin(kIdOrder), std::end(kIdOrder), s.name) == std::end(kIdOrder))
      early.push_back(DwgPlannedSection{&s, ++id});
  std::reverse(late.begin(), late.end());
  early.insert(early.end(), late.begin(), late.end());
  return early;
}

void dwgWritePagedFileHeader(std::vector<std::uint8_t>& file, const DwgWriteContent& content,
                             const DwgPagedHeaderAddresses& addresses) {
  bool is2007 = content.version == DwgVersion::R2007;
  std::string_view magic = dwgMagicOf(content.version);
  std::memcpy(file.data(), magic.data(), 6);
  std::memset(file.data() + 6, 0, 5);
  // The maintenance release and the saving application as the corpus files of
  // the release carry them, where the content names none.
  int maintenance =
      content.maintenanceVersion != 0 ? content.maintenanceVersion : (is2007 ? 0x32 : 104);
  std::uint8_t appRelease = is2007 ? 0x21 : 0x1F;
  std::uint8_t appMaintenance = is2007 ? 0x1D : 0x19;
  file[0x0B] = static_cast<std::uint8_t>(maintenance);
  file[0x0C] = 3;
  patchRL(file, 0x0D, addresses.preview);
  file[0x11] = appRelease;
  file[0x12] = appMaintenance;
  patchRS(file, 0x13, static_cast<std::uint16_t>(content.codePage));
  file[0x15] = 0;
  file[0x16] = appRelease;
  file[0x17] = appMaintenance;
  patchRL(file, 0x18, 0);  // no security flags: nothing is encrypted
  patchRL(file, 0x1C, 0);
  patchRL(file, 0x20, addresses.summaryInfo);
  patchRL(file, 0x24, 0);  // no VBA project
  patchRL(file, 0x28, 0x80);
  patchRL(file, 0x2C, addresses.appInfo);
  patchRL(file, 0x30, addresses.appInfoHistory);
  std::memset(file.data() + 0x34, 0, 0x80 - 0x34);
}

}  // namespace dwg
