#include <cstring>

#include "sdk/dwg/DwgReader.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdStreamBuf.h"

namespace dwg {

namespace {
// Drawings beyond this size are not read into memory.
constexpr OdUInt64 kMaxFileSize = 2ull << 30;
}  // namespace

bool looksLikeDwg(const std::uint8_t* data, std::size_t size) {
  if (!data || size < 6) return false;
  // "AC10xx", "AC1.40" and "AC1.50" share their first three bytes; "AC2.10" to "AC2.22".
  return std::memcmp(data, "AC1", 3) == 0 || std::memcmp(data, "AC2.", 4) == 0 ||
         std::memcmp(data, "MC0.0", 5) == 0;
}

std::vector<std::uint8_t> readDwgStreamBytes(OdStreamBuf* stream) {
  if (!stream) throw OdError(eNullPtr);
  OdUInt64 length = stream->length();
  if (length > kMaxFileSize) throw OdError(eOutOfMemory, "drawing file too large to read");
  stream->seek(0, OdDb::kSeekFromStart);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  if (!bytes.empty()) stream->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  return bytes;
}

}  // namespace dwg
