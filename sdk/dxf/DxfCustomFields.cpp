#include <algorithm>
#include "sdk/dxf/DxfCustomFields.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbFieldCodec.h"

namespace dxf {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

double real(const Group* g) { return g->kind == ValueKind::Double ? g->real : static_cast<double>(g->integer); }
std::int64_t integer(const Group* g) {
  return g->kind == ValueKind::Double ? static_cast<std::int64_t>(g->real) : g->integer;
}

bool named(const OdDbFieldSpec* f, const char* name) { return std::strcmp(f->name, name) == 0; }

OdBinaryData chunks(const std::vector<const Group*>& groups, int code) {
  std::vector<std::uint8_t> bytes;
  for (const Group* g : groups)
    if (g->code == code) g->appendBytes(bytes);
  OdBinaryData data;
  data.reserve(static_cast<unsigned>(bytes.size()));
  for (std::uint8_t b : bytes) data.append(b);
  return data;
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

struct ProxyBits {
  OdBinaryData data;
  OdInt32 bits = 0;
};

// A proxy's data in the two parts a DXF file of 2007 on gives (the strings
// apart), joined as a DWG record of those releases holds it: the rest, the
// strings, their size in bits (a second short before it when it needs more
// than 15 bits) and a bit that is set when there are strings.
ProxyBits joinedProxyData(const OdBinaryData& rest, std::int64_t restBits, const OdBinaryData& strings,
                          std::int64_t stringBits) {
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
  ProxyBits joined;
  joined.data = out.data();
  joined.bits = static_cast<OdInt32>(std::min<std::int64_t>(out.count(), INT32_MAX));
  return joined;
}

bool hasCode(const Group* body, std::size_t n, int code) {
  for (std::size_t i = 0; i < n; ++i)
    if (body[i].code == code) return true;
  return false;
}

// SAT text of DXF files before 2013: every character but the space is stored as 159 minus it,
// and then, as in every DXF text, a caret as "^ " (an encoded 'A' is a caret).
std::string decodeSat(const std::vector<const Group*>& gs) {
  std::string sat;
  for (const Group* g : gs) {
    if (g->code != 1 && g->code != 3) continue;
    if (g->code == 1 && !sat.empty()) sat.push_back('\n');
    std::string_view t = g->text;
    for (std::size_t i = 0; i < t.size(); ++i) {
      unsigned char u = static_cast<unsigned char>(t[i]);
      if (u == '^' && i + 1 < t.size()) {
        unsigned char n = static_cast<unsigned char>(t[i + 1]);
        if (n == ' ') {
          ++i;
        } else if (n >= '@' && n <= '_') {
          // A control character never occurs in SAT text; keep it as it is.
          sat.push_back(static_cast<char>(n - 0x40));
          ++i;
          continue;
        }
      }
      sat.push_back(u == ' ' ? ' ' : static_cast<char>(159 - u));
    }
  }
  if (!sat.empty()) sat.push_back('\n');
  return sat;
}

// A spot's groups as its codec reads them; its record is the object's whole body.
class SpotGroups final : public OdDbSpotGroups {
 public:
  SpotGroups(ReadContext& ctx, const std::vector<const Group*>& groups, const Group* body, std::size_t bodyCount)
      : ctx_(ctx), groups_(groups), body_(body), bodyCount_(bodyCount) {}
  std::size_t size() const override { return groups_.size(); }
  int code(std::size_t i) const override { return groups_[i]->code; }
  double real(std::size_t i) const override { return dxf::real(groups_[i]); }
  OdInt64 integer(std::size_t i) const override { return dxf::integer(groups_[i]); }
  OdString text(std::size_t i) const override { return ctx_.text(groups_[i]->text); }
  OdDbObjectId objectId(std::size_t i) const override { return ctx_.idForHandle(groups_[i]->text); }
  void appendBytes(std::size_t i, OdBinaryData& out) const override {
    std::vector<std::uint8_t> bytes;
    groups_[i]->appendBytes(bytes);
    for (std::uint8_t b : bytes) out.append(b);
  }
  const OdDbSpotGroups& record() const override {
    if (!record_) {
      bodyList_.reserve(bodyCount_);
      for (std::size_t i = 0; i < bodyCount_; ++i) bodyList_.push_back(&body_[i]);
      record_ = std::make_unique<SpotGroups>(ctx_, bodyList_, body_, bodyCount_);
    }
    return *record_;
  }

 private:
  ReadContext& ctx_;
  const std::vector<const Group*>& groups_;
  const Group* body_;
  std::size_t bodyCount_;
  mutable std::vector<const Group*> bodyList_;
  mutable std::unique_ptr<SpotGroups> record_;
};

}  // namespace

bool readCustomField(ReadContext& ctx, OdDbObject* object, const OdDbFieldSpec* field,
                     const std::vector<const Group*>& groups, const Group* body, std::size_t bodyCount) {
  if (field->codec) {
    field->codec->readDxf(object, SpotGroups(ctx, groups, body, bodyCount));
    return true;
  }
  if (named(field, "proxyGraphics")) {
    if (auto* e = OdDbEntity::cast(object).get()) e->setProxyGraphics(chunks(groups, 310));
    return true;
  }
  // Structure, not data: the reader links what follows the record; counts are the writers'.
  if (named(field, "attributesFollow") || named(field, "maxEntries")) return true;
  if (named(field, "blockName") || named(field, "blockFlags") || named(field, "origin") ||
      named(field, "pathName") || named(field, "description")) {
    // What BLOCK says of the block goes to its block record (the reader sets it there).
    if (dynamic_cast<OdDbBlockBegin*>(object)) return true;
  }
  if (auto* mtext = dynamic_cast<OdDbMText*>(object)) {
    if (named(field, "contents")) {
      // The text comes in pieces of group 3, then the last one in group 1.
      std::string raw;
      for (const Group* g : groups)
        if (g->code == 3) raw.append(g->text);
      for (const Group* g : groups)
        if (g->code == 1) raw.append(g->text);
      mtext->setContents(ctx.text(raw));
      return true;
    }
    if (named(field, "rotation")) {
      if (!hasCode(body, bodyCount, 11) && !groups.empty()) mtext->setRotation(real(groups.back()));
      return true;
    }
  }
  if (named(field, "entries")) {
    if (auto* dict = dynamic_cast<OdDbDictionary*>(object)) {
      // 3 name, then its 350 (soft) or 360 (hard owner) id.
      OdString name;
      bool haveName = false, anySoft = false, anyHard = false;
      for (const Group* g : groups) {
        if (g->code == 3) {
          name = ctx.text(g->text);
          haveName = true;
        } else if (haveName) {
          dict->setAtId(name, ctx.idForHandle(g->text));
          (g->code == 360 ? anyHard : anySoft) = true;
          haveName = false;
        }
      }
      // R13 has no hard-owner flag (280): its entries' codes say it.
      if (ctx.version < OdDb::vAC14 && anyHard && !anySoft) dict->setTreatElementsAsHard(true);
      return true;
    }
  }
  // Counts written from the lists, read as nothing more than limits; structure groups.
  if (named(field, "versions") ||
      named(field, "verticesFollow") || named(field, "dummyPoint"))
    return true;
  if (auto* modeler = dynamic_cast<OdDbModelerData*>(object)) {
    if (named(field, "modelerFormatVersion")) {
      if (!groups.empty()) modeler->setModelerFormatVersion(static_cast<OdInt16>(integer(groups.front())));
      return true;
    }
    if (named(field, "satData")) {
      // Surfaces keep 310 chunks of their own in a later subclass: binary data is the body
      // only when the record has no SAT lines.
      bool hasLines = std::any_of(groups.begin(), groups.end(), [](const Group* g) { return g->code == 1; });
      OdBinaryData sab = hasLines ? OdBinaryData() : chunks(groups, 310);
      static constexpr char kSab[] = "ACIS BinaryFile", kSab4[] = "ASM BinaryFile";
      auto startsWith = [&](const char* sig, std::size_t n) {
        return sab.size() >= n && std::memcmp(sab.data(), sig, n) == 0;
      };
      if (!startsWith(kSab, sizeof kSab - 1) && !startsWith(kSab4, sizeof kSab4 - 1)) sab = OdBinaryData();
      if (!sab.isEmpty()) {
        modeler->setSatData(std::string(reinterpret_cast<const char*>(sab.data()), sab.size()), true);
      } else {
        modeler->setSatData(decodeSat(groups));
      }
      return true;
    }
  }
  if (auto* xrecord = dynamic_cast<OdDbXrecord*>(object)) {
    if (named(field, "data")) {
      OdResBufPtr head, tail;
      for (std::size_t i = 0; i < groups.size(); ++i) {
        const Group* g = groups[i];
        OdResBufPtr rb = OdResBuf::newRb(g->code);
        if (g->kind == ValueKind::Double) {
          // Points are kept whole, as their first coordinate's code.
          bool point = (g->code >= 10 && g->code <= 18) || (g->code >= 110 && g->code <= 112) ||
                       (g->code >= 1010 && g->code <= 1013);
          if (point) {
            OdGePoint3d p(real(g), 0, 0);
            if (i + 1 < groups.size() && groups[i + 1]->code == g->code + 10) p.y = real(groups[++i]);
            if (i + 1 < groups.size() && groups[i + 1]->code == g->code + 20) p.z = real(groups[++i]);
            rb->setPoint3d(p);
          } else {
            rb->setDouble(real(g));
          }
        } else if (g->kind == ValueKind::String) {
          if (isPointerCode(g->code)) rb->setObjectId(ctx.idForHandle(g->text));
          else rb->setString(ctx.text(g->text));
        } else if (g->kind == ValueKind::Binary) {
          rb->setBinaryChunk(chunks({g}, g->code));
        } else if (g->kind == ValueKind::Bool) {
          rb->setBool(g->integer != 0);
        } else {
          rb->setInt64(g->integer);
        }
        if (!head) head = tail = rb;
        else tail = tail->setNext(rb.get());
      }
      xrecord->setFromRbChain(head.get());
      return true;
    }
  }
  if (named(field, "entities")) {
    if (auto* group = dynamic_cast<OdDbGroup*>(object)) {
      for (const Group* g : groups) group->append(ctx.idForHandle(g->text));
      return true;
    }
  }
  if (named(field, "frozenLayers")) {
    if (auto* vp = dynamic_cast<OdDbViewport*>(object)) {
      for (const Group* g : groups) vp->freezeLayer(ctx.idForHandle(g->text));
      return true;
    }
  }
  if (named(field, "elements")) {
    if (auto* style = dynamic_cast<OdDbMlineStyle*>(object)) {
      OdDbMlineStyle::Element e;
      bool open = false;
      for (const Group* g : groups) {
        if (g->code == 49) {
          if (open) style->addElement(e);
          e = OdDbMlineStyle::Element();
          e.offset = real(g);
          open = true;
        } else if (open && g->code == 62) {
          e.color.setColorIndex(static_cast<OdInt16>(integer(g)));
        } else if (open && g->code == 6) {
          e.linetypeName = ctx.text(g->text);
        }
      }
      if (open) style->addElement(e);
      return true;
    }
  }
  if (named(field, "graphicsAndData")) {
    if (auto* proxy = dynamic_cast<OdDbProxyData*>(object)) {
      // 92 opens the graphics, 93 the data (its size in bits); 310 chunks go to the one open.
      // The two-part data of 2007 on: 162 opens its strings (311 chunks, their size in
      // bits), 161 the rest (310 chunks).
      OdBinaryData graphics, data, strings;
      OdInt64 bits = 0, stringBits = 0;
      bool twoParts = false;
      int into = 0;  // 1 graphics, 2 data
      for (const Group* g : groups) {
        if (g->code == 92 || g->code == 160) into = 1;
        else if (g->code == 93 || g->code == 161) {
          into = 2;
          bits = integer(g);
          twoParts = twoParts || g->code == 161;
        } else if (g->code == 162) {
          into = 3;
          stringBits = integer(g);
          twoParts = true;
        } else if (g->code == 310 || g->code == 311) {
          OdBinaryData chunk = chunks({g}, g->code);
          (into == 3 ? strings : into == 2 ? data : graphics).append(chunk);
        } else if (g->code >= 330 && g->code <= 369) {
          proxy->appendReferencedId(ctx.idForHandle(g->text));
        }
      }
      if (auto* e = dynamic_cast<OdDbEntity*>(object); e && !graphics.isEmpty()) e->setProxyGraphics(graphics);
      if (twoParts) {
        // As a DWG record of 2007 on holds them: the rest, then the strings with their
        // size and a bit that says they are there.
        ProxyBits joined = joinedProxyData(data, bits, strings, stringBits);
        proxy->setData(joined.data, joined.bits);
      } else {
        proxy->setData(data, static_cast<OdInt32>(bits));
      }
      return true;
    }
  }
  return false;
}

}  // namespace dxf
