// Feeds arbitrary bytes to the reader of DWG files before R13, plain or recovering (inputs of
// odd size are recovered: each input is read once, and mutations that change the size try both).
// The input keeps its release mark (taken from the first byte) so that the fuzzer
// spends its time inside the tables, entity records and blocks of these releases.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/preR13/PreR13Reader.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/OdDbAuditInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static OdStaticRxObject<OdRxSystemServices> services;
  odInitialize(&services);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* kMagics[] = {"AC1.40", "AC1.50", "AC2.10", "AC2.21", "AC2.22", "AC1001",
                                  "AC1002", "AC1003", "AC1004", "AC1006", "AC1009"};
  // A copy of exactly the input size, so that reading one byte too far is caught.
  std::vector<std::uint8_t> buf(data, data + size);
  if (buf.size() >= 6 && !dwg::preR13::isPreR13Dwg(buf.data(), buf.size()))
    std::memcpy(buf.data(), kMagics[buf[0] % (sizeof kMagics / sizeof *kMagics)], 6);
  const bool recover = size % 2 == 1;
  OdDbAuditInfo audit;
  audit.setFixErrors(true);
  OdDbDatabasePtr db = oddbCreateDatabase(false);
  try {
    dwg::preR13::readPreR13Database(buf.data(), buf.size(), *db, recover ? &audit : nullptr);
  } catch (const OdError&) {
  }
  return 0;
}
