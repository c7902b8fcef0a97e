#include "sdk/dwg/DwgDataStore.h"
#include "sdk/dwg/DwgRawInts.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace dwg {

namespace {

// The store's file header: signature "jard", then (all RL) header size,
// two words, store version, the file offset of the segment index, a word,
// the number of segment index entries, and the segment numbers of the
// schema index, data index, search and saved-state segments, then the size.
constexpr std::uint32_t kStoreSignature = 0x6472616A;
constexpr std::size_t kStoreHeaderSize = 0x38;
// Each segment starts with a 48-byte header: RS 0xD5AC, a six-letter name,
// RL segment number, ...
constexpr std::uint16_t kSegmentSignature = 0xD5AC;
constexpr std::size_t kSegmentHeaderSize = 0x30;
constexpr std::size_t kSegmentIndexEntrySize = 12;  // RLL offset, RL size
constexpr std::size_t kDataIndexEntrySize = 12;     // RL segment, RL offset, RL schema
constexpr std::size_t kRecordHeaderSize = 20;       // RL 0x14, RL 1, RLL handle, RL data offset

struct Segment {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

class StoreReader {
 public:
  StoreReader(const std::uint8_t* bytes, std::size_t size, std::string* error)
      : m_bytes(bytes), m_size(size), m_error(error) {}

  bool read(std::vector<DwgDataStoreRecord>& out) {
    if (m_size < kStoreHeaderSize || rawRL(m_bytes) != kStoreSignature) return fail("not a data store");
    std::uint64_t indexOffset = rawRL(m_bytes + 0x18);
    std::uint64_t indexCount = rawRL(m_bytes + 0x20);
    std::uint32_t dataIndexSegment = rawRL(m_bytes + 0x28);
    Segment indexSeg{indexOffset, 0};
    if (!segmentHeaderAt(indexSeg, "segidx")) return false;
    std::uint64_t entries = indexOffset + kSegmentHeaderSize;
    if (entries > m_size || indexCount > (m_size - entries) / kSegmentIndexEntrySize)
      return fail("segment index outside the store");
    for (std::uint64_t i = 0; i < indexCount; ++i) {
      const std::uint8_t* e = m_bytes + entries + i * kSegmentIndexEntrySize;
      m_segments.push_back(Segment{rawRLL(e), rawRL(e + 8)});
    }
    const Segment* dataIndex = segment(dataIndexSegment, "datidx");
    if (!dataIndex) return false;
    return readDataIndex(*dataIndex, out);
  }

 private:
  bool fail(const std::string& what) {
    if (m_error) *m_error = what;
    return false;
  }

  // Checks the segment lies in the store and carries the expected name.
  bool segmentHeaderAt(Segment& s, std::string_view name) {
    if (s.offset > m_size || kSegmentHeaderSize > m_size - s.offset)
      return fail("segment " + std::string(name) + " outside the store");
    const std::uint8_t* h = m_bytes + s.offset;
    if ((h[0] | h[1] << 8) != kSegmentSignature || std::memcmp(h + 2, name.data(), 6) != 0)
      return fail("segment " + std::string(name) + " has a wrong header");
    std::uint64_t declared = rawRL(h + 0x10);
    if (s.size == 0) s.size = declared;
    if (s.size < kSegmentHeaderSize || s.size > m_size - s.offset)
      return fail("segment " + std::string(name) + " runs past the store");
    return true;
  }

  const Segment* segment(std::uint64_t number, std::string_view name) {
    if (number >= m_segments.size()) {
      fail("segment " + std::string(name) + " is not in the segment index");
      return nullptr;
    }
    Segment& s = m_segments[number];
    return segmentHeaderAt(s, name) ? &s : nullptr;
  }

  bool readDataIndex(const Segment& index, std::vector<DwgDataStoreRecord>& out) {
    const std::uint64_t begin = index.offset + kSegmentHeaderSize, end = index.offset + index.size;
    if (end - begin < 8) return fail("data index too short");
    std::uint64_t count = rawRL(m_bytes + begin);
    if (count > (end - begin - 8) / kDataIndexEntrySize) return fail("data index entries run past their segment");
    // The record headers of a data segment form one array; the records follow
    // it, at offsets counted from where they start. The index lists each
    // header once.
    struct Entry {
      std::uint32_t segment, offset;
    };
    std::vector<Entry> entries;
    std::vector<std::uint64_t> headersIn(m_segments.size(), 0);
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint8_t* e = m_bytes + begin + 8 + i * kDataIndexEntrySize;
      Entry entry{rawRL(e), rawRL(e + 4)};
      if (entry.segment == 0) continue;  // the unused first entry
      if (entry.segment >= m_segments.size()) return fail("data index names a segment that does not exist");
      ++headersIn[entry.segment];
      entries.push_back(entry);
    }
    // A record that does not check out costs its own body only: the others
    // are still read, and the fault is reported.
    for (const Entry& entry : entries) {
      std::string fault = readRecord(entry.segment, entry.offset, headersIn[entry.segment], out);
      if (!fault.empty()) {
        ++m_lost;
        m_faults += (m_faults.empty() ? "" : "; ") + fault;
      }
    }
    if (m_lost) return fail(std::to_string(m_lost) + " data record(s) left out: " + m_faults);
    return true;
  }

  // One record; the fault, or empty when it was read.
  std::string readRecord(std::uint32_t segmentNumber, std::uint32_t offset, std::uint64_t headerCount,
                         std::vector<DwgDataStoreRecord>& out) {
    std::string segmentFault;
    std::string* saved = m_error;
    m_error = &segmentFault;
    const Segment* data = segment(segmentNumber, "_data_");
    m_error = saved;
    if (!data) return segmentFault;
    const std::uint64_t headers = data->offset + kSegmentHeaderSize;
    const std::uint64_t segEnd = data->offset + data->size;
    const std::uint64_t arrayEnd = headers + headerCount * kRecordHeaderSize;
    if (arrayEnd > segEnd || offset > arrayEnd - headers - kRecordHeaderSize)
      return "data record header outside its segment";
    const std::uint8_t* h = m_bytes + headers + offset;
    if (rawRL(h) != kRecordHeaderSize) return "data record header is damaged";
    // The records start at the next 16-byte boundary of the segment after
    // the headers (filler bytes between).
    const std::uint64_t recordsStart = data->offset + ((arrayEnd - data->offset + 15) & ~std::uint64_t(15));
    const std::uint64_t handle = rawRLL(h + 8);
    std::uint64_t at = recordsStart + rawRL(h + 16);
    if (at > segEnd || segEnd - at < 4) return "data record of " + hexHandle(handle) + " outside its segment";
    std::uint64_t length = rawRL(m_bytes + at);
    if (length > segEnd - at - 4) return "data record of " + hexHandle(handle) + " runs past its segment";
    DwgDataStoreRecord rec;
    rec.handle = handle;
    rec.data.assign(m_bytes + at + 4, m_bytes + at + 4 + length);
    out.push_back(std::move(rec));
    return {};
  }

  static std::string hexHandle(std::uint64_t h) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(h));
    return buf;
  }

  const std::uint8_t* m_bytes;
  std::size_t m_size;
  std::string* m_error;
  std::vector<Segment> m_segments;
  std::size_t m_lost = 0;
  std::string m_faults;
};

}  // namespace

bool readDwgDataStore(const std::uint8_t* bytes, std::size_t size, std::vector<DwgDataStoreRecord>& out,
                      std::string* error) {
  if (!bytes) size = 0;
  return StoreReader(bytes, size, error).read(out);
}

}  // namespace dwg
