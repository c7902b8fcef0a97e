/*
 * Moves modeler bodies between streams and the bytes held in memory, and keeps a surface's
 * creation values by name. acisIn takes the rest of a stream and stores it unparsed once it looks
 * like SAB or SAT. acisOut copies those bytes when the form matches and any version will do;
 * otherwise it parses them and writes SAT text.
 */
#include "sdk/db/OdDbModelerEntities.h"

#include <vector>

#include "sdk/modeler/SatFile.h"

QV_RX_DEFINE_MEMBERS(OdDb3dSolid, OdDbEntity, "3DSOLID", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbRegion, OdDbEntity, "REGION", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbBody, OdDbEntity, "BODY", kConcrete)
QV_RX_DEFINE_MEMBERS(OdAsSurfBody, OdDbBody, "", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbSurface, OdDbEntity, "SURFACE", kConcrete)

namespace {

// A value of a list kept by name, and its setting.
template <class T>
const T* namedIn(const std::vector<std::pair<std::string, T>>& list, const char* name) {
  // Linear search with an exact, case-sensitive match; name must not be null. The pointer leads
  // into the vector, so it is void once setNamedIn appends.
  for (const auto& [n, v] : list)
    if (n == name) return &v;
  return nullptr;
}

template <class T>
void setNamedIn(std::vector<std::pair<std::string, T>>& list, const char* name, const T& value) {
  for (auto& [n, v] : list)
    if (n == name) {
      v = value;
      return;
    }
  list.emplace_back(name, value);
}

}  // namespace

OdDbFieldValue OdDbSurface::creationParameter(const char* name, const OdDbFieldValue& def) const {
  const OdDbFieldValue* v = namedIn(m_parameters, name);
  return v ? *v : def;
}

void OdDbSurface::setCreationParameter(const char* name, const OdDbFieldValue& value) {
  setNamedIn(m_parameters, name, value);
}

OdGeMatrix3d OdDbSurface::creationPlacement(const char* name) const {
  const OdGeMatrix3d* m = namedIn(m_placements, name);
  return m ? *m : OdGeMatrix3d();
}

void OdDbSurface::setCreationPlacement(const char* name, const OdGeMatrix3d& placement) {
  setNamedIn(m_placements, name, placement);
}

OdResult OdDbModelerData::acisOut(OdStreamBuf* stream, AfTypeVer typeVer) const {
  if (!stream) return eInvalidInput;
  if (m_data.empty()) return eOk;
  bool ascii = (typeVer & OdAf::kTypeAscii) != 0;
  // m_binary == !ascii holds when stored and requested forms agree: text and text gives false ==
  // false, binary and binary true == true.
  if (m_binary == !ascii && (typeVer & OdAf::kVersionAny)) {
    stream->putBytes(m_data.data(), static_cast<OdUInt32>(m_data.size()));
    return eOk;
  }
  // Text asked of a binary body, or another version: written as SAT text.
  if (!ascii) return eNotApplicable;
  sat::File file;
  if (!sat::parseModelerData(m_data, file)) return eInvalidInput;
  if (!(typeVer & OdAf::kVersionAny)) {
    // The mask strips the type byte, so 0x010002BC leaves 0x2BC, which is 700, the one explicit
    // version written.
    if ((typeVer & OdAf::kVersionMask) != 700) return eNotApplicable;
    file = sat::toVersion700(file);
  }
  std::string text = sat::writeSatText(file);
  stream->putBytes(text.data(), static_cast<OdUInt32>(text.size()));
  return eOk;
}

OdResult OdDbModelerData::acisIn(OdStreamBuf* stream, OdStreamBuf*) {
  if (!stream) return eInvalidInput;
  std::string data;
  // Read in bounded chunks; a stream longer than 1 GiB is not a body.
  constexpr OdUInt64 kMax = 1ull << 30;
  // Counts from the current position, not the start; the comparison keeps the unsigned subtraction
  // from wrapping when the position is past the end.
  OdUInt64 left = stream->length() > stream->tell() ? stream->length() - stream->tell() : 0;
  // Checked before the buffer is allocated; the limit also guarantees that the length fits the
  // OdUInt32 cast below.
  if (left > kMax) return eInvalidInput;
  data.resize(static_cast<std::size_t>(left));
  if (left) stream->getBytes(data.data(), static_cast<OdUInt32>(left));
  bool binary = sat::isSab(data);
  // A SAT text starts with its version line: digits.
  bool text = !binary && !data.empty() && data[0] >= '0' && data[0] <= '9';
  if (!binary && !text) {
    m_data.clear();
    return eInvalidInput;
  }
  m_data = std::move(data);
  m_binary = binary;
  return eOk;
}
