/*
 * Looks up release labels and codes in one fixed table, whose row index is the stored position.
 */
#include "export/ExportRelease.h"

#include <strings.h>

namespace {

struct ReleaseRow {
  const char* label;
  const char* shortName;
  OdDb::DwgVersion code;
};
// Row order gives a stored position its meaning; moving a row changes which release an existing
// setting selects.
constexpr ReleaseRow kReleases[kExportReleaseCount] = {
    {"2007-2009", "2007", OdDb::vAC21}, {"2004-2006", "2004", OdDb::vAC18},
    {"2000-2002", "2000", OdDb::vAC15}, {"R14", "R14", OdDb::vAC14},
    {"R13", "R13", OdDb::vAC13},        {"R12", "R12", OdDb::vAC12}};

bool inList(short index) { return index >= 0 && index < kExportReleaseCount; }

}  // namespace

short OutputVersionIndex(int convDWGOutputVersion) {
  // Only the low half counts: 0x10002 gives 2, and 0xFFFF gives -1, which inList rejects, so
  // ExportReleaseCode falls back to 2004.
  return static_cast<short>(static_cast<unsigned>(convDWGOutputVersion) & 0xFFFFu);
}

OdDb::DwgVersion ExportReleaseCode(short index) {
  return inList(index) ? kReleases[index].code : OdDb::vAC18;
}

const char* ExportReleaseLabel(short index) {
  return inList(index) ? kReleases[index].label : nullptr;
}

short ExportReleaseIndexByName(const char* name) {
  if (!name) return -1;
  for (short i = 0; i < kExportReleaseCount; ++i)
    if (strcasecmp(name, kReleases[i].label) == 0 || strcasecmp(name, kReleases[i].shortName) == 0)
      return i;
  return -1;
}
