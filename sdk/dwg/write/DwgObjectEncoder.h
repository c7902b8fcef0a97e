#pragma once
// Encodes one DwgRecord as the objects stream of a DWG file holds it: the MS
// size, from 2010 the handle-stream size, the data (type, bit size, own handle,
// extended data, common data, the type's fields through its recipe), from
// 2007 the string stream, the handle stream, and the CRC. The inverse of
// dwg::parseDwgObject: a record that was read encodes to the bits it came from.

#include "sdk/dwg/DwgVersion.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dwg {

// Throws OdError(eNotImplementedYet) for a record whose type has no recipe in the
// writing direction, and OdError(eInvalidInput) for values the release cannot
// hold (a text over 65535 units, a handle over 8 bytes, ...), and
// OdError(eBadFileData) for a record that cannot be written consistently (a
// damaged one whose counts claim more than it holds). `writerSteps`, when
// given, receives the calls its recipe made of the field writer, written or not.
std::vector<std::uint8_t> dwgEncodeObject(const DwgRecord& record, DwgVersion version, int codePage,
                                          std::size_t* writerSteps = nullptr);

} // namespace dwg
