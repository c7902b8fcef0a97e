#include "sdk/dwg/DwgSectionFrame.h"
#include "sdk/dwg/DwgRawInts.h"

#include <cstring>

#include "sdk/dwg/DwgCrc.h"

namespace dwg {

namespace {


// 2010 to 2013 files store a high half of the size only when written by a
// maintenance release above 3; 2018 files always do.
bool hasHighSizeWord(const DwgFile& file) {
  if (file.version >= DwgVersion::R2018) return true;
  return file.version >= DwgVersion::R2010 && file.maintenanceVersion > 3;
}

DwgSectionFrame readFrame(const std::uint8_t* bytes, std::size_t size,
                          const std::uint8_t (&begin)[16], const std::uint8_t (&end)[16],
                          const DwgFile& file, bool highSizeWord) {
  DwgSectionFrame f;
  if (!bytes || size < 16 + 4 + 2) return f;
  f.sentinelOk = std::memcmp(bytes, begin, 16) == 0;
  std::uint64_t dataSize = rawRL(bytes + 16);
  std::size_t pos = 20;
  if (highSizeWord) {
    if (size < pos + 4) return f;
    pos += 4;  // the high half; sizes beyond 4 GB are not plausible here
  }
  // The size counts the bytes after the size words (the bit count included).
  std::uint64_t dataEnd = std::uint64_t(pos) + dataSize;
  if (dataEnd + 2 > size || dataEnd < pos) return f;
  f.dataEnd = static_cast<std::size_t>(dataEnd);
  std::uint16_t storedCrc =
      static_cast<std::uint16_t>(bytes[f.dataEnd] | (bytes[f.dataEnd + 1] << 8));
  f.crcOk = dwgCrc16(kDwgCrc16Seed, bytes + 16, f.dataEnd - 16) == storedCrc;
  f.endSentinelOk = f.dataEnd + 2 + 16 <= size && std::memcmp(bytes + f.dataEnd + 2, end, 16) == 0;

  f.data = DwgBitReader(bytes, f.dataEnd, file.version, file.codePage);
  if (file.version >= DwgVersion::R2007) {
    // The bit count is measured from the start of its own field.
    if (f.dataEnd < pos + 4) return f;
    std::uint64_t bitCountField = std::uint64_t(pos) * 8;
    std::uint64_t bitCount = rawRL(bytes + pos);
    pos += 4;
    std::uint64_t streamsEnd = bitCountField + bitCount;
    if (streamsEnd > std::uint64_t(f.dataEnd) * 8 || streamsEnd < std::uint64_t(pos) * 8) return f;
    f.strings = dwgStringStreamOf(f.data, std::uint64_t(pos) * 8, streamsEnd);
    f.handles = f.data;
    f.handles.setPosition(streamsEnd);
    f.data.setEndBit(f.strings.remainingBits() > 0 ? f.strings.position() : streamsEnd);
  }
  f.dataStart = pos;
  f.data.setPosition(std::uint64_t(pos) * 8);
  f.valid = true;
  return f;
}

}  // namespace

DwgSectionFrame readDwgSectionFrame(const std::uint8_t* bytes, std::size_t size,
                                    const std::uint8_t (&begin)[16], const std::uint8_t (&end)[16],
                                    const DwgFile& file) {
  bool high = hasHighSizeWord(file);
  DwgSectionFrame f = readFrame(bytes, size, begin, end, file, high);
  // 2010 and 2013 writers differ on the high size word; when the expected
  // layout does not check out, the other one may.
  if (!f.crcOk && file.version >= DwgVersion::R2010 && file.version < DwgVersion::R2018) {
    DwgSectionFrame other = readFrame(bytes, size, begin, end, file, !high);
    if (other.valid && other.crcOk) return other;
  }
  return f;
}

}  // namespace dwg
