/*
 * Finds the zip end record by searching backwards, lists the entries of the central directory it
 * points to, and extracts an entry on request by way of its local header. The constructor checks
 * only the directory; an entry's own offset and sizes are checked in read, so an entry with a bad
 * offset does not keep the others from being read. Checks on 32-bit offsets and sizes subtract
 * from a known bound instead of adding, so that they cannot wrap around.
 */
#include "sdk/dwf/DwfZip.h"

#include <algorithm>

#include "sdk/dwf/DwfError.h"
#include "sdk/dwf/DwfInflate.h"

namespace dwf {
namespace {

constexpr std::uint32_t kEndRecord = 0x06054b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;

// Zip fields are little-endian; building them from bytes works at any alignment and host byte
// order.
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

ZipArchive::ZipArchive(const std::uint8_t* file, std::size_t size) : m_file(file), m_size(size) {
  if (size < kEndRecordSize) refuse("the package is too short to hold its directory");
  // The end record sits in the last 22 bytes plus a comment of at most 65535 bytes.
  const std::size_t lowest = size > kEndRecordSize + 0xFFFF ? size - kEndRecordSize - 0xFFFF : 0;
  // One past the last possible start, because the loop condition decrements before the body runs:
  // a 22-byte file begins with 1 and tests offset 0.
  std::size_t end = size - kEndRecordSize + 1;
  bool found = false;
  while (end-- > lowest) {
    // The record's comment must fit in the file too, which helps to pass over signature bytes that
    // merely occur inside a comment.
    if (u32(file + end) == kEndRecord && end + kEndRecordSize + u16(file + end + 20) <= size) {
      found = true;
      break;
    }
  }
  if (!found) refuse("the package's zip directory is missing (the file is damaged or cut short)");
  const std::uint8_t* rec = file + end;
  const std::size_t count = u16(rec + 10);
  const std::size_t dirSize = u32(rec + 12);
  const std::size_t dirOffset = u32(rec + 16);
  // The directory must end at or before the end record. Testing the offset first keeps end -
  // dirOffset from wrapping.
  if (dirOffset > end || dirSize > end - dirOffset)
    refuse("the package's zip directory lies outside the file");
  std::size_t pos = dirOffset;
  const std::size_t dirEnd = dirOffset + dirSize;
  // Each step is checked before it is taken, so pos never passes dirEnd and dirEnd - pos cannot
  // wrap.
  for (std::size_t i = 0; i < count; ++i) {
    if (dirEnd - pos < kCentralHeaderSize || u32(file + pos) != kCentralHeader)
      refuse("the package's zip directory is damaged");
    const std::uint8_t* h = file + pos;
    Entry e;
    e.flags = u16(h + 8);
    e.method = u16(h + 10);
    e.compressedSize = u32(h + 20);
    e.size = u32(h + 24);
    const std::size_t nameLen = u16(h + 28);
    const std::size_t extraLen = u16(h + 30);
    const std::size_t commentLen = u16(h + 32);
    e.localOffset = u32(h + 42);
    const std::size_t total = kCentralHeaderSize + nameLen + extraLen + commentLen;
    if (dirEnd - pos < total) refuse("the package's zip directory is damaged");
    e.name.assign(reinterpret_cast<const char*>(h + kCentralHeaderSize), nameLen);
    m_entries.push_back(std::move(e));
    pos += total;
  }
}

const ZipArchive::Entry* ZipArchive::find(const std::string& name) const {
  // Of several entries with the same name, the first in the directory wins.
  for (const Entry& e : m_entries)
    if (e.name == name) return &e;
  return nullptr;
}

bool ZipArchive::has(const std::string& name) const { return find(name) != nullptr; }

std::vector<std::string> ZipArchive::names() const {
  std::vector<std::string> out;
  for (const Entry& e : m_entries) out.push_back(e.name);
  return out;
}

std::vector<std::uint8_t> ZipArchive::read(const std::string& name) const {
  const Entry* e = find(name);
  if (!e) refuse("the package has no entry " + name);
  const std::string what = "package entry " + name + ": ";
  // Bit 0 of the flags marks an encrypted entry.
  if (e->flags & 1) refuse(what + "it is encrypted");
  const std::size_t offset = e->localOffset;
  if (offset > m_size || m_size - offset < kLocalHeaderSize || u32(m_file + offset) != kLocalHeader)
    refuse(what + "its data is not where the zip directory says (the file is damaged)");
  // The local header has its own name and extra lengths, which may differ from the directory's, so
  // the data start is computed from these: a 10-byte name without extra field gives 30 + 10 = 40.
  // The sizes still come from the directory, since a local header may leave them zero.
  const std::size_t skip = kLocalHeaderSize + u16(m_file + offset + 26) + u16(m_file + offset + 28);
  if (m_size - offset < skip || m_size - offset - skip < e->compressedSize)
    refuse(what + "its data runs past the end of the file");
  const std::uint8_t* data = m_file + offset + skip;
  // Method 0 is stored data, method 8 raw deflate.
  switch (e->method) {
    case 0:
      if (e->compressedSize != e->size) refuse(what + "its stored size is inconsistent");
      return std::vector<std::uint8_t>(data, data + e->size);
    case 8:
      return inflateRaw(data, e->compressedSize, e->size);
    default:
      refuse(what + "compression method " + std::to_string(e->method) + " is not supported");
  }
}

}  // namespace dwf
