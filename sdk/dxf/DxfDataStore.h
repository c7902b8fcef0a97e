// The ACDSDATA section of 2013 and later files: records (ACDSRECORD) that
// keep binary data of objects by handle, among them the modeler bodies of
// solids, regions, bodies and surfaces whose own records carry none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/dxf/DxfRecord.h"

namespace dxf {

class ReadContext;

class DataStoreReader {
 public:
  // One record of the section. A body record that does not check out (no
  // handle, a size that is not what its chunks hold) is a problem: fatal for a
  // plain read, counted for a recovery, and its body is lost.
  void read(const Record& rec, ReadContext& ctx);
  // Gives each modeler entity without a body the body kept under its handle.
  void attach(ReadContext& ctx);

 private:
  struct Body {
    std::string handle;  // as the file gives it
    std::string data;
    std::size_t where = 0;
  };
  std::vector<Body> bodies_;
};

}  // namespace dxf
