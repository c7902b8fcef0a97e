// Feeds arbitrary bytes to the DWG reader, plain or recovering (inputs of odd size are
// recovered: each input is read once, and mutations that change the size try both). Whatever
// the input, the read must end with a drawing or an OdError, never read outside the buffer,
// crash or hang. (The thumbnail read has its own fuzzer: preview_fuzzer.)
#include <cstddef>
#include <cstdint>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/OdDbAuditInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static OdStaticRxObject<OdRxSystemServices> services;
  odInitialize(&services);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Larger inputs find nothing that small ones do not, at many times the cost (the same bound
  // as max_len in dwg_reader_fuzzer.options, which scripts/fuzz.sh passes on).
  constexpr std::size_t kMaxInput = 80 * 1024;
  if (size > kMaxInput) return 0;
  // libFuzzer's own copy of the input is exactly its size: reading one byte too far is caught.
  const bool recover = size % 2 == 1;
  OdDbAuditInfo audit;
  audit.setFixErrors(true);
  OdDbDatabasePtr db = oddbCreateDatabase(false);
  try {
    dwg::readDwgDatabase(data, size, *db, recover ? &audit : nullptr);
  } catch (const OdError&) {
  }
  return 0;
}
