// Feeds arbitrary bytes to the DXF tokenizer and record reader: whatever the input, they must
// end with records or a SyntaxError, never read outside the buffer, crash or loop.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/dxf/DxfRecord.h"
#include "sdk/dxf/DxfTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input size, so that reading one byte too far is caught.
  std::vector<char> buf(data, data + size);
  for (bool lenient : {false, true}) {
    dxf::Tokenizer t(buf.data(), buf.size());
    t.setLenient(lenient);
    dxf::RecordReader reader(t);
    dxf::Record r;
    try {
      while (reader.next(r)) {
        for (const dxf::Group& g : r.groups) {
          std::vector<std::uint8_t> bytes;
          if (g.kind == dxf::ValueKind::Binary) g.appendBytes(bytes);
        }
      }
    } catch (const dxf::SyntaxError&) {
    }
  }
  return 0;
}
