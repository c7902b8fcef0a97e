// Codecs of the spots of proxies: an entity's graphics, a proxy's graphics and data.
#include <algorithm>
#include <cstdint>

#include "sdk/db/OdDbKeptGroups.h"
#include "sdk/db/OdDbProxy.h"
#include "sdk/db/codecs/FieldCodecs.h"

namespace qvcodec {

namespace {

OdBinaryData chunksOf(const OdDbSpotGroups& gs, int code) {
  OdBinaryData data;
  for (std::size_t i = 0; i < gs.size(); ++i)
    if (gs.code(i) == code) gs.appendBytes(i, data);
  return data;
}

// 92 the size of the graphics (from 2010 160, a 64-bit group), then their 310 chunks.
void writeGraphics(const OdDbEntity& entity, OdDbDxfFiler& out) {
  const OdBinaryData& graphics = entity.proxyGraphics();
  if (graphics.isEmpty()) return;
  if (out.dwgVersion() >= OdDb::vAC24)
    out.wrInt64(160, static_cast<OdInt64>(graphics.size()));
  else
    out.wrInt32(92, static_cast<OdInt32>(graphics.size()));
  out.wrBinaryChunk(310, graphics);
}

// Bits appended most significant first, as a DWG record holds them; the last
// byte is padded with zeros.
class BitAppender {
 public:
  void bits(const OdBinaryData& from, std::int64_t count) {
    const std::int64_t have = static_cast<std::int64_t>(from.size()) * 8;
    for (std::int64_t i = 0; i < count && i < have; ++i)
      bit((from[static_cast<unsigned>(i / 8)] >> (7 - i % 8)) & 1);
  }
  // A raw short: its low byte first.
  void rawShort(std::uint16_t v) {
    for (int byte = 0; byte < 2; ++byte)
      for (int i = 7; i >= 0; --i) bit((v >> (8 * byte + i)) & 1);
  }
  void bit(int on) {
    if (count_ % 8 == 0) data_.append(0);
    if (on) data_[static_cast<unsigned>(count_ / 8)] |= static_cast<OdUInt8>(0x80 >> (count_ % 8));
    ++count_;
  }
  const OdBinaryData& data() const { return data_; }
  std::int64_t count() const { return count_; }

 private:
  OdBinaryData data_;
  std::int64_t count_ = 0;
};

// A proxy's data in the two parts a DXF file of 2007 on gives (the strings
// apart), joined as a DWG record of those releases holds it: the rest, the
// strings, their size in bits (a second short before it when it needs more
// than 15 bits) and a bit that is set when there are strings.
void setJoinedData(OdDbProxyData& proxy, const OdBinaryData& rest, std::int64_t restBits,
                   const OdBinaryData& strings, std::int64_t stringBits) {
  BitAppender out;
  restBits = std::clamp<std::int64_t>(restBits, 0, static_cast<std::int64_t>(rest.size()) * 8);
  stringBits = std::clamp<std::int64_t>(stringBits, 0, std::min<std::int64_t>(std::int64_t(strings.size()) * 8,
                                                                               (std::int64_t(1) << 31) - 1));
  out.bits(rest, restBits);
  if (stringBits > 0) {
    out.bits(strings, stringBits);
    if (stringBits >= 0x8000) {
      out.rawShort(static_cast<std::uint16_t>(stringBits >> 15));
      out.rawShort(static_cast<std::uint16_t>((stringBits & 0x7FFF) | 0x8000));
    } else {
      out.rawShort(static_cast<std::uint16_t>(stringBits));
    }
  }
  out.bit(stringBits > 0);
  proxy.setData(out.data(), static_cast<OdInt32>(std::min<std::int64_t>(out.count(), INT32_MAX)));
}

// Any entity's graphics as its class drew them. A proxy's go with its data, unless the
// proxy is kept as the groups it was read from.
class ProxyGraphics final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    static_cast<OdDbEntity*>(o)->setProxyGraphics(chunksOf(gs, 310));
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    if (!o->isKindOf(OdDbProxyEntity::desc()) || oddbProxyKeptAsDxfGroups(o))
      writeGraphics(*static_cast<const OdDbEntity*>(o), out);
  }
  // A DWG record holds the graphics in a place of its own.
  void readDwg(OdDbObject*, const OdDbSpotGroups&) const override {}
  void writeDwg(const OdDbObject*, OdDbDxfFiler&) const override {}
};

// 92 opens the graphics, 93 the data (its size in bits); 310 chunks go to the one open;
// then the ids the data refers to, ended by 94 0. The two-part data of 2007 on: 162
// opens its strings (311 chunks, their size in bits), 161 the rest (310 chunks).
template <class Proxy>
class ProxyGraphicsAndData final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* proxy = static_cast<Proxy*>(o);
    OdBinaryData graphics, data, strings;
    OdInt64 bits = 0, stringBits = 0;
    bool twoParts = false;
    int into = 0;  // 1 graphics, 2 data, 3 strings
    for (std::size_t i = 0; i < gs.size(); ++i) {
      const int code = gs.code(i);
      if (code == 92 || code == 160) {
        into = 1;
      } else if (code == 93 || code == 161) {
        into = 2;
        bits = gs.integer(i);
        twoParts = twoParts || code == 161;
      } else if (code == 162) {
        into = 3;
        stringBits = gs.integer(i);
        twoParts = true;
      } else if (code == 310 || code == 311) {
        gs.appendBytes(i, into == 3 ? strings : into == 2 ? data : graphics);
      } else if (code >= 330 && code <= 369) {
        proxy->appendReferencedId(gs.objectId(i));
      }
    }
    if constexpr (std::is_base_of_v<OdDbEntity, Proxy>)
      if (!graphics.isEmpty()) proxy->setProxyGraphics(graphics);
    if (twoParts)
      setJoinedData(*proxy, data, bits, strings, stringBits);
    else
      proxy->setData(data, static_cast<OdInt32>(bits));
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    auto* proxy = static_cast<const Proxy*>(o);
    if constexpr (std::is_base_of_v<OdDbEntity, Proxy>) writeGraphics(*proxy, out);
    out.wrInt32(93, proxy->dataSizeInBits());
    if (!proxy->data().isEmpty()) out.wrBinaryChunk(310, proxy->data());
    for (const OdDbObjectId& id : proxy->referencedIds()) out.wrObjectId(330, id);
    out.wrInt32(94, 0);  // the end of the ids
  }
  // A DWG record holds a proxy's graphics, data and ids in places of their own.
  void readDwg(OdDbObject*, const OdDbSpotGroups&) const override {}
  void writeDwg(const OdDbObject*, OdDbDxfFiler&) const override {}
};

}  // namespace

const OdDbFieldCodec* proxyGraphics() { return theCodec<ProxyGraphics>(); }
template <class Proxy>
const OdDbFieldCodec* proxyGraphicsAndData() {
  return theCodec<ProxyGraphicsAndData<Proxy>>();
}
template const OdDbFieldCodec* proxyGraphicsAndData<OdDbProxyEntity>();
template const OdDbFieldCodec* proxyGraphicsAndData<OdDbProxyObject>();

}  // namespace qvcodec
