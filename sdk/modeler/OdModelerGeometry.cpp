/*
 * Loads modeler data from a stream or from a proxy entity's bytes into a geometry object, and
 * writes that object back as SAT text. The creator hands its stream to the geometry's own read,
 * which parses into a local file and replaces the held one after success, so a failed read leaves
 * the object as it was. A process-wide flag, on at start, decides whether the service lookup
 * answers the creator's class or a null pointer.
 */
#include "sdk/modeler/OdModelerGeometry.h"

#include "sdk/db/OdDbProxy.h"

QV_RX_DEFINE_MEMBERS(OdModelerGeometry, OdRxObject, "", kConcrete)
QV_RX_DEFINE_MEMBERS(OdModelerGeometryCreator, OdRxObject, "", kConcrete)

namespace {

bool g_modelerAvailable = true;

// A stream's bytes from where it stands; a body larger than 1 GiB is not one.
bool readRest(OdStreamBuf* stream, std::string& out) {
  constexpr OdUInt64 kMax = 1ull << 30;
  OdUInt64 at = stream->tell(), len = stream->length();
  OdUInt64 left = len > at ? len - at : 0;
  // Checked before the buffer is sized, and it also makes the 32-bit length cast below exact,
  // since 1 GiB fits in OdUInt32.
  if (left > kMax) return false;
  out.resize(static_cast<std::size_t>(left));
  if (left) stream->getBytes(out.data(), static_cast<OdUInt32>(left));
  return true;
}

}  // namespace

OdResult OdModelerGeometry::in(OdStreamBuf* stream) {
  if (!stream) return eInvalidInput;
  std::string data;
  sat::File f;
  if (!readRest(stream, data) || !sat::parseModelerData(data, f)) return eInvalidInput;
  m_file = std::move(f);
  return eOk;
}

OdResult OdModelerGeometry::out(OdStreamBuf* stream, AfTypeVer typeVer, bool) const {
  if (!stream) return eInvalidInput;
  if (!(typeVer & OdAf::kTypeAscii) || (typeVer & OdAf::kTypeBinary)) return eNotApplicable;
  // Works on a copy, so the version change and the unit written into the header do not reach
  // m_file.
  sat::File f = (typeVer & OdAf::kVersionAny) ? m_file : sat::toVersion700(m_file);
  f.header.mmPerUnit = mmPerUnit();
  std::string text = sat::writeSatText(f);
  stream->putBytes(text.data(), static_cast<OdUInt32>(text.size()));
  return eOk;
}

OdResult OdModelerGeometryCreator::createModeler(OdArray<OdModelerGeometryPtr>& out,
                                                 OdStreamBuf* in, bool) {
  OdModelerGeometryPtr g = OdModelerGeometry::createObject();
  OdResult r = g->in(in);
  if (r == eOk) out.append(g);
  return r;
}

OdRxClassPtr odrxGetModelerGeometryCreatorService() {
  if (!g_modelerAvailable) return OdRxClassPtr();
  return OdRxClassPtr(OdModelerGeometryCreator::desc());
}

void odSetModelerGeometryAvailable(bool available) { g_modelerAvailable = available; }

bool odGetSatFromProxy(const OdDbEntity* proxy, OdModelerGeometryPtr& out) {
  const auto* p = dynamic_cast<const OdDbProxyData*>(proxy);
  if (!p) return false;
  const OdBinaryData& d = p->data();
  std::string_view bytes(reinterpret_cast<const char*>(d.data()), d.size());
  // The part keeps its body as a modeler file inside its own data.
  for (const char* sig : {"ACIS BinaryFile", "ASM BinaryFile"}) {
    std::size_t at = bytes.find(sig);
    // A missing signature, or one whose bytes do not parse, moves on to the next name; out is
    // assigned after a full parse.
    if (at == std::string_view::npos) continue;
    sat::File f;
    if (!sat::parseSab(bytes.substr(at), f)) continue;
    out = OdModelerGeometry::createObject();
    out->setSatFile(f);
    return true;
  }
  return false;
}
