#pragma once
// The frame around every object record: MS size, (2010+) UMC handle-stream size,
// the data bytes and a CRC-16 after them.

#include <cstdint>
#include <span>

#include "sdk/dwg/DwgBitReader.h"

namespace dwg {

struct DwgObjectEnvelope {
  bool valid = false;                  // the record fits in the buffer
  bool crcOk = false;                  // the stored CRC matches
  std::uint64_t offset = 0;            // byte offset of the MS size field
  std::uint64_t dataStart = 0;         // byte offset of the first data byte (the type field)
  std::uint32_t size = 0;              // data bytes, CRC excluded
  std::uint64_t handleStreamBits = 0;  // 2010+: size of the handle stream in bits (0 before)

  std::uint64_t dataStartBit() const { return dataStart * 8; }
  std::uint64_t dataEndBit() const { return (dataStart + size) * 8; }
  // 2010+: bit where the handle stream starts (absolute in the buffer). Before
  // 2010 the object stores it in its own "bitsize" field.
  std::uint64_t handleStreamStartBit() const { return dataEndBit() - handleStreamBits; }
};

// Reads the frame of the object record at `offset`. Never reads outside `data`.
// Without `checkCrc` the CRC is not computed (crcOk stays false).
DwgObjectEnvelope readDwgObjectEnvelope(std::span<const std::uint8_t> data, std::uint64_t offset,
                                        DwgVersion version, bool checkCrc = true);

// Whether the CRC after the record matches.
bool dwgObjectCrcMatches(std::span<const std::uint8_t> data, const DwgObjectEnvelope& env);

// A reader over the object's data bytes only, positioned at its first bit.
DwgBitReader dwgObjectReader(std::span<const std::uint8_t> data, const DwgObjectEnvelope& env,
                             DwgVersion version, int codePage);

}  // namespace dwg
