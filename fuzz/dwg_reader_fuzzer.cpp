// Feeds arbitrary bytes to the DWG reader: the plain read, the recovering read where it fails,
// and the thumbnail read. Whatever the input, each must end with a drawing or an
// OdError, never read outside the buffer, crash or hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgContainer.h"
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
  // Larger inputs find nothing that small ones do not, at many times the cost (scripts/fuzz.sh
  // passes the same bound as -max_len).
  constexpr std::size_t kMaxInput = 128 * 1024;
  if (size > kMaxInput) return 0;
  // A copy of exactly the input size, so that reading one byte too far is caught.
  std::vector<std::uint8_t> buf(data, data + size);
  // The recovery runs where the plain read fails, as in an import: on input the plain read
  // takes, it would only go the same way again.
  for (bool recover : {false, true}) {
    OdDbAuditInfo audit;
    audit.setFixErrors(true);
    OdDbDatabasePtr db = oddbCreateDatabase(false);
    try {
      dwg::readDwgDatabase(buf, *db, recover ? &audit : nullptr);
      break;
    } catch (const OdError&) {
    }
  }
  dwg::DwgFile preview;
  dwg::readDwgContainer(buf.data(), buf.size(), dwg::DwgReadMode::PreviewOnly, preview);
  return 0;
}
