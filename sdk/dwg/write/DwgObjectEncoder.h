#pragma once
// Encodes one DwgRecord as the objects stream of a DWG file holds it: the MS
// size, from 2010 the handle-stream size, the data (type, bit size, own handle,
// extended data, common data, the type's fields through its recipe), from
// 2007 the string stream, the handle stream, and the CRC. The inverse of
// dwg::parseDwgObject: a record that was read encodes to the bits it came from.

#include "sdk/dwg/DwgVersion.h"
#include "sdk/dwg/objects/DwgRecord.h"
#include "sdk/rx/OdError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dwg {

// A record whose type's recipe declines its variant (a layout it does not know
// how to write): the variant, in the recipe's words.
class DwgVariantDeclined : public OdError {
public:
  explicit DwgVariantDeclined(const char* variant);
  const std::string& variant() const { return m_variant; }

private:
  std::string m_variant;
};

// Throws OdError(eNotImplementedYet) for a record whose type has no recipe in the
// writing direction, DwgVariantDeclined (an OdError of that code) for one whose
// recipe declines its variant, and OdError(eInvalidInput) for values the release cannot
// hold (a text over 65535 units, a handle over 8 bytes, ...), and
// OdError(eBadFileData) for a record that cannot be written consistently (a
// damaged one whose counts claim more than it holds). `writerSteps`, when
// given, receives the calls its recipe made of the field writer, written or not.
std::vector<std::uint8_t> dwgEncodeObject(const DwgRecord& record, DwgVersion version, int codePage,
                                          std::size_t* writerSteps = nullptr);

} // namespace dwg
