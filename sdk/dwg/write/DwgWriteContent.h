#pragma once
// What a DWG file of release R13 to 2007 is made from, before any container
// layout: header variables, classes, the object records already encoded, the
// preview. The database side (records from the objects of a drawing) fills it;
// the container writers (one per family: R13-2000, 2004, 2007) lay it out.

#include <cstdint>
#include <vector>

#include "sdk/dwg/DwgFile.h"

namespace dwg {

// One object record exactly as it goes into the objects stream: the MS size,
// from 2010 the MC handle-stream size, the data, string and handle streams,
// and the CRC. Its place is given by the object map the container writes.
struct DwgObjectBytes {
  std::uint64_t handle = 0;
  std::vector<std::uint8_t> bytes;
};

struct DwgWriteContent {
  DwgVersion version = DwgVersion::R2000;
  int maintenanceVersion = 0;
  int codePage = 30;  // drawing code page number (30 = ANSI 1252)
  DwgHeaderVars header;         // by DXF name and the hv:: names, as the reader gives them
  std::uint64_t handseed = 0;   // next free handle
  std::vector<DwgClassDef> classes;  // numbered from 500 in order
  std::vector<DwgObjectBytes> objects;  // ascending handles: the map is written in this order
  DwgThumbnail thumbnail;       // may be empty
  int measurement = 0;          // MEASUREMENT for the template section: 0 imperial, 1 metric
};

// The whole file for content.version (R13, R14, 2000, 2004, 2007). Throws
// OdError(eInvalidInput) for another release or content that cannot be laid out.
std::vector<std::uint8_t> writeDwgContainer(const DwgWriteContent& content);

}  // namespace dwg
