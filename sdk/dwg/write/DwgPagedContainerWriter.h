#pragma once
// The paged containers: a DWG file of the 2004 family or of 2007 laid out from
// the named section payloads. The content gives the release, maintenance
// release and code page of the file header.

#include <cstdint>
#include <vector>

#include "sdk/dwg/DwgPagedLayout.h"
#include "sdk/dwg/write/DwgWriteContent.h"

namespace dwg {

// AC1018: plain header, encrypted header block, data pages with masked
// headers and checksums, section map and page map, the trailing header copy.
// Throws OdError(eInvalidInput) for sections it cannot lay out.
std::vector<std::uint8_t> writeDwgContainer2004(const DwgWriteContent& content,
                                                const DwgPagedSections& sections);

// AC1021: plain header, the Reed-Solomon coded header block (and its copy at
// the end), pages map and sections map with their copies, coded data pages.
std::vector<std::uint8_t> writeDwgContainer2007(const DwgWriteContent& content,
                                                const DwgPagedSections& sections);

}  // namespace dwg
