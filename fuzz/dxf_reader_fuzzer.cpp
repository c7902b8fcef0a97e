// Feeds arbitrary bytes to the DXF reader, plain and recovering: whatever the input, each read
// gives a database or throws OdError (a recovery only when not one section is there); nothing
// may read outside the buffer, crash or hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/dxf/DxfReader.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/MyServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static OdStaticRxObject<MyServices> svcs;
  // Started once: a start registers every class, which would cost more than most reads.
  static bool started = (odInitialize(&svcs), true);
  (void)started;
  // A copy of exactly the input size, so that reading one byte too far is caught.
  std::vector<char> buf(data, data + size);
  for (bool recover : {false, true}) {
    OdDbAuditInfo audit;
    audit.setFixErrors(true);
    dxf::ReadRequest req;
    req.data = buf.data();
    req.size = buf.size();
    req.services = &svcs;
    req.audit = recover ? &audit : nullptr;
    try {
      OdDbDatabasePtr db = dxf::readDxf(req);
      if (!db) __builtin_trap();
    } catch (const OdError&) {
    }
  }
  return 0;
}
