#pragma once
// The frame shared by the header-variables and classes sections: begin
// sentinel, RL size, (2010+ high size), (2007+ RL bit count), bit-coded data,
// RS CRC, end sentinel. From 2007 the data holds three streams: data, strings
// and handles. Internal to the DWG reader.

#include "sdk/dwg/DwgBitReader.h"
#include "sdk/dwg/DwgSections.h"

namespace dwg {

struct DwgSectionFrame {
  bool valid = false;  // the size fits and the streams could be set up
  bool sentinelOk = false;
  bool crcOk = false;
  bool endSentinelOk = false;
  std::size_t dataStart = 0;  // byte offset of the first data byte
  std::size_t dataEnd = 0;    // byte offset just past the data (the CRC follows)
  DwgBitReader data;          // data stream (for R13-2004: everything)
  DwgBitReader strings;       // 2007+: string stream
  DwgBitReader handles;       // 2007+: handle stream
};

DwgSectionFrame readDwgSectionFrame(const std::uint8_t* bytes, std::size_t size,
                                    const std::uint8_t (&begin)[16], const std::uint8_t (&end)[16],
                                    const DwgFile& file);

}  // namespace dwg
