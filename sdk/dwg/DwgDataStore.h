#pragma once
// The data store of 2013 and later files (section AcDb:AcDsPrototype_1b): a
// small file of its own, made of segments, that keeps binary data of objects
// by their handles: the modeler bodies of solids, regions and surfaces, and
// previews. readDwgDataStore lists the data records it holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dwg {

struct DwgDataStoreRecord {
  std::uint64_t handle = 0;  // the object the data belongs to
  std::vector<std::uint8_t> data;
};

// Every data record of the store, in index order. A store whose header or
// indexes do not check out gives the records read before the fault and false,
// with the fault in `error`. A record that does not check out (outside its
// segment, running past it, a damaged header) is left out alone: the other
// records are still given, and the result is false with every record left
// out named in `error`.
bool readDwgDataStore(const std::uint8_t* bytes, std::size_t size, std::vector<DwgDataStoreRecord>& out,
                      std::string* error = nullptr);

}  // namespace dwg
