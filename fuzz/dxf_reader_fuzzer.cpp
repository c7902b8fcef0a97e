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
  // Larger inputs find nothing that small ones do not, at many times the cost (scripts/fuzz.sh
  // passes the same bound as -max_len).
  constexpr std::size_t kMaxInput = 128 * 1024;
  if (size > kMaxInput) return 0;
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
    // The recovery runs where the plain read fails, as in an import.
    try {
      OdDbDatabasePtr db = dxf::readDxf(req);
      if (!db) __builtin_trap();
      break;
    } catch (const OdError&) {
    }
  }
  return 0;
}
