#include "sdk/dwg/write/DwgCustomGroups.h"

#include "sdk/rx/OdStreamBuf.h" // before the modeler classes, which use it

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdResBuf.h"
#include "sdk/db/codecs/FieldCodecs.h"
#include "sdk/dwg/write/DwgGroupFiler.h"

#include <cstring>

namespace dwg {

namespace {

bool named(const OdDbFieldSpec& f, const char* name) { return std::strcmp(f.name, name) == 0; }

// Per vertex: point, direction, miter, then per line its parameter and fill
// counts with their values (kept in one list, counts included, as read).
// The modeler text, one group per line, or the binary form whole.
void modelerData(const OdDbModelerData& m, DwgGroupFiler& out) {
  const std::string& sat = m.satData();
  if (m.isBinary()) {
    OdBinaryData bytes;
    for (char c : sat)
      bytes.append(static_cast<OdUInt8>(c));
    out.wrBinaryChunk(310, bytes);
    return;
  }
  std::size_t start = 0;
  while (start < sat.size()) {
    std::size_t end = sat.find('\n', start);
    if (end == std::string::npos)
      end = sat.size();
    std::u16string line;
    for (std::size_t i = start; i < end; ++i)
      if (sat[i] != '\r')
        line.push_back(static_cast<unsigned char>(sat[i]));
    if (!line.empty())
      out.wrText(1, line);
    start = end + 1;
  }
}

} // namespace

void dwgWriteResBuf(const OdResBuf& rb, DwgGroupFiler& out) { qvcodec::writeResBufValue(rb, out); }

void dwgWriteCustomGroups(const OdDbObject* object, const OdDbFieldSpec& f, DwgGroupFiler& out) {
  if (auto* body = dynamic_cast<const OdDbModelerData*>(object))
    if (named(f, "satData"))
      modelerData(*body, out);
}

} // namespace dwg
