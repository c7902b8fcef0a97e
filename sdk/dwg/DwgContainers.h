#pragma once
// The three container families. Internal to the DWG reader.

#include "sdk/dwg/DwgSections.h"

namespace dwg {

bool readDwgContainerR13(const std::uint8_t* data, std::size_t size, DwgProblems& problems);
bool readDwgContainer2004(const std::uint8_t* data, std::size_t size, DwgProblems& problems);
bool readDwgContainer2007(const std::uint8_t* data, std::size_t size, DwgProblems& problems);

// The named sections of a paged file, assembled (DwgPagedLayout.h).
struct DwgPagedSections;
bool readDwgPagedSections2004(const std::uint8_t* data, std::size_t size, DwgProblems& problems,
                              DwgPagedSections& out);
bool readDwgPagedSections2007(const std::uint8_t* data, std::size_t size, DwgProblems& problems,
                              DwgPagedSections& out);

// The releases and code page that every container's first bytes give
// (the caller has checked that the file holds 0x15 bytes).
void readDwgFileHeaderFields(const std::uint8_t* data, DwgFile& file);

// After the object map was read (or failed to read): in recovery, checks every
// entry against its record and rebuilds missing or wrong entries by scanning the
// object data between the two offsets.
bool finishDwgObjectMap(DwgProblems& problems, bool mapRead, std::uint64_t objectsStart,
                        std::uint64_t objectsEnd);

}  // namespace dwg
