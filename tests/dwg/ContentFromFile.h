#pragma once
// The content a container writer lays out, taken from a DWG file as read: the
// header, classes and thumbnail as they stand, each object record cut from the
// object data at its map offset (frame and CRC included).

#include <gtest/gtest.h>

#include "sdk/dwg/DwgObjectEnvelope.h"
#include "sdk/dwg/write/DwgWriteContent.h"

namespace dwgtest {

inline dwg::DwgWriteContent contentFromFile(const dwg::DwgFile& f) {
  dwg::DwgWriteContent c;
  c.version = f.version;
  c.maintenanceVersion = f.maintenanceVersion;
  c.codePage = f.codePage;
  c.header = f.header;
  c.handseed = f.handseed;
  c.classes = f.classes;
  c.thumbnail = f.thumbnail;
  c.measurement = f.measurement < 0 ? 0 : f.measurement;
  for (const dwg::DwgObjectLocation& loc : f.objectMap) {
    dwg::DwgObjectEnvelope env = dwg::readDwgObjectEnvelope(f.objectData, loc.offset, f.version);
    EXPECT_TRUE(env.valid) << "object " << loc.handle;
    if (!env.valid) continue;
    auto first = f.objectData.begin() + static_cast<std::ptrdiff_t>(loc.offset);
    auto last = f.objectData.begin() + static_cast<std::ptrdiff_t>(env.dataStart + env.size + 2);
    c.objects.push_back(dwg::DwgObjectBytes{loc.handle, std::vector<std::uint8_t>(first, last)});
  }
  return c;
}

}  // namespace dwgtest
