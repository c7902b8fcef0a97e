// Feeds arbitrary bytes to the DXF reader, plain or recovering (inputs of odd size are
// recovered: each input is read once, and mutations that change the size try both). Whatever
// the input, the read gives a database or throws OdError (a recovery only when not one section
// is there); nothing may read outside the buffer, crash or hang.
#include <cstddef>
#include <cstdint>

#include "sdk/dxf/DxfReader.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/MyServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Larger inputs find nothing that small ones do not, at many times the cost (the same bound
  // as max_len in dxf_reader_fuzzer.options, which scripts/fuzz.sh passes on).
  constexpr std::size_t kMaxInput = 80 * 1024;
  if (size > kMaxInput) return 0;
  static OdStaticRxObject<MyServices> svcs;
  // Started once: a start registers every class, which would cost more than most reads.
  static bool started = (odInitialize(&svcs), true);
  (void)started;
  // libFuzzer's own copy of the input is exactly its size: reading one byte too far is caught.
  const bool recover = size % 2 == 1;
  OdDbAuditInfo audit;
  audit.setFixErrors(true);
  dxf::ReadRequest req;
  req.data = reinterpret_cast<const char*>(data);
  req.size = size;
  req.services = &svcs;
  req.audit = recover ? &audit : nullptr;
  try {
    OdDbDatabasePtr db = dxf::readDxf(req);
    if (!db) __builtin_trap();
  } catch (const OdError&) {
  }
  return 0;
}
