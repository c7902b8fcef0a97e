#pragma once
// What the 2004 and 2007 container writers share: the section ids and the order
// of the sections in the file, and the plain file header. Internal to them.

#include <cstdint>
#include <vector>

#include "sdk/dwg/DwgPagedLayout.h"
#include "sdk/dwg/write/DwgWriteContent.h"

namespace dwg {

struct DwgPlannedSection {
  const DwgPagedSection* section = nullptr;
  std::uint32_t id = 0;  // numbered as other writers number them, absent ones skipped
};

// The sections in the order their pages go into the file: the small raw ones
// first (summary, preview, application info, ...), then the others by
// descending id, so that the header comes last. Throws OdError(eInvalidInput)
// for a section without a name or a name given twice.
std::vector<DwgPlannedSection> dwgPlanPagedSections(const DwgPagedSections& sections);

// File addresses the plain header points at (0 where there is no such section).
struct DwgPagedHeaderAddresses {
  std::uint32_t preview = 0;
  std::uint32_t summaryInfo = 0;
  std::uint32_t appInfo = 0;
  std::uint32_t appInfoHistory = 0;
};

// The first 0x80 bytes of a 2004-family or 2007 file into file[0..0x80).
void dwgWritePagedFileHeader(std::vector<std::uint8_t>& file, const DwgWriteContent& content,
                             const DwgPagedHeaderAddresses& addresses);

}  // namespace dwg
