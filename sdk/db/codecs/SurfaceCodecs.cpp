// Codecs of the spots of how a surface was made: its placements and the
// entities it was made from.
#include <algorithm>
#include <deque>
#include <mutex>
#include <string>

#include "sdk/db/OdDbModelerEntities.h"
#include "sdk/db/codecs/FieldCodecs.h"

namespace qvcodec {

namespace {

const OdDbSurface& surface(const OdDbObject* o) { return *static_cast<const OdDbSurface*>(o); }

// 16 values of one code, row by row; a file that gives fewer leaves the rest
// of the identity.
class SurfacePlacement final : public OdDbFieldCodec {
 public:
  SurfacePlacement(const char* name, int code) : m_name(name), m_code(code) {}

  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    if (gs.size() == 0) return;
    OdGeMatrix3d m;
    std::size_t k = 0;
    for (std::size_t i = 0; i < gs.size() && k < 16; ++i)
      if (gs.code(i) == m_code) {
        m.entry[k / 4][k % 4] = gs.real(i);
        ++k;
      }
    static_cast<OdDbSurface*>(o)->setCreationPlacement(m_name, m);
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdGeMatrix3d m = surface(o).creationPlacement(m_name);
    for (int k = 0; k < 16; ++k) out.wrDouble(m_code, m.entry[k / 4][k % 4]);
  }
  void compare(const OdDbObject& a, const OdDbObject& b, OdDbSpotComparer& cmp) const override {
    cmp.reals(m_name, values(a), values(b));
  }

 private:
  OdGeDoubleArray values(const OdDbObject& o) const {
    const OdGeMatrix3d m = surface(&o).creationPlacement(m_name);
    OdGeDoubleArray v;
    for (int k = 0; k < 16; ++k) v.append(m.entry[k / 4][k % 4]);
    return v;
  }

  const char* m_name;
  int m_code;
};

// DXF lists an entity's bytes in chunks of this many.
constexpr unsigned kChunkBytes = 127;

class SurfaceEntities final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    if (gs.size() == 0) return;
    std::vector<OdDbSurfaceEntityData> entities;
    bool bitsNext = false;  // the group after an entity's type is its bit count
    for (std::size_t i = 0; i < gs.size(); ++i) {
      const int code = gs.code(i);
      if (code == 310) {
        if (!entities.empty()) gs.appendBytes(i, entities.back().bytes);
        bitsNext = false;
      } else if (bitsNext && code == 90) {
        entities.back().bits = static_cast<OdInt32>(gs.integer(i));
        bitsNext = false;
      } else if (code == 90 || code == 91) {
        OdDbSurfaceEntityData e;
        e.typeCode = static_cast<OdInt16>(code);
        e.type = static_cast<OdInt32>(gs.integer(i));
        entities.push_back(std::move(e));
        bitsNext = true;
      }
    }
    static_cast<OdDbSurface*>(o)->setCreationEntities(std::move(entities));
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    for (const OdDbSurfaceEntityData& e : surface(o).creationEntities()) {
      out.wrInt32(e.typeCode, e.type);
      out.wrInt32(90, e.bits);
      for (unsigned at = 0; at < e.bytes.size(); at += kChunkBytes) {
        OdBinaryData chunk;
        for (unsigned k = at; k < std::min<unsigned>(e.bytes.size(), at + kChunkBytes); ++k) chunk.append(e.bytes[k]);
        out.wrBinaryChunk(310, chunk);
      }
    }
  }
  void compare(const OdDbObject& a, const OdDbObject& b, OdDbSpotComparer& cmp) const override {
    cmp.reals("entities", values(a), values(b));
  }

 private:
  static OdGeDoubleArray values(const OdDbObject& o) {
    OdGeDoubleArray v;
    for (const OdDbSurfaceEntityData& e : surface(&o).creationEntities()) {
      v.append(e.typeCode);
      v.append(e.type);
      v.append(e.bits);
      for (OdUInt8 byte : e.bytes) v.append(byte);
    }
    return v;
  }
};

}  // namespace

const OdDbFieldCodec* surfacePlacement(const char* name, int code) {
  // Descriptions are built once, at load; each placement row makes its codec then.
  static std::mutex lock;
  static std::deque<SurfacePlacement> codecs;
  std::lock_guard<std::mutex> guard(lock);
  return &codecs.emplace_back(name, code);
}

const OdDbFieldCodec* surfaceEntities() { return theCodec<SurfaceEntities>(); }

}  // namespace qvcodec
