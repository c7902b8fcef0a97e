/*
 * Locates one object record in a byte buffer, checks its CRC and opens a bit reader on its data.
 * The envelope has to be read first: the other two functions take it with the same buffer and rely
 * on its valid flag for their bounds. A record that does not fit gives an envelope with valid
 * false, not an error.
 */
#include "sdk/dwg/DwgObjectEnvelope.h"

#include "sdk/dwg/DwgCrc.h"

namespace dwg {

bool dwgObjectCrcMatches(std::span<const std::uint8_t> data, const DwgObjectEnvelope& env) {
  if (!env.valid) return false;
  std::uint64_t crcPos = env.dataStart + env.size;
  std::uint16_t stored = static_cast<std::uint16_t>(data[crcPos] | (data[crcPos + 1] << 8));
  // The CRC covers the size fields too, from env.offset up to the last data byte.
  return dwgCrc16(kDwgCrc16Seed, data.data() + env.offset,
                  static_cast<std::size_t>(crcPos - env.offset)) == stored;
}

DwgObjectEnvelope readDwgObjectEnvelope(std::span<const std::uint8_t> data, std::uint64_t offset,
                                        DwgVersion version, bool checkCrc) {
  DwgObjectEnvelope env;
  env.offset = offset;
  if (offset >= data.size()) return env;
  DwgBitReader r(data.data(), data.size(), version);
  r.setPosition(offset * 8);
  env.size = r.readMS();
  if (version >= DwgVersion::R2010) env.handleStreamBits = r.readUMC();
  if (!r.ok() || r.position() % 8 != 0) return env;
  env.dataStart = r.bytePosition();
  std::uint64_t crcEnd = env.dataStart + std::uint64_t(env.size) + 2;
  // Size 10 at dataStart 3 needs 15 bytes, CRC included.
  if (env.size == 0 || crcEnd > data.size() || env.handleStreamBits > std::uint64_t(env.size) * 8)
    return env;
  env.valid = true;
  if (checkCrc) env.crcOk = dwgObjectCrcMatches(data, env);
  return env;
}

DwgBitReader dwgObjectReader(std::span<const std::uint8_t> data, const DwgObjectEnvelope& env,
                             DwgVersion version, int codePage) {
  DwgBitReader r(data.data(), data.size(), version, codePage);
  if (!env.valid) {
    r.setEndBit(0);
    return r;
  }
  r.setEndBit(env.dataEndBit());
  r.setPosition(env.dataStartBit());
  return r;
}

}  // namespace dwg
